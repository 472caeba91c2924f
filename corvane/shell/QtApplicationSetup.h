// How Corvane presents itself to the window system: its name and the font its windows are designed
// in.
#pragma once

namespace corvane {

// Names the application "Corvane". It sets no display name: the window system would add that to
// every window title, and the titles are exactly the windows' captions.
void NameApplication();

// Makes the font the windows are designed in, Tahoma, available where the system keeps a copy
// outside its font folders (Debian's fonts-wine package on Linux).
void LoadDesignFont();

}  // namespace corvane
