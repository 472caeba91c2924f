/*
 * Restarts a service in two steps: it stops it and waits under RestartWait until it is stopped,
 * then starts it and waits again until it is running. The catalogue supplies the display name used
 * on the console and in the journal. The journal records the state read before the stop against
 * the one after the start. Each failing step writes to the console and returns -1, and nothing is
 * undone.
 */
#include "corvane/engine/service_restart.h"

#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/engine/Thread_batch.h"
#include "corvane/engine/journal_change.h"
#include "corvane/engine/service_handle.h"
#include "corvane/engine/service_wait.h"

namespace corvane {

namespace {

// The whole wait is limited by the progress bar, the time without a new check point by the wait
// hint alone, without a lower bound.
constexpr WaitPolicy RestartWait{
    .whilePending = false,
    .readsBeforeSleeping = false,
    .progressSlowsPastHalf = false,
    .firstPollDelay = FirstPollDelay,
    .pollFromWaitHint = true,
    .noProgressLimit = NoProgressLimit{.hintFloor = 0, .hintFactor = 1},
    .zeroCheckPointEnds = false,
    .watchesTermination = false,
    .timeOutsWithExitCode = false,
    .queryFailure = {"\nerror querying status (1)", "\nservice state not changed"}};

}  // namespace

std::int32_t RestartService(batch& worker, const std::string& serviceName) {
  platform::Scm& scm = worker.Context().scm;
  RequestState& request = worker.Request();
  const Catalogue& catalogue = worker.Services();
  // Lookup ignores letter case, unlike ServiceCommands::FindRecord.
  const std::ptrdiff_t found = findRecordByServiceName(catalogue, serviceName, LetterCase::Ignored);
  if (found < 0) {
    worker.ConsoleWriteError("\nerror: can't find service", scm.lastError());
    return -1;
  }
  const std::string display = catalogue.ServiceTable[static_cast<std::size_t>(found)].DisplayName;
  // The handle goes into request.ServiceHandle and is closed when `service` leaves scope on any
  // return below.
  OpenedService service(scm, request.ScmHandle, request.RequestServiceName, request.ServiceHandle);
  platform::ServiceStatus status;
  if (!ReadStatusOfOpened(worker, service, "\nerror: can't open service", StateNotChanged, status))
    return -1;
  // Captured before controlService writes into the same status.
  const std::uint32_t before = status.currentState;
  if (!scm.controlService(service.Handle(), platform::control::Stop, status)) {
    worker.ConsoleWriteError("\nerror: can't stop service", scm.lastError());
    return -1;
  }
  worker.ConsoleWrite("\nstopping: " + display + " ...");
  if (!WaitForService(worker, service.Handle(), RestartWait,
                      {platform::state::StopPending, platform::state::Stopped}, status))
    return -1;

  worker.ConsoleWrite("\nservice stopped; restarting...");
  // After the pause a fresh status is read; if that read fails, the service is left stopped.
  worker.Context().clock.sleep(MinPollInterval);
  if (!ReadStatus(worker, service.Handle(), StateNotChanged, status))
    return -1;
  // A refused start also leaves the service stopped.
  if (!scm.startService(service.Handle())) {
    worker.ConsoleWriteError("\nerror: can't restart service", scm.lastError());
    return -1;
  }
  worker.ConsoleWrite("\nstarting: " + display + " ...");
  if (!WaitForService(worker, service.Handle(), RestartWait,
                      {platform::state::StartPending, platform::state::Running}, status))
    return -1;
  worker.ConsoleWrite("\nservice successfully restarted");
  JournalChange(worker, ChangeKind::Restart, request.RequestServiceName, display, StateWord(before),
                StateWord(status.currentState));
  return 0;
}

}  // namespace corvane
