/*
 * The snapshot window shows a list of service entries kept in a QtSnapshotModel. The entries are
 * filled from the current catalogue or loaded from a .snapshot file, edited through a pop-up menu,
 * saved, compared with another file and applied. Apply first shows a preview built by PlanApply.
 * ApplySnapshot then drives the batch through this window's host methods (BuildBatchList,
 * WorkerIdle, Sleep, BatchCanceled and others), and the main window launches the work.
 * request_.Busy, set while filling or loading, stops list clicks from reaching the main window and
 * stops hiding from refreshing it. Column moves are copied into the settings.
 */
#include "corvane/snapshot/Form_script.h"

#include <QActionGroup>
#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "common/text.h"
#include "corvane/base/file_paths.h"
#include "corvane/base/help_launch.h"
#include "corvane/base/program_state.h"
#include "corvane/base/request_state.h"
#include "corvane/catalogue/Qt_service_list_model.h"
#include "corvane/snapshot/Qt_snapshot_compare.h"
#include "corvane/snapshot/apply_plan.h"
#include "corvane/snapshot/snapshot_pairing.h"
#include "platform/platform.h"

namespace corvane {

namespace {

const char* const BaseCaption = "Services SnapShot";

// Widths of the snapshot fields, indexed by field number; the Now column, which comes after the
// fields, has its own width below.
constexpr int ColumnWidths[SnapshotFieldCount] = {303, 120, 80, 80};
constexpr int NowColumnWidth = 110;
// The text kept in source_ after a fill from the catalogue; CompareClick shows source_ as the
// first side.
constexpr const char* CurrentConfigSource = "current config";

// The list reports a mouse press once the view has updated its selection for it.
class SnapshotListView : public QTreeView {
 public:
  using QTreeView::QTreeView;
  std::function<void(Qt::MouseButton, const QPoint&)> onMousePress;

