/*
 * Turns the arguments after the program path into the start-up snapshot settings of ProgramState.
 * Each invalid form shows a warning with OK and Cancel, and only Cancel makes start-up terminate.
 */
#include "corvane/shell/command_line.h"

#include "common/text.h"
#include "corvane/base/file_paths.h"

namespace corvane {

namespace {

// True only when the user picks OK.
bool okToGoOn(Dialogs& dialogs, const std::string& text) {
  return dialogs.messageBox(text, "Corvane", DialogIcon::Warning, DialogButtons::OkCancel) ==
         DialogResult::Ok;
}

// False when the user chose to end the program.
bool takeSnapshotFile(ProgramState& state, const std::string& path, Dialogs& dialogs) {
  // Existence is checked before the extension, and the extension check ignores case, so
  // ".SNAPSHOT" passes.
  if (!isFile(path)) {
    return okToGoOn(dialogs,
                    std::string("Error: File does not exists !\n") + InvalidCommandLineText);
  }
  if (!common::equalsIgnoreCase(extensionOf(path), ".snapshot")) {
    return okToGoOn(dialogs, std::string("Error: File must have '.snapshot' extension !\n") +
                                 InvalidCommandLineText);
  }
  state.StartupSnapshotPath = path;
  state.OpenSnapshotAtStart = true;
  return true;
}

}  // namespace

StartupOutcome ReadCommandLine(ProgramState& state, const std::vector<std::string>& arguments,
                               Dialogs& dialogs) {
  bool goOn = true;
  if (arguments.size() == 1) {
    goOn = takeSnapshotFile(state, arguments[0], dialogs);
  } else if (arguments.size() == 2) {
    // Example: ["-open", "a.snapshot"] matches at i = 0 and takes a.snapshot. ["x", "-open"]
    // matches at i = 1 with nothing after it, so it gets the invalid-command-line warning. Two
    // arguments with no "-open" pass without any message.
    for (std::size_t i = 0; i < arguments.size() && goOn; ++i) {
      if (arguments[i] != "-open")
        continue;
      goOn = i + 1 < arguments.size() ? takeSnapshotFile(state, arguments[i + 1], dialogs)
                                      : okToGoOn(dialogs, InvalidCommandLineText);
    }
  } else if (arguments.size() > 2) {
    goOn = okToGoOn(dialogs, InvalidCommandLineText);
  }
  return goOn ? StartupOutcome::GoOn : StartupOutcome::Terminate;
}

}  // namespace corvane
