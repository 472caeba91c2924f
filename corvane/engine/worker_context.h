// Everything a request reaches: the computer, the windows (through the worker host and the
// user-interface thread's queue) and the program-wide state. One per program; tests make their own.
#pragma once

#include "corvane/base/program_state.h"
#include "corvane/base/request_state.h"
#include "corvane/base/worker_host.h"
#include "corvane/engine/thread.h"
#include "platform/clock.h"
#include "platform/event_logs.h"
#include "platform/scm.h"
#include "platform/system_info.h"

namespace corvane {

struct WorkerContext {
  platform::Scm& scm;
  platform::Clock& clock;
  platform::SystemMessages& messages;
  WorkerHost& host;
  UiThread& ui;
  ProgramState& program;
  RequestState& request;
  // Runs the registry editor for the registry backups.
  platform::Processes& processes;
  // The logs a window shows: the worker reads them before the window reopens them, so that a
  // large log is not read on the window's thread. Null where no window shows them.
  platform::EventLogs* shownEventLogs = nullptr;
};

}  // namespace corvane
