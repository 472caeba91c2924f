/*
 * Runs the user-interface half of every request around one worker thread. LaunchRequest refuses
 * while requests are blocked or the worker is not idle; otherwise it marks the worker busy, copies
 * the refresh flags into ProgramState, disables the commands and starts a batch worker whose
 * termination handler is WorkerDone. WorkerDone refills the views the request calls for, enables
 * the controls again, mirrors the filter radio buttons' checks onto their menu items and ends with
 * PageControlChange. SnapshotRequest, FullRefresh, RefreshAllViews, WorkerIdle, Busy and
 * FirstCompletion carry the state between the two, and StopWorkerForClose and WaitForStoppedWorker
 * deal with a worker still running at close.
 */
#include "corvane/engine/request_launcher.h"

#include <array>
#include <utility>

#include "corvane/engine/Thread_batch.h"

namespace corvane {

namespace {

// Shown over the three pages for a full refresh and hidden again in WorkerDone.
constexpr std::array<MainControl, 3> CoverPanels{MainControl::RefreshMsg, MainControl::RefreshMsg2,
                                                 MainControl::RefreshMsg3};

// The controls the completion enables again before anything else of the command set.
constexpr std::array<MainControl, 5> ViewControls{MainControl::Panel, MainControl::EventPanel,
                                                  MainControl::Refresh, MainControl::ToolBar,
                                                  MainControl::PageControl};

// Disabled by each launch and enabled by WorkerDone after the view controls.
constexpr std::array<MainControl, 11> MenuCommands{
    MainControl::mServices,      MainControl::mFilesystemdrivers,
    MainControl::mKerneldrivers, MainControl::mAll,
    MainControl::mApplication,   MainControl::mSecurity,
    MainControl::mSystem,        MainControl::mAllEvents,
    MainControl::mRefresh,       MainControl::mTake,
    MainControl::mLoad};

// Disabled by each launch; WorkerDone does not enable them itself.
constexpr std::array<MainControl, 11> ServiceCommands{
    MainControl::ToolButton1,  MainControl::ToolButton2,  MainControl::ToolButton3,
    MainControl::ToolButton4,  MainControl::SpeedButton1, MainControl::SpeedButton2,
    MainControl::SpeedButton3, MainControl::SpeedButton4, MainControl::SpeedButton5,
    MainControl::SpeedButton6, MainControl::SpeedButton7};

// Each filter radio button with the menu item that mirrors it; WorkerDone copies the button's
// check to the item.
constexpr std::array<std::pair<MainControl, MainControl>, 8> FilterMenuItems{{
    {MainControl::RadioButton1, MainControl::mServices},
    {MainControl::RadioButton2, MainControl::mFilesystemdrivers},
    {MainControl::RadioButton3, MainControl::mKerneldrivers},
    {MainControl::RadioButton4, MainControl::mAll},
    {MainControl::RadioButton5, MainControl::mApplication},
    {MainControl::RadioButton6, MainControl::mSecurity},
    {MainControl::RadioButton7, MainControl::mSystem},
    {MainControl::RadioButton8, MainControl::mAllEvents},
}};

}  // namespace

RequestLauncher::RequestLauncher(MainWindowView& view, Dialogs& dialogs,
                                 const WorkerContext& context)
    : view_(view), dialogs_(dialogs), context_(context) {}

bool RequestLauncher::LaunchRequest(std::int32_t code, RefreshFlags flags) {
  ProgramState& program = context_.program;
  RequestState& request = context_.request;
  // A blocked launch returns at once; a busy worker gets a message pump first, and either way the
  // request is dropped with no state touched.
  if (program.RequestsBlocked)
    return false;
  if (!request.WorkerIdle) {
    view_.ProcessMessages();
    return false;
  }
  // Marked busy before any ProcessMessages below, so a click handled inside one of those pumps
  // launches nothing.
  request.WorkerIdle = false;
  program.FullRefresh = flags.FullRefresh;
  program.RefreshAllViews = flags.RefreshAllViews;

  // Snapshot requests show the services page with the Services filter, and only they leave
  // SnapshotRequest true for WorkerDone.
  if (code == ReqTakeSnapshot || code == ReqLoadSnapshot) {
    program.SnapshotRequest = true;
    request.LoadSnapshotRequest = code == ReqLoadSnapshot;
    view_.ShowServicesPage();
    view_.SetChecked(MainControl::RadioButton1, true);
    view_.ProcessMessages();
  } else {
    program.SnapshotRequest = false;
  }
  if (code == ReqExecuteBatch) {
    view_.ShowServicesPage();
    view_.SetChecked(MainControl::RadioButton1, true);
    view_.ProcessMessages();
  }
  // Only a refresh with FullRefresh covers the pages; ReqRefresh without it keeps the pages
  // uncovered and the page control enabled.
  if ((code == ReqRefreshAll || code == ReqRefresh) && program.FullRefresh) {
    view_.SetEnabled(MainControl::PageControl, false);
    for (const MainControl panel : CoverPanels) {
      view_.SetVisible(panel, true);
      view_.Repaint(panel);
    }
    view_.ProcessMessages();
  }

  // These four, with PageControl, are the controls EnableAfterRequest turns back on.
  for (const MainControl control :
       {MainControl::ToolBar, MainControl::Refresh, MainControl::Panel, MainControl::EventPanel}) {
    view_.SetEnabled(control, false);
  }
  for (const MainControl command : MenuCommands)
    view_.SetEnabled(command, false);
  for (const MainControl command : ServiceCommands)
    view_.SetEnabled(command, false);

  // Frees itself on termination; CurrentWorker is the only pointer kept, for StopWorkerForClose.
  batch* worker = new batch(code, context_);
  worker->Priority = ThreadPriority::Lower;
  worker->FreeOnTerminate = true;
  worker->OnTerminate = [this](Thread& done) { WorkerDone(done); };
  request.CurrentWorker = worker;

  view_.SetStatusText(1, "querying ...");
  // Resumed only after its handler, priority and CurrentWorker are set, so the completion and the
  // close query find them in place.
  worker->Resume();
  view_.ProcessMessages();
  return true;
}

// Due on the event-log page, whenever AutoRefresh is on, or on a full refresh after the first
// completion. Trace: services page, FullRefresh true, AutoRefresh off, FirstCompletion true gives
// false || (true && (false || false)) || false, so the first full refresh leaves the list
// unfilled.
void RequestLauncher::FillEventListWhenDue() {
  const ProgramState& program = context_.program;
  const bool autoRefresh = view_.AutoRefreshEventLog();
  const bool due = view_.ActivePage() == MainPage::EventLog ||
                   (program.FullRefresh && (autoRefresh || !context_.request.FirstCompletion)) ||
                   (!program.FullRefresh && autoRefresh);
  if (due)
    view_.FillEventList();
}

void RequestLauncher::EnableAfterRequest() {
  for (const MainControl control : ViewControls)
    view_.SetEnabled(control, true);
}

void RequestLauncher::WorkerDone(Thread& worker) {
  ProgramState& program = context_.program;
  RequestState& request = context_.request;
  // A return value of 0 skips the whole completion, leaving the controls as the launch disabled
  // them.
  if (worker.ReturnValue() == 0)
    return;

  view_.SetStatusText(1, "");
  view_.SetConsoleButtonCaption("Hide");
  // Busy stays true through the refill and the pump below and drops just before PageControlChange.
  request.Busy = true;

  // Three completions: a snapshot (views refilled only when asked, then the snapshot window), a
  // refresh of all views, or any other request, which refills only the active page.
  if (program.SnapshotRequest) {
    if (program.RefreshAllViews) {
      program.RefreshAllViews = false;
      view_.FillViews();
      FillEventListWhenDue();
    }
    EnableAfterRequest();
    if (request.LoadSnapshotRequest) {
      view_.LoadSnapshotWindowFile();
    } else {
      view_.FillSnapshotFromCatalogue();
    }
    view_.ShowSnapshotWindow();
  } else if (program.RefreshAllViews) {
    program.RefreshAllViews = false;
    view_.FillViews();
    // A one-time skip of the event-log fill, consumed here.
    if (request.SkipEventLogFillOnce) {
      request.SkipEventLogFillOnce = false;
    } else {
      FillEventListWhenDue();
    }
    EnableAfterRequest();
  } else {
    view_.SetVisible(MainControl::Description, true);
    EnableAfterRequest();
    const MainPage page = view_.ActivePage();
    if (page == MainPage::ServiceList || page == MainPage::ServiceGroups) {
      view_.FillViews();
    } else if (page == MainPage::EventLog) {
      view_.FillEventList();
    }
  }

  // Cleared so the next launch starts from its own flags; RefreshAllViews was already cleared in
  // the branch that used it.
  program.SnapshotRequest = false;
  program.FullRefresh = false;

  for (const MainControl command : MenuCommands)
    view_.SetEnabled(command, true);
  for (const MainControl panel : CoverPanels)
    view_.SetVisible(panel, false);

  for (const auto& [button, item] : FilterMenuItems) {
    view_.SetChecked(item, view_.IsChecked(button));
  }

  // From here on a full refresh fills the event list, as FillEventListWhenDue reads this flag.
  request.FirstCompletion = false;
  view_.Repaint(MainControl::MainForm);
  view_.ProcessMessages();
  request.Busy = false;

  view_.PageControlChange();
}

CloseWithWorker RequestLauncher::StopWorkerForClose() {
  RequestState& request = context_.request;
  if (request.WorkerIdle || request.CurrentWorker == nullptr)
    return CloseWithWorker::NoWorker;
  batch* worker = request.CurrentWorker;
  // Held while the question is open, and resumed if the answer is No.
  worker->Suspend();
  const DialogResult answer =
      dialogs_.messageBox("Terminate current operation and exit ?", "Corvane", DialogIcon::Warning,
                          DialogButtons::YesNo);
  // The question's message loop may have run the worker's completion; the worker is then gone.
  if (request.WorkerIdle) {
    return answer == DialogResult::Yes ? CloseWithWorker::NoWorker : CloseWithWorker::KeepRunning;
  }
  if (answer != DialogResult::Yes) {
    worker->Resume();
    return CloseWithWorker::KeepRunning;
  }
  // Closing, not idle and busy: LaunchRequest now drops every later request.
  request.Closing = true;
  request.WorkerIdle = false;
  request.Busy = true;
  // Taken before Kill, while the worker object is known to exist; only when Kill returns false is
  // it kept for WaitForStoppedWorker.
  Thread::Ending ending = worker->GetEnding();
  if (!worker->Kill())
    stoppingWorker_ = ending;
  // Dropped so that no later step touches the stopped worker.
  request.CurrentWorker = nullptr;
  view_.ProcessMessages();
  return CloseWithWorker::WorkerStopped;
}

void RequestLauncher::WaitForStoppedWorker() {
  // Waits only when Kill had returned false; otherwise does nothing.
  if (stoppingWorker_)
    stoppingWorker_->Wait();
}

}  // namespace corvane
