/*
 * The main window: it builds the tool bar, the three pages (service list, groups, event log), the
 * menus and the details area, and serves as the view that the request machinery drives through
 * MainControl values. Requests go through `launcher_`, whose WorkerContext joins the platform
 * services with `host_`, `ui_`, the program state and the request state. The window starts Busy,
 * with its pages and buttons disabled, and FormShow launches the first request. Commands in
 * `notYetAvailable_` stay disabled whatever setCommandEnabled is asked. FormCloseQuery ends the
 * run by stopping the worker, marking Closing and writing the settings.
 */
#include "corvane/shell/Form_main.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "common/atomic_file.h"
#include "common/csv.h"
#include "corvane/base/QtPanes.h"
#include "corvane/base/file_paths.h"
#include "corvane/base/help_launch.h"
#include "corvane/base/program_state.h"
#include "corvane/base/request_state.h"
#include "corvane/catalogue/Qt_service_list_model.h"
#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/editors/Form_edit.h"
#include "corvane/eventlog/Qt_event_list_model.h"
#include "corvane/shell/Form_console.h"
#include "corvane/shell/Form_history.h"
#include "corvane/shell/Form_settings.h"
#include "corvane/snapshot/Form_script.h"
#include "platform/platform.h"

namespace corvane {

namespace {

// Tooltip of the Refresh button; the embedded line breaks split it into several lines.
const char* const RefreshHint =
    "Perform a quick refresh. (lists are not cleared, instead the \nprogram checks for new items "
    "and modified ones)\nNote: If 'AutoRefresh EventLog' option is not checked\nEventLog page is "
    "not refreshed unless is active.";
// Each button is added at the end of the bar, so the order of calls sets the order on the tool
// bar.
QToolButton* toolButton(QToolBar* bar, const QString& name, const QString& hint) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  bar->addWidget(button);
  return button;
}

// The file an icon is read from: without the quotes that may enclose a path with blanks.
std::string unquoted(const std::string& file) {
  std::string path = file;
  // Only one quote is removed from each end; for example, "\"a b.exe\"" becomes "a b.exe".
  if (!path.empty() && path.front() == '"') {
    path.erase(0, 1);
  }
  if (!path.empty() && path.back() == '"') {
    path.pop_back();
  }
  return path;
}

}  // namespace

// The worker reaches the window only through the WorkerContext: the platform's services, host_,
// ui_, and the program and request state.
TMainForm::TMainForm(platform::Platform& machine, Dialogs& dialogs, ProgramState& program,
                     RequestState& request)
    : machine_(machine),
      dialogs_(dialogs),
      program_(program),
      request_(request),
      host_(*this, machine, dialogs, program, request),
      launcher_(*this, dialogs,
                WorkerContext{machine.scm(), machine.clock(), machine.messages(), host_, ui_,
                              program, request, machine.processes(), &machine.eventLogs()}) {
  setObjectName("MainForm");
  setWindowTitle("Corvane");
  resize(898, 698);
  setMinimumSize(800, 550);
  setFont(QFont("Tahoma", 8));

  // Order matters: buildServiceMenu reuses the PopupItems made in buildContextMenus and inserts
  // its menu before the Help menu made in buildMenus; the Connect calls need all of these widgets.
  buildToolBar();
  buildPages();
  buildMenus();
  buildContextMenus();
  buildServiceMenu();
  ConnectEventLogCommands();
  ConnectServiceCommands();
  ConnectGroupsAndTrees();

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Splitter1 = new QSplitter(Qt::Vertical, central);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(PageControl);
  Splitter1->addWidget(details_);
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  // 538 and 160 pixels split the 698-pixel window height; the stretch factors give any extra
  // height to the pages.
  Splitter1->setSizes({698 - 160, 160});
  PageControl->setMinimumHeight(150);
  details_->setMinimumHeight(150);
  layout->addWidget(Splitter1, 1);
  StatusBar = new QtStatusBar(central);
  StatusBar->setObjectName("StatusBar");
  layout->addWidget(StatusBar);
  setCentralWidget(central);
  // Shows the text as it is now; FormCreate sets it again once MainFormCreate has run.
  StatusBar->setPanelText(0, QString::fromStdString(program_.OsVersionText));

  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  connect(Timer, &QTimer::timeout, this, &TMainForm::TimerTimer);
  // Leaves the timer stopped with a 30-second period; it starts only when SetAutoRefresh is called
  // with enabled set to true.
  SetAutoRefresh(false, 30);
  TenthSecTick = new QTimer(this);
  TenthSecTick->setObjectName("TenthSecTick");
  // A 100 ms tick keeps the clock panel current to the tenth of a second that ClockText shows.
  TenthSecTick->setInterval(100);
  connect(TenthSecTick, &QTimer::timeout, this, &TMainForm::TenthSecTickTimer);
  TenthSecTick->start();

  // The first request does a full refresh of all views; Busy stays true until a request ends, and
  // PageControlChange and RefreshSelectionDetails do nothing meanwhile.
  program_.FullRefresh = true;
  program_.RefreshAllViews = true;
  program_.SnapshotRequest = false;
  program_.ServSortColumn = 0;
  program_.EventSortColumn = 1;
  request_.Busy = true;

  // Nothing can be used until the first request has run.
  PageControl->setEnabled(false);
  for (QToolButton* button : ToolButtons) {
    button->setEnabled(false);
  }
  for (QToolButton* button : SpeedButtons) {
    button->setEnabled(false);
  }
}

