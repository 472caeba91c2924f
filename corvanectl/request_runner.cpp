/*
 * Runs one worker request synchronously. Run copies the refresh flags into the shared program
 * state, marks the worker busy, then starts a batch worker over the session's state and blocks
 * until it ends, so each request finishes before the next one starts.
 */
#include "corvanectl/request_runner.h"

#include "corvane/engine/Thread_batch.h"

namespace corvanectl {

void RequestRunner::Run(std::int32_t code, corvane::RefreshFlags flags) {
  session_.program.FullRefresh = flags.FullRefresh;
  session_.program.RefreshAllViews = flags.RefreshAllViews;
  session_.request.WorkerIdle = false;
  platform::Platform& computer = session_.computer;
  corvane::batch worker(code, {computer.scm(), computer.clock(), computer.messages(), host_, ui_,
                               session_.program, session_.request, computer.processes()});
  worker.Resume();
  worker.WaitFor();
}

}  // namespace corvanectl
