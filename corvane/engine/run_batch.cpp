/*
 * Applies a saved batch to the services one entry at a time, either each entry's start type or its
 * running state, as ProgramState::BatchMode chooses. Each entry goes through TakeEntry, which sets
 * progress, takes the request's names from the catalogue and checks for a cancel, then through
 * SetStartType or SetState. A cancel or a lost manager connection ends the request at once with
 * refresh; a full pass reactivates the event logs and refreshes the catalogue before ending with
 * refresh.
 */
#include "corvane/engine/run_batch.h"

#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/engine/Thread_batch.h"
#include "corvane/engine/service_handle.h"
#include "corvane/engine/service_start_stop.h"
#include "corvane/engine/start_type_change.h"

namespace corvane {

namespace {

enum class EntryStep { Apply, Skip, Canceled };

// Steps 1 to 3 of each entry: progress, the names from the catalogue and the cancel check.
EntryStep TakeEntry(batch& worker, std::size_t index) {
  RequestState& request = worker.Request();
  const ProgramState& program = worker.Context().program;
  // Cleared first, so an entry missing from the catalogue leaves them empty and is skipped.
  request.RequestServiceName.clear();
  request.RequestDisplayName.clear();
  // With one entry the batch is all done at once.
  request.ProgressPercent =
      program.BatchCount > 1
          ? static_cast<float>(index) / static_cast<float>(program.BatchCount - 1) * 100.0f
          : 100.0f;
  worker.ShowProgress();

  const Catalogue& catalogue = worker.Services();
  const std::ptrdiff_t found =
      findRecordByServiceName(catalogue, program.BatchList[index].ServiceName, LetterCase::Ignored);
  if (found >= 0) {
    const ServiceRecord& record = catalogue.ServiceTable[static_cast<std::size_t>(found)];
    request.RequestServiceName = record.ServiceName;
    request.RequestDisplayName = record.DisplayName;
    // The cancel is checked only for an entry found in the catalogue.
    if (worker.Terminated()) {
      worker.ConsoleWrite("\n");
      worker.ConsoleWrite("\nerror: canceled by user !");
      worker.ConsoleWrite("\n");
      request.BatchCanceled = true;
      return EntryStep::Canceled;
    }
  }
  // Also skips a catalogue record whose display name is empty.
  if (request.RequestServiceName.empty() || request.RequestDisplayName.empty())
    return EntryStep::Skip;
  return EntryStep::Apply;
}

// False when the connection to the service control manager was lost: the batch ends.
bool SetStartType(batch& worker, std::uint32_t startType) {
  // An unopened service or a refused change is reported and the batch goes on with the next entry.
  platform::Scm& scm = worker.Context().scm;
  RequestState& request = worker.Request();
  worker.ConsoleWrite("\nservice: " + request.RequestDisplayName);
  worker.ConsoleWrite("\nsetting starttype: " + StartTypeWord(startType));

  // Each entry's connection replaces the one before.
  const platform::ScHandle manager = ReplaceManagerConnection(worker);
  if (manager == 0) {
    worker.ConsoleWriteError("\nerror: unable to open SCManager", scm.lastError());
    worker.ConsoleWrite("\nstatus not updated !");
    return false;
  }

  OpenedService service(scm, manager, request.RequestServiceName, request.ServiceHandle);
  if (!service) {
    worker.ConsoleWriteError("\nerror: unable to open service", scm.lastError());
    worker.ConsoleWrite("\nstatus not updated !");
    return true;
  }
  if (ChangeServiceStartType(worker, service.Handle(), request.RequestServiceName,
                             request.RequestDisplayName, startType)) {
    worker.ConsoleWrite("\nstatus updated.");
  } else {
    // The text comes from the manager's last error, read after the change failed; the box is owned
    // by the console.
    const std::string text = worker.SystemText(scm.lastError());
    worker.ShowMessageBox(BoxOwner::Console, "Unable to update config!\n\nError:\n" + text,
                          "error");
    worker.ConsoleWrite("\nerror:\n" + text);
  }
  return true;
}

// Only Stopped and Running are acted on; any other state leaves the service untouched, and the
// result of the stop or start is not used.
void SetState(batch& worker, std::uint32_t state) {
  const RequestState& request = worker.Request();
  const std::string name = request.RequestServiceName;
  if (state == platform::state::Stopped) {
    worker.ConsoleWrite("\nservice: " + request.RequestDisplayName);
    worker.ConsoleWrite("\ncontrols to send: stop");
    worker.ConsoleProgressToMinimum();
    StopWithDependents(worker, name, true);
    worker.ConsoleProgressToMaximum();
  } else if (state == platform::state::Running) {
    worker.ConsoleWrite("\nservice: " + request.RequestDisplayName);
    worker.ConsoleWrite("\ncontrols to send: start");
    worker.ConsoleProgressToMinimum();
    StartWithDependencies(worker, name, true);
    worker.ConsoleProgressToMaximum();
  }
}

}  // namespace

void RunBatch(batch& worker) {
  RequestState& request = worker.Request();
  const ProgramState& program = worker.Context().program;
  WorkerHost& host = worker.Context().host;
  // Reset so that a cancel from an earlier batch does not carry over.
  request.BatchCanceled = false;
  worker.ConsoleProgressToMinimum();
  // The console button is enabled and captioned Stop on the user-interface thread while the batch
  // runs.
  worker.OnUiThread([&] {
    host.SetConsoleButtonEnabled(true);
    host.SetConsoleButtonCaption("Stop");
  });
  worker.ConsoleWrite("\noperation: execute batch");
  request.ProgressPercent = 0;
  worker.ShowProgress();

  // Any other BatchMode runs no entry and goes straight to the reactivation and refresh below.
  const bool startTypes = program.BatchMode == BatchModeStartTypes;
  const bool states = program.BatchMode == BatchModeStates;
  if (startTypes || states)
    worker.ConsoleWrite(startTypes ? "\nupdate startup type." : "\nupdate status.");
  for (std::size_t k = 0; (startTypes || states) && k < program.BatchCount; ++k) {
    const EntryStep step = TakeEntry(worker, k);
    // A cancel ends without the done lines, the event-log reactivation and the catalogue refresh.
    if (step == EntryStep::Canceled) {
      worker.EndWithRefresh();
      return;
    }
    if (step == EntryStep::Skip)
      continue;
    // The entry supplies the target start type or state; the names came from the catalogue in
    // TakeEntry.
    const ServiceRecord& entry = program.BatchList[k];
    if (startTypes) {
      if (!SetStartType(worker, entry.StartType)) {
        worker.EndWithRefresh();
        return;
      }
    } else {
      SetState(worker, entry.State);
    }
  }
  if (startTypes)
    worker.ConsoleWrite("\nupdate startup type: done");
  if (states)
    worker.ConsoleWrite("\nupdate status: done");

  // Reached only once the loop has run out of entries.
  worker.ReactivateEventLogs();
  worker.RefreshCatalogue();
  worker.ConsoleWrite("\n");
  worker.ConsoleProgressToMaximum();
  worker.EndWithRefresh();
}

}  // namespace corvane
