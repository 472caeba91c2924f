// Corvane's main window (TMainForm): tool bar, menus, the page control with its three pages (each
// owns its controls; their filter strips stand in the page control's corner), the details area
// and the status bar with its progress bar and clock. It submits requests through the launcher and
// is the view the launcher and the completion routine drive; the handlers the pages own are
// reached here under their own names.
#pragma once

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "corvane/base/QtImages.h"
#include "corvane/catalogue/QtDetailsArea.h"
#include "corvane/catalogue/QtGroupsPage.h"
#include "corvane/catalogue/QtServiceListPage.h"
#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/catalogue/service_list.h"
#include "corvane/engine/main_window_view.h"
#include "corvane/engine/request_launcher.h"
#include "corvane/engine/service_commands.h"
#include "corvane/eventlog/QtEventLogPage.h"
#include "corvane/shell/QtStatusBar.h"
#include "corvane/shell/QtWorkerHost.h"
#include "corvane/shell/startup.h"
#include "corvane/snapshot/QtSnapshotWindowHost.h"
#include "platform/clock.h"

namespace platform {
class Platform;
}

namespace corvane {

class TConsole;
class THistoryForm;
class TFormEdit;
class TServEdit;
class TSettings;
class TRecForm;
struct ProgramState;
struct RequestState;

// The entries of PopupMenu, in their order.
enum PopupEntry : std::size_t {
  PopupProperties,
  PopupSeparatorAfterProperties,
  PopupStart,  // then Restart, Pause, Stop
  PopupRestart,
  PopupPause,
  PopupStop,
  PopupSeparatorAfterStop,
  PopupBoot,  // then System, Automatic, Manual, Disable
  PopupSystem,
  PopupAutomatic,
  PopupManual,
  PopupDisable,
  PopupSeparatorAfterDisable,
  PopupUnInstall,
  PopupSaveRegEntry,
  PopupTreeSeparator,  // the last three serve the trees
  PopupExpandAll,
  PopupCollapseAll,
  PopupEntryCount
};

class TMainForm : public QMainWindow, public MainWindowView, public SnapshotWindowHost {
  Q_OBJECT

 public:
  // Creates the window hidden, its page control disabled, all service commands disabled and
  // both filter strips hidden.
  TMainForm(platform::Platform& machine, Dialogs& dialogs, ProgramState& program,
            RequestState& request);
  ~TMainForm() override;

  // FormCreate's start-up steps (InstallDir, command line, system check, tables), then the
  // window's own: the first status-bar panel. Terminate: the window is never shown.
  StartupOutcome FormCreate(const StartupEnvironment& environment);

  // The console is created after the main window.
  void SetConsole(TConsole* console);
  TConsole* Console() const { return console_; }

  // The hh:mm:ss.t text of the clock.
  static QString ClockText(const platform::LocalTime& time);

  // The auto-refresh timer Timer: `intervalSeconds` × 1000 ms, running when `enabled`.
  void SetAutoRefresh(bool enabled, int intervalSeconds);

  // Submits a request through the launcher; false when it was dropped.
  bool LaunchRequest(std::int32_t code, RefreshFlags flags) override;

  // The pages and the details area.
  ServiceListPage& ServicePage() { return *servicePage_; }
  GroupsPage& GroupPage() { return *groupsPage_; }
  EventLogPage& EventPage() { return *eventPage_; }
  DetailsArea& Details() { return *details_; }

  // Routines every view shares.
  void RefreshSelectionDetails() override;
  void DrawStatusProgress(double percent);
  void ShowServiceDetails(std::ptrdiff_t index);
  std::optional<std::string> SelectedServiceName() const;
  QtServiceListModel& ServListModel() override { return servicePage_->Model(); }
  QtImageList& Images() override { return images_; }