 protected:
  // The base handler runs first, so that SnapShotMouseDown reads a selection that already includes
  // this press.
  void mousePressEvent(QMouseEvent* event) override {
    QTreeView::mousePressEvent(event);
    if (onMousePress)
      onMousePress(event->button(), event->position().toPoint());
  }
};

}  // namespace

// A top-level window that stays on top and has a title bar, a system menu and a close button, with
// no other frame buttons.
TRecForm::TRecForm(SnapshotWindowHost& main, platform::Platform& machine, Dialogs& dialogs,
                   ProgramState& program, RequestState& request)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      main_(main),
      machine_(machine),
      dialogs_(dialogs),
      program_(program),
      request_(request) {
  setObjectName("RecForm");
  setWindowTitle(BaseCaption);
  setFont(QFont("Tahoma", 8));
  setMinimumSize(591, 223);
  resize(591, 390);

  buildList();
  buildBar();
  buildCompareBar();
  buildPopup();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(SnapShot, 1);
  layout->addWidget(CompareBar);
  layout->addWidget(GroupBox);
  setTabOrder(Close, SnapShot);

  // The first name offered by Save comes from the local time when the window is made; PrepareTake
  // renews it.
  proposedName_ = ProposedSnapshotName(machine_.clock().localTime());
  UpdateApplyEnabled();
  // Save stays off until there are entries to save.
  Save->setEnabled(false);
}

TRecForm::~TRecForm() {
  SnapShot->setModel(nullptr);
}

void TRecForm::buildList() {
  auto* view = new SnapshotListView(this);
  SnapShot = view;
  SnapShot->setObjectName("SnapShot");
  model_ = new QtSnapshotModel(main_.Images(), this);
  SnapShot->setModel(model_);
  SnapShot->setRootIsDecorated(false);
  SnapShot->setItemsExpandable(false);
  SnapShot->setUniformRowHeights(true);
  SnapShot->setSelectionMode(QAbstractItemView::ExtendedSelection);
  SnapShot->setSelectionBehavior(QAbstractItemView::SelectRows);
  SnapShot->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SnapShot->setAllColumnsShowFocus(true);
  // The selection stays as visible without the focus as with it.
  QPalette palette = SnapShot->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  SnapShot->setPalette(palette);

  QHeaderView* header = SnapShot->header();
  header->setSectionsMovable(true);
  header->setSectionsClickable(true);
  header->setStretchLastSection(false);
  header->setMinimumSectionSize(30);
  header->setMaximumSectionSize(600);
  for (int column = 0; column < SnapshotFieldCount; ++column)
    header->resizeSection(column, ColumnWidths[column]);
  // The Now column is not one of the fields, so it is sized on its own.
  header->resizeSection(SnapshotNowColumn, NowColumnWidth);
  // The first column fills the width the others leave, so that the last one stands in view.
  header->setSectionResizeMode(FieldDisplayName, QHeaderView::Stretch);
  // The header reports a logical index here; SnapShotColumnClick turns it into a visual position
  // before sorting.
  connect(header, &QHeaderView::sectionClicked, this, &TRecForm::SnapShotColumnClick);
  // After a drag the Now column is moved back to the end first, so that the positions stored
  // afterwards include that correction.
  connect(header, &QHeaderView::sectionMoved, this, [this] {
    KeepNowColumnLast();
    SnapShotColumnDragged();
  });
  connect(SnapShot, &QTreeView::clicked, this, [this] { SnapShotClick(); });
  view->onMousePress = [this](Qt::MouseButton button, const QPoint& position) {
    SnapShotMouseDown(button, position);
  };
}

void TRecForm::buildBar() {
  GroupBox = new QWidget(this);
  GroupBox->setObjectName("GroupBox");
  GroupBox->setFixedHeight(44);
  auto* bar = new QHBoxLayout(GroupBox);
  bar->setContentsMargins(8, 4, 8, 4);
  Label1 = new QLabel("Entries:", GroupBox);
  RecCount = new QLabel("--", GroupBox);
  RecCount->setObjectName("RecCount");
  RecCount->setMinimumWidth(40);
  bar->addWidget(Label1);
  bar->addWidget(RecCount);
  bar->addStretch(1);

  // Every button is 75 by 25. The order of the calls gives the order of the bar: Load, Save,
  // Apply, the two check boxes, then Close.
  auto button = [this, bar](const char* name, const char* text, void (TRecForm::*handler)()) {
    auto* made = new QPushButton(text, GroupBox);
    made->setObjectName(name);
    made->setFixedSize(75, 25);
    bar->addWidget(made);
    connect(made, &QPushButton::clicked, this, handler);
    return made;
  };
  Load = button("Load", "&Load", &TRecForm::LoadClick);
  Save = button("Save", "&Save", &TRecForm::SaveClick);
  Apply = button("Apply", "&Apply", &TRecForm::ApplyClick);

  auto* boxes = new QVBoxLayout;
  boxes->setSpacing(0);
  CheckStart = new QCheckBox("apply start &type", GroupBox);
  CheckStart->setObjectName("CheckStart");
  CheckStatus = new QCheckBox("apply &status", GroupBox);
  CheckStatus->setObjectName("CheckStatus");
  boxes->addWidget(CheckStart);
  boxes->addWidget(CheckStatus);
  bar->addLayout(boxes);
  connect(CheckStart, &QCheckBox::clicked, this, &TRecForm::CheckStartClick);
  connect(CheckStatus, &QCheckBox::clicked, this, &TRecForm::CheckStatusClick);

  Close = button("Close", "&Close", &TRecForm::CloseClick);
}

void TRecForm::buildCompareBar() {
  CompareBar = new QWidget(this);
  CompareBar->setObjectName("CompareBar");
  auto* bar = new QHBoxLayout(CompareBar);
  bar->setContentsMargins(8, 4, 8, 0);
  Compare = new QPushButton("Co&mpare...", CompareBar);
  Compare->setObjectName("Compare");
  Compare->setFixedSize(75, 25);
  ApplyOnlyDifferences = new QCheckBox("apply only &differences", CompareBar);
  ApplyOnlyDifferences->setObjectName("ApplyOnlyDifferences");
  // The check box starts from the saved setting, and ApplyOnlyDifferencesClick writes each change
  // back.
  ApplyOnlyDifferences->setChecked(program_.settings.ApplyOnlyDifferences);
  bar->addWidget(Compare);
  bar->addStretch(1);
  bar->addWidget(ApplyOnlyDifferences);
  connect(Compare, &QPushButton::clicked, this, &TRecForm::CompareClick);
  connect(ApplyOnlyDifferences, &QCheckBox::clicked, this, &TRecForm::ApplyOnlyDifferencesClick);
}

void TRecForm::buildPopup() {
  Popup = new QMenu(this);
  Popup->setObjectName("Popup");
  auto item = [this](const char* name, const char* text, void (TRecForm::*handler)()) {
    QAction* made = Popup->addAction(text);
    made->setObjectName(name);
    connect(made, &QAction::triggered, this, handler);
    return made;
  };
  Start = item("Start", "Switch status to &Started", &TRecForm::StartClick);
  Stop = item("Stop", "Switch status to S&topped", &TRecForm::StopClick);
  Start->setIcon(main_.Images().icon(image::StateRunning));
  Stop->setIcon(main_.Images().icon(image::StateStopped));
  Popup->addSeparator();
  Automatic = item("Automatic", "Switch start type to &Automatic", &TRecForm::AutomaticClick);
  Manual = item("Manual", "Switch start type to &Manual", &TRecForm::ManualClick);
  Disabled = item("Disabled", "Switch start type to &Disabled", &TRecForm::DisabledClick);
  Popup->addSeparator();
  SelectAll = item("SelectAll", "S&elect All Entries", &TRecForm::SelectAllClick);
  SelectAll->setShortcut(QKeySequence("Ctrl+A"));
  Popup->addSeparator();
  Delete = item("Delete", "&Remove entry from SnapShot", &TRecForm::DeleteClick);
  Delete->setShortcut(QKeySequence(Qt::Key_Delete));

  // Each group allows at most one checked action but also allows none, which SnapShotMouseDown
  // needs when several rows are selected.
  for (const auto& group :
       {std::vector<QAction*>{Start, Stop}, std::vector<QAction*>{Automatic, Manual, Disabled}}) {
    auto* radio = new QActionGroup(this);
    radio->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* action : group) {
      action->setCheckable(true);
      radio->addAction(action);
    }
  }
  // The shortcuts work while the list has the keyboard focus.
  for (QAction* action : {SelectAll, Delete}) {
    action->setShortcutContext(Qt::WidgetShortcut);
    SnapShot->addAction(action);
  }
}

