/*
 * Carries out an apply in up to two phases on the host. FillBatchList turns snapshot entries into
 * BatchList records with numeric start types and states. ApplySnapshot runs the start-type phase
 * and then the state phase through RunPhase, which asks the host to submit the batch and waits for
 * the worker while messages keep running. A program that is closing makes it return at once, with
 * no error box and no focus change.
 */
#include "corvane/snapshot/apply_snapshot.h"

#include "corvane/catalogue/catalogue_lookups.h"
#include "platform/types.h"

namespace corvane {

namespace {

constexpr std::uint32_t WaitSleep = 50;
constexpr int WaitPollsPerTen = 10;
constexpr int WaitTensLimit = 1000;

const ServiceRecord* findRecord(const Catalogue& catalogue, const std::string& name) {
  const std::ptrdiff_t found = findRecordByServiceName(catalogue, name, LetterCase::Ignored);
  return found < 0 ? nullptr : &catalogue.ServiceTable[static_cast<std::size_t>(found)];
}

// One phase: false when the apply must stop here.
bool RunPhase(int mode, ApplyHost& host, bool& leave) {
  // A phase whose batch was not started counts as done, so the apply goes on to the next phase.
  if (!host.BuildBatchList(mode))
    return true;
  switch (WaitForWorker(host)) {
    case WorkerWait::Closing:
      // Closing is reported through `leave` so the caller returns without touching any window.
      leave = true;
      return false;
    case WorkerWait::TimedOut:
      host.ErrorBox(ApplyTimeoutText, ApplyTimeoutCaption);
      return false;
    case WorkerWait::Idle:
      break;
  }
  // A cancel seen here returns false, which keeps ApplySnapshot from running the state phase.
  if (host.BatchCanceled()) {
    host.ErrorBox(ApplyCanceledText, ApplyCanceledCaption);
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::uint32_t> StartTypeOfText(const std::string& text) {
  if (text == "automatic")
    return platform::start::Automatic;
  if (text == "manual")
    return platform::start::Manual;
  if (text == "disabled")
    return platform::start::Disabled;
  return std::nullopt;
}

std::optional<std::uint32_t> StateOfText(const std::string& text) {
  if (text == "started")
    return platform::state::Running;
  if (text == "stopped")
    return platform::state::Stopped;
  return std::nullopt;
}

void FillBatchList(const std::vector<SnapshotEntry>& entries, int mode, ProgramState& program,
                   const std::function<void(const std::string&)>& showMessage, ApplyScope scope) {
  std::size_t count = 0;
  for (const SnapshotEntry& entry : entries) {
    const ServiceRecord* record = findRecord(program.catalogue, entry.Name);
    if (record == nullptr)
      continue;
    const std::optional<std::uint32_t> startType = StartTypeOfText(entry.StartupType);
    if (!startType) {
      showMessage("invalid starttype: " + entry.DisplayName);
      continue;
    }
    const std::optional<std::uint32_t> state = StateOfText(entry.Status);
    if (!state) {
      showMessage("invalid status: " + entry.DisplayName);
      continue;
    }
    // Entries with an unknown service or an invalid text were skipped above, so only the
    // difference in this phase's part decides here.
    if (scope == ApplyScope::OnlyDifferences &&
        !SetsInPhase(compareEntry(program.catalogue, entry), mode, scope)) {
      continue;
    }
    // BatchList grows by InitialTableRecords at a time, and only when the next record would fall
    // past its end.
    if (count == program.BatchList.size())
      program.BatchList.resize(count + InitialTableRecords);
    ServiceRecord& target = program.BatchList[count];
    target.ServiceName = record->ServiceName;
    target.DisplayName = record->DisplayName;
    target.StartType = *startType;
    target.State = *state;
    ++count;
  }
  program.BatchCount = count;
  program.BatchMode = mode;
}

WorkerWait WaitForWorker(ApplyHost& host) {
  host.Sleep(WaitSleep);
  int polls = 0;
  for (;;) {
    if (host.WorkerIdle())
      return WorkerWait::Idle;
    host.ProcessMessages();
    if (host.Closing())
      return WorkerWait::Closing;
    host.Sleep(WaitSleep);
    ++polls;
    // Integer division: polls 10000 to 10009 give 1000, which is not past the limit, so the
    // 10010th poll is the first to time out.
    if (polls / WaitPollsPerTen > WaitTensLimit)
      return WorkerWait::TimedOut;
  }
}

void ApplySnapshot(bool applyStartType, bool applyStatus, ApplyHost& host) {
  host.HideSnapshotWindow();
  host.ClearBatchCanceled();
  bool leave = false;
  bool goOn = true;
  if (applyStartType)
    goOn = RunPhase(BatchModeStartTypes, host, leave);
  if (leave)
    return;
  if (goOn && applyStatus) {
    RunPhase(BatchModeStates, host, leave);
    if (leave)
      return;
  }
  host.FocusConsoleButton();
}

}  // namespace corvane
