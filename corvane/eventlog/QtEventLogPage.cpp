/*
 * Builds and drives the event-log tab: a search bar, a report list backed by QtEventListModel, and
 * a filter strip of log radio buttons with an event count. FillEventList fills the model from the
 * page's EventLogComponents, then reapplies the search and selects any record queued by
 * ShowSystemRecord. ApplySearch hides the rows whose text and description lack the search text,
 * and updates the count and the selection. Selecting a row describes it in the details area unless
 * a request is busy. Column order, widths and colours go through the page's and the program's
 * state.
 */
#include "corvane/eventlog/QtEventLogPage.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "corvane/base/QtColors.h"
#include "corvane/base/QtColumnLayout.h"
#include "corvane/base/QtPanes.h"
#include "corvane/base/QtReportList.h"
#include "corvane/base/program_state.h"
#include "corvane/base/request_state.h"
#include "corvane/catalogue/QtDetailsArea.h"
#include "corvane/eventlog/event_description.h"
#include "corvane/eventlog/event_search.h"
#include "platform/platform.h"

namespace corvane {

namespace {

// The limits of the stored column widths; "Type" has none.
constexpr WidthLimits EventColumnLimits[] = {
    {0, INT_MAX}, {50, 600}, {50, 600}, {50, 600}, {50, 100},
    {50, 100},    {50, 600}, {50, 600}, {50, 600}, {50, 600},
};

}  // namespace

EventLogPage::EventLogPage(platform::Platform& machine, Dialogs& dialogs, QtImageList& images,
                           ProgramState& program, RequestState& request, DetailsArea& details,
                           QWidget* parent)
    : QWidget(parent),
      machine_(machine),
      dialogs_(dialogs),
      program_(program),
      request_(request),
      details_(details),
      components_(std::make_unique<EventLogComponents>(machine.eventLogs(), machine.messages())),
      model_(new QtEventListModel(images, machine.clock(), program.EventSortColumn,
                                  state_.EventSortFlag, this)) {
  setObjectName("TabEventLog");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  buildSearchBar();
  layout->addWidget(SearchBar);
  buildList();
  buildFilterStrip();
}

void EventLogPage::buildSearchBar() {
  SearchBar = new QWidget(this);
  SearchBar->setObjectName("EventSearchBar");
  auto* bar = new QHBoxLayout(SearchBar);
  bar->setContentsMargins(2, 2, 2, 2);
  bar->addStretch(1);
  EventSearch = searchBox(SearchBar, "EventSearch",
                          "List only the events whose source, user or description holds this "
                          "text");
  // The page's eventFilter watches this box, so that Escape clears it.
  EventSearch->installEventFilter(this);
  // Every change of text reruns the search, including the clearing done by Escape and by
  // ShowSystemRecord.
  connect(EventSearch, &QLineEdit::textChanged, this, [this] { ApplySearch(); });
  bar->addWidget(EventSearch);
}

void EventLogPage::buildList() {
  const ReportListArea area = addReportListArea(this, "EventLog", "RefreshMsg3", model_, 20);
  EventLog = area.list;
  RefreshMsg3 = area.cover;
  EventLog->setSelectionMode(QAbstractItemView::SingleSelection);
  QHeaderView* header = EventLog->header();
  header->setSortIndicatorShown(false);
  for (int column = 0; column < EventColumnCount; ++column) {
    header->resizeSection(column, EventColumns[static_cast<std::size_t>(column)].width);
  }
  keepColumnWidthsWithin(header, clampEventColumnWidth);
  connect(header, &QHeaderView::sectionClicked, this, &EventLogPage::EventLogColumnClick);
  // A drag records the new visual order in state_.EventColumnPosition.
  connect(header, &QHeaderView::sectionMoved, this, [this] { EventLogColumnDragged(); });
  connect(EventLog->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection&) {
            // An empty selected range means the selection was lost, and the details pane is then
            // cleared.
            EventLogSelectItem(!selected.isEmpty());
          });
}

