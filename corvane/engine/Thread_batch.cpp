/*
 * Runs one queued request on a worker thread. The constructor stores the code in the shared
 * RequestState, shows the console for most codes and opens the service manager. Execute then sends
 * the code through Dispatch to its handler, with UI work going through OnUiThread. Each path ends
 * in EndWithRefresh, EndQuietly or CleanUp, which free the enumeration buffer, re-enable the
 * console button, close the manager handle and terminate the thread.
 */
#include "corvane/engine/Thread_batch.h"

#include <algorithm>
#include <exception>

#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/engine/bulk_request.h"
#include "corvane/engine/error_messages.h"
#include "corvane/engine/registry_backup.h"
#include "corvane/engine/run_batch.h"
#include "corvane/engine/service_pause.h"
#include "corvane/engine/service_restart.h"
#include "corvane/engine/service_start_stop.h"
#include "corvane/engine/start_type_change.h"

namespace corvane {

namespace {

const char* const NoRightsText =
    "\nPossible reason: you may not have sufficient rights \nto properly access Windows Services "
    "and Registry.\nTo run this program you need an administrator account!";

bool IsStartTypeCode(std::int32_t code) {
  // Every code from ReqStartTypeBoot to ReqStartTypeDisabled counts, so the start-type codes must
  // stay contiguous.
  return code >= ReqStartTypeBoot && code <= ReqStartTypeDisabled;
}

}  // namespace

bool RequestOpensConsole(std::int32_t code) {
  // Start-type changes, refreshes, registry backups and snapshots run without the console; every
  // other code opens it.
  return !(IsStartTypeCode(code) || code == ReqRefreshAll || code == ReqRefresh ||
           code == ReqBackupRegEntry || code == ReqTakeSnapshot || code == ReqLoadSnapshot);
}

batch::batch(std::int32_t code, const WorkerContext& context)
    : Thread(context.ui), context_(context) {
  RequestState& request = Request();
  request.OperationCode = code;
  // Leftover enumeration data from an earlier request is dropped.
  request.EnumBuffer.clear();
  if (RequestOpensConsole(code)) {
    context_.host.ShowConsole();
    // The console button stays disabled until CleanUp enables it again.
    context_.host.SetConsoleButtonEnabled(false);
  }
  try {
    request.ScmHandle = context_.scm.openSCManager(platform::access::ScManagerAll);
    // A zero handle means the manager could not be opened.
    request.ScmAvailable = request.ScmHandle != 0;
    if (!request.ScmAvailable) {
      const std::uint32_t error = context_.scm.lastError();
      std::string text = "Unable to open SCManager!\nError:\n" + SystemText(error);
      if (error == platform::err::AccessDenied)
        text += NoRightsText;
      context_.host.MessageBox(BoxOwner::MainWindow, text, "error", DialogIcon::Error);
    }
  } catch (const std::exception& error) {
    request.ScmHandle = 0;
    request.ScmAvailable = false;
    context_.host.MessageBox(
        BoxOwner::MainWindow,
        std::string("Exception error when opening SCManager!\nException:\n") + error.what(),
        "error", DialogIcon::Error);
  }
}

void batch::ConsoleWrite(const std::string& text) {
  OnUiThread([&] {
    // The last line written is also kept in ConsoleLine.
    Request().ConsoleLine = text;
    context_.host.AppendConsoleLine(text);
  });
}

void batch::ConsoleWriteError(const std::string& text, std::uint32_t error) {
  ConsoleWrite(text);
  // The second line gives the code and its message text; for example, 1234 gives "\nerrorcode:
  // 1234 - " followed by that text.
  ConsoleWrite("\nerrorcode: " + std::to_string(error) + " - " +
               ErrorMessageText(error, context_.messages));
}

void batch::ConsoleProgressToMinimum() {
  OnUiThread([&] { context_.host.SetConsoleProgressPosition(ConsoleProgressMin); });
}

void batch::ConsoleProgressToMaximum() {
  OnUiThread([&] { context_.host.SetConsoleProgressPosition(ConsoleProgressMax); });
}

int batch::AdvanceConsoleProgress(int step) {
  int position = 0;
  OnUiThread([&] {
    // The sum is clamped to the console's range, and the new position is returned to the caller.
    position = std::clamp(context_.host.ConsoleProgressPosition() + step, ConsoleProgressMin,
                          ConsoleProgressMax);
    context_.host.SetConsoleProgressPosition(position);
  });
  return position;
}

int batch::AdvanceConsoleProgressInWait() {
  int position = 0;
  OnUiThread([&] {
    const int current = context_.host.ConsoleProgressPosition();
    // Up to 50 the bar moves a full ProgressStep and beyond that a third of it (integer division).
    // With a step of 9, a bar at 60 goes to 63.
    const int step = current <= 50 ? ProgressStep : ProgressStep / 3;
    position = std::clamp(current + step, ConsoleProgressMin, ConsoleProgressMax);
    context_.host.SetConsoleProgressPosition(position);
  });
  return position;
}

void batch::EnableConsoleButton() {
  OnUiThread([&] { context_.host.SetConsoleButtonEnabled(true); });
}

void batch::ShowMessageBox(BoxOwner owner, const std::string& text, const std::string& caption,
                           DialogIcon icon) {
  OnUiThread([&] { context_.host.MessageBox(owner, text, caption, icon); });
}

std::string batch::SystemText(std::uint32_t error) {
  return context_.messages.messageText(error);
}

void batch::RefreshCatalogue() {
  OnUiThread([&] { context_.host.RefreshCatalogue(); });
  OnUiThread([] {});
}

void batch::ReactivateEventLogs() {
  // Opening a log reads what changed in it; done here, the window's reopening finds it read.
  if (context_.shownEventLogs != nullptr) {
    for (const char* logName : platform::EventLogNames) {
      std::uint32_t error = 0;
      context_.shownEventLogs->open(logName, error);
    }
  }
  OnUiThread([&] { context_.host.ReactivateEventLogs(); });
  OnUiThread([] {});
}

void batch::ResolveSelectedService() {
  OnUiThread([&] {
    RequestState& request = Request();
    // Both names start as "error" and stay so when nothing is selected or the selection is not in
    // the catalogue.
    request.RequestServiceName = "error";
    request.RequestDisplayName = "error";
    const MainPage page = context_.host.ActivePage();
    std::optional<std::string> selected;
    bool byDisplayName = false;
    if (page == MainPage::ServiceList) {
      selected = context_.host.SelectedServiceName();
    } else if (page == MainPage::ServiceGroups) {
      selected = context_.host.SelectedGroupNodeText();
      // Text taken from the group tree is looked up by DisplayName, not ServiceName.
      byDisplayName = true;
    } else {
      // Any other page ends the request before any name is looked up.
      Terminate();
      return;
    }
    if (!selected)
      return;
    // Pending UI events are handled before the lookup; if the thread was terminated meanwhile, the
    // names stay "error".
    context_.host.ProcessMessages();
    if (Terminated())
      return;
    const Catalogue& catalogue = Services();
    const std::ptrdiff_t found =
        byDisplayName ? findRecordByDisplayName(catalogue, *selected, LetterCase::Heeded)
                      : findRecordByServiceName(catalogue, *selected, LetterCase::Heeded);
    if (found >= 0) {
      const ServiceRecord& record = catalogue.ServiceTable[static_cast<std::size_t>(found)];
      request.RequestServiceName = record.ServiceName;
      request.RequestDisplayName = record.DisplayName;
    }
  });
}

void batch::ShowProgress() {
  OnUiThread([&] { context_.host.DrawStatusProgress(Request().ProgressPercent); });
}

void batch::EndWithRefresh() {
  ConsoleProgressToMaximum();
  try {
    ReactivateEventLogs();
    RefreshCatalogue();
  } catch (const std::exception&) {
    // Only a failure thrown by the log or catalogue step shows this box; CleanUp runs either way.
    ShowMessageBox(BoxOwner::Application, "Unable to hide console !", "error");
  }
  CleanUp();
}

void batch::EndQuietly() {
  try {
    OnUiThread([&] {
      if (context_.host.AutoHideConsole())
        context_.host.HideConsole();
    });
  } catch (const std::exception&) {
    ShowMessageBox(BoxOwner::Application, "Unable to hide console !", "error");
  }
  CleanUp();
}

void batch::CleanUp() {
  RequestState& request = Request();
  // shrink_to_fit gives back the buffer's memory, not just its contents.
  request.EnumBuffer.clear();
  request.EnumBuffer.shrink_to_fit();
  EnableConsoleButton();
  ReleaseConnection();
  Terminate();
}

void batch::ReleaseConnection() {
  RequestState& request = Request();
  // The handle is zeroed after closing, so a later call does nothing.
  if (request.ScmHandle != 0)
    context_.scm.closeServiceHandle(request.ScmHandle);
  request.ScmHandle = 0;
}

void batch::DoTerminate() {
  Thread::DoTerminate();
  // WorkerIdle is set only after the base class has finished terminating.
  Request().WorkerIdle = true;
}

void batch::Execute() {
  SetReturnValue(1);
  try {
    Dispatch();
  } catch (const ThreadKilled&) {
    // A kill skips CleanUp, so the handle and the buffer are released here before the kill is
    // passed on.
    ReleaseConnection();
    Request().EnumBuffer.clear();
    throw;
  } catch (const std::exception& error) {
    // A failure no operation expects (out of memory, a broken platform): report it and end the
    // request as usual, so that the program takes new requests.
    ConsoleWrite(std::string("\nerror: ") + error.what());
    CleanUp();
  }
}

void batch::Dispatch() {
  const std::int32_t code = Request().OperationCode;
  // With bulk names set, a start-type code applies to each listed service instead of the selected
  // one.
  if (IsStartTypeCode(code) && !context_.program.BulkServiceNames.empty()) {
    RunOnEachService(*this);
    return;
  }
  if (IsStartTypeCode(code)) {
    ChangeStartTypeRequest(*this, static_cast<std::uint32_t>(code));
    // The catalogue is refreshed before EndQuietly, which hides the console when AutoHideConsole
    // is on.
    RefreshCatalogue();
    ConsoleWrite("\n");
    EndQuietly();
    return;
  }
  switch (code) {
    case ReqRefreshAll:
      ReactivateEventLogs();
      RefreshCatalogue();
      EndWithRefresh();
      return;
    case ReqRefresh:
      RefreshRequest();
      EndWithRefresh();
      return;
    case ReqStart:
    case ReqRestart:
    case ReqPauseResume:
    case ReqStop:
    case ReqAutoAndStart:
    case ReqManualAndStop:
    case ReqManualAndStart:
      if (!context_.program.BulkServiceNames.empty()) {
        RunOnEachService(*this);
        return;
      }
      SingleServiceRequest();
      return;
    case ReqUninstall:
      UninstallRequest(*this);
      return;
    case ReqBackupRegEntry:
      BackupRegEntryRequest(*this);
      return;
    case ReqReinstall:
      ReinstallRequest(*this);
      return;
    case ReqExecuteBatch:
      RunBatch(*this);
      return;
    case ReqTakeSnapshot:
    case ReqLoadSnapshot:
      SnapshotRefreshRequest();
      return;
    // An unknown code writes only a blank line and ends without a refresh.
    default:
      ConsoleProgressToMinimum();
      ConsoleWrite("\n");
      CleanUp();
      return;
  }
}

void batch::RefreshRequest() {
  MainPage page = MainPage::None;
  if (!context_.program.RefreshAllViews) {
    // The active page is asked only when not every view refreshes; otherwise it stays None and
    // both logs and catalogue are refreshed.
    OnUiThread([&] { page = context_.host.ActivePage(); });
  }
  if (context_.program.RefreshAllViews || page == MainPage::None) {
    ReactivateEventLogs();
    RefreshCatalogue();
  } else if (page == MainPage::EventLog) {
    // On the event-log page only the logs are reread; on any other page only the catalogue is.
    ReactivateEventLogs();
  } else {
    RefreshCatalogue();
  }
}

void batch::SingleServiceRequest() {
  ResolveSelectedService();
  ConsoleProgressToMinimum();
  // A result of -1 ends through EndWithRefresh, which keeps the console shown; any other result
  // refreshes and ends quietly.
  if (RunServiceOperation(Request().OperationCode) == -1) {
    ConsoleWrite("\n");
    EndWithRefresh();
    return;
  }
  ConsoleProgressToMaximum();
  ReactivateEventLogs();
  RefreshCatalogue();
  ConsoleWrite("\n");
  EndQuietly();
}

std::int32_t batch::RunServiceOperation(std::int32_t code) {
  ConsoleWrite("\nservice: " + Request().RequestDisplayName);
  switch (code) {
    case ReqStart:
      ConsoleWrite("\ncontrols to send: start");
      break;
    case ReqRestart:
      ConsoleWrite("\ncontrols to send: stop, start");
      break;
    case ReqPauseResume:
      ConsoleWrite("\ncontrols to send: pause");
      break;
    case ReqStop:
      ConsoleWrite("\ncontrols to send: stop");
      break;
    case ReqAutoAndStart:
      ConsoleWrite("\ncontrols to send: auto, start");
      ConsoleWrite("\nsetting starttype: auto");
      break;
    case ReqManualAndStop:
      ConsoleWrite("\ncontrols to send: manual, stop");
      ConsoleWrite("\nsetting starttype: manual");
      break;
    case ReqManualAndStart:
      ConsoleWrite("\ncontrols to send: manual, start");
      ConsoleWrite("\nsetting starttype: manual");
      break;
  }
  // The start type is changed before any control is sent.
  if (code == ReqAutoAndStart)
    CombinedStartTypeStep(*this, platform::start::Automatic);
  if (code == ReqManualAndStop || code == ReqManualAndStart) {
    CombinedStartTypeStep(*this, platform::start::Manual);
  }

  const std::string name = Request().RequestServiceName;
  // A code with no operation below returns -1.
  std::int32_t result = -1;
  switch (code) {
    case ReqStart:
    case ReqAutoAndStart:
    case ReqManualAndStart:
      result = StartWithDependencies(*this, name, true);
      break;
    case ReqStop:
    case ReqManualAndStop:
      result = StopWithDependents(*this, name, true);
      break;
    case ReqRestart:
      result = RestartService(*this, name);
      break;
    case ReqPauseResume:
      result = PauseOrResume(*this);
      break;
  }
  return result;
}

void batch::SnapshotRefreshRequest() {
  const bool load = Request().OperationCode == ReqLoadSnapshot;
  ConsoleProgressToMinimum();
  ConsoleWrite(load ? "\noperation: load snapshot" : "\noperation: take snapshot");
  ConsoleWrite("\nrefreshing service list ...");
  // The event logs are reread only when every view refreshes; the catalogue always is.
  if (context_.program.RefreshAllViews)
    ReactivateEventLogs();
  RefreshCatalogue();
  ConsoleProgressToMaximum();
  ConsoleWrite("\ndone.");
  ConsoleWrite("\n");
  EndQuietly();
}

}  // namespace corvane
