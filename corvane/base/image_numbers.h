// The numbers of the program's images, shared by every list, tree and tool button.
#pragma once

namespace corvane {

// The roles of the images of the main window's image list Images, by index.
namespace image {
constexpr int ToolStart = 0;
constexpr int ToolRestart = 2;
constexpr int ToolPause = 4;
constexpr int ToolStop = 6;
constexpr int StateStopped = 8;
constexpr int StateRunning = 9;
constexpr int StatePaused = 10;
constexpr int StateOther = 11;
constexpr int Group = 12;
constexpr int Service = 13;
constexpr int NothingToShow = 14;
constexpr int GroupOutsideOrder = 15;
constexpr int AuditFailure = 17;
constexpr int EventError = 18;
constexpr int EventInformation = 19;
constexpr int EventWarning = 20;
constexpr int InvalidSnapshotEntry = 21;
constexpr int StartOther = 22;
constexpr int StartAutomatic = 23;
constexpr int StartDisabled = 24;
constexpr int ServiceNotInstalled = 25;
constexpr int EmptyGroup = 28;
constexpr int TreeDriver = 29;
constexpr int AuditSuccess = 31;
constexpr int StartManual = 33;
constexpr int RowService = 34;
constexpr int RowDriver = 35;
// The images drawn at start-up; icons taken from executables follow them.
constexpr int BaseImageCount = 36;
}  // namespace image

}  // namespace corvane