// A fresh context is built on each call. Its closures capture this, so closing reads
// request_.Closing at the moment it is called. mainListImage searches the main list's rows that
// have cells, ignoring case, and returns nullopt when no row has the name.
EntryCheckContext TRecForm::CheckContext() const {
  EntryCheckContext context{program_.catalogue};
  context.closing = [this] { return request_.Closing; };
  context.showWarnings = program_.settings.ShowWarnings;
  context.showInformation = [this](const std::string& text) {
    dialogs_.messageBox(text, "Corvane", DialogIcon::Information, DialogButtons::Ok,
                        BoxOwner::SnapshotWindow);
  };
  context.mainListImage = [this](const std::string& name) -> std::optional<int> {
    for (const ServRow& row : main_.ServListModel().list().rows()) {
      if (row.hasCells && common::equalsIgnoreCase(row.serviceName(), name))
        return row.rowImage;
    }
    return std::nullopt;
  };
  return context;
}

// Sorted ascending, which DeleteClick relies on to remove rows from the bottom up.
std::vector<int> TRecForm::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : SnapShot->selectionModel()->selectedRows())
    rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The entry count and Save both follow the model's row count.
void TRecForm::SnapShotChange() {
  const int count = model_->rowCount();
  RecCount->setText(QString::number(count));
  Save->setEnabled(count > 0);
}

// Apply needs at least one of the two boxes ticked.
void TRecForm::UpdateApplyEnabled() {
  Apply->setEnabled(CheckStart->isChecked() || CheckStatus->isChecked());
}

std::string TRecForm::SnapshotFolder() const {
  return program_.InstallDir + PathSeparator + SnapshotFolderName;
}

// --- Filling and loading -----------------------------------------------------------------------

void TRecForm::FillFromCatalogue() {
  // Busy is set and pending events are handled before the list is cleared; painting is then paused
  // until every entry is added and sorted.
  request_.Busy = true;
  QCoreApplication::processEvents();
  SnapShot->setUpdatesEnabled(false);
  model_->clear();
  const EntryCheckContext context = CheckContext();
  // EntriesFromCatalogue gets the closing check, so a close request can end the fill early.
  for (SnapshotEntry& entry : EntriesFromCatalogue(program_.catalogue, context.closing))
    model_->add(std::move(entry), context);
  request_.Busy = false;
  model_->sort();
  SnapShot->setUpdatesEnabled(true);
  setWindowTitle(QString(BaseCaption) + " - current config");
  source_ = CurrentConfigSource;
  SnapShotChange();
}

