/*
 * Shows the change journal of the program folder as one list row per ChangeRecord, and enables
 * Revert and Reinstall to match the selected record. `records_` holds the records in the same
 * order as the rows, so a selected row's index leads straight to its record. Reload refills both
 * at once, and each reload or selection change checks the two buttons again. A click copies the
 * selected record and passes it to the HistoryCommands built in the constructor from the dialogs,
 * the program state and the launch callback.
 */
#include "corvane/shell/Form_history.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

#include "corvane/base/date_time_format.h"

namespace corvane {

namespace {

// Values follow the header labels set in the constructor, so NoteColumn is the "Details" column.
enum HistoryColumn { TimeColumn, ServiceColumn, ChangeColumn, WasColumn, BecameColumn, NoteColumn };

QString Text(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

}  // namespace

THistoryForm::THistoryForm(QWidget* parent, Dialogs& dialogs, ProgramState& program,
                           std::function<bool(std::int32_t, RefreshFlags)> launchRequest)
    : QDialog(parent), program_(program), commands_(dialogs, program, std::move(launchRequest)) {
  setObjectName("HistoryForm");
  setWindowTitle("History");
  resize(760, 380);

  HistoryList = new QTreeWidget(this);
  HistoryList->setObjectName("HistoryList");
  HistoryList->setRootIsDecorated(false);
  HistoryList->setUniformRowHeights(true);
  HistoryList->setSelectionMode(QAbstractItemView::SingleSelection);
  HistoryList->setHeaderLabels({"Time", "Service", "Change", "Was", "Became", "Details"});
  // One width for each of the six header labels, by column; Reload later fits four columns to
  // their contents, so only Service and Details keep these widths.
  const int widths[] = {130, 190, 80, 90, 90, 200};
  for (int column = 0; column < 6; ++column)
    HistoryList->setColumnWidth(column, widths[column]);
  connect(HistoryList, &QTreeWidget::itemSelectionChanged, this, &THistoryForm::HistoryListSelect);

  Revert = new QPushButton("&Revert", this);
  Revert->setObjectName("Revert");
  Revert->setToolTip("Set the start type this change replaced");
  Reinstall = new QPushButton("Re&install", this);
  Reinstall->setObjectName("Reinstall");
  Reinstall->setToolTip("Import the registry backup of the uninstalled service");
  CloseButton = new QPushButton("&Close", this);
  CloseButton->setObjectName("CloseButton");
  connect(Revert, &QPushButton::clicked, this, &THistoryForm::RevertClick);
  connect(Reinstall, &QPushButton::clicked, this, &THistoryForm::ReinstallClick);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Revert);
  buttons->addWidget(Reinstall);
  buttons->addStretch(1);
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(HistoryList);
  layout->addLayout(buttons);
  // The list is still empty here, so both buttons start disabled.
  HistoryListSelect();
}

void THistoryForm::showEvent(QShowEvent* event) {
  // Large scale factors: the window stays within the screen, its buttons in reach.
  if (const QScreen* shown = screen())
    resize(size().boundedTo(shown->availableGeometry().size() * 9 / 10));
  // Runs on every show, so a window that is opened again lists the journal as it is now.
  Reload();
  QDialog::showEvent(event);
}

void THistoryForm::Reload() {
  // Replaced before the rows are rebuilt in the same order, which keeps row i matched to
  // records_[i].
  records_ = HistoryRows(program_.InstallDir);
  HistoryList->clear();
  QList<QTreeWidgetItem*> items;
  for (const ChangeRecord& record : records_) {
    // The display name alone is never shown: if it is empty or equal to the service name, only the
    // service name appears; otherwise, for example, "Print Spooler (Spooler)".
    const QString service = record.displayName.empty() || record.displayName == record.serviceName
                                ? Text(record.serviceName)
                                : Text(record.displayName) + " (" + Text(record.serviceName) + ")";
    auto* item = new QTreeWidgetItem(QStringList{
        Text(DateTimeText(record.time)), service, Text(std::string(ChangeKindWord(record.kind))),
        Text(record.was), Text(record.became), Text(record.extra)});
    // The tooltip shows the whole note when the narrow Details column cuts it off.
    item->setToolTip(NoteColumn, Text(record.extra));
    items.push_back(item);
  }
  HistoryList->addTopLevelItems(items);
  for (const int column : {TimeColumn, ChangeColumn, WasColumn, BecameColumn})
    HistoryList->resizeColumnToContents(column);
  // The clear removed any selection, so the buttons are checked again against no selected record.
  HistoryListSelect();
}

const ChangeRecord* THistoryForm::SelectedRecord() const {
  const QList<QTreeWidgetItem*> selected = HistoryList->selectedItems();
  if (selected.isEmpty())
    return nullptr;
  const int row = HistoryList->indexOfTopLevelItem(selected.front());
  // The row check returns null for an item that has no matching record, for example one not found
  // among the top-level items (-1).
  return row < 0 || static_cast<std::size_t>(row) >= records_.size()
             ? nullptr
             : &records_[static_cast<std::size_t>(row)];
}

void THistoryForm::HistoryListSelect() {
  const ChangeRecord* record = SelectedRecord();
  // Revert is enabled only when the record yields a start type to go back to.
  Revert->setEnabled(record != nullptr && RevertStartType(*record).has_value());
  Reinstall->setEnabled(record != nullptr && CanReinstall(*record));
}

void THistoryForm::RevertClick() {
  if (const ChangeRecord* record = SelectedRecord()) {
    const ChangeRecord chosen = *record;  // the reload after the request replaces the rows
    commands_.Revert(chosen);
  }
}

void THistoryForm::ReinstallClick() {
  if (const ChangeRecord* record = SelectedRecord()) {
    // Copied for the same reason as in RevertClick.
    const ChangeRecord chosen = *record;
    commands_.Reinstall(chosen);
  }
}

}  // namespace corvane
