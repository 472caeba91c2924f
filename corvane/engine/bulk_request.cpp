/*
 * Runs one command over a list of services on the worker thread. It takes the names out of
 * BulkServiceNames, looks up each one's current record, sets the request's names, and then either
 * changes the start type or runs the service operation, narrating each step in the console.
 * Progress and the Stop button go through the worker's user-interface hand-overs. The request ends
 * with EndWithRefresh whether the loop finishes or is canceled.
 */
#include "corvane/engine/bulk_request.h"

#include <string>
#include <vector>

#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/engine/Thread_batch.h"
#include "corvane/engine/start_type_change.h"

namespace corvane {

void RunOnEachService(batch& worker) {
  RequestState& request = worker.Request();
  ProgramState& program = worker.Context().program;
  // Moving the names out and clearing the list leaves BulkServiceNames empty for the next request;
  // the loop walks this local copy.
  const std::vector<std::string> names = std::move(program.BulkServiceNames);
  program.BulkServiceNames.clear();
  const std::int32_t code = request.OperationCode;
  request.BatchCanceled = false;
  worker.ConsoleProgressToMinimum();
  // The button is enabled and captioned "Stop" so that pressing it sets Terminated, which is
  // checked before each service.
  worker.OnUiThread([&] {
    worker.Context().host.SetConsoleButtonEnabled(true);
    worker.Context().host.SetConsoleButtonCaption("Stop");
  });
  for (std::size_t k = 0; k < names.size(); ++k) {
    // Progress counts the service about to run: with 4 names the bar reads 25, 50, 75 and then
    // 100.
    request.ProgressPercent = static_cast<float>(k + 1) / static_cast<float>(names.size()) * 100.0f;
    worker.ShowProgress();
    // Cancel is seen only between services; a service whose command has begun is finished first.
    if (worker.Terminated()) {
      worker.ConsoleWrite("\n");
      worker.ConsoleWrite("\nerror: canceled by user !");
      request.BatchCanceled = true;
      break;
    }
    const std::ptrdiff_t found =
        findRecordByServiceName(worker.Services(), names[k], LetterCase::Heeded);
    // A service removed since it was selected is reported and skipped, and the loop goes on with
    // the next name.
    if (found < 0) {
      worker.ConsoleWrite("\nservice: " + names[k] + "\nerror: no longer installed");
      continue;
    }
    const ServiceRecord& record = worker.Services().ServiceTable[static_cast<std::size_t>(found)];
    request.RequestServiceName = record.ServiceName;
    request.RequestDisplayName = record.DisplayName;
    // Codes in the start-type range go to ChangeStartType with the code as the start type; every
    // other code is a run command.
    if (code >= ReqStartTypeBoot && code <= ReqStartTypeDisabled) {
      ChangeStartType(worker, static_cast<std::uint32_t>(code));
    } else {
      worker.RunServiceOperation(code);
    }
    worker.ConsoleWrite("\n");
  }
  worker.EndWithRefresh();
}

}  // namespace corvane
