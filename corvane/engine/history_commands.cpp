/*
 * Turns journal rows into undo actions for the history view. HistoryRows lists the journal newest
 * first. Revert and Reinstall each check that a row supports the action, ask for a yes/no
 * confirmation and store the service in ProgramState (BulkServiceNames or ReinstallFrom). They
 * then start a request through launchRequest, and clear that state again if the request does not
 * start.
 */
#include "corvane/engine/history_commands.h"

#include <algorithm>
#include <utility>

#include "corvane/base/file_paths.h"
#include "corvane/base/request_state.h"

namespace corvane {

// Only start-type rows can be reverted, and only when their "was" word names a start type from 0
// to 4.
std::optional<std::uint32_t> RevertStartType(const ChangeRecord& record) {
  if (record.kind != ChangeKind::StartType)
    return std::nullopt;
  return StartTypeOfWord(record.was);
}

bool CanReinstall(const ChangeRecord& record) {
  // The extra field holds the backup file, so an uninstall row without one offers no reinstall.
  return record.kind == ChangeKind::Uninstall && !record.extra.empty();
}

std::vector<ChangeRecord> HistoryRows(const std::string& installDir) {
  // An empty folder gives no rows without touching the file system.
  if (installDir.empty())
    return {};
  std::vector<ChangeRecord> rows = ReadJournal(pathOf(JournalFilePath(installDir)));
  std::reverse(rows.begin(), rows.end());
  return rows;
}

HistoryCommands::HistoryCommands(Dialogs& dialogs, ProgramState& program,
                                 std::function<bool(std::int32_t, RefreshFlags)> launchRequest)
    : dialogs_(dialogs), program_(program), launchRequest_(std::move(launchRequest)) {}

bool HistoryCommands::Confirmed(const std::string& text, const std::string& caption) {
  return dialogs_.messageBox(text, caption, DialogIcon::Question, DialogButtons::YesNo) ==
         DialogResult::Yes;
}

void HistoryCommands::Revert(const ChangeRecord& record) {
  const std::optional<std::uint32_t> startType = RevertStartType(record);
  if (!startType || !Confirmed("Set the start type of '" + record.displayName + "' back to '" +
                                   record.was + "' ?",
                               "Revert"))
    return;
  // The start type itself is the request code, and the service is passed through BulkServiceNames;
  // if the launch returns false, the list is cleared so that no later request picks it up.
  program_.BulkServiceNames = {record.serviceName};
  if (!launchRequest_(static_cast<std::int32_t>(*startType),
                      {.FullRefresh = false, .RefreshAllViews = false}))
    program_.BulkServiceNames.clear();
}

void HistoryCommands::Reinstall(const ChangeRecord& record) {
  if (!CanReinstall(record) || !Confirmed("Install '" + record.displayName +
                                              "' again from its registry backup?\n" + record.extra,
                                          "Reinstall"))
    return;
  // The same hand-over is used through ReinstallFrom, which is reset if the request does not
  // start; the reinstall asks for a full refresh.
  program_.ReinstallFrom = ReinstallSource{record.serviceName, record.displayName, record.extra};
  if (!launchRequest_(ReqReinstall, {.FullRefresh = true, .RefreshAllViews = false}))
    program_.ReinstallFrom.reset();
}

}  // namespace corvane
