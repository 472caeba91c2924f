// LaunchRequest, WorkerDone and the close query, with a worker on its own thread handing its work
// to the test's thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "corvane/engine/request_launcher.h"
#include "engine_fixture.h"
#include "tests/support/scripted_dialogs.h"

namespace corvane::testing {
namespace {

// Indexed by MainControl's numeric value, so the order here must follow the enumeration's, one
// name for each value.
const char* const ControlNames[] = {"MainForm",
                                    "PageControl",
                                    "ToolBar",
                                    "Refresh",
                                    "Panel",
                                    "EventPanel",
                                    "Description",
                                    "RefreshMsg",
                                    "RefreshMsg2",
                                    "RefreshMsg3",
                                    "ToolButton1",
                                    "ToolButton2",
                                    "ToolButton3",
                                    "ToolButton4",
                                    "SpeedButton1",
                                    "SpeedButton2",
                                    "SpeedButton3",
                                    "SpeedButton4",
                                    "SpeedButton5",
                                    "SpeedButton6",
                                    "SpeedButton7",
                                    "RadioButton1",
                                    "RadioButton2",
                                    "RadioButton3",
                                    "RadioButton4",
                                    "RadioButton5",
                                    "RadioButton6",
                                    "RadioButton7",
                                    "RadioButton8",
                                    "mServices",
                                    "mFilesystemdrivers",
                                    "mKerneldrivers",
                                    "mAll",
                                    "mApplication",
                                    "mSecurity",
                                    "mSystem",
                                    "mAllEvents",
                                    "mRefresh",
                                    "mTake",
                                    "mLoad"};

std::string Name(MainControl control) {
  return ControlNames[static_cast<int>(control)];
}

// Records every call as "<verb>:<control>" or "<routine>".
class RecordingView : public MainWindowView {
 public:
  // Every call in the order it was made, so tests can compare exact sequences.
  std::vector<std::string> calls;
  // The last value set for each control. A control never set reads as false, since operator[]
  // inserts false.
  std::map<std::string, bool> enabled;
  std::map<std::string, bool> checked;
  MainPage page = MainPage::ServiceList;
  bool autoRefreshEventLog = false;
  // These hooks let a test act while the launcher is inside the page-change handler or a message
  // pump, for example to try another launch.
  std::function<void()> onPageControlChange;
  std::function<void()> onProcessMessages;

  void SetEnabled(MainControl control, bool on) override {
    enabled[Name(control)] = on;
    calls.push_back((on ? "enable:" : "disable:") + Name(control));
  }
  void SetVisible(MainControl control, bool visible) override {
    calls.push_back((visible ? "show:" : "hide:") + Name(control));
  }
  void SetChecked(MainControl control, bool on) override {
    checked[Name(control)] = on;
    calls.push_back((on ? "check:" : "uncheck:") + Name(control));
  }
  bool IsChecked(MainControl control) override { return checked[Name(control)]; }
  void Repaint(MainControl control) override { calls.push_back("repaint:" + Name(control)); }
  void ProcessMessages() override {
    calls.push_back("process");
    if (onProcessMessages)
      onProcessMessages();
  }
  MainPage ActivePage() override { return page; }
  void ShowServicesPage() override {
    page = MainPage::ServiceList;
    calls.push_back("servicesPage");
  }
  void SetStatusText(int panel, const std::string& text) override {
    calls.push_back("status" + std::to_string(panel) + ":" + text);
  }
  bool AutoRefreshEventLog() override { return autoRefreshEventLog; }
  void FillViews() override { calls.push_back("FillViews"); }
  void FillEventList() override { calls.push_back("FillEventList"); }
  void LoadSnapshotWindowFile() override { calls.push_back("LoadSnapshotWindowFile"); }
  void FillSnapshotFromCatalogue() override { calls.push_back("FillFromCatalogue"); }
  void ShowSnapshotWindow() override { calls.push_back("ShowSnapshotWindow"); }
  void SetConsoleButtonCaption(const std::string& caption) override {
    calls.push_back("caption:" + caption);
  }
  void PageControlChange() override {
    calls.push_back("PageControlChange");
    if (onPageControlChange)
      onPageControlChange();
  }

