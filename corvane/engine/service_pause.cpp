/*
 * Pauses a running service or resumes a paused one, chosen by the state read after opening it.
 * Turns holds both directions, and the entry whose `from` matches sends its control, waits under
 * PauseWait for its goal, then journals the change. Any other current state sends nothing and
 * returns -1. The handle in request.ServiceHandle is closed on every return.
 */
#include "corvane/engine/service_pause.h"

#include <string>

#include "corvane/engine/Thread_batch.h"
#include "corvane/engine/journal_change.h"
#include "corvane/engine/service_handle.h"
#include "corvane/engine/service_wait.h"

namespace corvane {

namespace {

// No time limit but the progress bar's: a check point of 0 or the console's button end the wait,
// whose polls keep the interval the last computed one.
constexpr WaitPolicy PauseWait{.whilePending = false,
                               .readsBeforeSleeping = false,
                               .progressSlowsPastHalf = false,
                               .firstPollDelay = 0,
                               .pollFromWaitHint = false,
                               .noProgressLimit = std::nullopt,
                               .zeroCheckPointEnds = true,
                               .watchesTermination = true,
                               .timeOutsWithExitCode = false,
                               .queryFailure = {"\nerror querying status"}};

// A pause of a running service or the continuation of a paused one.
struct Turn {
  // The current state that selects this entry; the two entries differ here, so one matches at
  // most.
  std::uint32_t from;
  std::uint32_t control;
  const char* refused;
  const char* waiting;
  WaitGoal goal;
  const char* done;  // completes "\nservice successfully "
  ChangeKind journaled;
};

// Resume is listed first, but order does not matter since the `from` states differ.
constexpr Turn Turns[] = {
    {platform::state::Paused,
     platform::control::Continue,
     "\nerror: can't resume service",
     "\nwaiting service to resume...",
     {.pending = platform::state::ContinuePending,
      .target = platform::state::Running,
      .control = "resume"},
     "resumed",
     ChangeKind::Continue},
    {platform::state::Running,
     platform::control::Pause,
     "\nerror: can't pause service",
     "\nwaiting service to pause...",
     {.pending = platform::state::PausePending,
      .target = platform::state::Paused,
      .control = "pause"},
     "paused.",
     ChangeKind::Pause},
};

}  // namespace

std::int32_t PauseOrResume(batch& worker) {
  platform::Scm& scm = worker.Context().scm;
  RequestState& request = worker.Request();
  OpenedService service(scm, request.ScmHandle, request.RequestServiceName, request.ServiceHandle);
  platform::ServiceStatus status;
  // Open and read failures have already been written to the console; only -1 is left to return.
  if (!ReadStatusOfOpened(worker, service, "\nerror: can't open service", StateNotChanged, status))
    return -1;
  for (const Turn& turn : Turns) {
    if (status.currentState != turn.from)
      continue;
    if (!scm.controlService(service.Handle(), turn.control, status)) {
      worker.ConsoleWriteError(turn.refused, scm.lastError());
      return -1;
    }
    worker.ConsoleWrite(turn.waiting);
    // A refused control or a failed wait returns -1 without journaling.
    if (!WaitForService(worker, service.Handle(), PauseWait, turn.goal, status))
      return -1;
    worker.ConsoleWrite(std::string("\nservice successfully ") + turn.done);
    // The old state word is the matched `from`; the new one is the state the status holds after
    // the wait.
    JournalChange(worker, turn.journaled, request.RequestServiceName, request.RequestDisplayName,
                  StateWord(turn.from), StateWord(status.currentState));
    return 0;
  }
  worker.ConsoleWrite("\nerror: the service is neither running nor paused; no control sent.");
  return -1;
}

}  // namespace corvane
