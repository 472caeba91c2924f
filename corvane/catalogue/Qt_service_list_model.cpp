/*
 * Presents a service list as a Qt table model. fill merges a fresh diff against the catalogue into
 * list_ and tells attached views what changed, through a model reset, dataChanged, row insertion
 * or layout signals. Every sort goes through reorder, whether it follows appended rows or a header
 * click. reorder carries each persistent index to the row that now holds the same service name.
 * data and headerData read the rows and the ServColumns table, and images_ supplies icons by
 * index.
 */
#include "corvane/catalogue/Qt_service_list_model.h"

#include "corvane/base/QtImages.h"

namespace corvane {

QtServiceListModel::QtServiceListModel(const QtImageList& images, int& sortColumn, QObject* parent)
    : QAbstractTableModel(parent), images_(images), list_(sortColumn) {}

int QtServiceListModel::findRow(const std::string& serviceName) const {
  return static_cast<int>(list_.findRow(serviceName));
}

ServListDiff QtServiceListModel::fill(const Catalogue& catalogue, ServFilter filter,
                                      bool fullRefresh, const ServFillHooks& hooks) {
  // A full refresh clears the rows inside one model reset. The diff is then taken against the
  // empty list and applied while views drop everything. Rows are sorted only when the diff added
  // some.
  if (fullRefresh) {
    beginResetModel();
    list_.clear();
    ServListDiff diff = list_.diff(catalogue, filter, hooks);
    list_.applyUpdates(diff);
    // Read before appendRows takes the additions away.
    const bool added = !diff.additions.empty();
    list_.appendRows(std::move(diff.additions));
    if (added) {
      list_.sort();
    }
    endResetModel();
    return diff;
  }

  ServListDiff diff = list_.diff(catalogue, filter, hooks);
  // With an error row, the updates are applied inside a model reset rather than reported row by
  // row, and the additions are not appended.
  if (diff.errorRow) {
    beginResetModel();
    list_.applyUpdates(diff);
    endResetModel();
    return diff;
  }
  list_.applyUpdates(diff);
  // Each update's first member is a row index, and that whole row, columns 0 to ServColumnCount -
  // 1, is reported changed.
  for (const auto& update : diff.updates) {
    const int changed = static_cast<int>(update.first);
    emit dataChanged(index(changed, 0), index(changed, ServColumnCount - 1));
  }
  if (!diff.additions.empty()) {
    // New rows go at the end. With 10 rows and 3 additions, rows 10 to 12 are announced, then
    // reorder sorts them into place.
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(diff.additions.size()) - 1);
    list_.appendRows(std::move(diff.additions));
    endInsertRows();
    reorder([this] { list_.sort(); });
  }
  return diff;
}

void QtServiceListModel::columnClick(int column) {
  // Columns out of range are ignored, so no layout signals are sent for them.
  if (column >= 0 && column < ServColumnCount) {
    reorder([&] { list_.columnClick(column); });
  }
}

// Persistent indexes are recorded as service names before sortRows runs, then mapped back through
// findRow. A name no longer found maps to an invalid index.
void QtServiceListModel::reorder(const std::function<void()>& sortRows) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(before.size()));
  for (const QModelIndex& index : before) {
    names.push_back(row(index.row()).serviceName());
  }
  sortRows();
  QModelIndexList after;
  after.reserve(before.size());
  for (qsizetype i = 0; i < before.size(); ++i) {
    const int moved = findRow(names[static_cast<std::size_t>(i)]);
    // The column is kept: an index at row 4, column 2 whose service now sits at row 0 becomes row
    // 0, column 2.
    after.push_back(moved < 0 ? QModelIndex() : index(moved, before[i].column()));
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int QtServiceListModel::rowCount(const QModelIndex& parent) const {
  // Flat table: only the invalid root has rows or columns.
  return parent.isValid() ? 0 : static_cast<int>(list_.rows().size());
}

int QtServiceListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ServColumnCount;
}

QVariant QtServiceListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) {
    return {};
  }
  const ServRow& shown = row(index.row());
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      // A row without cells still shows its caption in column 0, but its other columns and all of
      // its icons stay empty.
      if (column > 0 && !shown.hasCells) {
        return {};
      }
      return QString::fromStdString(shown.texts[static_cast<std::size_t>(column)]);
    case Qt::DecorationRole:
      if (!shown.hasCells) {
        return {};
      }
      // Column 0 carries the row's own image, the start type and status columns carry theirs, and
      // other columns carry none.
      if (column == 0) {
        return images_.icon(shown.rowImage);
      }
      if (column == ServStartTypeColumn) {
        return images_.icon(shown.startTypeImage);
      }
      if (column == ServStatusColumn) {
        return images_.icon(shown.statusImage);
      }
      return {};
    case Qt::TextAlignmentRole:
      // Always vertically centred, and right or left aligned as the column's alignRight says.
      return QVariant::fromValue(Qt::AlignVCenter |
                                 (ServColumns[static_cast<std::size_t>(column)].alignRight
                                      ? Qt::AlignRight
                                      : Qt::AlignLeft));
    default:
      return {};
  }
}

QVariant QtServiceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal headers within the column range have a caption or alignment.
  if (orientation != Qt::Horizontal || section < 0 || section >= ServColumnCount) {
    return {};
  }
  const ServColumn& spec = ServColumns[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) {
    return QString::fromLatin1(spec.caption);
  }
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue(Qt::AlignVCenter |
                               (spec.alignRight ? Qt::AlignRight : Qt::AlignLeft));
  }
  return {};
}

}  // namespace corvane
