/*
 * Adapts the EventList to a Qt table model: row and column counts, cell texts, type icons and
 * alignment all come from the list, and the view learns of each change through the model's reset,
 * insert or layout signals. fill reads the logs through readEventRows before the model changes. It
 * then resets the whole model for a full fill, or inserts the quick fill's new rows at the top.
 * columnClick re-sorts the list inside a layout change and moves every persistent index, such as
 * the selection and the current row, to its row's new position.
 */
#include "corvane/eventlog/Qt_event_list_model.h"

#include "corvane/base/QtImages.h"

namespace corvane {

namespace {

// Shared by the cells and the header. A column is always vertically centred, and horizontally
// centred only when its EventColumns entry is marked centred. The column is not range-checked
// here, so callers pass one below EventColumnCount.
Qt::Alignment columnAlignment(int column) {
  return Qt::AlignVCenter |
         (EventColumns[static_cast<std::size_t>(column)].centred ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft);
}

}  // namespace

QtEventListModel::QtEventListModel(const QtImageList& images, platform::Clock& clock,
                                   int& sortColumn, std::array<bool, EventColumnCount>& sortFlags,
                                   QObject* parent)
    : QAbstractTableModel(parent), images_(images), list_(clock, sortColumn, sortFlags) {}

EventRowsRead QtEventListModel::fill(EventLogComponents& components, EventFilter filter,
                                     bool fullRefresh, EventLogState& state,
                                     const EventFillHooks& hooks) {
  // Cleared before reading, so a fill that the closing hook stops still counts as the first fill.
  state.EventListNeverFilled = false;
  EventRowsRead read = readEventRows(list_, components, filter, fullRefresh, state, hooks);
  if (fullRefresh) {
    // The reset brackets only the assign, because all reading and sorting is already done.
    beginResetModel();
    list_.assign(std::move(read.rows), std::move(read.texts), std::move(read.order));
    endResetModel();
  } else if (!read.rows.empty()) {
    // The new rows become rows 0 to n-1, matching prepend's placing on top. For example, 3 new
    // rows are inserted as rows 0 to 2. An empty quick fill changes nothing and sends no signal.
    beginInsertRows({}, 0, static_cast<int>(read.rows.size()) - 1);
    list_.prepend(std::move(read.rows), read.texts);
    endInsertRows();
  }
  // The rows and texts now live in the list, so they are dropped here. The caller gets back only
  // the reserve count and the stoppedByClosing flag.
  read.rows.clear();
  read.texts = EventTexts();
  read.order.clear();
  return read;
}

void QtEventListModel::columnClick(int column) {
  if (column < 0 || column >= EventColumnCount) {
    return;
  }
  // For each persistent index, `moved` maps the old row to the new one. For example, if moved[0]
  // is 5, an index at (0, column) becomes (5, column). Columns never change.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  const std::vector<std::size_t> moved = list_.columnClick(column);
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& old : before) {
    after.push_back(
        index(static_cast<int>(moved[static_cast<std::size_t>(old.row())]), old.column()));
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int QtEventListModel::rowCount(const QModelIndex& parent) const {
  // A flat table: no valid index has children.
  return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

int QtEventListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : EventColumnCount;
}

QVariant QtEventListModel::data(const QModelIndex& index, int role) const {
  // Also rejects rows past the list's end, so row() is never asked for a position shown_ lacks.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= EventColumnCount) {
    return {};
  }
  const EventRow& shown = row(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(list_.text(shown, index.column()));
    case Qt::DecorationRole:
      // Only the type column carries an icon, taken from the row's image number.
      return index.column() == EventTypeColumn ? QVariant(images_.icon(shown.image())) : QVariant();
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(columnAlignment(index.column()));
    default:
      return {};
  }
}

QVariant QtEventListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // There is no vertical header; only in-range horizontal sections answer.
  if (orientation != Qt::Horizontal || section < 0 || section >= EventColumnCount) {
    return {};
  }
  if (role == Qt::DisplayRole) {
    return QString::fromLatin1(EventColumns[static_cast<std::size_t>(section)].caption);
  }
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue(columnAlignment(section));
  }
  return {};
}

}  // namespace corvane