void EventLogPage::buildFilterStrip() {
  EventPanel = new QWidget(this);
  EventPanel->setObjectName("EventPanel");
  auto* layout = new QHBoxLayout(EventPanel);
  layout->setContentsMargins(4, 0, 4, 0);
  layout->addWidget(new QLabel("Events:", EventPanel));
  ListCount2 = new QLabel("--", EventPanel);
  ListCount2->setObjectName("ListCount2");
  layout->addWidget(ListCount2);
  layout->addSpacing(8);
  static const char* const captions[4] = {"Application", "Security", "System", "All"};
  // SelectedEventFilter casts the checked button index straight to EventFilter, so the order of
  // the captions must follow that enum.
  filters_.emplace(EventPanel, captions, 5, [this] { RadioButton2Click(); });
  for (int i = 0; i < 4; ++i) {
    layout->addWidget(filters_->button(i));
  }
  filters_->checkCode(1);
  colourPane(EventPanel, Qt::black, palette().color(QPalette::Button));
  EventPanel->hide();
}

void EventLogPage::DetachModel() {
  EventLog->setModel(nullptr);
}

EventFilter EventLogPage::SelectedEventFilter() const {
  return static_cast<EventFilter>(filters_->checkedIndex());
}

void EventLogPage::ReactivateEventLogs() {
  corvane::ReactivateEventLogs(*components_, state_);
}

void EventLogPage::FillEventList() {
  QCoreApplication::processEvents();
  // Updates stay off while the fill runs. Messages still run through hooks.messages, and
  // hooks.closing hands the fill the request's Closing flag.
  EventLog->setUpdatesEnabled(false);
  EventFillHooks hooks;
  hooks.closing = [this] { return request_.Closing; };
  hooks.progress = drawProgress;
  hooks.messages = [] { QCoreApplication::processEvents(); };
  model_->fill(*components_, SelectedEventFilter(), program_.FullRefresh, state_, hooks);
  QCoreApplication::processEvents();
  EventLog->setUpdatesEnabled(true);
  // The fill has changed the rows, so the search and any pending record are applied again.
  ApplySearch();
  SelectPendingRecord();
  ListCount2->repaint();
}

void EventLogPage::ShowSystemRecord(std::uint32_t recordNumber) {
  pendingSystemRecord_ = recordNumber;
  // The search is cleared so that the wanted record cannot be among the hidden rows.
  EventSearch->clear();
  const EventFilter shown = SelectedEventFilter();
  // If System or All is shown and the record is already listed, it is selected at once. Otherwise
  // the System button is checked, and the record stays in pendingSystemRecord_ until a later
  // SelectPendingRecord finds it.
  if ((shown == EventFilter::System || shown == EventFilter::All) && SelectPendingRecord()) {
    return;
  }
  filters_->button(static_cast<int>(EventFilter::System))->setChecked(true);
}

bool EventLogPage::SelectPendingRecord() {
  if (!pendingSystemRecord_) {
    return false;
  }
  const char* const system = eventLogName(EventLogId::System);
  for (int row = 0; row < model_->rowCount(); ++row) {
    const EventRow& shown = model_->row(row);
    // The number alone could match a record of another log in the All view, so the source must
    // also be the System log.
    if (shown.recordNumber == *pendingSystemRecord_ && std::string_view(shown.evSrc) == system) {
      pendingSystemRecord_.reset();
      const QModelIndex index = model_->index(row, 0);
      EventLog->setCurrentIndex(index);
      EventLog->scrollTo(index, QAbstractItemView::PositionAtCenter);
      return true;
    }
  }
  return false;
}