void TRecForm::LoadClick() {
  request_.Busy = true;
  // The file comes, in this order of precedence, from the command line, from a file already chosen
  // by ChooseFileForLoadRequest when LoadSnapshotRequest is set, or from the open dialog. A dialog
  // that throws queues a quit and loads nothing.
  const bool commandLine = program_.OpenSnapshotAtStart;
  std::optional<std::string> file;
  if (commandLine) {
    file = program_.StartupSnapshotPath;
  } else if (request_.LoadSnapshotRequest) {
    file = requestedFile_;
  } else {
    try {
      file = dialogs_.openFile({OpenSnapshotTitle, SnapshotFolder(), OpenSnapshotName,
                                SnapshotExtension, SnapshotFilter, BoxOwner::SnapshotWindow});
    } catch (const std::exception&) {
      dialogs_.messageBox("Unexpected failure ...\nPress ok to terminate !", "error",
                          DialogIcon::Error, DialogButtons::Ok, BoxOwner::SnapshotWindow);
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
      file.reset();
    }
  }
  // The request flag is cleared whichever way the file was found, including a cancelled dialog.
  request_.LoadSnapshotRequest = false;

  if (file) {
    const SnapshotReading reading = ReadSnapshotFile(pathOf(*file));
    // A file refused before it was read keeps the window as it was.
    if (reading.Read) {
      SnapShot->setUpdatesEnabled(false);
      model_->clear();
      // The check boxes change only when the file states a value for them; otherwise they keep
      // their state.
      if (reading.ApplyStatus)
        CheckStatus->setChecked(*reading.ApplyStatus);
      if (reading.ApplyStartType)
        CheckStart->setChecked(*reading.ApplyStartType);
      const EntryCheckContext context = CheckContext();
      for (const SnapshotEntry& entry : reading.Entries) {
        // Events are handled before each entry so the window keeps responding, and a close request
        // stops the loop, keeping the entries added so far.
        QCoreApplication::processEvents();
        if (request_.Closing)
          break;
        model_->add(entry, context);
      }
      model_->sort();
      QCoreApplication::processEvents();
      SnapShot->setUpdatesEnabled(true);
      SnapShotChange();
      UpdateApplyEnabled();
    }
    // On an error the title and source_ keep their old values, even when part of the file was read
    // into the list.
    if (reading.error) {
      dialogs_.messageBox("Error loading SnapShot:\n" + *reading.error, "error", DialogIcon::Error,
                          DialogButtons::Ok, BoxOwner::SnapshotWindow);
    } else {
      setWindowTitle(QString(BaseCaption) + " - \"" + QString::fromStdString(*file) + "\"");
      source_ = *file;
      // A load from the command line happens before the window is open, so it is shown, brought to
      // the front and the list focused.
      if (commandLine) {
        show();
        QCoreApplication::processEvents();
        raise();
        activateWindow();
        SnapShot->setFocus();
      }
    }
  }
  request_.Busy = false;
  // Cleared so that later Load clicks no longer use the command-line path.
  program_.OpenSnapshotAtStart = false;
}

// Stores the chosen file in requestedFile_ for a later LoadClick made with LoadSnapshotRequest
// set. Returns false on cancel, or after a failure that queues a quit.
bool TRecForm::ChooseFileForLoadRequest() {
  std::optional<std::string> file;
  try {
    file = dialogs_.openFile({OpenSnapshotTitle, SnapshotFolder(), OpenSnapshotName,
                              SnapshotExtension, SnapshotFilter, BoxOwner::SnapshotWindow});
  } catch (const std::exception&) {
    dialogs_.messageBox("Unexpected failure ...\nPress ok to terminate !", "error",
                        DialogIcon::Error, DialogButtons::Ok, BoxOwner::SnapshotWindow);
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
  }
  if (!file)
    return false;
  requestedFile_ = *file;
  return true;
}

void TRecForm::PrepareTake() {
  proposedName_ = ProposedSnapshotName(machine_.clock().localTime());
}