  int Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  // The calls from the first occurrence of `first` to the end, or an empty vector when it never
  // occurs, since find then returns end.
  std::vector<std::string> From(const std::string& first) const {
    auto start = std::find(calls.begin(), calls.end(), first);
    return {start, calls.end()};
  }
};

class LauncherTest : public EngineTest {
 protected:
  // Requests are unblocked, and the host events from filling the catalogue are cleared, so tests
  // see only what their request does.
  void SetUp() override {
    AddService({"Spooler", "Print Spooler"});
    FillCatalogue();
    host().events.clear();
    host().selectedService = "Spooler";
    program.RequestsBlocked = false;
    // The launcher gets the QueueUi, so nothing the worker hands over runs until the test pumps
    // the queue.
    launcher = std::make_unique<RequestLauncher>(view, dialogs, Context(ui));
  }
  void RunToCompletion() {
    // Pumps jobs until the worker marks itself idle. RunOne blocks for a job, so this waits for as
    // long as WorkerIdle stays false.
    ui.RunUntil([this] { return request.WorkerIdle.load(); });
  }

  QueueUi ui;
  RecordingView view;
  ScriptedDialogs dialogs;
  std::unique_ptr<RequestLauncher> launcher;
};

// The controls a launch disables, in the order it disables them. The page control and the radio
// buttons are not among them.
const std::vector<std::string> CommandSetDisabled = {
    "disable:ToolBar",        "disable:Refresh",      "disable:Panel",
    "disable:EventPanel",     "disable:mServices",    "disable:mFilesystemdrivers",
    "disable:mKerneldrivers", "disable:mAll",         "disable:mApplication",
    "disable:mSecurity",      "disable:mSystem",      "disable:mAllEvents",
    "disable:mRefresh",       "disable:mTake",        "disable:mLoad",
    "disable:ToolButton1",    "disable:ToolButton2",  "disable:ToolButton3",
    "disable:ToolButton4",    "disable:SpeedButton1", "disable:SpeedButton2",
    "disable:SpeedButton3",   "disable:SpeedButton4", "disable:SpeedButton5",
    "disable:SpeedButton6",   "disable:SpeedButton7"};

TEST_F(LauncherTest, RequestsBeforeTheFirstShowAreIgnored) {
  // While requests are blocked, a launch is refused before any view call, any worker or any host
  // event.
  program.RequestsBlocked = true;
  EXPECT_FALSE(
      launcher->LaunchRequest(ReqRefreshAll, {program.FullRefresh, program.RefreshAllViews}));
  EXPECT_TRUE(view.calls.empty());
  EXPECT_TRUE(request.WorkerIdle);
  EXPECT_TRUE(host().events.empty());
}

TEST_F(LauncherTest, FullRefreshCoversThePagesAndDisablesTheCommandSet) {
  program.FullRefresh = true;
  program.RefreshAllViews = true;
  ASSERT_TRUE(
      launcher->LaunchRequest(ReqRefreshAll, {program.FullRefresh, program.RefreshAllViews}));
  // A full refresh first disables the page control, then shows and repaints the three covering
  // messages, lets messages run, and only then disables the command set and writes to status panel
  // 1.
  std::vector<std::string> expected = {
      "disable:PageControl", "show:RefreshMsg",  "repaint:RefreshMsg",  "show:RefreshMsg2",
      "repaint:RefreshMsg2", "show:RefreshMsg3", "repaint:RefreshMsg3", "process"};
  expected.insert(expected.end(), CommandSetDisabled.begin(), CommandSetDisabled.end());
  expected.insert(expected.end(), {"status1:querying ...", "process"});
  EXPECT_EQ(view.calls, expected);
  // The worker has started. The queue is pumped to the end so that it finishes within the test.
  EXPECT_FALSE(request.WorkerIdle);
  EXPECT_FALSE(program.SnapshotRequest);
  RunToCompletion();
}

TEST_F(LauncherTest, QuickRefreshLeavesThePagesUncovered) {
  program.FullRefresh = false;
  ASSERT_TRUE(launcher->LaunchRequest(ReqRefresh, {program.FullRefresh, program.RefreshAllViews}));
  // Without FullRefresh the pages stay enabled and uncovered; only the command set is disabled.
  std::vector<std::string> expected = CommandSetDisabled;
  expected.insert(expected.end(), {"status1:querying ...", "process"});
  EXPECT_EQ(view.calls, expected);
  RunToCompletion();
}

TEST_F(LauncherTest, RequestWhileOneRunsIsDroppedAndNothingIsQueued) {
  program.FullRefresh = false;
  ASSERT_TRUE(launcher->LaunchRequest(ReqStart, {program.FullRefresh, program.RefreshAllViews}));
  view.calls.clear();
  // A launch refused while a worker runs only lets messages run once, which gives one 'process'
  // each. The refused stop never runs, so the completion is the start's alone and Spooler stays
  // running.
  EXPECT_FALSE(launcher->LaunchRequest(ReqStop, {program.FullRefresh, program.RefreshAllViews}));
  EXPECT_FALSE(
      launcher->LaunchRequest(ReqRefreshAll, {program.FullRefresh, program.RefreshAllViews}));
  EXPECT_EQ(view.calls, (std::vector<std::string>{"process", "process"}));
  RunToCompletion();
  EXPECT_EQ(view.Count("PageControlChange"), 1);
  EXPECT_EQ(host().Count("line:\ncontrols to send: stop"), 0);
  EXPECT_EQ(StateOf("Spooler"), platform::state::Running);
  // Once the completion has run, the next request is taken.
  EXPECT_TRUE(launcher->LaunchRequest(ReqStop, {program.FullRefresh, program.RefreshAllViews}));
  RunToCompletion();
  EXPECT_EQ(StateOf("Spooler"), platform::state::Stopped);
}

TEST_F(LauncherTest, ADroppedRequestLeavesTheRunningRequestsFlags) {
  // A filter change's full refresh runs; the auto-refresh timer's quick refresh is dropped.
  ASSERT_TRUE(
      launcher->LaunchRequest(ReqRefreshAll, {.FullRefresh = true, .RefreshAllViews = false}));
  // The refused quick refresh must leave FullRefresh and RefreshAllViews as the running full
  // refresh set them, since its completion reads them.
  EXPECT_FALSE(
      launcher->LaunchRequest(ReqRefreshAll, {.FullRefresh = false, .RefreshAllViews = true}));
  EXPECT_TRUE(program.FullRefresh);
  EXPECT_FALSE(program.RefreshAllViews);
  RunToCompletion();
  // The completion was the full refresh's: the views were refilled from the fresh catalogue.
  EXPECT_EQ(view.Count("FillViews"), 1);
}

TEST_F(LauncherTest, WorkerDoneRunsItsStepsInOrder) {
  program.FullRefresh = true;
  program.RefreshAllViews = false;
  // Each menu item is checked to match the radio button in the same position. RadioButton3 turns
  // into check:mKerneldrivers and RadioButton8 into check:mAllEvents, and the rest are unchecked.
  view.checked["RadioButton3"] = true;
  view.checked["RadioButton8"] = true;
  ASSERT_TRUE(launcher->LaunchRequest(ReqStart, {program.FullRefresh, program.RefreshAllViews}));
  view.calls.clear();
  RunToCompletion();
  // The completion runs from the status text onward. It sets the caption, shows the description,
  // re-enables the panels and the page control, fills the views, re-enables the menus, hides the
  // covers, syncs the menu checks, repaints, lets messages run, and calls the page-change handler
  // last.
  EXPECT_EQ(view.From("status1:"), (std::vector<std::string>{"status1:",
                                                             "caption:Hide",
                                                             "show:Description",
                                                             "enable:Panel",
                                                             "enable:EventPanel",
                                                             "enable:Refresh",
                                                             "enable:ToolBar",
                                                             "enable:PageControl",
                                                             "FillViews",
                                                             "enable:mServices",
                                                             "enable:mFilesystemdrivers",
                                                             "enable:mKerneldrivers",
                                                             "enable:mAll",
                                                             "enable:mApplication",
                                                             "enable:mSecurity",
                                                             "enable:mSystem",
                                                             "enable:mAllEvents",
                                                             "enable:mRefresh",
                                                             "enable:mTake",
                                                             "enable:mLoad",
                                                             "hide:RefreshMsg",
                                                             "hide:RefreshMsg2",
                                                             "hide:RefreshMsg3",
                                                             "uncheck:mServices",
                                                             "uncheck:mFilesystemdrivers",
                                                             "check:mKerneldrivers",
                                                             "uncheck:mAll",
                                                             "uncheck:mApplication",
                                                             "uncheck:mSecurity",
                                                             "uncheck:mSystem",
                                                             "check:mAllEvents",
                                                             "repaint:MainForm",
                                                             "process",
                                                             "PageControlChange"}));
  // The completion resets the refresh, snapshot, first-completion and busy flags.
  EXPECT_FALSE(program.FullRefresh);
  EXPECT_FALSE(program.SnapshotRequest);
  EXPECT_FALSE(request.FirstCompletion);
  EXPECT_FALSE(request.Busy);
  // The service commands are left to the page-change handler.
  EXPECT_FALSE(view.enabled["ToolButton1"]);
}

TEST_F(LauncherTest, CompletionFillsWhatThePageAndTheFlagsAskFor) {
  struct Case {
    bool refreshAllViews;
    bool fullRefresh;
    MainPage page;
    bool autoRefreshEventLog;
    bool firstCompletion;
    bool skipEventLogFillOnce;
    std::vector<std::string> fills;
  };
  // RefreshAllViews off fills only the active page's list. With it on, the views are always
  // filled, and the rows show when the event list is added. A full refresh on the service page
  // adds it only when the setting asks or when this is not the first completion. The event page
  // adds it always, and a pending skip suppresses it once.
  const Case cases[] = {
      // Only the active page.
      {false, false, MainPage::ServiceList, true, false, false, {"FillViews"}},
      {false, false, MainPage::ServiceGroups, false, false, false, {"FillViews"}},
      {false, false, MainPage::EventLog, false, false, false, {"FillEventList"}},
      // Every view: the event list by the rule of the page, the flags and the setting.
      {true, true, MainPage::ServiceList, false, true, false, {"FillViews"}},
      {true, true, MainPage::ServiceList, true, true, false, {"FillViews", "FillEventList"}},
      {true, true, MainPage::ServiceList, false, false, false, {"FillViews", "FillEventList"}},
      {true, false, MainPage::ServiceList, false, false, false, {"FillViews"}},
      {true, false, MainPage::ServiceList, true, true, false, {"FillViews", "FillEventList"}},
      {true, false, MainPage::EventLog, false, true, false, {"FillViews", "FillEventList"}},
      // After a batch the event list is skipped once.
      {true, true, MainPage::EventLog, true, false, true, {"FillViews"}},
  };
  for (const Case& c : cases) {
    program.RefreshAllViews = c.refreshAllViews;
    program.FullRefresh = c.fullRefresh;
    view.page = c.page;
    view.autoRefreshEventLog = c.autoRefreshEventLog;
    // Set before the launch, so the completion reads these values.
    request.FirstCompletion = c.firstCompletion;
    request.SkipEventLogFillOnce = c.skipEventLogFillOnce;
    ASSERT_TRUE(
        launcher->LaunchRequest(ReqRefresh, {program.FullRefresh, program.RefreshAllViews}));
    // Clears the launch's own calls, so only the completion's fills are counted.
    view.calls.clear();
    RunToCompletion();
    std::vector<std::string> fills;
    for (const std::string& call : view.calls) {
      if (call == "FillViews" || call == "FillEventList")
        fills.push_back(call);
    }
    EXPECT_EQ(fills, c.fills) << c.refreshAllViews << c.fullRefresh << static_cast<int>(c.page)
                              << c.autoRefreshEventLog << c.firstCompletion;
    // Both one-shot flags are cleared after every completion, whichever row ran.
    EXPECT_FALSE(program.RefreshAllViews);
    EXPECT_FALSE(request.SkipEventLogFillOnce);
  }
}

TEST_F(LauncherTest, SnapshotRequestsSwitchToTheServicesAndFillTheSnapshotWindow) {
  struct Case {
    std::int32_t code;
    const char* fill;
  };
  for (const Case c : {Case{ReqTakeSnapshot, "FillFromCatalogue"},
                       Case{ReqLoadSnapshot, "LoadSnapshotWindowFile"}}) {
    view.calls.clear();
    view.page = MainPage::EventLog;
    program.FullRefresh = false;
    program.RefreshAllViews = false;
    ASSERT_TRUE(launcher->LaunchRequest(c.code, {program.FullRefresh, program.RefreshAllViews}));
    // A snapshot launch first switches to the services page, checks RadioButton1 and lets messages
    // run, before it disables anything.
    EXPECT_EQ(std::vector<std::string>(view.calls.begin(), view.calls.begin() + 3),
              (std::vector<std::string>{"servicesPage", "check:RadioButton1", "process"}));
    EXPECT_TRUE(program.SnapshotRequest);
    EXPECT_EQ(request.LoadSnapshotRequest, c.code == ReqLoadSnapshot);
    RunToCompletion();
    const std::vector<std::string> done = view.From("caption:Hide");
    // The seven calls after caption:Hide bring back the panels and the page control, then fill the
    // snapshot window, from the catalogue or from its file, and show it.
    EXPECT_EQ(std::vector<std::string>(done.begin() + 1, done.begin() + 8),
              (std::vector<std::string>{"enable:Panel", "enable:EventPanel", "enable:Refresh",
                                        "enable:ToolBar", "enable:PageControl", c.fill,
                                        "ShowSnapshotWindow"}));
    EXPECT_FALSE(program.SnapshotRequest);
  }
}

TEST_F(LauncherTest, NoRequestStartsBeforeTheCompletionHasRun) {
  program.FullRefresh = false;
  int accepted = 0;
  bool clicking = false;
  // A click handled while the completion lets messages run, and one in the page-change handler.
  view.onProcessMessages = [&] {
    // Acts only while request.Busy is set. The clicking guard stops the nested launch from
    // re-entering through its own ProcessMessages call.
    if (!request.Busy || clicking)
      return;
    clicking = true;
    accepted += launcher->LaunchRequest(ReqRefresh, {program.FullRefresh, program.RefreshAllViews});
    clicking = false;
  };
  view.onPageControlChange = [&] {
    // The page-change handler runs with WorkerIdle still false, so a launch from it is refused as
    // well.
    EXPECT_FALSE(request.WorkerIdle);
    accepted += launcher->LaunchRequest(ReqRefresh, {program.FullRefresh, program.RefreshAllViews});
  };
  request.Busy = false;
  ASSERT_TRUE(launcher->LaunchRequest(ReqStart, {program.FullRefresh, program.RefreshAllViews}));
  RunToCompletion();
  // Neither launch attempted during the completion was taken, and the worker ends idle.
  EXPECT_EQ(accepted, 0);
  EXPECT_TRUE(request.WorkerIdle);
}

TEST_F(LauncherTest, CloseWithoutAWorkerGoesOnAsUsual) {
  // With no worker, the close neither asks nor stops anything.
  EXPECT_EQ(launcher->StopWorkerForClose(), CloseWithWorker::NoWorker);
  EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(LauncherTest, CloseAnsweredNoKeepsTheWorkerRunning) {
  ASSERT_TRUE(launcher->LaunchRequest(ReqStart, {program.FullRefresh, program.RefreshAllViews}));
  // Ensures the worker is running and waiting on its first hand-over before the question is asked.
  ui.WaitForJob();
  dialogs.answers.push_back(DialogResult::No);
  EXPECT_EQ(launcher->StopWorkerForClose(), CloseWithWorker::KeepRunning);
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].text, "Terminate current operation and exit ?");
  EXPECT_EQ(dialogs.asked[0].icon, DialogIcon::Warning);
  EXPECT_EQ(dialogs.asked[0].buttons, DialogButtons::YesNo);
  EXPECT_FALSE(request.Closing);
  // Answered No, the worker carries on; it starts Spooler and its completion runs as usual.
  RunToCompletion();
  EXPECT_EQ(StateOf("Spooler"), platform::state::Running);
  EXPECT_EQ(view.Count("PageControlChange"), 1);
}

TEST_F(LauncherTest, CloseAnsweredYesStopsTheWorkerAtItsNextHandOver) {
  ASSERT_TRUE(launcher->LaunchRequest(ReqStart, {program.FullRefresh, program.RefreshAllViews}));
  // The worker waits for its first hand-over (resolving the selection) to run.
  ui.WaitForJob();
  dialogs.answers.push_back(DialogResult::Yes);
  EXPECT_EQ(launcher->StopWorkerForClose(), CloseWithWorker::WorkerStopped);
  // Waits for the worker the close stopped before the state is checked.
  launcher->WaitForStoppedWorker();
  EXPECT_TRUE(request.Closing);
  // A stopped worker leaves Busy set and WorkerIdle false. The handle kept in the request state is
  // zero.
  EXPECT_TRUE(request.Busy);
  EXPECT_FALSE(request.WorkerIdle);
  EXPECT_EQ(request.ScmHandle, 0u);
  // The hand-over it was waiting for never runs; nothing was started, nothing completed.
  ui.RunQueued();
  EXPECT_EQ(request.RequestServiceName, "");
  EXPECT_EQ(StateOf("Spooler"), platform::state::Stopped);
  EXPECT_EQ(view.Count("PageControlChange"), 0);
  // With Busy still set, the launcher refuses new requests after the close.
  EXPECT_FALSE(launcher->LaunchRequest(ReqRefresh, {program.FullRefresh, program.RefreshAllViews}));
}

TEST_F(LauncherTest, CloseAnsweredYesWhileTheQuestionRanTheCompletionFindsNoWorker) {
  ASSERT_TRUE(launcher->LaunchRequest(ReqRefresh, {program.FullRefresh, program.RefreshAllViews}));
  // The question's message loop lets the whole request run to its end.
  struct CompletingDialogs : ScriptedDialogs {
    QueueUi* ui = nullptr;
    RequestState* request = nullptr;
    DialogResult messageBox(const std::string& text, const std::string& caption, DialogIcon icon,
                            DialogButtons buttons, BoxOwner owner = BoxOwner::MainWindow) override {
      // Resume lets the worker go on while the question is open, and the queue is pumped until the
      // worker marks itself idle, so its completion has run before the answer comes back.
      Thread* worker = request->CurrentWorker;
      worker->Resume();  // as if the question came before the suspension took hold
      ui->RunUntil([this] { return request->WorkerIdle.load(); });
      return ScriptedDialogs::messageBox(text, caption, icon, buttons, owner);
    }
  } completing;
  completing.ui = &ui;
  completing.request = &request;
  // A second launcher on the same context shares its RequestState, so it sees the worker the first
  // launcher started.
  RequestLauncher closing(view, completing, Context(ui));
  // The worker finished during the question, so the close finds no worker to stop and leaves
  // Closing unset.
  EXPECT_EQ(closing.StopWorkerForClose(), CloseWithWorker::NoWorker);
  EXPECT_FALSE(request.Closing);
}

}  // namespace
}  // namespace corvane::testing
