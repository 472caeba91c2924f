// What the History window does with the journal: its rows, newest first, and the two commands
// that undo a change, each asking first and then submitting an ordinary request.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "corvane/base/dialogs.h"
#include "corvane/base/program_state.h"
#include "corvane/engine/change_journal.h"
#include "corvane/engine/request_launcher.h"

namespace corvane {

// The start type a Revert of the record sets: the one its start-type change replaced.
std::optional<std::uint32_t> RevertStartType(const ChangeRecord& record);
// An uninstall whose backup file is known.
bool CanReinstall(const ChangeRecord& record);

// The journal of the program folder, newest first.
std::vector<ChangeRecord> HistoryRows(const std::string& installDir);

class HistoryCommands {
 public:
  // `launchRequest` is LaunchRequest: false when the request was dropped.
  HistoryCommands(Dialogs& dialogs, ProgramState& program,
                  std::function<bool(std::int32_t, RefreshFlags)> launchRequest);

  // Sets the record's service back to the start type its change replaced, with the start-type
  // request of the main window's commands run on that one service.
  void Revert(const ChangeRecord& record);
  // Imports the record's backup file with ReqReinstall.
  void Reinstall(const ChangeRecord& record);

 private:
  bool Confirmed(const std::string& text, const std::string& caption);

  Dialogs& dialogs_;
  ProgramState& program_;
  std::function<bool(std::int32_t, RefreshFlags)> launchRequest_;
};

}  // namespace corvane