void EventLogPage::ApplySearch() {
  const std::string text = EventSearch->text().toStdString();
  // With no text and no rows hidden by an earlier search, only the count needs updating.
  if (text.empty() && !rowsHidden_) {
    ListCount2->setText(QString::number(model_->rowCount()));
    return;
  }
  const auto descriptionOf = [this](const EventRow& row) {
    try {
      return describeEventRow(*components_, row, machine_.messages()).lines;
    } catch (const std::exception&) {
      return std::vector<std::string>{};  // the record is gone: nothing to find in it
    }
  };
  // Typing starts a new search while the last one lets messages run: the newest one counts.
  const std::uint64_t run = ++searchRun_;
  // The callback stops the search when a newer run has started or the request is closing. The
  // result is then empty, and this run changes nothing.
  const std::optional<std::vector<bool>> listed =
      listedEventRows(model_->list(), text, descriptionOf, [this, run] {
        QCoreApplication::processEvents();
        return run == searchRun_ && !request_.Closing;
      });
  if (!listed) {
    return;
  }
  const int count = showListedRows(EventLog, *listed);
  // rowsHidden_ remembers that a search hid rows, so that clearing the text later shows them
  // again.
  rowsHidden_ = !text.empty();
  // While a search lists some of the records, the count says of how many.
  ListCount2->setText(text.empty() ? QString::number(count)
                                   : QString("%1 / %2").arg(count).arg(model_->rowCount()));
  const QModelIndexList selected = EventLog->selectionModel()->selectedRows();
  if (!selected.isEmpty() && EventLog->isRowHidden(selected.first().row(), {})) {
    // The first record listed takes the place of the hidden one, or nothing is described.
    EventLog->clearSelection();
    const int first = firstShownRow(*EventLog);
    // A row not below the row count means no row is shown, so the details are cleared.
    if (first < model_->rowCount()) {
      EventLog->setCurrentIndex(model_->index(first, 0));
    } else {
      details_.Clear();
    }
  }
}

void EventLogPage::FocusSearch() {
  EventSearch->setFocus();
  EventSearch->selectAll();
}

std::vector<std::vector<std::string>> EventLogPage::ListedRows() const {
  return listedRows(
      *EventLog,
      [](int column) {
        return std::string(EventColumns[static_cast<std::size_t>(column)].caption);
      },
      [this](int row, int column) { return model_->list().text(model_->row(row), column); });
}