  // Event handlers, named after their control and event.
  void TenthSecTickTimer();
  void TimerTimer();
  void ConsoleToggleClick();
  void ShowConsole1Click();
  // "&History...": the window of the change journal, created when first asked for.
  void mHistoryClick();
  void mRefreshClick();
  void RefreshClick();
  // "Export List...": the active list's rows as listed, into a CSV file.
  void mExportListClick();
  // Ctrl+F: the search box of the active page.
  void mSearchClick();
  void mExitClick();
  void RadioButton1Click();
  void mServicesClick();
  void mFilesystemdriversClick();
  void mKerneldriversClick();
  void mAllClick();
  void ServListColumnClick(int column);
  void ServListColumnDragged();
  void ServListSelectItem();
  void ServListDblClick();
  void ServListKeyPress(int key);
  void ServListMouseDown(Qt::MouseButton button, const QPoint& globalPosition);
  void DescriptionMouseUp(Qt::MouseButton button, const QPoint& globalPosition);
  void emCopyClick();

  // --- Snapshots (corvane/shell/Form_main_snapshot.cpp) ---
  // The snapshot window is created after the console; its commands work from then on.
  void SetRecForm(TRecForm* form);
  TRecForm* RecForm() const { return recForm_; }
  // The catalogue has just been refreshed: the snapshot window compares its entries again.
  void CatalogueRefreshed();
  void mTakeClick();
  void mLoadClick();
  void ShowSnapShor1Click();
  // SnapshotWindowHost.
  const QWidget& ServListLook() const override;
  void RevealSnapshotService(int row) override;
  void FocusConsoleButton() override;

  // --- Event-log page (corvane/shell/Form_main_eventlog.cpp) ---
  // The event-log reactivation the worker has run on the user-interface thread.
  void ReactivateEventLogs();
  void EventLogSelectItem(bool selected);
  void EventLogColumnClick(int column);
  // The comparison of two rows of the list by EventSortColumn: negative when `row1` goes first.
  int EventLogCompare(int row1, int row2) const;
  void EventLogColumnDragged();
  // Any of the four filter buttons has been checked.
  void RadioButton2Click();
  void mApplicationClick();
  void mSecurityClick();
  void mSystemClick();
  void mAllEventsClick();
  void Clear1Click();
  void Clear2Click();
  void Clear3Click();
  void ClearEventLogALL1Click();
  // The filter whose button is checked.
  EventFilter SelectedEventFilter() const;
  QtEventListModel& EventListModel() { return eventPage_->Model(); }
  EventLogState& EventLogs() { return eventPage_->State(); }

  // --- Help (corvane/shell/Form_main_help.cpp) ---
  // Starts a Lorvin on a page of the help folder ("mainwindow.html#Group_panel"); the console's
  // and the snapshot window's F1 call it too.
  void OpenHelpPage(const std::string& page);
  void mHelpContextClick();
  void ContextHelp1Click();
  void IconsLegend1Click();
  void mAboutClick();

  // --- Service commands (corvane/shell/Form_main_commands.cpp) ---
  // Enables the service commands that suit `record` (tool buttons, speed buttons and pop-up
  // items) and shows its start type down; ShowServiceDetails calls it for the shown service.
  void EnableServiceCommands(const ServiceRecord& record);
  void ToolButton1Click();   // Start
  void ToolButton2Click();   // Restart
  void ToolButton3Click();   // Pause or resume
  void ToolButton4Click();   // Stop
  void SpeedButton1Click();  // Boot
  void SpeedButton2Click();  // System
  void SpeedButton3Click();  // Automatic
  void SpeedButton4Click();  // Manual
  void SpeedButton5Click();  // Disabled
  void SpeedButton6Click();  // "man && stop"
  void SpeedButton7Click();  // "auto && start"
  void UnInstall1Click();
  void SaveRegEntry1Click();

