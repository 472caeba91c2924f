/*
 * Decides InstallDir at start-up. The per-user registry value is used when it is usable, otherwise
 * the program's folder. If even that is not a folder, the user is asked to point to the settings
 * file. The result is written back to the registry. Registry exceptions turn into fallbacks, while
 * a dialog failure ends start-up.
 */
#include "corvane/shell/install_dir.h"

#include <exception>
#include <optional>

#include "corvane/base/file_paths.h"

namespace corvane {

namespace {

using platform::RegRoot;

// Yes lets the user point to the settings file, whose folder becomes InstallDir; No keeps it.
StartupOutcome askForSettingsFolder(std::string& installDir, Dialogs& dialogs) {
  const std::string question =
      "Corvane cannot find its settings file ! Click 'Yes' to point the location \nof the file "
      "yourself or click 'No' to use the current directory \n(" +
      installDir + ")\nto create a new settings file using the default settings.";
  // Any answer but Yes keeps installDir as it is and goes on.
  if (dialogs.messageBox(question, "Corvane", DialogIcon::Question, DialogButtons::YesNo) !=
      DialogResult::Yes) {
    return StartupOutcome::GoOn;
  }
  FileDialogRequest request;
  request.title = "Point the location for 'settings.ini'";
  request.initialFolder = installDir;
  request.fileName = "settings.ini";
  request.defaultExtension = "ini";
  request.filter = "Settings file (*.ini)|*.ini";
  const std::optional<std::string> chosen = dialogs.openFile(request);
  // Cancelling the file dialog ends start-up, unlike answering No.
  if (!chosen)
    return StartupOutcome::Terminate;
  installDir = folderOf(*chosen);
  return StartupOutcome::GoOn;
}

}  // namespace

std::optional<std::string> UsableStoredFolder(platform::Registry& registry) {
  std::optional<std::string> stored;
  // A read that throws is treated like a missing value.
  try {
    stored = registry.readText(RegRoot::CurrentUser, PerUserKey, InstallDirValue);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!stored || stored->empty() || *stored == "0" || !isFolder(*stored))
    return std::nullopt;
  return stored;
}

std::string StoredOrProgramFolder(platform::Registry& registry, const std::string& programFolder) {
  try {
    // If the key cannot be created, the stored value is not read at all and the program's folder
    // is used.
    registry.createKey(RegRoot::CurrentUser, PerUserKey);
  } catch (const std::exception&) {
    return programFolder;
  }
  return UsableStoredFolder(registry).value_or(programFolder);
}

StartupOutcome ResolveInstallDir(ProgramState& state, platform::Registry& registry,
                                 Dialogs& dialogs, const std::string& programFolder) {
  std::string installDir = StoredOrProgramFolder(registry, programFolder);
  // The user is asked only when the fallback folder does not exist either.
  if (!isFolder(installDir)) {
    try {
      if (askForSettingsFolder(installDir, dialogs) == StartupOutcome::Terminate) {
        return StartupOutcome::Terminate;
      }
    } catch (const std::exception&) {
      dialogs.showMessage("Fatal failure ...\nPress ok to terminate !");
      return StartupOutcome::Terminate;
    }
  }
  state.InstallDir = withoutTrailingSeparator(installDir);
  try {
    // This write runs even when the folder came from the stored value itself.
    registry.writeText(RegRoot::CurrentUser, PerUserKey, InstallDirValue, state.InstallDir);
  } catch (const std::exception&) {
    // The program works from the folder it found; the value is written at the next start.
  }
  return StartupOutcome::GoOn;
}

}  // namespace corvane
