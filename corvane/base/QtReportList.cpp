/*
 * Builds and serves the report lists. addReportListArea puts a tree view and its cover panel into
 * the same grid cell of a new area, so the cover hides the list whenever it is shown. The other
 * functions work on a built list: keeping user-resized columns within limits, making the search
 * box, hiding rows a filter leaves out, finding the first visible row and collecting the visible
 * rows as texts in displayed column order.
 */
#include "corvane/base/QtReportList.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "corvane/base/QtPanes.h"

namespace corvane {

ReportListArea addReportListArea(QWidget* page, const char* listName, const char* coverName,
                                 QAbstractItemModel* model, int minimumSection) {
  auto* area = new QWidget(page);
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(0, 0, 0, 0);
  // The page's layout is taken to be a QVBoxLayout; stretch 1 gives the area the height the page's
  // other widgets leave.
  static_cast<QVBoxLayout*>(page->layout())->addWidget(area, 1);
  auto* list = new QTreeView(area);
  list->setObjectName(listName);
  list->setModel(model);
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setIconSize(QSize(16, 16));
  colourPane(list, Qt::white, Qt::black);
  QHeaderView* header = list->header();
  header->setSectionsMovable(true);
  header->setSectionsClickable(true);
  header->setStretchLastSection(false);
  header->setMinimumSectionSize(minimumSection);
  grid->addWidget(list, 0, 0);
  QLabel* cover = coverPanel(area, coverName);
  // Added after the list into the same cell, the cover is stacked over the list and hides it while
  // shown.
  grid->addWidget(cover, 0, 0);
  return {list, cover};
}

void keepColumnWidthsWithin(QHeaderView* header, int (*clamp)(int column, int width)) {
  QObject::connect(header, &QHeaderView::sectionResized, header,
                   [header, clamp](int column, int, int width) {
                     // resizeSection signals sectionResized again; the repeat changes nothing when
                     // clamp leaves an already limited width as it is.
                     const int limited = clamp(column, width);
                     if (limited != width) {
                       header->resizeSection(column, limited);
                     }
                   });
}

QLineEdit* searchBox(QWidget* bar, const char* name, const char* hint) {
  auto* box = new QLineEdit(bar);
  box->setObjectName(name);
  box->setPlaceholderText("Search (Ctrl+F)");
  box->setToolTip(hint);
  box->setClearButtonEnabled(true);
  box->setFixedWidth(220);
  return box;
}

int showListedRows(QTreeView* list, const std::vector<bool>& listed) {
  int count = 0;
  for (std::size_t row = 0; row < listed.size(); ++row) {
    // Rows at or beyond listed.size() keep whatever hidden state they had.
    list->setRowHidden(static_cast<int>(row), {}, !listed[row]);
    count += listed[row] ? 1 : 0;
  }
  return count;
}

int firstShownRow(const QTreeView& list) {
  int row = 0;
  // Returns rowCount when every row is hidden, so a caller must compare the result with the count
  // before using it as a row.
  while (row < list.model()->rowCount() && list.isRowHidden(row, {})) {
    ++row;
  }
  return row;
}

std::vector<std::vector<std::string>> listedRows(
    const QTreeView& list, const std::function<std::string(int column)>& caption,
    const std::function<std::string(int row, int column)>& text) {
  const QHeaderView* header = list.header();
  std::vector<int> columns;
  // Walking visual positions and mapping each to its logical column gives the order the user
  // dragged the columns into; hidden sections are left out.
  for (int position = 0; position < header->count(); ++position) {
    const int column = header->logicalIndex(position);
    if (!header->isSectionHidden(column)) {
      columns.push_back(column);
    }
  }
  // The first entry is the captions row, so even an empty list yields one row.
  std::vector<std::vector<std::string>> rows(1);
  for (const int column : columns) {
    rows.front().push_back(caption(column));
  }
  for (int row = 0; row < list.model()->rowCount(); ++row) {
    if (list.isRowHidden(row, {})) {
      continue;
    }
    std::vector<std::string>& fields = rows.emplace_back();
    for (const int column : columns) {
      fields.push_back(text(row, column));
    }
  }
  return rows;
}

}  // namespace corvane