  // --- Settings (corvane/shell/Form_main_settings.cpp) ---
  // The settings dialog, created after the console; its ReadSettings runs at the first showing.
  TSettings* SettingsDialog = nullptr;
  // "&Settings" (Ctrl+P): the settings dialog, modal.
  void SpeedButton8Click();
  // Into the settings: the main window's bounds (its stored normal bounds stay while it is
  // maximised), state and details area, and the console's bounds.
  void StoreWindowSettings();
  // Into the settings: the column widths and positions of the lists, the page, the checked
  // filters and whether the console is visible.
  void StoreViewSettings(bool consoleVisible);
  // From the settings: the lists' column widths (within each column's limits) and order.
  void ApplyColumnSettings();
  // From the settings: the snapshot window's bounds.
  void ApplySnapshotWindowSettings();
  // From the settings: the page, and the filter buttons (with CustomPanel) and menu marks.
  void ApplyPageSettings();
  // From the settings: the main window's normal bounds, its details area and its state.
  void ApplyWindowSettings();
  // The close: settings.ini deleted after "&Defaults", else the close's keys written.
  void WriteSettingsAtClose(bool consoleWasVisible);

  // --- Groups page and details area (corvane/shell/Form_main_groups.cpp) ---
  void FillGroupsTree();
  // The caption of the selected node of the groups tree, if any.
  std::optional<std::string> SelectedGroupNodeText() const;
  void BuildDependenciesTree(std::size_t record);
  void BuildDependentsTree(std::size_t record);
  // Selects the service-list row, centres it and switches to the " Service List " page.
  void RevealInServiceList(int row);
  void GroupsChange();
  // In the tree's coordinates; true when the press needs no further handling by the tree.
  bool GroupsMouseDown(Qt::MouseButton button, const QPoint& position);
  void GroupsMouseUp(Qt::MouseButton button, const QPoint& position);
  void GroupsDblClick();
  void TreeDblClick();
  void SpeedDependenciesClick();
  void SpeedDependentsClick();
  void ExpandAll1Click();
  void CollapseAllClick();

  // MainWindowView.
  void SetEnabled(MainControl control, bool enabled) override;
  void SetVisible(MainControl control, bool visible) override;
  void SetChecked(MainControl control, bool checked) override;
  bool IsChecked(MainControl control) override;
  void Repaint(MainControl control) override;
  void ProcessMessages() override;
  MainPage ActivePage() override;
  void ShowServicesPage() override;
  void SetStatusText(int panel, const std::string& text) override;
  bool AutoRefreshEventLog() override;
  void FillViews() override;
  void FillEventList() override;
  void LoadSnapshotWindowFile() override;
  void FillSnapshotFromCatalogue() override;
  void ShowSnapshotWindow() override;
  void SetConsoleButtonCaption(const std::string& caption) override;
  void PageControlChange() override;

  // The service filter whose button is checked.
  ServFilter SelectedServFilter() const { return servicePage_->SelectedServFilter(); }
  // The displayed position of each of the seven columns, by design order.
  const std::array<int, ServColumnCount>& ServColumnPositions() const {
    return servicePage_->ColumnPositions();
  }
  // The settings' colours on every pane.
  void ApplyColors(const std::array<ColorCode, ColorItemCount>& colors);

  // Controls, named as the window names them.
  QToolBar* ToolBar = nullptr;
  QToolButton* Refresh = nullptr;
  QToolButton* ConsoleToggle = nullptr;
  std::array<QToolButton*, 4> ToolButtons{};   // ToolButton1 to ToolButton4
  std::array<QToolButton*, 7> SpeedButtons{};  // SpeedButton1 to SpeedButton7
  QToolButton* SpeedButton8 = nullptr;         // "Settings"
  QTabWidget* PageControl = nullptr;
  QSplitter* Splitter1 = nullptr;
  QtStatusBar* StatusBar = nullptr;
  QTimer* Timer = nullptr;
  QTimer* TenthSecTick = nullptr;

