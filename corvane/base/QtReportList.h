// What the service list and the event list share as report views: their set-up, the search box
// above them, the rows a search lets through, and the rows as listed for an export.
#pragma once

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <functional>
#include <string>
#include <vector>

namespace corvane {

struct ReportListArea {
  QTreeView* list;
  QLabel* cover;  // coverPanel, over the list
};

// A report list of `model` in an area of its own at the end of `page`'s vertical layout, taking
// the height left, black on white, with a cover panel over it. Whole rows, no tree decoration, no
// editing, 16-pixel icons; columns that can be dragged and clicked, none stretched, at least
// `minimumSection` wide.
ReportListArea addReportListArea(QWidget* page, const char* listName, const char* coverName,
                                 QAbstractItemModel* model, int minimumSection);

// A column resized by the user is brought back within what `clamp` (column, width) allows.
void keepColumnWidthsWithin(QHeaderView* header, int (*clamp)(int column, int width));

// A search box in `bar` (a layout's widget), with its clear button and a fixed width.
QLineEdit* searchBox(QWidget* bar, const char* name, const char* hint);

// Hides the rows `listed` leaves out and shows the others; the number listed.
int showListedRows(QTreeView* list, const std::vector<bool>& listed);

// The first row the list shows (the row count when it shows none).
int firstShownRow(const QTreeView& list);

// The rows the list shows, in its order, each with the texts of its columns in their displayed
// order; the columns' captions first.
std::vector<std::vector<std::string>> listedRows(
    const QTreeView& list, const std::function<std::string(int column)>& caption,
    const std::function<std::string(int row, int column)>& text);

}  // namespace corvane