bool EventLogPage::eventFilter(QObject* watched, QEvent* event) {
  // Escape in the search box clears it and is consumed there.
  if (watched == EventSearch && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    EventSearch->clear();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void EventLogPage::EventLogPageShown() {
  // An empty list starts a full refresh only if it has never been filled and no startup snapshot
  // path is set; otherwise the list takes the focus.
  if (model_->rowCount() == 0 && state_.EventListNeverFilled &&
      program_.StartupSnapshotPath.empty()) {
    launchRequest(ReqRefreshAll, {.FullRefresh = true, .RefreshAllViews = false});
  } else {
    EventLog->setFocus();
  }
}

void EventLogPage::RefreshEventSelectionDetails() {
  // Nothing is described while there are no rows or the logs are closed.
  if (model_->rowCount() == 0 || !state_.EventLogsOpen) {
    return;
  }
  if (!EventLog->selectionModel()->hasSelection()) {
    // The blocker keeps this selection change from calling EventLogSelectItem; the explicit call
    // below then runs exactly once.
    const QSignalBlocker quiet(EventLog->selectionModel());
    EventLog->setCurrentIndex(model_->index(0, 0));
  }
  EventLogSelectItem(true);
}

void EventLogPage::MakeSelectedRowCurrent() {
  const QModelIndexList selected = EventLog->selectionModel()->selectedRows();
  if (!selected.isEmpty()) {
    // NoUpdate moves the current index onto the selected row without changing the selection.
    EventLog->selectionModel()->setCurrentIndex(selected.first(), QItemSelectionModel::NoUpdate);
  }
}

void EventLogPage::SelectFirstRow() {
  if (model_->rowCount() > 0) {
    EventLog->setCurrentIndex(model_->index(0, 0));
  }
}

void EventLogPage::FocusList() {
  EventLog->setFocus();
}

void EventLogPage::ClearEventLogCommand(EventFilter which) {
  const ClearQuestion& question = clearQuestion(which);
  // Nothing is cleared unless the user answers Ok.
  if (dialogs_.messageBox(question.text, question.title, DialogIcon::Warning,
                          DialogButtons::OkCancel) != DialogResult::Ok) {
    return;
  }
  // Even after a failure, the filter switches to the log that was cleared and a full refresh runs,
  // so the list shows what remains.
  if (const std::optional<std::string> failure = ClearEventLogs(*components_, which)) {
    dialogs_.messageBox(ClearFailedLead + *failure, "error", DialogIcon::Error, DialogButtons::Ok);
  }
  filters_->button(static_cast<int>(which))->setChecked(true);
  launchRequest(ReqRefreshAll, {.FullRefresh = true, .RefreshAllViews = false});
}

void EventLogPage::StoreColumns(ColumnLayout& layout) const {
  storeColumns(EventLog->header(), layout);
}

void EventLogPage::ApplyColumns(ColumnLayout& layout) {
  applyColumns(EventLog, layout, [](int field, int width) {
    // The field index picks the limits. For example, a stored width of 700 for field 1 becomes
    // 600, and 30 for field 4 becomes 50.
    const WidthLimits& limits = EventColumnLimits[field];
    return std::clamp(width, limits.minimum, limits.maximum);
  });
}

void EventLogPage::ApplyColours(const std::array<ColorCode, ColorItemCount>& colors) {
  const QColor text = textColour(colors[ServicesListtext]);
  const QColor background = backgroundColour(colors[ServicesListBk]);
  setPaneColors(RefreshMsg3, text, background);
  setPaneColors(EventLog, text, background);
  setPaneColors(EventPanel, textColour(colors[FilterPaneltext]),
                backgroundColour(colors[FilterPanelBk]));
}

void EventLogPage::EventLogSelectItem(bool selected) {
  // While a request is busy, a selection is not described.
  if (request_.Busy) {
    return;
  }
  if (!selected) {
    details_.ClearPaneAndExecutable();
    return;
  }
  const QModelIndexList rows = EventLog->selectionModel()->selectedRows();
  if (rows.isEmpty()) {
    return;
  }
  const EventRow& row = model_->row(rows.first().row());
  // The heading is written first, so it stays even when describing the row throws;
  // ClearPaneAndExecutable runs after either outcome.
  details_.ShowDescriptionText(QString(EventDescriptionHeading) + "\n");
  try {
    const EventDetails details = describeEventRow(*components_, row, machine_.messages());
    details_.ShowEvent(details.group, details.lines);
  } catch (const std::exception& failure) {
    dialogs_.messageBox(failure.what(), "Corvane", DialogIcon::Error, DialogButtons::Ok);
  }
  details_.ClearPaneAndExecutable();
}

void EventLogPage::EventLogColumnClick(int column) {
  // A fill in progress (it lets messages run) keeps the rows where it found them.
  if (request_.Busy) {
    return;
  }
  model_->columnClick(column);
}

int EventLogPage::EventLogCompare(int row1, int row2) const {
  return model_->list().compare(model_->row(row1), model_->row(row2));
}

void EventLogPage::EventLogColumnDragged() {
  const QHeaderView* header = EventLog->header();
  for (int column = 0; column < EventColumnCount; ++column) {
    // Each column is recognised by its caption.
    const QString caption = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int field = 0; field < EventColumnCount; ++field) {
      if (caption == EventColumns[static_cast<std::size_t>(field)].caption) {
        // Each field whose caption matches a header caption takes that column's visual index; a
        // caption that matches no field is skipped.
        state_.EventColumnPosition[static_cast<std::size_t>(field)] = header->visualIndex(column);
      }
    }
  }
}

void EventLogPage::RadioButton2Click() {
  onFilterChanged();
}

}  // namespace corvane
