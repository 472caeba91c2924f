/*
 * Implements the worker hand-overs that do something in corvanectl: console text goes to the
 * session's output, the catalogue is refreshed from the session's computer, and message boxes go
 * to the session's dialogs. Flags are set along the way for the caller to read after the request.
 */
#include "corvanectl/console_host.h"

#include "corvane/catalogue/refresh_catalogue.h"

namespace corvanectl {

void ConsoleHost::FinishTranscript() {
  if (lineOpen_)
    session_.out << '\n';
  lineOpen_ = false;
  session_.out.flush();
}

void ConsoleHost::AppendConsoleLine(const std::string& line) {
  if (line.empty())
    return;
  session_.out << line;
  session_.out.flush();
  // Empty text returned early above, so back() is valid here. lineOpen_ records whether output
  // stopped in the middle of a line, so that FinishTranscript adds one line break only when one is
  // needed.
  lineOpen_ = line.back() != '\n';
}

bool ConsoleHost::AutoHideConsole() {
  endedQuietly_ = true;
  return false;
}

void ConsoleHost::RefreshCatalogue() {
  corvane::RequestState& request = session_.request;
  corvane::ProgramState& program = session_.program;
  // The refresh uses the session's SCM and registry, its dialogs, and the buffers kept in the
  // request and program state, and it writes its result into program.catalogue.
  corvane::RefreshCatalogue({session_.computer.scm(), session_.computer.registry(),
                             session_.dialogs, request.ScmAvailable, request.ScmHandle,
                             request.EnumBuffer, program.ConfigBuffer, program.StatusBuffer},
                            program.catalogue);
}

void ConsoleHost::MessageBox(corvane::BoxOwner owner, const std::string& text,
                             const std::string& caption, corvane::DialogIcon icon) {
  // errorShown_ latches: once a box with the error icon has been shown, it stays true for the rest
  // of the request.
  errorShown_ = errorShown_ || icon == corvane::DialogIcon::Error;
  session_.dialogs.messageBox(text, caption, icon, corvane::DialogButtons::Ok, owner);
}

}  // namespace corvanectl