void TRecForm::SaveClick() {
  // This check stays even though Save is normally disabled for an empty list.
  if (model_->rowCount() == 0) {
    dialogs_.messageBox("You can not save an empty snapshot !", "error", DialogIcon::Error,
                        DialogButtons::Ok, BoxOwner::SnapshotWindow);
    return;
  }
  const std::optional<std::string> file =
      dialogs_.saveFile({SaveSnapshotTitle, SnapshotFolder(), proposedName_, SnapshotExtension,
                         SnapshotFilter, BoxOwner::SnapshotWindow});
  if (!file)
    return;
  // The next Save offers the name of the file just chosen, whether or not the write then succeeds.
  proposedName_ = textOf(pathOf(*file).filename());
  try {
    // The states of the two check boxes are written into the file together with the entries.
    WriteSnapshotFile(pathOf(*file), CheckStatus->isChecked(), CheckStart->isChecked(),
                      model_->list().entries());
  } catch (const std::exception& failure) {
    dialogs_.messageBox(std::string("Error saving snapshot !\n\nException:\n") + failure.what(),
                        "error", DialogIcon::Error, DialogButtons::Ok, BoxOwner::SnapshotWindow);
  }
}

// --- Editing ------------------------------------------------------------------------------------

void TRecForm::StartClick() {
  // Each editing action changes only the selected rows and then enables Save, even when no row was
  // selected.
  model_->setStatus(SelectedRows(), "started", CheckContext());
  Save->setEnabled(true);
}

void TRecForm::StopClick() {
  model_->setStatus(SelectedRows(), "stopped", CheckContext());
  Save->setEnabled(true);
}

void TRecForm::AutomaticClick() {
  model_->setStartupType(SelectedRows(), "automatic", CheckContext());
  Save->setEnabled(true);
}

void TRecForm::ManualClick() {
  model_->setStartupType(SelectedRows(), "manual", CheckContext());
  Save->setEnabled(true);
}

void TRecForm::DisabledClick() {
  model_->setStartupType(SelectedRows(), "disabled", CheckContext());
  Save->setEnabled(true);
}

void TRecForm::SelectAllClick() {
  // With no rows the selection is left as it is.
  if (model_->rowCount() > 0) {
    SnapShot->clearSelection();
    SnapShot->selectAll();
  }
}

void TRecForm::DeleteClick() {
  std::vector<int> rows = SelectedRows();
  // From the bottom up, so that the rows still to go keep their places.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    model_->removeRows({*row});
    // The count label follows each single removal.
    RecCount->setText(QString::number(model_->rowCount()));
  }
  SnapShotChange();
  // Save is enabled even after the last row is gone; SnapShotChange has just set it by the row
  // count.
  Save->setEnabled(true);
}

void TRecForm::SnapShotMouseDown(Qt::MouseButton button, const QPoint& position) {
  const QModelIndex under = SnapShot->indexAt(position);
  // A press on empty space, or with nothing selected, changes no check marks and opens no menu.
  if (!SnapShot->selectionModel()->hasSelection() || !under.isValid())
    return;
  // Marks are shown only when one row is selected, taken from the row under the pointer. For
  // example, with two rows selected and the first one "started", Start stays unchecked.
  const bool one = SelectedRows().size() <= 1;
  const SnapshotEntry& entry = model_->list().rows()[static_cast<std::size_t>(under.row())].entry;
  Start->setChecked(one && entry.Status == "started");
  Stop->setChecked(one && entry.Status == "stopped");
  Automatic->setChecked(one && entry.StartupType == "automatic");
  Manual->setChecked(one && entry.StartupType == "manual");
  Disabled->setChecked(one && entry.StartupType == "disabled");
  // Only the right button opens the menu; a left press still updates the marks.
  if (button == Qt::RightButton)
    Popup->popup(SnapShot->viewport()->mapToGlobal(position));
}

// Looks up the first selected entry by name, ignoring case, in the main list and hands over its
// row, or -1 when no row matches. An exception on one row is shown and the search goes on. Nothing
// happens while busy or with no selection.
void TRecForm::SnapShotClick() {
  const std::vector<int> rows = SelectedRows();
  if (request_.Busy || rows.empty())
    return;
  const std::string& name =
      model_->list().rows()[static_cast<std::size_t>(rows.front())].entry.Name;
  const QtServiceListModel& list = main_.ServListModel();
  int found = -1;
  for (int row = 0; row < list.rowCount() && found < 0; ++row) {
    try {
      if (common::equalsIgnoreCase(list.row(row).serviceName(), name))
        found = row;
    } catch (const std::exception& failure) {
      dialogs_.showMessage(std::string("exception: ") + failure.what(), BoxOwner::SnapshotWindow);
    }
  }
  main_.RevealSnapshotService(found);
}