TMainForm::~TMainForm() {
  // A worker stopped from inside one of its own hand-overs leaves only now.
  launcher_.WaitForStoppedWorker();
  // The list's pictures are members: the view lets go of them before they go.
  hide();
  servicePage_->DetachModel();
  eventPage_->DetachModel();
}

// Panel 0 is set again from the OsVersionText as MainFormCreate left it.
StartupOutcome TMainForm::FormCreate(const StartupEnvironment& environment) {
  const StartupOutcome outcome = MainFormCreate(program_, environment);
  StatusBar->setPanelText(0, QString::fromStdString(program_.OsVersionText));
  return outcome;
}

// A null console unhooks it; otherwise its callbacks are wired to this window.
void TMainForm::SetConsole(TConsole* console) {
  console_ = console;
  host_.SetConsole(console);
  if (console_ == nullptr) {
    return;
  }
  console_->SetConsoleFont(servicePage_->ListLook().font());
  // Keeps the tool button's checked state the same as the console's visibility, however the
  // console was shown or hidden.
  console_->onVisibility = [this](bool visible) { ConsoleToggle->setChecked(visible); };
  console_->onDisplayMouseUp = [this](const QPoint& position) {
    // In the console the edit menu offers only Copy, since Delete is already hidden and the other
    // entries are hidden here.
    emEdit->setVisible(false);
    emCut->setVisible(false);
    emPaste->setVisible(false);
    EditMenu->popup(position);
  };
  // Closing the console brings this window to the front.
  console_->onClose = [this] {
    raise();
    activateWindow();
  };
  console_->onHelp = [this](const std::string& page) {
    corvane::OpenHelpPage(program_.InstallDir, page, machine_.processes(), dialogs_,
                          BoxOwner::Console);
  };
}

void TMainForm::buildToolBar() {
  ToolBar = new QToolBar(this);
  ToolBar->setObjectName("ToolBar");
  ToolBar->setMovable(false);
  ToolBar->setFloatable(false);
  ToolBar->setFixedHeight(27);
  ToolBar->setIconSize(QSize(16, 16));
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  addToolBar(Qt::TopToolBarArea, ToolBar);

  Refresh = toolButton(ToolBar, "Refresh", RefreshHint);
  Refresh->setText("Refresh");
  boldCaption(Refresh);
  connect(Refresh, &QToolButton::clicked, this, &TMainForm::RefreshClick);
  ToolBar->addSeparator();
  ConsoleToggle = toolButton(ToolBar, "ConsoleToggle", "Show/Hide Console");
  ConsoleToggle->setText("Console");
  ConsoleToggle->setCheckable(true);
  boldCaption(ConsoleToggle);
  connect(ConsoleToggle, &QToolButton::clicked, this, &TMainForm::ConsoleToggleClick);
  ToolBar->addSeparator();

  // Hints and pictures go together by index; the picture after each tool picture is used for the
  // disabled state, so each must be followed by its greyed one.
  const char* const hints[4] = {"Start service", "Restart service", "Pause service",
                                "Stop service"};
  const int pictures[4] = {image::ToolStart, image::ToolRestart, image::ToolPause, image::ToolStop};
  for (int i = 0; i < 4; ++i) {
    QToolButton* button = toolButton(ToolBar, QString("ToolButton%1").arg(i + 1), hints[i]);
    QIcon icon;
    icon.addPixmap(images_.icon(pictures[i]).pixmap(16), QIcon::Normal);
    icon.addPixmap(images_.icon(pictures[i] + 1).pixmap(16), QIcon::Disabled);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolButtons[static_cast<std::size_t>(i)] = button;
    // Being in notYetAvailable_ keeps the button disabled even when setCommandEnabled is asked to
    // enable it.
    notYetAvailable_.insert(button);
    ToolBar->addSeparator();
  }

  const char* const captions[7] = {"Boot",     "System",      "Automatic",    "Manual",
                                   "Disabled", "man && stop", "auto && start"};
  for (int i = 0; i < 7; ++i) {
    // Buttons 0 to 4 set a start type, 5 sets manual and stops, 6 sets automatic and starts.
    const QString hint = i < 5 ? QString("Set service start type")
                         : i == 5
                             ? QString("Set service to 'manual' starttype and then stop it")
                             : QString("Set service to 'automatic' starttype and then start it");
    QToolButton* button = toolButton(ToolBar, QString("SpeedButton%1").arg(i + 1), hint);
    button->setText(captions[i]);
    // The five start types are one group that may be all up.
    button->setCheckable(i < 5);
    SpeedButtons[static_cast<std::size_t>(i)] = button;
    notYetAvailable_.insert(button);
    // The separator after Disabled sets the two combined commands apart.
    if (i == 4) {
      ToolBar->addSeparator();
    }
  }
  ToolBar->addSeparator();
  // SpeedButton8 is in neither array nor notYetAvailable_, so the constructor's disabling does not
  // reach it.
  SpeedButton8 = toolButton(ToolBar, "SpeedButton8", "Show settings window");
  SpeedButton8->setText("Settings");
  connect(SpeedButton8, &QToolButton::clicked, this, &TMainForm::SpeedButton8Click);
}

