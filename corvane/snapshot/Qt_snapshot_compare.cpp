/*
 * Builds a dialog that lists paired snapshot entries in five columns, one tree row per pair. Rows
 * whose pair differs get a highlighted background and carry that flag in their first column, and
 * the constructor totals them for the count label. The check box runs showRows, which reads only
 * that stored flag to hide or show rows. The box starts clear, so every row shows until it is
 * ticked.
 */
#include "corvane/snapshot/Qt_snapshot_compare.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QVBoxLayout>

namespace corvane {

namespace {

// The background of a row that differs; its text is drawn black on it.
const QColor DifferenceBackground(255, 226, 140);

}  // namespace

QtSnapshotCompareDialog::QtSnapshotCompareDialog(const QString& first, const QString& second,
                                                 const std::vector<PairedEntry>& pairs,
                                                 QWidget* owner)
    : QtReleaseDialog(owner) {
  setObjectName("CompareDialog");
  setWindowTitle("Compare SnapShots");
  auto* layout = new QVBoxLayout(this);
  auto* firstLabel = new QLabel("A: " + first, this);
  auto* secondLabel = new QLabel("B: " + second, this);
  for (QLabel* label : {firstLabel, secondLabel}) {
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
  }

  Pairs = new QTreeWidget(this);
  Pairs->setObjectName("Pairs");
  Pairs->setRootIsDecorated(false);
  Pairs->setUniformRowHeights(true);
  Pairs->setAllColumnsShowFocus(true);
  Pairs->setHeaderLabels(
      {"Name", "Startup Type (A)", "Status (A)", "Startup Type (B)", "Status (B)"});
  int differing = 0;
  for (const PairedEntry& pair : pairs) {
    QStringList cells;
    for (const std::string& cell : PairRow(pair))
      cells << QString::fromStdString(cell);
    auto* item = new QTreeWidgetItem(cells);
    if (pair.differs()) {
      ++differing;
      for (int column = 0; column < item->columnCount(); ++column) {
        item->setBackground(column, DifferenceBackground);
        item->setForeground(column, QColor(Qt::black));
      }
    }
    // The differs flag is kept on the item so that showRows can filter without the pairs, which
    // are not kept after construction.
    item->setData(0, Qt::UserRole, pair.differs());
    Pairs->addTopLevelItem(item);
  }
  // Each column fits its text and the last one is not stretched, so the five columns keep their
  // natural widths.
  Pairs->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  Pairs->header()->setStretchLastSection(false);
  layout->addWidget(Pairs, 1);

  auto* bottom = new QHBoxLayout;
  OnlyDifferences = new QCheckBox("only &differences", this);
  OnlyDifferences->setObjectName("OnlyDifferences");
  // The total is every pair, whether it differs or not: 3 differing pairs out of 40 read "3 of 40
  // services differ".
  Count = new QLabel(QString("%1 of %2 services differ").arg(differing).arg(pairs.size()), this);
  Count->setObjectName("Count");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  bottom->addWidget(OnlyDifferences);
  bottom->addSpacing(12);
  bottom->addWidget(Count);
  bottom->addStretch(1);
  bottom->addWidget(buttons);
  layout->addLayout(bottom);
  connect(OnlyDifferences, &QCheckBox::toggled, this, [this] { showRows(); });
  resize(640, 420);
}

void QtSnapshotCompareDialog::showRows() {
  const bool onlyDifferences = OnlyDifferences->isChecked();
  for (int row = 0; row < Pairs->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = Pairs->topLevelItem(row);
    // A row is hidden only while the box is ticked and its flag is false, so clearing the box
    // shows every row again.
    item->setHidden(onlyDifferences && !item->data(0, Qt::UserRole).toBool());
  }
}

}  // namespace corvane