// --- Sorting and columns ------------------------------------------------------------------------

void TRecForm::SnapShotColumnClick(int logicalColumn) {
  // The model sorts by the column's visual position, not by its logical index.
  model_->columnClick(SnapShot->header()->visualIndex(logicalColumn));
}

// Keeps the Now column at the far right. Signals are blocked so that this move does not run the
// sectionMoved handler again.
void TRecForm::KeepNowColumnLast() {
  QHeaderView* header = SnapShot->header();
  const int last = header->count() - 1;
  if (header->visualIndex(SnapshotNowColumn) == last)
    return;
  const QSignalBlocker quiet(header);
  header->moveSection(header->visualIndex(SnapshotNowColumn), last);
}

// Records each field's visual position. The settings are overwritten only when their stored list
// has the same size; for example, a stored list of 3 positions stays unchanged when there are 4
// fields.
void TRecForm::SnapShotColumnDragged() {
  const QHeaderView* header = SnapShot->header();
  for (int field = 0; field < SnapshotFieldCount; ++field)
    columnPositions_[static_cast<std::size_t>(field)] = header->visualIndex(field);
  std::vector<int>& stored = program_.settings.SnapShotColumns.Positions;
  if (stored.size() == columnPositions_.size())
    stored.assign(columnPositions_.begin(), columnPositions_.end());
}

// --- Options, showing and keys ------------------------------------------------------------------

void TRecForm::CheckStartClick() {
  UpdateApplyEnabled();
}

void TRecForm::CheckStatusClick() {
  UpdateApplyEnabled();
}

void TRecForm::ApplyOnlyDifferencesClick() {
  // The setting follows each click at once.
  program_.settings.ApplyOnlyDifferences = ApplyOnlyDifferences->isChecked();
}

void TRecForm::CatalogueRefreshed() {
  // After each catalogue refresh the entries are compared with the new catalogue.
  model_->compareWith(program_.catalogue);
}

void TRecForm::CompareClick() {
  const std::optional<std::string> file =
      dialogs_.openFile({"Compare with SnapShot", SnapshotFolder(), OpenSnapshotName,
                         SnapshotExtension, SnapshotFilter, BoxOwner::SnapshotWindow});
  if (!file)
    return;
  // A file with an error opens no dialog. Otherwise the window's entries and the file's entries
  // are paired and shown side by side, the first side named by source_ or by a general label when
  // source_ is empty.
  const SnapshotReading reading = ReadSnapshotFile(pathOf(*file));
  if (reading.error) {
    dialogs_.messageBox("Error loading SnapShot:\n" + *reading.error, "error", DialogIcon::Error,
                        DialogButtons::Ok, BoxOwner::SnapshotWindow);
    return;
  }
  const QString first =
      source_.empty() ? QString("the window's entries") : QString::fromStdString(source_);
  QtSnapshotCompareDialog dialog(first, QString::fromStdString(*file),
                                 PairSnapshots(model_->list().entries(), reading.Entries), this);
  dialog.exec();
}

void TRecForm::CloseClick() {
  hide();
}

void TRecForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TRecForm::FormShow() {
  // Takes the main list's active colours into both the active and the inactive groups, and only
  // the point size of its font.
  const QPalette colours = main_.ServListLook().palette();
  QPalette palette = SnapShot->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Base, colours.color(QPalette::Active, QPalette::Base));
    palette.setColor(group, QPalette::Text, colours.color(QPalette::Active, QPalette::Text));
  }
  SnapShot->setPalette(palette);
  QFont font = SnapShot->font();
  font.setPointSize(main_.ServListLook().font().pointSize());
  SnapShot->setFont(font);
  const int count = model_->rowCount();
  Save->setEnabled(count > 0);
  // Only an empty list sets the count text here; otherwise the last text stays.
  if (count == 0)
    RecCount->setText("0");
  UpdateApplyEnabled();
}

void TRecForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  FormHide();
}

void TRecForm::FormHide() {
  // Hiding the window makes the main window refresh its selection details, unless a fill or load
  // is running.
  if (!request_.Busy)
    main_.RefreshSelectionDetails();
}