void TMainForm::buildPages() {
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  // Tabs have a fixed width; the event filter refocuses the page's list after a click on a tab.
  PageControl->tabBar()->setStyleSheet("QTabBar::tab { width: 110px; }");
  PageControl->tabBar()->installEventFilter(this);

  details_ = new DetailsArea(images_, program_, request_, this);
  servicePage_ = new ServiceListPage(images_, program_, request_, PageControl);
  groupsPage_ = new GroupsPage(images_, program_, request_, PageControl);
  // The event-log page takes details_, so details_ must be created first.
  eventPage_ =
      new EventLogPage(machine_, dialogs_, images_, program_, request_, *details_, PageControl);
  // Tab order must match the indexes 0, 1 and 2 that ActivePage maps to pages.
  PageControl->addTab(servicePage_, " Service List ");
  PageControl->addTab(groupsPage_, " Service Groups ");
  PageControl->addTab(eventPage_, " Event Log ");
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });

  // The filter strips of the services and event-log pages share the corner of the tabs.
  auto* strips = new QWidget(PageControl);
  auto* stripsLayout = new QHBoxLayout(strips);
  stripsLayout->setContentsMargins(0, 0, 2, 0);
  stripsLayout->addWidget(servicePage_->FilterStrip());
  stripsLayout->addWidget(eventPage_->FilterStrip());
  PageControl->setCornerWidget(strips, Qt::TopRightCorner);

  servicePage_->onSelect = [this] { ShowDetailsOfSelectedRow(); };
  servicePage_->onOpen = [this] { PropertiesClick(); };
  servicePage_->onMouseDown = [this](Qt::MouseButton button, const QPoint& position) {
    ServListMouseDown(button, position);
  };
  servicePage_->onFilterChanged = [this] { RefreshForFilter(); };
  servicePage_->onSelectionHidden = [this] { RefreshSelectionDetails(); };
  // The menu key opens the same popup as a right-click.
  servicePage_->onMenuKey = [this](const QPoint& position) {
    ServListMouseDown(Qt::RightButton, position);
  };
}

void TMainForm::buildMenus() {
  FileMenu = menuBar()->addMenu(" &File ");
  mTake = FileMenu->addAction("&Take SnapShot");
  mTake->setShortcut(QKeySequence("Ctrl+T"));
  mLoad = FileMenu->addAction("&Load SnapShot");
  mLoad->setShortcut(QKeySequence("Ctrl+L"));
  mExportList = FileMenu->addAction("Export List...");
  connect(mExportList, &QAction::triggered, this, &TMainForm::mExportListClick);
  mSettings = FileMenu->addAction("&Settings");
  mSettings->setShortcut(QKeySequence("Ctrl+P"));
  connect(mSettings, &QAction::triggered, this, &TMainForm::SpeedButton8Click);
  FileMenu->addSeparator();
  mExit = FileMenu->addAction("E&xit");
  mExit->setShortcut(QKeySequence("Alt+F4"));
  connect(mExit, &QAction::triggered, this, &TMainForm::mExitClick);

  ViewMenu = menuBar()->addMenu(" &View ");
  ServicesPanelMenu = ViewMenu->addMenu("&Services Panel");
  auto* servGroup = new QActionGroup(this);
  const char* const servItems[4] = {"&Services", "&File system drivers", "&Kernel drivers",
                                    "&All services"};
  const char* const servNames[4] = {"mServices", "mFilesystemdrivers", "mKerneldrivers", "mAll"};
  // Member-function pointers go with servItems by index, so item i calls handler i.
  void (TMainForm::*const servHandlers[4])() = {
      &TMainForm::mServicesClick, &TMainForm::mFilesystemdriversClick,
      &TMainForm::mKerneldriversClick, &TMainForm::mAllClick};
  for (int i = 0; i < 4; ++i) {
    QAction* item = ServicesPanelMenu->addAction(servItems[i]);
    item->setObjectName(servNames[i]);
    // Ctrl+1 to Ctrl+4 select the service filters; the event-log filters below take Ctrl+5 to
    // Ctrl+8.
    item->setShortcut(QKeySequence(QString("Ctrl+%1").arg(i + 1)));
    item->setCheckable(true);
    // The action group makes the four filter items exclusive.
    servGroup->addAction(item);
    connect(item, &QAction::triggered, this, servHandlers[i]);
    ServFilterItems[static_cast<std::size_t>(i)] = item;
  }
  ServFilterItems[0]->setChecked(true);

  EventLogPanelMenu = ViewMenu->addMenu("&Event Log Panel");
  auto* eventGroup = new QActionGroup(this);
  const char* const eventItems[4] = {"A&pplication", "S&ecurity", "S&ystem", "A&ll events"};
  for (int i = 0; i < 4; ++i) {
    QAction* item = EventLogPanelMenu->addAction(eventItems[i]);
    item->setShortcut(QKeySequence(QString("Ctrl+%1").arg(i + 5)));
    item->setCheckable(true);
    eventGroup->addAction(item);
    EventFilterItems[static_cast<std::size_t>(i)] = item;
    notYetAvailable_.insert(item);
  }
  EventFilterItems[0]->setChecked(true);
  ViewMenu->addSeparator();
  mRefresh = ViewMenu->addAction("&Refresh All");
  mRefresh->setShortcut(QKeySequence(Qt::Key_F5));
  connect(mRefresh, &QAction::triggered, this, &TMainForm::mRefreshClick);
  ShowConsole1 = ViewMenu->addAction("Show Console Window");
  ShowConsole1->setShortcut(QKeySequence("Ctrl+Q"));
  connect(ShowConsole1, &QAction::triggered, this, &TMainForm::ShowConsole1Click);
  ShowSnapShor1 = ViewMenu->addAction("Show SnapShot Window");
  ShowSnapShor1->setShortcut(QKeySequence("Ctrl+S"));
  mHistory = ViewMenu->addAction("&History...");
  mHistory->setObjectName("mHistory");
  mHistory->setShortcut(QKeySequence("Ctrl+H"));
  connect(mHistory, &QAction::triggered, this, &TMainForm::mHistoryClick);

  EventLogMenu = menuBar()->addMenu(" &Event Log ");
  const char* const clearItems[4] = {"Clear EventLog ( &Application )",
                                     "Clear EventLog ( &Security )", "Clear EventLog ( S&ystem )",
                                     "Clear EventLog ( A&LL )"};
  for (int i = 0; i < 4; ++i) {
    if (i == 3) {
      EventLogMenu->addSeparator();
    }
    ClearItems[static_cast<std::size_t>(i)] = EventLogMenu->addAction(clearItems[i]);
    notYetAvailable_.insert(ClearItems[static_cast<std::size_t>(i)]);
  }
  // The Event Log menu is hidden until PageControlChange shows it for the event-log page.
  EventLogMenu->menuAction()->setVisible(false);

  // Search is in no menu; added to the window, its Ctrl+F shortcut still works.
  mSearch = new QAction("Search", this);
  mSearch->setShortcut(QKeySequence("Ctrl+F"));
  connect(mSearch, &QAction::triggered, this, &TMainForm::mSearchClick);
  addAction(mSearch);

  HelpMenu = menuBar()->addMenu(" &Help ");
  mHelpContext = HelpMenu->addAction("&Help");
  ContextHelp1 = HelpMenu->addAction("&Context Help");
  ContextHelp1->setShortcut(QKeySequence(Qt::Key_F1));
  IconsLegend1 = HelpMenu->addAction("Icons &Legend");
  mAbout = HelpMenu->addAction("&About Corvane");
  // Called once the help actions exist.
  ConnectHelpCommands();

  // The snapshot window, the settings dialog and the event logs are not part of the program
  // yet: their commands stay disabled.
  for (QAction* pending : {mTake, mLoad, ShowSnapShor1}) {
    notYetAvailable_.insert(pending);
  }
  // Only QActions are disabled here; the tool buttons are disabled in the constructor and the
  // popup items in buildContextMenus.
  for (QObject* pending : notYetAvailable_) {
    if (auto* action = qobject_cast<QAction*>(pending)) {
      action->setEnabled(false);
    }
  }
}

