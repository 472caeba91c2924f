/*
 * Builds the services page. A search bar holds the problem-view combo box and the search box;
 * below it sits the list with its cover, showing a QtServiceListModel created in the constructor.
 * A hidden strip of four filter radio buttons is built for the main window to place. Fill
 * refreshes the model from the catalogue for the checked filter and then reapplies the search,
 * which hides rows instead of removing them, so the selection methods work with model row numbers.
 * Selection, double clicks, keys and presses reach the main window through the callback members;
 * selection reports and column sorting are skipped while request_.Busy is set.
 */
#include "corvane/catalogue/QtServiceListPage.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "corvane/base/QtColors.h"
#include "corvane/base/QtColumnLayout.h"
#include "corvane/base/QtPanes.h"
#include "corvane/base/QtReportList.h"
#include "corvane/base/program_state.h"
#include "corvane/base/request_state.h"

namespace corvane {

ServiceListPage::ServiceListPage(QtImageList& images, ProgramState& program, RequestState& request,
                                 QWidget* parent)
    : QWidget(parent),
      request_(request),
      catalogue_(program.catalogue),
      model_(new QtServiceListModel(images, program.ServSortColumn, this)) {
  setObjectName("TabServices");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  buildSearchBar();
  layout->addWidget(SearchBar);
  buildList();
  // The strip gets the page as parent but joins no layout, and buildFilterStrip hides it.
  buildFilterStrip();
}

void ServiceListPage::buildSearchBar() {
  SearchBar = new QWidget(this);
  SearchBar->setObjectName("SearchBar");
  auto* bar = new QHBoxLayout(SearchBar);
  bar->setContentsMargins(2, 2, 2, 2);
  bar->addStretch(1);
  ProblemViews = new QComboBox(SearchBar);
  ProblemViews->setObjectName("ProblemViews");
  ProblemViews->setToolTip("List only the services in this state");
  // ApplySearch casts the combo index straight to ProblemView, so the captions must follow the
  // enum's order.
  for (const char* caption : ProblemViewCaptions) {
    ProblemViews->addItem(caption);
  }
  connect(ProblemViews, &QComboBox::currentIndexChanged, this, [this] { ApplySearch(); });
  bar->addWidget(ProblemViews);
  Search = searchBox(SearchBar, "Search",
                     "List only the services whose display name, name, executable or "
                     "description holds this text");
  // The filter lets Escape empty the search box.
  Search->installEventFilter(this);
  // Every edit of the text reruns the search.
  connect(Search, &QLineEdit::textChanged, this, [this] { ApplySearch(); });
  bar->addWidget(Search);
}

void ServiceListPage::buildList() {
  const ReportListArea area = addReportListArea(this, "ServList", "RefreshMsg", model_, 30);
  ServList = area.list;
  RefreshMsg = area.cover;
  ServList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ServList->setContextMenuPolicy(Qt::NoContextMenu);
  QHeaderView* header = ServList->header();
  header->setSortIndicatorShown(true);
  header->setSortIndicator(0, Qt::AscendingOrder);
  // Initial widths come from ServColumns by column index. keepColumnWidthsWithin then holds each
  // width within the range that clampServColumnWidth allows.
  for (int column = 0; column < ServColumnCount; ++column) {
    header->resizeSection(column, ServColumns[static_cast<std::size_t>(column)].width);
  }
  keepColumnWidthsWithin(header, clampServColumnWidth);
  connect(header, &QHeaderView::sectionClicked, this, &ServiceListPage::ServListColumnClick);
  connect(header, &QHeaderView::sectionMoved, this, [this] { ServListColumnDragged(); });
  connect(ServList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { ServListSelectItem(); });
  connect(ServList, &QTreeView::doubleClicked, this, [this] { ServListDblClick(); });
  // The list itself gets the key presses and its viewport gets the mouse presses; eventFilter
  // handles both.
  ServList->installEventFilter(this);
  ServList->viewport()->installEventFilter(this);
}

void ServiceListPage::buildFilterStrip() {
  Panel = new QWidget(this);
  Panel->setObjectName("Panel");
  auto* layout = new QHBoxLayout(Panel);
  layout->setContentsMargins(4, 0, 4, 0);
  ListCount = new QLabel("0", Panel);
  ListCount->setObjectName("ListCount");
  ListCount->setToolTip("Currently listed services");
  ServNo = new QLabel("0", Panel);
  ServNo->setObjectName("ServNo");
  ServNo->setToolTip("All services installed on this computer");
  layout->addWidget(ListCount);
  layout->addWidget(new QLabel("/", Panel));
  layout->addWidget(ServNo);
  layout->addSpacing(8);
  static const char* const captions[4] = {"Services", "File system drivers", "Kernel drivers",
                                          "All"};
  static const char* const hints[4] = {"Show services", "Show file system drivers",
                                       "Show kernel mode drivers",
                                       "No filtering (all services and drivers listed)"};
  filters_.emplace(Panel, captions, 1, [this] { RadioButton1Click(); });
  // The hints are indexed like the captions, so both arrays must keep the same button order.
  for (int i = 0; i < 4; ++i) {
    filters_->button(i)->setToolTip(hints[i]);
    layout->addWidget(filters_->button(i));
  }
  filters_->checkCode(1);
  // The strip keeps the button colour of the palette until ApplyColours gives it the filter panel
  // colours.
  colourPane(Panel, Qt::black, palette().color(QPalette::Button));
  Panel->hide();
}

void ServiceListPage::DetachModel() {
  ServList->setModel(nullptr);
}

ServFilter ServiceListPage::SelectedServFilter() const {
  // The ServFilter value is the button index shifted up by one: "Services" at index 0 gives
  // ServFilter(1) and "All" at index 3 gives ServFilter(4).
  return static_cast<ServFilter>(filters_->checkedIndex() + 1);
}

int ServiceListPage::SelectedRow() const {
  const QItemSelectionModel* selection = ServList->selectionModel();
  const QModelIndex current = selection->currentIndex();
  // The current row is preferred when it is also selected. Otherwise the first entry of
  // selectedRows is used. For example, if row 5 is current but unselected and rows 9 and 2 are
  // selected, the result is whichever of 9 and 2 selectedRows lists first.
  if (current.isValid() && selection->isRowSelected(current.row(), {})) {
    return current.row();
  }
  const QModelIndexList selected = selection->selectedRows();
  return selected.isEmpty() ? -1 : selected.first().row();
}

std::optional<std::string> ServiceListPage::SelectedServiceName() const {
  const int row = SelectedRow();
  if (row < 0) {
    return std::nullopt;
  }
  return model_->row(row).serviceName();
}

const ServRow* ServiceListPage::SelectedServiceRow() const {
  const int row = SelectedRow();
  if (row < 0) {
    return nullptr;
  }
  const ServRow& shown = model_->row(row);
  // A row without cells, such as the error row, yields nullptr.
  return shown.hasCells ? &shown : nullptr;
}

std::vector<const ServRow*> ServiceListPage::SelectedServiceRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : ServList->selectionModel()->selectedRows()) {
    rows.push_back(index.row());
  }
  // selectedRows comes back in selection order, so the rows are sorted to return them in model row
  // order.
  std::sort(rows.begin(), rows.end());
  std::vector<const ServRow*> selected;
  for (const int row : rows) {
    if (model_->row(row).hasCells) {
      selected.push_back(&model_->row(row));
    }
  }
  return selected;
}

