/*
 * Reads a service's status through the worker's Scm; on failure it writes the failure's line with
 * the last error, then its note if one is set. ReadStatusOfOpened first checks that the handle
 * opened, writing the cannot-open line instead.
 */
#include "corvane/engine/service_handle.h"

#include "corvane/engine/Thread_batch.h"

namespace corvane {

bool ReadStatus(batch& worker, platform::ScHandle service, const QueryFailure& failure,
                platform::ServiceStatus& status) {
  platform::Scm& scm = worker.Context().scm;
  if (scm.queryServiceStatus(service, status))
    return true;
  worker.ConsoleWriteError(failure.line, scm.lastError());
  if (failure.note != nullptr)
    worker.ConsoleWrite(failure.note);
  return false;
}

bool ReadStatusOfOpened(batch& worker, const OpenedService& service, const std::string& cannotOpen,
                        const QueryFailure& failure, platform::ServiceStatus& status) {
  if (!service) {
    worker.ConsoleWriteError(cannotOpen, worker.Context().scm.lastError());
    return false;
  }
  return ReadStatus(worker, service.Handle(), failure, status);
}

}  // namespace corvane