void TMainForm::buildServiceMenu() {
  ServiceMenu = new QMenu(" &Service ", this);
  ServiceMenu->setObjectName("ServiceMenu");
  // Inserted before Help, so Service comes after the Event Log menu.
  menuBar()->insertMenu(HelpMenu->menuAction(), ServiceMenu);
  // PopupItems is indexed by PopupEntry; the shortcuts set on these actions apply in both menus.
  PopupItems[PopupStart]->setShortcut(QKeySequence("Ctrl+Shift+S"));
  PopupItems[PopupStop]->setShortcut(QKeySequence("Ctrl+Shift+T"));
  PopupItems[PopupRestart]->setShortcut(QKeySequence("Ctrl+Shift+R"));
  PopupItems[PopupProperties]->setShortcut(QKeySequence("Alt+Return"));
  // The same commands as the pop-up menu: they are enabled and checked together.
  for (const PopupEntry entry :
       {PopupStart, PopupRestart, PopupPause, PopupStop, PopupSeparatorAfterStop, PopupBoot,
        PopupSystem, PopupAutomatic, PopupManual, PopupDisable, PopupSeparatorAfterDisable,
        PopupUnInstall, PopupSaveRegEntry}) {
    // The same QAction objects go into both menus, so enabling or checking one changes both.
    ServiceMenu->addAction(PopupItems[entry]);
  }
  ServiceMenu->addSeparator();
  ServiceMenu->addAction(PopupItems[PopupProperties]);
}

void TMainForm::buildContextMenus() {
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName("PopupMenu");
  // One text for each PopupEntry value in order; null makes a separator.
  const char* const entries[PopupEntryCount] = {
      "Properties", nullptr,     "&Start",        "&Restart",   "&Pause",      "S&top",
      nullptr,      "&Boot",     "&System",       "&Automatic", "&Manual",     "&Disable",
      nullptr,      "UnInstall", "Save RegEntry", nullptr,      "&Expand All", "&Collapse All"};
  for (std::size_t i = 0; i < PopupItems.size(); ++i) {
    PopupItems[i] =
        entries[i] == nullptr ? PopupMenu->addSeparator() : PopupMenu->addAction(entries[i]);
    // Every popup command that is not a separator starts disabled and in notYetAvailable_.
    if (entries[i] != nullptr) {
      notYetAvailable_.insert(PopupItems[i]);
      PopupItems[i]->setEnabled(false);
    }
  }
  // The default action is shown in bold.
  PopupMenu->setDefaultAction(PopupItems[PopupProperties]);
  auto* startTypes = new QActionGroup(this);
  // Boot to Disable are consecutive PopupEntry values, made exclusive by one action group.
  for (std::size_t i = PopupBoot; i <= PopupDisable; ++i) {
    PopupItems[i]->setCheckable(true);
    startTypes->addAction(PopupItems[i]);
  }

  SsPopup = new QMenu(this);
  SsPopup->setObjectName("SsPopup");
  SsPopup->addAction("&Expand All");
  SsPopup->addAction("&Collapse All");

  EditMenu = new QMenu(this);
  EditMenu->setObjectName("EditMenu");
  emCut = EditMenu->addAction("Cu&t");
  emCut->setShortcut(QKeySequence("Ctrl+X"));
  emCopy = EditMenu->addAction("&Copy");
  emCopy->setShortcut(QKeySequence("Ctrl+C"));
  connect(emCopy, &QAction::triggered, this, &TMainForm::emCopyClick);
  emPaste = EditMenu->addAction("&Paste");
  emPaste->setShortcut(QKeySequence("Ctrl+V"));
  emDelete = EditMenu->addAction("&Delete");
  emDelete->setShortcut(QKeySequence(Qt::Key_Delete));
  // Delete is hidden in the edit menu.
  emDelete->setVisible(false);
  EditMenu->addSeparator();
  emEdit = EditMenu->addAction("&Edit");
  emEdit->setShortcut(QKeySequence("Ctrl+E"));
  // Cut and Paste serve the description editor's text box, Edit opens that editor.
  for (QAction* pending : {emCut, emPaste, emEdit}) {
    notYetAvailable_.insert(pending);
    pending->setEnabled(false);
  }
  // The keys work in the window as well as in the pop-up menu.
  addActions({emCut, emCopy, emPaste, emEdit});
}