bool ServiceListPage::HasSelection() const {
  return ServList->selectionModel()->hasSelection();
}

void ServiceListPage::SelectFirstRowIfNone() {
  if (!HasSelection()) {
    // The new current row is the one firstShownRow picks, so a row hidden by the search is not
    // chosen.
    ServList->setCurrentIndex(model_->index(firstShownRow(*ServList), 0));
  }
}

void ServiceListPage::SelectRow(int row) {
  const QModelIndex index = model_->index(row, 0);
  // ClearAndSelect with Rows replaces any multiple selection with this whole row.
  ServList->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ServList->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void ServiceListPage::ClearSelection() {
  ServList->clearSelection();
}

void ServiceListPage::MakeSelectedRowCurrent() {
  const int row = SelectedRow();
  if (row >= 0) {
    // NoUpdate moves the current index and leaves the selection untouched.
    ServList->selectionModel()->setCurrentIndex(model_->index(row, 0),
                                                QItemSelectionModel::NoUpdate);
  }
}

void ServiceListPage::FocusList() {
  ServList->setFocus();
}

ServListDiff ServiceListPage::Fill(const Catalogue& catalogue, bool full,
                                   const ServFillHooks& hooks) {
  const ServListDiff diff = model_->fill(catalogue, SelectedServFilter(), full, hooks);
  // When the fill was stopped because the program is closing, the counts and the search are left
  // as they were.
  if (!diff.stoppedByClosing) {
    ServNo->setText(QString::number(catalogue.ServiceCount));
    ApplySearch();
  }
  return diff;
}

void ServiceListPage::ApplySearch() {
  const std::string text = Search->text().toStdString();
  const auto view = static_cast<ProblemView>(ProblemViews->currentIndex());
  // A search is in force when the box holds text or the view is other than AllStates.
  const bool searching = !text.empty() || view != ProblemView::AllStates;
  // If there is no search and no row is hidden by an earlier one, no row needs touching, and the
  // count is simply the model's total.
  if (!searching && !rowsHidden_) {
    ListCount->setText(QString::number(model_->rowCount()));
    return;
  }
  // Each row is shown or hidden as listedServiceRows decides. After the search is emptied, this
  // path runs once more to bring hidden rows back, and then rowsHidden_ turns false.
  const int count =
      showListedRows(ServList, listedServiceRows(model_->list().rows(), catalogue_, text, view));
  rowsHidden_ = searching;
  ListCount->setText(QString::number(count));
  // If the search hid the selected row, the selection is dropped so the details do not describe an
  // invisible row.
  const int selected = SelectedRow();
  if (selected >= 0 && ServList->isRowHidden(selected, {})) {
    ServList->clearSelection();
    onSelectionHidden();
  }
}

void ServiceListPage::FocusSearch() {
  Search->setFocus();
  Search->selectAll();
}

std::vector<std::vector<std::string>> ServiceListPage::ListedRows() const {
  return listedRows(
      *ServList,
      [](int column) { return std::string(ServColumns[static_cast<std::size_t>(column)].caption); },
      [this](int row, int column) {
        // listedRows chooses the rows and columns; this lambda only reads the cell text from the
        // model by model row and column.
        return model_->row(row).texts[static_cast<std::size_t>(column)];
      });
}

void ServiceListPage::SetUpdatesEnabled(bool enabled) {
  ServList->setUpdatesEnabled(enabled);
}

void ServiceListPage::SelectFirstRowQuietly() {
  if (model_->rowCount() > 0) {
    // Blocking the selection model's signals keeps ServListSelectItem, and so onSelect, from
    // running.
    const QSignalBlocker quiet(ServList->selectionModel());
    ServList->setCurrentIndex(model_->index(firstShownRow(*ServList), 0));
  }
}

void ServiceListPage::StoreColumns(ColumnLayout& layout) const {
  storeColumns(ServList->header(), layout);
}

void ServiceListPage::ApplyColumns(ColumnLayout& layout) {
  applyColumns(ServList, layout, clampServColumnWidth);
}

void ServiceListPage::ApplyColours(const std::array<ColorCode, ColorItemCount>& colors) {
  const QColor text = textColour(colors[ServicesListtext]);
  const QColor background = backgroundColour(colors[ServicesListBk]);
  setPaneColors(RefreshMsg, text, background);
  setPaneColors(ServList, text, background);
  setPaneColors(Panel, textColour(colors[FilterPaneltext]),
                backgroundColour(colors[FilterPanelBk]));
}

void ServiceListPage::ServListColumnClick(int column) {
  // A fill in progress (it lets messages run) keeps the rows where it found them.
  if (request_.Busy) {
    return;
  }
  // The indicator is read back from the model's list after the click rather than taken from the
  // clicked column, so the header matches the sort order the model actually uses.
  model_->columnClick(column);
  const int sorted = model_->list().sortColumn();
  ServList->header()->setSortIndicator(
      sorted, model_->list().ascending(sorted) ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ServiceListPage::ServListColumnDragged() {
  const QHeaderView* header = ServList->header();
  // For each logical column, the design field with the same caption receives that column's visual
  // index. For example, dragging the third column to the front sets its field's entry to 0 and
  // moves the first two to 1 and 2.
  for (int column = 0; column < ServColumnCount; ++column) {
    // Each column is recognised by its caption.
    const QString caption = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int field = 0; field < ServColumnCount; ++field) {
      if (caption == ServColumns[static_cast<std::size_t>(field)].caption) {
        columnPositions_[static_cast<std::size_t>(field)] = header->visualIndex(column);
      }
    }
  }
}

void ServiceListPage::ServListSelectItem() {
  if (!request_.Busy) {
    onSelect();
  }
}

void ServiceListPage::ServListDblClick() {
  onOpen();
}

void ServiceListPage::ServListKeyPress(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Return or Enter on the list acts like a double click.
    ServListDblClick();
  }
}

void ServiceListPage::ServListMouseDown(Qt::MouseButton button, const QPoint& globalPosition) {
  onMouseDown(button, globalPosition);
}

void ServiceListPage::RadioButton1Click() {
  onFilterChanged();
}

bool ServiceListPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ServList->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The press is reported and not consumed, so the list still selects as usual.
    ServListMouseDown(mouse->button(), mouse->globalPosition().toPoint());
  } else if (watched == ServList && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Menu ||
        (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
      // The menu opens at the centre of the current row, or at the viewport's top-left corner when
      // there is no current row; the key is consumed.
      const QRect current = ServList->visualRect(ServList->currentIndex());
      onMenuKey(
          ServList->viewport()->mapToGlobal(current.isValid() ? current.center() : QPoint(0, 0)));
      return true;
    }
    // Any other key is passed to ServListKeyPress and then goes on to the list.
    ServListKeyPress(key->key());
  } else if (watched == Search && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Emptying the box emits textChanged, which reruns the search; the Escape key is consumed.
    Search->clear();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace corvane
