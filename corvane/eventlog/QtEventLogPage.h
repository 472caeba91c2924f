// The " Event Log " page (TabEventLog): the list EventLog of the three logs' records with its
// cover panel and the search box above it, the event filter strip (EventPanel) that the main window
// shows in its page control's corner, the event-log components ELapp, ELsec and ELsys and the clear
// commands. The selected record is described in the details area.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corvane/base/QtFilterButtons.h"
#include "corvane/base/dialogs.h"
#include "corvane/base/settings.h"
#include "corvane/engine/request_launcher.h"
#include "corvane/eventlog/Qt_event_list_model.h"
#include "corvane/eventlog/event_log_components.h"

namespace platform {
class Platform;
}

namespace corvane {

class DetailsArea;
class QtImageList;
struct ProgramState;
struct RequestState;

class EventLogPage : public QWidget {
 public:
  EventLogPage(platform::Platform& machine, Dialogs& dialogs, QtImageList& images,
               ProgramState& program, RequestState& request, DetailsArea& details, QWidget* parent);

  // The list lets go of its model, whose pictures belong to the main window.
  void DetachModel();

  QWidget* FilterStrip() const { return EventPanel; }
  QLabel* Cover() const { return RefreshMsg3; }
  QRadioButton* FilterButton(int index) const { return filters_->button(index); }
  QtEventListModel& Model() { return *model_; }
  EventLogState& State() { return state_; }
  EventLogComponents& Components() { return *components_; }

  // The filter whose button is checked.
  EventFilter SelectedEventFilter() const;
  int CheckedFilterCode() const { return filters_->checkedCode(); }
  void CheckFilterCode(int code) { filters_->checkCode(code); }
  void MarkFilterItems(const std::array<QAction*, 4>& items) const { filters_->markItems(items); }

  // The event-log reactivation the worker has run on the user-interface thread.
  void ReactivateEventLogs();
  void FillEventList();
  // The page became the active one: its first fill, or the focus to the list.
  void EventLogPageShown();
  // The event branch of the selection details: the selected record, else the first.
  void RefreshEventSelectionDetails();
  // The selected row becomes the current one again, the selection as it is.
  void MakeSelectedRowCurrent();
  void SelectFirstRow();
  void FocusList();
  // Selects the System log's record `recordNumber`: at once when the list holds it, else after
  // the fill that checking the System filter starts.
  void ShowSystemRecord(std::uint32_t recordNumber);
  // Lists only the rows the search box lets through, and counts them.
  void ApplySearch();
  void FocusSearch();
  // The rows as listed (search, sort and column order), a header first.
  std::vector<std::vector<std::string>> ListedRows() const;
  // The clear command for one log or all: confirmation, clearing, then a refresh of the page.
  void ClearEventLogCommand(EventFilter which);

  void StoreColumns(ColumnLayout& layout) const;
  void ApplyColumns(ColumnLayout& layout);
  void ApplyColours(const std::array<ColorCode, ColorItemCount>& colors);

  // Submits a request through the main window; false when it was dropped.
  std::function<bool(std::int32_t, RefreshFlags)> launchRequest;
  // The progress of a fill, in percent.
  std::function<void(double)> drawProgress;
  // A filter button checked.
  std::function<void()> onFilterChanged;

  void EventLogSelectItem(bool selected);
  void EventLogColumnClick(int column);
  // The comparison of two rows of the list by EventSortColumn: negative when `row1` goes first.
  int EventLogCompare(int row1, int row2) const;
  void EventLogColumnDragged();
  void RadioButton2Click();

 private:
  // Selects the record ShowSystemRecord asked for when the list holds it; true then.
  bool SelectPendingRecord();
  void buildSearchBar();
  void buildList();
  void buildFilterStrip();
  bool eventFilter(QObject* watched, QEvent* event) override;

  platform::Platform& machine_;
  Dialogs& dialogs_;
  ProgramState& program_;
  RequestState& request_;
  DetailsArea& details_;
  // ELapp, ELsec, ELsys and the page's program-wide state.
  std::unique_ptr<EventLogComponents> components_;
  EventLogState state_;
  QtEventListModel* model_;

  // Some rows may be hidden by the last search; without one the list touches no row.
  bool rowsHidden_ = false;
  std::optional<std::uint32_t> pendingSystemRecord_;
  // Each search takes the next number, so that one that lets messages run knows when a newer one
  // has replaced it.
  std::uint64_t searchRun_ = 0;

  QWidget* SearchBar = nullptr;
  QLineEdit* EventSearch = nullptr;
  QTreeView* EventLog = nullptr;
  QLabel* RefreshMsg3 = nullptr;
  QWidget* EventPanel = nullptr;
  QLabel* ListCount2 = nullptr;
  std::optional<FilterButtons> filters_;
};

}  // namespace corvane