// The gate: for example, enabling a popup command in notYetAvailable_ leaves it disabled. A null
// command, or one that is neither widget nor action, is ignored.
void TMainForm::setCommandEnabled(QObject* command, bool enabled) {
  const bool allowed = enabled && notYetAvailable_.count(command) == 0;
  if (auto* widget = qobject_cast<QWidget*>(command)) {
    widget->setEnabled(allowed);
  } else if (auto* action = qobject_cast<QAction*>(command)) {
    action->setEnabled(allowed);
  }
}

// For example, 9:05:07 and 345 ms give "09:05:07.3".
QString TMainForm::ClockText(const platform::LocalTime& time) {
  return QString::asprintf("%02d:%02d:%02d.%d", time.hour, time.minute, time.second,
                           time.millisecond / 100);
}

void TMainForm::SetAutoRefresh(bool enabled, int intervalSeconds) {
  Timer->stop();
  Timer->setInterval(autoRefreshPeriodMs(intervalSeconds));
  // A zero period would fire without pause; such a timer never fires instead.
  if (enabled && Timer->interval() > 0) {
    Timer->start();
  }
}

// Returns the launcher's result for the request.
bool TMainForm::LaunchRequest(std::int32_t code, RefreshFlags flags) {
  return launcher_.LaunchRequest(code, flags);
}

void TMainForm::TenthSecTickTimer() {
  StatusBar->setPanelText(2, ClockText(machine_.clock().localTime()));
}

// Auto-refresh asks for a quick refresh of every view, without clearing the lists.
void TMainForm::TimerTimer() {
  LaunchRequest(ReqRefreshAll, {.FullRefresh = false, .RefreshAllViews = true});
}

void TMainForm::DrawStatusProgress(double percent) {
  StatusBar->DrawStatusProgress(percent);
}

// --- Pages, selection and details -------------------------------------------------------------

MainPage TMainForm::ActivePage() {
  // currentIndex is -1 when there is no current tab, which gives None.
  switch (PageControl->currentIndex()) {
    case 0:
      return MainPage::ServiceList;
    case 1:
      return MainPage::ServiceGroups;
    case 2:
      return MainPage::EventLog;
    default:
      return MainPage::None;
  }
}

void TMainForm::ShowServicesPage() {
  PageControl->setCurrentIndex(0);
}

void TMainForm::PageControlChange() {
  // Nothing changes while the pages are disabled, a request runs or a snapshot is pending.
  if (!PageControl->isEnabled() || request_.Busy || program_.SnapshotRequest) {
    return;
  }
  // Every request ends here: the changes it made are in the journal.
  if (History != nullptr && History->isVisible())
    History->Reload();
  const MainPage page = ActivePage();
  servicePage_->FilterStrip()->setVisible(page == MainPage::ServiceList);
  eventPage_->FilterStrip()->setVisible(page == MainPage::EventLog);
  // The pane buttons serve only the service pages.
  details_->SetPaneButtonsEnabled(page != MainPage::EventLog);
  details_->DescriptionPane()->setVisible(true);
  EventLogMenu->menuAction()->setVisible(page == MainPage::EventLog);
  if (page == MainPage::ServiceList) {
    servicePage_->MakeSelectedRowCurrent();
  } else if (page == MainPage::EventLog) {
    eventPage_->MakeSelectedRowCurrent();
  }
  // Details follow the row that was just made current.
  RefreshSelectionDetails();
  switch (page) {
    case MainPage::ServiceList:
      servicePage_->FocusList();
      break;
    case MainPage::ServiceGroups:
      groupsPage_->FocusTree();
      break;
    case MainPage::EventLog:
      eventPage_->EventLogPageShown();
      break;
    case MainPage::None:
      break;
  }
}

void TMainForm::RefreshSelectionDetails() {
  // While busy, events are only processed and the details stay as they are.
  if (request_.Busy) {
    QCoreApplication::processEvents();
    return;
  }
  details_->Clear();
  // Details and service commands are cleared first; they are filled again only when the page has
  // rows or nodes and the service manager is available.
  DisableServiceCommands();
  if (ActivePage() == MainPage::EventLog) {
    eventPage_->RefreshEventSelectionDetails();
  }
  if (ActivePage() == MainPage::ServiceList && ServListModel().rowCount() > 0 &&
      request_.ScmAvailable) {
    servicePage_->SelectFirstRowIfNone();
    ShowDetailsOfSelectedRow();
  } else if (ActivePage() == MainPage::ServiceGroups && groupsPage_->HasNodes() &&
             request_.ScmAvailable) {
    RefreshGroupsSelectionDetails();
  }
  QCoreApplication::processEvents();
}

