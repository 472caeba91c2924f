/*
 * Polls a service's status until it leaves the goal's pending state or reaches its target, and one
 * WaitPolicy chooses how. Each pass advances the console progress bar, sleeps and reads the
 * status. The wait ends on a full bar, a zero check point, a termination request or a check point
 * that stops rising. PollInterval is kept in the request, so later waits reuse it.
 */
#include "corvane/engine/service_wait.h"

#include <algorithm>
#include <string>

#include "corvane/engine/Thread_batch.h"

namespace corvane {

bool WaitForService(batch& worker, platform::ScHandle service, const WaitPolicy& policy,
                    const WaitGoal& goal, platform::ServiceStatus& status) {
  platform::Clock& clock = worker.Context().clock;
  RequestState& request = worker.Request();
  const auto read = [&] { return ReadStatus(worker, service, policy.queryFailure, status); };
  const auto waiting = [&] {
    return policy.whilePending ? status.currentState == goal.pending
                               : status.currentState != goal.target;
  };
  const auto timedOut = [&](const std::string& line) {
    if (policy.timeOutsWithExitCode)
      worker.ConsoleWriteError(line, status.win32ExitCode);
    else
      worker.ConsoleWrite(line);
    return false;
  };

  if (policy.readsBeforeSleeping && !read())
    return false;
  worker.EnableConsoleButton();
  if (policy.firstPollDelay > 0)
    clock.sleep(policy.firstPollDelay);
  // The no-progress clock starts after the first delay and restarts whenever the check point
  // rises.
  std::uint32_t waitStart = clock.tickCount();
  std::uint32_t lastCheckPoint = status.checkPoint;

  while (waiting()) {
    const int position = policy.progressSlowsPastHalf ? worker.AdvanceConsoleProgressInWait()
                                                      : worker.AdvanceConsoleProgress(ProgressStep);
    // A bar past 100 means every progress step has been used up.
    if (position > 100)
      return timedOut(goal.pendingTimedOut);
    if (policy.readsBeforeSleeping && !read())
      return false;
    if (policy.pollFromWaitHint)
      request.PollInterval = std::clamp(status.waitHint / 10, MinPollInterval, MaxPollInterval);
    clock.sleep(request.PollInterval);
    if (!policy.readsBeforeSleeping && !read())
      return false;

    if (policy.zeroCheckPointEnds && status.checkPoint == 0) {
      clock.sleep(MinPollInterval);
      if (!read())
        return false;
      if (status.currentState == goal.target)
        return true;
      worker.ConsoleWrite("\nCheckPoint set to zero.");
      worker.ConsoleWrite(std::string("\n") + goal.control + " control probably failed.");
      return false;
    }
    if (policy.watchesTermination && worker.Terminated())
      return false;
    if (!policy.noProgressLimit)
      continue;
    if (status.checkPoint > lastCheckPoint) {
      waitStart = clock.tickCount();
      lastCheckPoint = status.checkPoint;
      continue;
    }
    const NoProgressLimit& limit = *policy.noProgressLimit;
    // For example, hint 2000, floor 5000 and factor 2 allow 10000 ticks without a new check point.
    if (clock.tickCount() - waitStart <=
        std::max(status.waitHint, limit.hintFloor) * limit.hintFactor)
      continue;
    if (status.currentState == goal.target)
      return true;
    return timedOut("\nservice did not respond in a timely fashion.");
  }
  // Under this policy, a wait ended by its own condition reads the status once more, so the caller
  // judges the settled state.
  return !policy.readsBeforeSleeping || read();
}

}  // namespace corvane
