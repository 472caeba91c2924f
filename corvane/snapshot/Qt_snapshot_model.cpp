/*
 * Wraps a SnapshotList as a flat table of the four fields plus the "Now" column, with icons taken
 * from the shared image list. Each change to the rows is bracketed by the matching begin/end or
 * dataChanged signals, so views stay in step. Sorting first announces the layout change, lets the
 * list reorder itself, then moves every persistent index (such as the selection) to the row its
 * entry now occupies.
 */
#include "corvane/snapshot/Qt_snapshot_model.h"

#include <algorithm>

#include "corvane/base/QtImages.h"

namespace corvane {

QtSnapshotModel::QtSnapshotModel(const QtImageList& images, QObject* parent)
    : QAbstractTableModel(parent), images_(images) {}

void QtSnapshotModel::clear() {
  beginResetModel();
  list_.clear();
  endResetModel();
}

// An entry that CheckEntry rejects is dropped and false is returned with the list unchanged. An
// accepted one gets its "Now" text against the catalogue before it is appended as the last row.
bool QtSnapshotModel::add(SnapshotEntry entry, const EntryCheckContext& context) {
  SnapshotRow row{std::move(entry)};
  if (!CheckEntry(row, context))
    return false;
  MarkNow(row, context.catalogue);
  const int at = rowCount();
  beginInsertRows({}, at, at);
  list_.append(std::move(row));
  endInsertRows();
  return true;
}

void QtSnapshotModel::removeRows(std::vector<int> rows) {
  // Rows are removed from highest to lowest with duplicates dropped, so earlier removals never
  // shift rows still to come. For example {2, 5, 2} becomes {5, 2}, and row 5 goes before row 2.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (const int row : rows) {
    if (row < 0 || row >= rowCount())
      continue;
    beginRemoveRows({}, row, row);
    list_.remove(static_cast<std::size_t>(row));
    endRemoveRows();
  }
}

// Negative rows are dropped; rows past the end are passed on unchecked.
std::vector<std::size_t> QtSnapshotModel::indexes(const std::vector<int>& rows) {
  std::vector<std::size_t> result;
  for (const int row : rows) {
    if (row >= 0)
      result.push_back(static_cast<std::size_t>(row));
  }
  return result;
}

void QtSnapshotModel::setStatus(const std::vector<int>& rows, const std::string& status,
                                const EntryCheckContext& context) {
  list_.setStatus(indexes(rows), status, context);
  rowsChanged(rows);
}

void QtSnapshotModel::setStartupType(const std::vector<int>& rows, const std::string& startupType,
                                     const EntryCheckContext& context) {
  list_.setStartupType(indexes(rows), startupType, context);
  rowsChanged(rows);
}

// Repaints columns 0 through "Now" of each row, skipping rows out of range.
void QtSnapshotModel::rowsChanged(const std::vector<int>& rows) {
  for (const int row : rows) {
    if (row >= 0 && row < rowCount())
      emit dataChanged(index(row, 0), index(row, SnapshotNowColumn));
  }
}

void QtSnapshotModel::sort() {
  // The announcement must come before the list reorders, because reorder reads the persistent
  // indexes that still hold the old row numbers.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  reorder(list_.sort());
}

void QtSnapshotModel::columnClick(int position) {
  // Only the four field columns sort; the "Now" column and anything else are ignored.
  if (position < 0 || position >= SnapshotFieldCount)
    return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  reorder(list_.columnClick(position));
}

void QtSnapshotModel::compareWith(const Catalogue& catalogue) {
  list_.compareWith(catalogue);
  // Only the "Now" column changes, and an empty list emits nothing because row -1 would be
  // invalid.
  if (rowCount() > 0)
    emit dataChanged(index(0, SnapshotNowColumn), index(rowCount() - 1, SnapshotNowColumn));
}

void QtSnapshotModel::reorder(const std::vector<std::size_t>& newPosition) {
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& old : before) {
    const auto row = static_cast<std::size_t>(old.row());
    // newPosition maps old row to new row. With {2, 0, 1}, an index on old row 0 moves to row 2;
    // an old row past the map's end becomes invalid.
    after.push_back(row < newPosition.size()
                        ? index(static_cast<int>(newPosition[row]), old.column())
                        : QModelIndex());
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int QtSnapshotModel::rowCount(const QModelIndex& parent) const {
  // A flat table: no item has child rows.
  return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

int QtSnapshotModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : SnapshotNowColumn + 1;
}

QVariant QtSnapshotModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() > SnapshotNowColumn)
    return {};
  const SnapshotRow& row = list_.rows()[static_cast<std::size_t>(index.row())];
  if (role == Qt::DisplayRole && index.column() == SnapshotNowColumn)
    return QString::fromStdString(row.now);
  if (role == Qt::DisplayRole)
    return QString::fromStdString(FieldText(row.entry, index.column()));
  if (role == Qt::DecorationRole) {
    // Only the display name, startup type and status columns have icons, and a negative image
    // number gives none.
    const int picture = index.column() == FieldDisplayName   ? row.rowImage
                        : index.column() == FieldStartupType ? row.startTypeImage
                        : index.column() == FieldStatus      ? row.statusImage
                                                             : -1;
    if (picture >= 0)
      return images_.icon(picture);
  }
  return {};
}

QVariant QtSnapshotModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return {};
  if (section >= 0 && section < SnapshotFieldCount)
    return QString(SnapshotCaptions[section]);
  if (section == SnapshotNowColumn)
    return QString(SnapshotNowCaption);
  return {};
}

}  // namespace corvane