std::optional<std::string> TMainForm::SelectedServiceName() const {
  return servicePage_->SelectedServiceName();
}

void TMainForm::ShowDetailsOfSelectedRow() {
  const std::optional<std::string> name = SelectedServiceName();
  if (!name) {
    return;
  }
  // The lookup heeds letter case.
  ShowServiceDetails(findRecordByServiceName(program_.catalogue, *name, LetterCase::Heeded));
}

void TMainForm::ServListSelectItem() {
  servicePage_->ServListSelectItem();
}

void TMainForm::ServListDblClick() {
  servicePage_->ServListDblClick();
}

void TMainForm::ServListKeyPress(int key) {
  servicePage_->ServListKeyPress(key);
}

void TMainForm::ServListMouseDown(Qt::MouseButton button, const QPoint& globalPosition) {
  // The popup's tree entries (Expand All, Collapse All and their separator) are hidden for the
  // service list.
  for (const PopupEntry entry : {PopupTreeSeparator, PopupExpandAll, PopupCollapseAll}) {
    PopupItems[entry]->setVisible(false);
  }
  if (button == Qt::RightButton) {
    PopupMenu->popup(globalPosition);
  }
}

void TMainForm::ServListColumnClick(int column) {
  servicePage_->ServListColumnClick(column);
}

void TMainForm::ServListColumnDragged() {
  servicePage_->ServListColumnDragged();
}

void TMainForm::RadioButton1Click() {
  servicePage_->RadioButton1Click();
}

void TMainForm::mServicesClick() {
  // Each filter menu item switches to the services page and checks the matching radio button (0 to
  // 3).
  ShowPageFilter(0, servicePage_->FilterButton(0));
}

void TMainForm::mFilesystemdriversClick() {
  ShowPageFilter(0, servicePage_->FilterButton(1));
}

void TMainForm::mKerneldriversClick() {
  ShowPageFilter(0, servicePage_->FilterButton(2));
}

void TMainForm::mAllClick() {
  ShowPageFilter(0, servicePage_->FilterButton(3));
}

void TMainForm::RefreshForFilter() {
  // A filter change asks for a full refresh of the service list, unless a snapshot is pending.
  if (program_.SnapshotRequest) {
    return;
  }
  LaunchRequest(ReqRefresh, {.FullRefresh = true, .RefreshAllViews = false});
}

// PageControlChange is called directly because setCurrentIndex signals only when the index
// changes.
void TMainForm::ShowPageFilter(int page, QRadioButton* filter) {
  PageControl->setCurrentIndex(page);
  PageControlChange();
  filter->setChecked(true);
}

void TMainForm::mHistoryClick() {
  // Made on first use as a child of this window, then reused on later calls.
  if (History == nullptr) {
    History = new THistoryForm(
        this, dialogs_, program_,
        [this](std::int32_t code, RefreshFlags flags) { return LaunchRequest(code, flags); });
  }
  History->show();
  History->raise();
  History->activateWindow();
}

void TMainForm::mRefreshClick() {
  // F5 asks for a full refresh, where the timer asks for a quick one.
  LaunchRequest(ReqRefreshAll, {.FullRefresh = true, .RefreshAllViews = true});
}

void TMainForm::RefreshClick() {
  commands_->Refresh();
}

// Only the service list and the event log can be exported; on the groups page nothing happens.
void TMainForm::mExportListClick() {
  std::vector<std::vector<std::string>> rows;
  std::string fileName;
  if (ActivePage() == MainPage::ServiceList) {
    rows = servicePage_->ListedRows();
    fileName = "services.csv";
  } else if (ActivePage() == MainPage::EventLog) {
    rows = eventPage_->ListedRows();
    fileName = "events.csv";
  } else {
    return;
  }
  FileDialogRequest request;
  request.title = "Export List";
  request.fileName = fileName;
  request.defaultExtension = "csv";
  request.filter = "CSV files (*.csv)|*.csv";
  const std::optional<std::string> path = dialogs_.saveFile(request);
  if (!path) {
    return;
  }
  // The views point into rows, which outlive them in this scope.
  std::vector<std::vector<std::string_view>> records;
  records.reserve(rows.size());
  for (const std::vector<std::string>& row : rows) {
    records.emplace_back(row.begin(), row.end());
  }
  try {
    // Any exception from writing is shown in an error box instead of being passed on.
    common::writeFileAtomically(pathOf(*path), common::csvDocument(records));
  } catch (const std::exception& failure) {
    dialogs_.messageBox(std::string("Unable to export the list:\n") + failure.what(), "error",
                        DialogIcon::Error, DialogButtons::Ok);
  }
}

void TMainForm::mSearchClick() {
  if (ActivePage() == MainPage::ServiceList) {
    servicePage_->FocusSearch();
  } else if (ActivePage() == MainPage::EventLog) {
    eventPage_->FocusSearch();
  }
}

void TMainForm::mExitClick() {
  close();
}

void TMainForm::ConsoleToggleClick() {
  if (console_ == nullptr) {
    return;
  }
  if (console_->isVisible()) {
    console_->hide();
    ConsoleToggle->setChecked(false);
  } else {
    console_->show();
    console_->CloseButton->setEnabled(true);
    ConsoleToggle->setChecked(true);
  }
}

void TMainForm::ShowConsole1Click() {
  if (console_ != nullptr) {
    console_->show();
    console_->CloseButton->setEnabled(true);
  }
}

