/*
 * Changes a service's start type and reports the outcome. ChangeStartType opens a fresh manager
 * connection through ReplaceManagerConnection, opens the named service and passes it to
 * ChangeWithReport. ChangeWithReport calls ChangeServiceStartType, shows a box on failure and
 * writes to the console for the standalone request. ChangeServiceStartType reads the old
 * configuration first, so the journal entry names both the old and the new type.
 * CombinedStartTypeStep uses the request's existing connection instead.
 */
#include "corvane/engine/start_type_change.h"

#include "corvane/catalogue/refresh_catalogue.h"
#include "corvane/engine/Thread_batch.h"
#include "corvane/engine/journal_change.h"
#include "corvane/engine/service_handle.h"

namespace corvane {

namespace {

// toConsole is true for the standalone request, which also writes the outcome to the console; the
// combined step passes false and reports only a failure, in a box.
void ChangeWithReport(batch& worker, platform::ScHandle service, std::uint32_t startType,
                      bool toConsole) {
  platform::Scm& scm = worker.Context().scm;
  const RequestState& request = worker.Request();
  if (ChangeServiceStartType(worker, service, request.RequestServiceName,
                             request.RequestDisplayName, startType)) {
    if (toConsole)
      worker.ConsoleWrite("\nstatus updated");
    return;
  }
  // The last error still belongs to the failed change, because ChangeServiceStartType returns
  // straight after it.
  const std::string text = worker.SystemText(scm.lastError());
  worker.ShowMessageBox(BoxOwner::Console, "Unable to update config!\n\nError:\n" + text, "error");
  if (toConsole)
    worker.ConsoleWrite("\nerror:\n" + text);
}

}  // namespace

std::string StartTypeWord(std::uint32_t startType) {
  switch (startType) {
    case platform::start::Boot:
      return "boot";
    case platform::start::System:
      return "system";
    case platform::start::Automatic:
      return "automatic";
    case platform::start::Manual:
      return "manual";
    case platform::start::Disabled:
      return "disabled";
  }
  // A code outside the five known ones keeps its number; for example, 7 gives "unknown: 7".
  return "unknown: " + std::to_string(startType);
}

bool ChangeServiceStartType(batch& worker, platform::ScHandle service,
                            const std::string& serviceName, const std::string& displayName,
                            std::uint32_t startType) {
  platform::Scm& scm = worker.Context().scm;
  platform::ServiceConfig config;
  std::size_t bytesNeeded = 0;
  // A first query that fails but reports a larger need is retried once with that size. If both
  // queries fail, the old type is journalled as "unknown"; the change itself goes ahead in either
  // case.
  const bool known = scm.queryServiceConfig(service, ConfigQueryBytes, config, bytesNeeded) ||
                     (bytesNeeded > ConfigQueryBytes &&
                      scm.queryServiceConfig(service, bytesNeeded, config, bytesNeeded));
  if (!scm.changeServiceStartType(service, startType))
    return false;
  JournalChange(worker, ChangeKind::StartType, serviceName, displayName,
                known ? StartTypeWord(config.startType) : "unknown", StartTypeWord(startType));
  return true;
}

platform::ScHandle ReplaceManagerConnection(batch& worker) {
  platform::Scm& scm = worker.Context().scm;
  RequestState& request = worker.Request();
  const platform::ScHandle manager = scm.openSCManager(platform::access::ScManagerAll);
  // On failure the request's old connection stays open and in place.
  if (manager == 0)
    return 0;
  // The old handle is closed only after the new one has opened, and only when there is one.
  if (request.ScmHandle != 0)
    scm.closeServiceHandle(request.ScmHandle);
  request.ScmHandle = manager;
  request.ScmAvailable = true;
  return manager;
}

void ChangeStartTypeRequest(batch& worker, std::uint32_t startType) {
  worker.ResolveSelectedService();
  ChangeStartType(worker, startType);
}

void ChangeStartType(batch& worker, std::uint32_t startType) {
  platform::Scm& scm = worker.Context().scm;
  RequestState& request = worker.Request();
  worker.ConsoleWrite("\nservice: " + request.RequestDisplayName);
  worker.ConsoleWrite("\nsetting starttype: " + StartTypeWord(startType));

  const platform::ScHandle manager = ReplaceManagerConnection(worker);
  if (manager == 0) {
    // The last error is read before the box and console calls run.
    const std::uint32_t error = scm.lastError();
    worker.ShowMessageBox(BoxOwner::Console,
                          "Unable to open SCManager! Service config not Updated.", "error");
    worker.ConsoleWriteError("\nerror: unable to open SCManager", error);
    worker.ConsoleWrite("\nstatus not updated");
    return;
  }
  OpenedService service(scm, manager, request.RequestServiceName, request.ServiceHandle);
  if (!service) {
    const std::uint32_t error = scm.lastError();
    worker.ShowMessageBox(BoxOwner::Console, "Unable to open service! Config not updated.",
                          "error");
    worker.ConsoleWriteError("\nerror: unable to open service", error);
    worker.ConsoleWrite("\nstatus not updated");
    return;
  }
  ChangeWithReport(worker, service.Handle(), startType, true);
}

void CombinedStartTypeStep(batch& worker, std::uint32_t startType) {
  RequestState& request = worker.Request();
  // Unlike ChangeStartType, this step opens no new connection and uses request.ScmHandle as it
  // stands.
  OpenedService service(worker.Context().scm, request.ScmHandle, request.RequestServiceName,
                        request.ServiceHandle);
  if (!service) {
    worker.ShowMessageBox(BoxOwner::MainWindow, "Unable to open service! Config not updated.",
                          "error");
    return;
  }
  ChangeWithReport(worker, service.Handle(), startType, false);
}

}  // namespace corvane