void TRecForm::keyReleaseEvent(QKeyEvent* event) {
  // The key is handled before the base class sees it.
  FormKeyUp(event->key());
  QWidget::keyReleaseEvent(event);
}

void TRecForm::FormKeyUp(int key) {
  if (key == Qt::Key_F1) {
    OpenHelpPage(program_.InstallDir, HelpSnapshotPage, machine_.processes(), dialogs_,
                 BoxOwner::SnapshotWindow);
  } else if (key == Qt::Key_Escape) {
    hide();
  }
}

// --- Applying -----------------------------------------------------------------------------------

void TRecForm::ApplyClick() {
  // Nothing is applied unless the preview is confirmed; ApplySnapshot gets this window as its
  // host.
  if (!PreviewApply())
    return;
  ApplySnapshot(CheckStart->isChecked(), CheckStatus->isChecked(), *this);
}

ApplyScope TRecForm::Scope() const {
  return ApplyOnlyDifferences->isChecked() ? ApplyScope::OnlyDifferences : ApplyScope::Everything;
}

// The preview lists each planned change under the current scope. Example: with only differences
// chosen and no planned rows, the result is false even after OK; with everything chosen, the
// user's confirmation alone decides.
bool TRecForm::PreviewApply() {
  ListDialogRequest preview;
  preview.caption = "apply snapshot: preview";
  preview.text = Scope() == ApplyScope::OnlyDifferences
                     ? "Apply will change these services:"
                     : "Apply will set these services, also where they already are as wanted:";
  preview.columns = {"Service", "Startup Type", "Status"};
  for (const PlannedChange& change :
       PlanApply(program_.catalogue, model_->list().entries(), CheckStart->isChecked(),
                 CheckStatus->isChecked(), Scope())) {
    preview.rows.push_back(PreviewRow(change));
  }
  preview.emptyText = Scope() == ApplyScope::OnlyDifferences
                          ? "Nothing to change: the services are as the snapshot wants them."
                          : "Nothing to set: no entry names an installed service validly.";
  preview.owner = BoxOwner::SnapshotWindow;
  const bool run = dialogs_.confirmList(preview);
  // Without the option Apply goes on as it always did, saying which entries are invalid.
  return run && (Scope() == ApplyScope::Everything || !preview.rows.empty());
}

void TRecForm::HideSnapshotWindow() {
  hide();
}

void TRecForm::ClearBatchCanceled() {
  request_.BatchCanceled = false;
}

bool TRecForm::BatchCanceled() {
  return request_.BatchCanceled;
}

// Fills the batch list for the given mode, passing the entries and scope to FillBatchList. With
// only differences chosen and a BatchCount of 0, no request is launched. Otherwise the next
// event-log fill is skipped once and the batch runs with a full refresh of every view.
bool TRecForm::BuildBatchList(int mode) {
  FillBatchList(
      model_->list().entries(), mode, program_,
      [this](const std::string& text) { dialogs_.showMessage(text, BoxOwner::SnapshotWindow); },
      Scope());
  // Only the differences: a phase with nothing to change is not run at all.
  if (Scope() == ApplyScope::OnlyDifferences && program_.BatchCount == 0)
    return false;
  request_.SkipEventLogFillOnce = true;
  return main_.LaunchRequest(ReqExecuteBatch, {.FullRefresh = true, .RefreshAllViews = true});
}

bool TRecForm::WorkerIdle() {
  return request_.WorkerIdle;
}

void TRecForm::ProcessMessages() {
  QCoreApplication::processEvents();
}

bool TRecForm::Closing() {
  return request_.Closing;
}

// Waits in a nested event loop, so the window keeps handling events during the pause.
void TRecForm::Sleep(std::uint32_t milliseconds) {
  QEventLoop waiting;
  QTimer::singleShot(static_cast<int>(milliseconds), &waiting, &QEventLoop::quit);
  waiting.exec();
}

void TRecForm::ErrorBox(const std::string& text, const std::string& caption) {
  dialogs_.messageBox(text, caption, DialogIcon::Error, DialogButtons::Ok,
                      BoxOwner::SnapshotWindow);
}

// The console belongs to the main window, so the focus request is passed to it.
void TRecForm::FocusConsoleButton() {
  main_.FocusConsoleButton();
}

}  // namespace corvane