// --- Edit menu ----------------------------------------------------------------------------------

void TMainForm::DescriptionMouseUp(Qt::MouseButton button, const QPoint& globalPosition) {
  if (request_.Busy) {
    return;
  }
  emCut->setVisible(false);
  emPaste->setVisible(false);
  emEdit->setVisible(ActivePage() == MainPage::ServiceList);
  if (button == Qt::RightButton) {
    EditMenu->popup(globalPosition);
  }
}

void TMainForm::emCopyClick() {
  QTextCursor selection;
  QString whole;
  // The focused text decides the source: the description, then the editor's text, then the
  // console; if none has focus, nothing is copied.
  if (details_->DescriptionHasFocus()) {
    selection = details_->DescriptionSelection();
    whole = details_->DescriptionText();
  } else if (FormEdit != nullptr && FormEdit->Description->hasFocus()) {
    selection = FormEdit->Description->textCursor();
    whole = FormEdit->Description->toPlainText();
  } else if (console_ != nullptr && console_->Display->hasFocus()) {
    selection = console_->Display->textCursor();
    whole = console_->Display->toPlainText();
  } else {
    return;
  }
  // A selection holds paragraph separators where the text has line breaks.
  const QString selected = selection.selectedText().replace(QChar::ParagraphSeparator, '\n');
  // With nothing selected, the whole text is copied.
  QApplication::clipboard()->setText(selected.isEmpty() ? whole : selected);
}

// --- The fills ----------------------------------------------------------------------------------

void TMainForm::FillViews() {
  // A full refresh stops list updates and begins a new groups fill; a quick one updates in place.
  const bool full = program_.FullRefresh;
  if (full) {
    QCoreApplication::processEvents();
    servicePage_->SetUpdatesEnabled(false);
    groupsPage_->BeginFill();
  }
  // Per-service icons from the last fill are dropped, so new ones are appended after the base
  // images.
  images_.trimTo(image::BaseImageCount);
  QCoreApplication::processEvents();

  ServFillHooks hooks;
  hooks.closing = [this] { return request_.Closing; };
  hooks.progress = [this](double percent) { DrawStatusProgress(percent); };
  // Returns the image index for an executable's icon; RowService is used when there is no icon, a
  // side is outside 1 to 256, or the pixel count does not match (for example, 32x32 needs 1024).
  hooks.executableIcon = [this](const std::string& file) {
    const std::optional<platform::IconImage> icon = machine_.icons().firstIcon(unquoted(file));
    if (!icon || icon->width <= 0 || icon->height <= 0 || icon->width > 256 || icon->height > 256 ||
        icon->pixels.size() != static_cast<std::size_t>(icon->width) * icon->height) {
      return image::RowService;
    }
    QImage picture(icon->width, icon->height, QImage::Format_ARGB32);
    // Copies each row of pixels into the ARGB32 scanline.
    for (int y = 0; y < icon->height; ++y) {
      std::copy_n(icon->pixels.data() + static_cast<std::size_t>(y) * icon->width, icon->width,
                  reinterpret_cast<std::uint32_t*>(picture.scanLine(y)));
    }
    return images_.append(QIcon(QPixmap::fromImage(picture)));
  };
  const ServListDiff diff = servicePage_->Fill(program_.catalogue, full, hooks);
  // The groups tree is rebuilt only on a full refresh that closing did not stop.
  if (full && !diff.stoppedByClosing) {
    groupsPage_->FillGroupsTree();
  }
  if (full) {
    QCoreApplication::processEvents();
    // Updates are turned back on, and the first rows are selected only on a full refresh.
    groupsPage_->SetUpdatesEnabled(true);
    servicePage_->SetUpdatesEnabled(true);
    if (!diff.stoppedByClosing) {
      servicePage_->SelectFirstRowQuietly();
    }
    groupsPage_->SelectFirstNode();
    eventPage_->SelectFirstRow();
  }
  QCoreApplication::processEvents();
}

bool TMainForm::AutoRefreshEventLog() {
  return program_.settings.AutoRefreshEventLog;
}

// --- MainWindowView -----------------------------------------------------------------------------

