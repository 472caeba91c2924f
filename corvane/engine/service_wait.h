// The wait of an operation for a service to settle after a control. One loop serves every
// operation; a policy holds what differs between them.
#pragma once

#include <cstdint>
#include <optional>

#include "corvane/engine/service_handle.h"
#include "platform/scm.h"

namespace corvane {

class batch;

// The pause between a control and the first look at the service.
inline constexpr std::uint32_t FirstPollDelay = 100;

// What one wait is for.
struct WaitGoal {
  std::uint32_t pending;  // the state the control puts the service in
  std::uint32_t target;
  // Written when the console's progress bar fills up.
  const char* pendingTimedOut = "\nservice pending timed out.";
  // Names the control in "\n<control> control probably failed.".
  const char* control = "";
};

// The longest time without a new check point: the wait hint, raised to `hintFloor`, times
// `hintFactor`.
struct NoProgressLimit {
  std::uint32_t hintFloor;
  std::uint32_t hintFactor;
};

struct WaitPolicy {
  // The wait lasts while the state is the goal's pending state; otherwise while it is not the
  // target.
  bool whilePending;
  // The status is read on entry, before each poll's sleep and once more when the state has
  // changed; otherwise only after each sleep, the control's answer opening the wait.
  bool readsBeforeSleeping;
  // The progress bar advances by ProgressStep per poll up to 50 and by a third of it above;
  // otherwise by ProgressStep throughout.
  bool progressSlowsPastHalf;
  std::uint32_t firstPollDelay;  // 0: none
  // Each poll sleeps a tenth of the wait hint (within MinPollInterval and MaxPollInterval) and
  // keeps it as PollInterval; otherwise it sleeps the PollInterval some earlier wait left.
  bool pollFromWaitHint;
  std::optional<NoProgressLimit> noProgressLimit;
  // A check point of 0 ends the wait: one more look after MinPollInterval judges it.
  bool zeroCheckPointEnds;
  // The console's button (the worker's termination request) ends the wait without a line.
  bool watchesTermination;
  // The time-out lines carry the status's exit code and its text; otherwise they are plain.
  bool timeOutsWithExitCode;
  QueryFailure queryFailure;
};

// True when the wait ended with `status` to be judged by the caller (in the goal's target state
// it is a success); false after a failure written to the console.
bool WaitForService(batch& worker, platform::ScHandle service, const WaitPolicy& policy,
                    const WaitGoal& goal, platform::ServiceStatus& status);

}  // namespace corvane