  QMenu* FileMenu = nullptr;
  QAction* mTake = nullptr;
  QAction* mLoad = nullptr;
  QAction* mExportList = nullptr;
  QAction* mSettings = nullptr;
  QAction* mExit = nullptr;
  QMenu* ViewMenu = nullptr;
  QMenu* ServicesPanelMenu = nullptr;
  std::array<QAction*, 4> ServFilterItems{};  // mServices, mFilesystemdrivers, mKerneldrivers, mAll
  QMenu* EventLogPanelMenu = nullptr;
  std::array<QAction*, 4> EventFilterItems{};  // mApplication, mSecurity, mSystem, mAllEvents
  QAction* mRefresh = nullptr;
  QAction* ShowConsole1 = nullptr;
  QAction* ShowSnapShor1 = nullptr;
  QAction* mHistory = nullptr;
  THistoryForm* History = nullptr;
  QMenu* EventLogMenu = nullptr;
  std::array<QAction*, 4> ClearItems{};  // Clear1, Clear2, Clear3, ClearEventLogALL1
  // The service commands of the pop-up menu, with their shortcuts.
  QMenu* ServiceMenu = nullptr;
  QAction* mSearch = nullptr;
  QMenu* HelpMenu = nullptr;
  QAction* mHelpContext = nullptr;
  QAction* ContextHelp1 = nullptr;
  QAction* IconsLegend1 = nullptr;
  QAction* mAbout = nullptr;

  QMenu* PopupMenu = nullptr;
  std::array<QAction*, PopupEntryCount> PopupItems{};  // by PopupEntry
  QMenu* SsPopup = nullptr;
  QMenu* EditMenu = nullptr;
  QAction* emCut = nullptr;
  QAction* emCopy = nullptr;
  QAction* emPaste = nullptr;
  QAction* emDelete = nullptr;
  QAction* emEdit = nullptr;

  // --- Service editors (corvane/shell/Form_main_editors.cpp) ---
  // Creates the properties dialog and the description editor, the last windows of the start-up,
  // and brings in the commands that open them and the editor's cut and paste.
  void CreateEditors();
  void PropertiesClick();
  void emEditClick();
  void emCutClick();
  void emPasteClick();
  TServEdit* ServEdit = nullptr;
  TFormEdit* FormEdit = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildToolBar();
  void buildPages();
  void buildMenus();
  void buildServiceMenu();
  void buildContextMenus();
  QObject* control(MainControl which) const;
  // Commands whose windows and routines are not part of the program yet stay disabled.
  void setCommandEnabled(QObject* command, bool enabled);
  void FormShow();
  bool FormCloseQuery();
  // A filter button checked: the list is filled again unless a snapshot request runs.
  void RefreshForFilter();
  // A filter's menu item: shows the page and checks the filter's button.
  void ShowPageFilter(int page, QRadioButton* filter);
  void ShowDetailsOfSelectedRow();
  // Event-log page (corvane/shell/Form_main_eventlog.cpp): the menu commands' connections.
  void ConnectEventLogCommands();
  // Service commands (corvane/shell/Form_main_commands.cpp): connects the buttons and pop-up
  // items to their handlers.
  void ConnectServiceCommands();
  std::optional<SelectedService> CommandTarget();
  // Groups page and details area (corvane/shell/Form_main_groups.cpp).
  void ConnectGroupsAndTrees();
  // The group branch of RefreshSelectionDetails.
  void RefreshGroupsSelectionDetails();
  void ShowDetailsInPaneMode();
  void ShowGroupNode(QTreeWidgetItem& node, const char* explanation);
  void DisableServiceCommands();
  // Help (corvane/shell/Form_main_help.cpp): connects the help menu to its handlers.
  void ConnectHelpCommands();

  platform::Platform& machine_;
  Dialogs& dialogs_;
  ProgramState& program_;
  RequestState& request_;
  QtImageList images_;
  std::set<QObject*> notYetAvailable_;
  TConsole* console_ = nullptr;
  TRecForm* recForm_ = nullptr;
  bool shownOnce_ = false;
  QtUiThread ui_;
  QtWorkerHost host_;
  RequestLauncher launcher_;
  ServiceListPage* servicePage_ = nullptr;
  GroupsPage* groupsPage_ = nullptr;
  EventLogPage* eventPage_ = nullptr;
  DetailsArea* details_ = nullptr;
  std::optional<ServiceCommands> commands_;  // service commands
};

}  // namespace corvane
