/*
 * Start-up operating-system check. A non-NT system gets a message and terminates. An NT system
 * sets OsKind and OsVersionText and then loads the extra descriptions, where a failure only
 * produces a notice.
 */
#include "corvane/shell/os_version_check.h"

#include <string>

#include "corvane/catalogue/extra_descriptions_file.h"

namespace corvane {

namespace {

std::string versionText(std::uint32_t major, std::uint32_t minor, std::uint32_t build) {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build);
}

}  // namespace

StartupOutcome CheckOsVersion(ProgramState& state, platform::SystemInfo& systemInfo,
                              Dialogs& dialogs) {
  const platform::OsVersion version = systemInfo.version();
  if (!version.ntFamily) {
    // The top bit of build is cleared in this message but kept in OsVersionText.
    dialogs.showMessage("Wrong OS version: " +
                        versionText(version.major, version.minor, version.build & 0x7FFFFFFFu) +
                        "\nThis program is made for WinNT based OSs!");
    return StartupOutcome::Terminate;
  }
  const char* prefix = "NT based OS ver: ";
  // Only the minor version picks the kind. Minor 0, 1 or 2 gets its own kind and prefix; any other
  // minor, for example 3, keeps OsKindOtherNt and "NT based OS ver: ".
  state.OsKind = OsKindOtherNt;
  switch (version.minor) {
    case 0:
      state.OsKind = OsKindWindows2000;
      prefix = "Windows 2000 ver: ";
      break;
    case 1:
      state.OsKind = OsKindWindowsXP;
      prefix = "Windows XP ver: ";
      break;
    case 2:
      state.OsKind = OsKindWindows2003;
      prefix = "Windows 2003 ver: ";
      break;
  }
  state.OsVersionText = prefix + versionText(version.major, version.minor, version.build);
  // A failed load does not stop start-up.
  if (!LoadExtraDescriptions(state)) {
    dialogs.messageBox("Unable to open extra descriptions file.", "", DialogIcon::None,
                       DialogButtons::Ok);
  }
  return StartupOutcome::GoOn;
}

}  // namespace corvane
