/*
 * Builds the modal confirmation list from a ListDialogRequest: a wrapped label, a column table of
 * the request's rows when there are any, and a button box. With no rows, the label shows emptyText
 * instead of text, no table is created and only OK is offered. The dialog's width follows its
 * columns.
 */
#include "corvane/shell/QtListDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace corvane {

namespace {

// Upper bound, in pixels, of the dialog's width when it is sized to its columns.
constexpr int MaxWidth = 900;

}  // namespace

QtListDialog::QtListDialog(const ListDialogRequest& request, QWidget* owner)
    : QtReleaseDialog(owner) {
  setObjectName("ListDialog");
  setWindowTitle(QString::fromStdString(request.caption));
  auto* layout = new QVBoxLayout(this);
  const bool empty = request.rows.empty();
  auto* text = new QLabel(QString::fromStdString(empty ? request.emptyText : request.text), this);
  text->setObjectName("ListText");
  text->setWordWrap(true);
  layout->addWidget(text);

  if (!empty) {
    List = new QTreeWidget(this);
    List->setObjectName("List");
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setSelectionMode(QAbstractItemView::NoSelection);
    QStringList captions;
    for (const std::string& column : request.columns)
      captions << QString::fromStdString(column);
    List->setHeaderLabels(captions);
    for (const std::vector<std::string>& row : request.rows) {
      QStringList cells;
      for (const std::string& cell : row)
        cells << QString::fromStdString(cell);
      List->addTopLevelItem(new QTreeWidgetItem(cells));
    }
    // Columns are sized to their contents before the header's length is read for the dialog width
    // below.
    for (int column = 0; column < List->columnCount(); ++column)
      List->resizeColumnToContents(column);
    layout->addWidget(List, 1);
  }

  auto* buttons = new QDialogButtonBox(
      empty ? QDialogButtonBox::Ok : QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Wide enough for every column, within reason.
  resize(empty ? sizeHint() : QSize(std::clamp(List->header()->length() + 48, 360, MaxWidth), 400));
}

}  // namespace corvane