QObject* TMainForm::control(MainControl which) const {
  switch (which) {
    case MainControl::MainForm:
      return const_cast<TMainForm*>(this);
    case MainControl::PageControl:
      return PageControl;
    case MainControl::ToolBar:
      return ToolBar;
    case MainControl::Refresh:
      return Refresh;
    case MainControl::Panel:
      return servicePage_->FilterStrip();
    case MainControl::EventPanel:
      return eventPage_->FilterStrip();
    case MainControl::Description:
      return details_->DescriptionPane();
    case MainControl::RefreshMsg:
      return servicePage_->Cover();
    case MainControl::RefreshMsg2:
      return groupsPage_->Cover();
    case MainControl::RefreshMsg3:
      return eventPage_->Cover();
    case MainControl::ToolButton1:
    case MainControl::ToolButton2:
    case MainControl::ToolButton3:
    case MainControl::ToolButton4:
      return ToolButtons[static_cast<std::size_t>(static_cast<int>(which) -
                                                  static_cast<int>(MainControl::ToolButton1))];
    case MainControl::SpeedButton1:
    case MainControl::SpeedButton2:
    case MainControl::SpeedButton3:
    case MainControl::SpeedButton4:
    case MainControl::SpeedButton5:
    case MainControl::SpeedButton6:
    case MainControl::SpeedButton7:
      return SpeedButtons[static_cast<std::size_t>(static_cast<int>(which) -
                                                   static_cast<int>(MainControl::SpeedButton1))];
    case MainControl::RadioButton1:
    case MainControl::RadioButton2:
    case MainControl::RadioButton3:
    case MainControl::RadioButton4:
      return servicePage_->FilterButton(static_cast<int>(which) -
                                        static_cast<int>(MainControl::RadioButton1));
    case MainControl::RadioButton5:
    case MainControl::RadioButton6:
    case MainControl::RadioButton7:
    case MainControl::RadioButton8:
      return eventPage_->FilterButton(static_cast<int>(which) -
                                      static_cast<int>(MainControl::RadioButton5));
    case MainControl::mServices:
    case MainControl::mFilesystemdrivers:
    case MainControl::mKerneldrivers:
    case MainControl::mAll:
      return ServFilterItems[static_cast<std::size_t>(static_cast<int>(which) -
                                                      static_cast<int>(MainControl::mServices))];
    case MainControl::mApplication:
    case MainControl::mSecurity:
    case MainControl::mSystem:
    case MainControl::mAllEvents:
      return EventFilterItems[static_cast<std::size_t>(
          static_cast<int>(which) - static_cast<int>(MainControl::mApplication))];
    case MainControl::mRefresh:
      return mRefresh;
    case MainControl::mTake:
      return mTake;
    case MainControl::mLoad:
      return mLoad;
  }
  // Reached for a value not handled above; callers treat null as no control.
  return nullptr;
}

void TMainForm::SetEnabled(MainControl which, bool enabled) {
  // The window itself is enabled directly, outside the notYetAvailable_ gate.
  if (which == MainControl::MainForm) {
    setEnabled(enabled);
    return;
  }
  setCommandEnabled(control(which), enabled);
}

void TMainForm::SetVisible(MainControl which, bool visible) {
  // Does nothing when the control is null or neither widget nor action.
  if (auto* widget = qobject_cast<QWidget*>(control(which))) {
    widget->setVisible(visible);
  } else if (auto* action = qobject_cast<QAction*>(control(which))) {
    action->setVisible(visible);
  }
}

void TMainForm::SetChecked(MainControl which, bool checked) {
  if (auto* button = qobject_cast<QAbstractButton*>(control(which))) {
    button->setChecked(checked);
  } else if (auto* action = qobject_cast<QAction*>(control(which))) {
    action->setChecked(checked);
  }
}

// False when there is no control or it can't be checked.
bool TMainForm::IsChecked(MainControl which) {
  if (auto* button = qobject_cast<QAbstractButton*>(control(which))) {
    return button->isChecked();
  }
  if (auto* action = qobject_cast<QAction*>(control(which))) {
    return action->isChecked();
  }
  return false;
}

void TMainForm::Repaint(MainControl which) {
  if (auto* widget = qobject_cast<QWidget*>(control(which))) {
    widget->repaint();
  }
}

void TMainForm::ProcessMessages() {
  QCoreApplication::processEvents();
}

void TMainForm::SetStatusText(int panel, const std::string& text) {
  StatusBar->setPanelText(panel, QString::fromStdString(text));
}

void TMainForm::SetConsoleButtonCaption(const std::string& caption) {
  if (console_ != nullptr) {
    console_->CloseButton->setText(QString::fromStdString(caption));
  }
}

// --- Showing and closing ------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only shows that the program makes, not those the window system sends, run FormShow.
  if (!event->spontaneous()) {
    FormShow();
  }
}

// Resets the progress, re-reads the settings if the dialog exists, then launches a snapshot load
// or a full refresh, as MainFormShow decides.
void TMainForm::FormShow() {
  DrawStatusProgress(0);
  if (SettingsDialog != nullptr) {
    SettingsDialog->ReadSettings();
  }
  QCoreApplication::processEvents();
  LaunchRequest(
      MainFormShow(program_) == FirstRequest::LoadSnapshot ? ReqLoadSnapshot : ReqRefreshAll,
      {.FullRefresh = true, .RefreshAllViews = true});
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery()) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool TMainForm::FormCloseQuery() {
  // With a worker running, StopWorkerForClose decides; KeepRunning cancels the close.
  if (!request_.WorkerIdle && launcher_.StopWorkerForClose() == CloseWithWorker::KeepRunning) {
    return false;
  }
  // Closing makes the fill's closing hook stop the fill; Busy blocks the page and selection
  // handlers.
  request_.Closing = true;
  request_.WorkerIdle = false;
  request_.Busy = true;
  QCoreApplication::processEvents();
  // Taken before the console is hidden, so the settings record whether it was shown.
  const bool consoleWasVisible = console_ != nullptr && console_->isVisible();
  if (console_ != nullptr) {
    console_->hide();
  }
  if (recForm_ != nullptr) {
    recForm_->hide();
  }
  hide();
  DeleteBrowseFlag(program_.InstallDir);
  WriteSettingsAtClose(consoleWasVisible);
  return true;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (PageControl != nullptr && watched == PageControl->tabBar() &&
      event->type() == QEvent::MouseButtonRelease) {
    // Focusing is deferred until the tab bar has handled the release; the event is passed on, not
    // consumed.
    QTimer::singleShot(0, this, [this] {
      const MainPage page = ActivePage();
      if (page == MainPage::ServiceList) {
        servicePage_->FocusList();
      } else if (page == MainPage::ServiceGroups) {
        groupsPage_->FocusTree();
      } else if (page == MainPage::EventLog) {
        eventPage_->FocusList();
      }
    });
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace corvane
