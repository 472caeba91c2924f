/*
 * Tests the snapshot window against a simulated computer: taking, saving, loading, comparing and
 * applying snapshots, and its "Now" column and preview. The fixture builds the window on the main
 * form's own machine, dialogs, program and request, and registers it with the form, so the main
 * window's commands reach it. Every dialog is scripted: queued file and list answers are used in
 * turn, and each request is recorded in dialogs.asked or dialogs.lists for the checks. Helpers
 * write snapshot files in the CRLF sectioned text the window reads, and read service states
 * straight from the simulated service manager, bypassing the window.
 */
#include <QHeaderView>

#include "corvane/snapshot/Form_script.h"
#include "corvane/snapshot/Qt_snapshot_compare.h"
#include "forms_fixture.h"

namespace corvane::testing {
namespace {

using NameList = std::vector<std::string>;

// The main window with its snapshot window. Apply waits for the worker in 50 ms turns of the event
// loop; the computer runs on the virtual clock.
class SnapshotWindowTest : public FormsTest {
 protected:
  // Registering the window lets main-window commands such as mTake and mLoad fill and show it.
  SnapshotWindowTest() {
    rec = std::make_unique<TRecForm>(*form, *machine, dialogs, program, request);
    form->SetRecForm(rec.get());
  }
  // A worker still running an Apply is waited for first, so it never reaches a window that is
  // gone; unregistering before the reset keeps the form from holding a pointer to a destroyed
  // window.
  ~SnapshotWindowTest() override {
    if (!request.WorkerIdle && !request.Closing)
      WaitForCompletion();
    form->SetRecForm(nullptr);
    rec.reset();
  }

  // Row order, which the tests show is sorted by display name.
  NameList EntryNames() const {
    NameList names;
    for (const SnapshotRow& row : rec->Entries().rows())
      names.push_back(row.entry.Name);
    return names;
  }
  // Throwing makes a name with no row fail the test instead of returning a reference to nothing.
  const SnapshotEntry& Entry(const std::string& name) const {
    for (const SnapshotRow& row : rec->Entries().rows()) {
      if (row.entry.Name == name)
        return row.entry;
    }
    throw std::runtime_error("no entry " + name);
  }
  // Opens the manager and the service with full access and closes them in reverse order; the state
  // is the computer's own, not what the window shows.
  std::uint32_t State(const std::string& name) {
    platform::Scm& scm = machine->scm();
    const platform::ScHandle manager = scm.openSCManager(platform::access::ScManagerAll);
    const platform::ScHandle service = scm.openService(manager, name, platform::access::ServiceAll);
    platform::ServiceStatus status;
    scm.queryServiceStatus(service, status);
    scm.closeServiceHandle(service);
    scm.closeServiceHandle(manager);
    return status.currentState;
  }
  // Snapshot files live in the fixture's temporary folder.
  std::string SnapshotFile(const std::string& name) const { return (folder / name).string(); }
  // Writes the entries (name, display name, startup type, status) as a snapshot file with both
  // options set.
  std::string WriteSnapshot(const std::string& name, const std::vector<SnapshotEntry>& entries) {
    // Both options are written as 1; sections are separated by blank CRLF lines, the layout the
    // Save check below expects. Each entry's braces give name, display name, startup type and
    // status in that order.
    std::string text = "[-options-]\r\nApplyStatus=1\r\nApplyStartType=1\r\n\r\n";
    for (const SnapshotEntry& entry : entries) {
      text += "[" + entry.Name + "]\r\nDisplayName=" + entry.DisplayName +
              "\r\nStartupType=" + entry.StartupType + "\r\nCurrentStatus=" + entry.Status +
              "\r\n\r\n";
    }
    const std::string file = SnapshotFile(name);
    TempFolder::writeFile(file, text);
    return file;
  }
  // The queued file answers the open dialog that LoadClick raises; with no answer queued the
  // dialog counts as cancelled.
  void Load(const std::string& file) {
    dialogs.fileAnswers.push_back(file);
    rec->LoadClick();
  }
  // The "Now" cells, top to bottom.
  NameList NowCells() const {
    NameList cells;
    // Reads the view's model rather than Entries, so the displayed text is what is checked.
    const QAbstractItemModel* model = rec->SnapShot->model();
    for (int row = 0; row < model->rowCount(); ++row)
      cells.push_back(model->index(row, SnapshotNowColumn).data().toString().toStdString());
    return cells;
  }
  // ClearAndSelect with Rows leaves exactly one whole row selected, which the edit commands then
  // act on.
  void Select(int row) {
    rec->SnapShot->selectionModel()->select(
        rec->SnapShot->model()->index(row, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  std::string ConsoleText() const { return console->Display->toPlainText().toStdString(); }

  std::unique_ptr<TRecForm> rec;
};

TEST_F(SnapshotWindowTest, TakeSaveAndLoadBack) {
  ShowAndWaitForFirstRequest();
  EXPECT_FALSE(rec->isVisible());
  EXPECT_EQ(rec->windowTitle(), "Services SnapShot");
  // "--" stands for no snapshot taken yet.
  EXPECT_EQ(rec->RecCount->text(), "--");
  rec->CheckStart->setChecked(true);

  // Taking runs through the worker request, hence the wait before checking.
  form->mTake->trigger();
  WaitForCompletion();
  EXPECT_TRUE(rec->isVisible());
  EXPECT_EQ(rec->windowTitle(), "Services SnapShot - current config");
  // The drivers stay out, and so does the recognizer Fs_Rec, whose start type "system" a
  // snapshot cannot apply; sorted by display name.
  EXPECT_EQ(EntryNames(), (NameList{"Alerter", "Browser", "Spooler"}));
  EXPECT_EQ(rec->RecCount->text(), "3");
  EXPECT_TRUE(rec->Save->isEnabled());
  // Taking clears the start-type option set above, and with neither option set Apply stays
  // disabled; clicking CheckStatus below enables it.
  EXPECT_FALSE(rec->CheckStart->isChecked());
  EXPECT_FALSE(rec->Apply->isEnabled());
  EXPECT_EQ(Entry("Alerter").StartupType, "disabled");
  EXPECT_EQ(Entry("Alerter").Status, "stopped");
  EXPECT_EQ(Entry("Browser").Status, "started");
  // The row icon is the main list's.
  const int browserRow = form->ServListModel().findRow("Browser");
  // Row 1 is Browser because its display name "Computer Browser" sorts between Alerter and "Print
  // Spooler".
  EXPECT_EQ(rec->Entries().rows()[1].rowImage, form->ServListModel().row(browserRow).rowImage);
  EXPECT_EQ(rec->Entries().rows()[1].statusImage, image::StateRunning);

  const std::string file = SnapshotFile("mine.snapshot");
  rec->CheckStatus->click();
  EXPECT_TRUE(rec->Apply->isEnabled());
  dialogs.fileAnswers.push_back(file);
  rec->SaveClick();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  const FileDialogRequest& asked = dialogs.asked[0].file;
  EXPECT_EQ(dialogs.asked[0].kind, "saveFile");
  EXPECT_EQ(asked.title, "Save SnapShot");
  // The first proposal is built from the clock's local time; after a save the last chosen name is
  // proposed instead.
  EXPECT_EQ(asked.fileName, ProposedSnapshotName(clock.localTime()));
  EXPECT_EQ(asked.initialFolder, program.InstallDir + PathSeparator + "SnapShots");
  EXPECT_EQ(asked.defaultExtension, "snapshot");
  EXPECT_EQ(asked.filter, "Snapshot files (*.snapshot)|*.snapshot|All files (*.*)|*.*");
  // rfind at 0 tests the prefix: ApplyStatus=1 from the click above, ApplyStartType=0 because
  // taking cleared it, then the first section, Alerter.
  EXPECT_EQ(TempFolder::readFile(file).rfind(
                "[-options-]\r\nApplyStatus=1\r\nApplyStartType=0\r\n\r\n[Alerter]\r\n", 0),
            0u);
  // The save dialog then proposes the name chosen last.
  EXPECT_EQ(rec->ProposedSaveName(), "mine.snapshot");

  // Editing: every entry stopped, then loaded back from the file.
  rec->SelectAllClick();
  // The edit touches only the window's entries; loading the file back restores "started" and also
  // restores CheckStatus from the file, undoing the unchecking below.
  rec->StopClick();
  EXPECT_EQ(Entry("Browser").Status, "stopped");
  rec->CheckStatus->setChecked(false);
  dialogs.fileAnswers.push_back(file);
  rec->LoadClick();
  EXPECT_EQ(dialogs.asked.back().kind, "openFile");
  EXPECT_EQ(dialogs.asked.back().file.title, "Open SnapShot");
  // The open dialog proposes this name, not the name just saved.
  EXPECT_EQ(dialogs.asked.back().file.fileName, "custom.snapshot");
  EXPECT_EQ(EntryNames(), (NameList{"Alerter", "Browser", "Spooler"}));
  EXPECT_EQ(Entry("Browser").Status, "started");
  EXPECT_TRUE(rec->CheckStatus->isChecked());
  EXPECT_EQ(rec->windowTitle().toStdString(), "Services SnapShot - \"" + file + "\"");
  EXPECT_FALSE(request.Busy);

  // Cancel leaves everything as it was.
  const QString title = rec->windowTitle();
  // No answer is queued, so this load is a cancel.
  rec->LoadClick();
  EXPECT_EQ(rec->windowTitle(), title);
  EXPECT_EQ(rec->Entries().size(), 3u);
}

TEST_F(SnapshotWindowTest, TheMainWindowsLoadCommandAndABadFile) {
  const std::string good = SnapshotFile("good.snapshot");
  // The lower-case section, the "running" status, a service not on the computer and a section with
  // no fields each give a different kind of row.
  TempFolder::writeFile(
      good,
      "[-options-]\r\nApplyStatus=0\r\nApplyStartType=1\r\n\r\n"
      "[alerter]\r\nDisplayName=Alerter\r\nStartupType=manual\r\nCurrentStatus=running\r\n"
      "[Gone]\r\nDisplayName=Gone\r\nStartupType=manual\r\nCurrentStatus=stopped\r\n"
      "[Empty]\r\n");
  ShowAndWaitForFirstRequest();
  dialogs.fileAnswers.push_back(good);
  // Loading from the main window shows the snapshot window; the file's ApplyStartType=1 checks
  // CheckStart and enables Apply.
  form->mLoad->trigger();
  WaitForCompletion();
  EXPECT_TRUE(rec->isVisible());
  // By display name: Alerter, error, Gone.
  EXPECT_EQ(EntryNames(), (NameList{"alerter", "Empty", "Gone"}));
  EXPECT_TRUE(rec->CheckStart->isChecked());
  EXPECT_TRUE(rec->Apply->isEnabled());
  const auto& rows = rec->Entries().rows();
  // "running" is not a status the window accepts, so only the status icon is marked; the empty
  // section marks the whole row.
  EXPECT_EQ(rows[0].statusImage, image::InvalidSnapshotEntry);
  EXPECT_EQ(rows[1].rowImage, image::InvalidSnapshotEntry);
  EXPECT_EQ(rows[2].rowImage, image::ServiceNotInstalled);

  // A click on the missing service clears the main window's panes.
  rec->SnapShot->selectionModel()->select(
      rec->SnapShot->model()->index(2, 0),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // SnapShotClick acts on the row selected just above.
  rec->SnapShotClick();
  EXPECT_EQ(Controls(*form).Description->toPlainText(), "Service not available !");
  EXPECT_FALSE(Controls(*form).ServList->selectionModel()->hasSelection());
  // A click on an installed one selects it there.
  rec->SnapShot->selectionModel()->select(
      rec->SnapShot->model()->index(0, 0),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  rec->SnapShotClick();
  // The lower-case "alerter" entry selects the service under the computer's own spelling.
  EXPECT_EQ(form->SelectedServiceName(), "Alerter");

  // A binary file is refused and the window keeps its entries and caption.
  const std::string bad = SnapshotFile("bad.snapshot");
  // The length argument keeps the NUL bytes; a plain literal would end at the first one.
  TempFolder::writeFile(bad, std::string("[x]\0\0\0", 6));
  const QString title = rec->windowTitle();
  dialogs.fileAnswers.push_back(bad);
  rec->LoadClick();
  ASSERT_EQ(dialogs.asked.back().kind, "messageBox");
  EXPECT_EQ(dialogs.asked.back().text.rfind("Error loading SnapShot:\n", 0), 0u);
  EXPECT_EQ(dialogs.asked.back().caption, "error");
  EXPECT_EQ(rec->windowTitle(), title);
  EXPECT_EQ(rec->Entries().size(), 3u);
  // A failed load leaves no request busy.
  EXPECT_FALSE(request.Busy);
}

TEST_F(SnapshotWindowTest, AnOptionThatIsNoIntegerEmptiesTheWindowWhicheverItIs) {
  const std::string good = SnapshotFile("good.snapshot");
  TempFolder::writeFile(good,
                        "[-options-]\r\nApplyStatus=0\r\nApplyStartType=0\r\n\r\n"
                        "[Alerter]\r\nDisplayName=Alerter\r\nStartupType=manual\r\n"
                        "CurrentStatus=stopped\r\n");
  ShowAndWaitForFirstRequest();
  // The good file has ApplyStatus=0. "yes" fails first, so CheckStatus stays unchecked; in the
  // second case ApplyStatus=1 is read before the empty ApplyStartType fails, so it stays checked.
  const struct {
    const char* options;
    bool applyStatusAfter;  // the options read before the failure stay set
  } cases[] = {
      {"ApplyStatus=yes\r\nApplyStartType=1\r\n", false},
      {"ApplyStatus=1\r\nApplyStartType=\r\n", true},
  };
  for (const auto& c : cases) {
    dialogs.fileAnswers.push_back(good);
    rec->LoadClick();
    // Each turn starts from the good file, so the empty window left by the turn before does not
    // count.
    ASSERT_EQ(rec->Entries().size(), 1u);
    const std::string bad = SnapshotFile("bad.snapshot");
    TempFolder::writeFile(bad, std::string("[-options-]\r\n") + c.options +
                                   "\r\n[Browser]\r\nDisplayName=Computer Browser\r\n");
    dialogs.fileAnswers.push_back(bad);
    rec->LoadClick();
    ASSERT_EQ(dialogs.asked.back().kind, "messageBox");
    EXPECT_EQ(dialogs.asked.back().text.rfind("Error loading SnapShot:\n", 0), 0u);
    // The error box belongs to the snapshot window, not the main window.
    EXPECT_EQ(dialogs.asked.back().owner, BoxOwner::SnapshotWindow);
    EXPECT_EQ(rec->Entries().size(), 0u) << c.options;
    EXPECT_EQ(rec->CheckStatus->isChecked(), c.applyStatusAfter) << c.options;
  }
}

TEST_F(SnapshotWindowTest, TheCommandLineSnapshotOpensAfterStartUp) {
  const std::string file = SnapshotFile("start.snapshot");
  TempFolder::writeFile(file,
                        "[Browser]\r\nDisplayName=Computer Browser\r\nStartupType=manual\r\n"
                        "CurrentStatus=stopped\r\n");
  // Set before showing, so the first request opens this file without any dialog.
  program.StartupSnapshotPath = file;
  program.OpenSnapshotAtStart = true;
  ShowAndWaitForFirstRequest();
  EXPECT_TRUE(rec->isVisible());
  EXPECT_EQ(EntryNames(), NameList{"Browser"});
  EXPECT_EQ(rec->windowTitle().toStdString(), "Services SnapShot - \"" + file + "\"");
  // The flag is cleared so the file opens only once.
  EXPECT_FALSE(program.OpenSnapshotAtStart);
  EXPECT_TRUE(dialogs.asked.empty());
  // The main list was filled as well.
  EXPECT_EQ(form->ServListModel().rowCount(), 4);
}

TEST_F(SnapshotWindowTest, ApplySetsStartTypesThenStates) {
  const std::string file = SnapshotFile("apply.snapshot");
  TempFolder::writeFile(
      file,
      "[-options-]\r\nApplyStatus=1\r\nApplyStartType=1\r\n"
      "[Alerter]\r\nDisplayName=Alerter\r\nStartupType=manual\r\nCurrentStatus=started\r\n"
      "[Browser]\r\nDisplayName=Computer Browser\r\nStartupType=disabled\r\n"
      "CurrentStatus=stopped\r\n"
      "[Spooler]\r\nDisplayName=Print Spooler\r\nStartupType=Automatic\r\n"
      "CurrentStatus=stopped\r\n");
  // No list answer is queued in this test, so the preview counts as accepted.
  ShowAndWaitForFirstRequest();
  dialogs.fileAnswers.push_back(file);
  rec->LoadClick();
  rec->show();
  // Clearing here leaves only messages raised by Apply.
  dialogs.asked.clear();

  rec->ApplyClick();
  // ApplyClick returns only once the worker is idle, and the window is hidden by then.
  EXPECT_TRUE(request.WorkerIdle);
  EXPECT_FALSE(rec->isVisible());
  EXPECT_EQ(ConfigOnComputer("Alerter").startType, platform::start::Manual);
  EXPECT_EQ(ConfigOnComputer("Browser").startType, platform::start::Disabled);
  // "Automatic" with a capital letter is not a start type the window accepts, so Spooler keeps its
  // start type and is skipped in the status phase too, staying running.
  EXPECT_EQ(ConfigOnComputer("Spooler").startType,
            platform::start::Automatic);  // invalid text: untouched
  // Starts and stops take time on the virtual clock; a minute lets every transition finish.
  clock.advance(60000);
  EXPECT_EQ(State("Alerter"), platform::state::Running);
  EXPECT_EQ(State("Browser"), platform::state::Stopped);
  EXPECT_EQ(State("Spooler"), platform::state::Running);
  // One message for the invalid entry in each phase.
  ASSERT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(dialogs.asked[0].text, "invalid starttype: Print Spooler");
  EXPECT_EQ(dialogs.asked[1].text, "invalid starttype: Print Spooler");
  const QString text = console->Display->toPlainText();
  EXPECT_TRUE(text.contains("update startup type: done")) << text.toStdString();
  EXPECT_TRUE(text.contains("update status: done")) << text.toStdString();
  // The main list shows the new state.
  const int browser = form->ServListModel().findRow("Browser");
  EXPECT_EQ(form->ServListModel().row(browser).texts[ServStatusColumn], "stopped");
}

// The small computer: Alerter disabled and stopped, Browser and Spooler automatic and running.
TEST_F(SnapshotWindowTest, TheNowColumnSaysHowTheComputerDiffers) {
  ShowAndWaitForFirstRequest();
  Load(WriteSnapshot("now.snapshot", {{"Alerter", "Alerter", "disabled", "stopped"},
                                      {"Browser", "Computer Browser", "manual", "started"},
                                      {"Spooler", "Print Spooler", "manual", "stopped"},
                                      {"Gone", "Gone", "manual", "stopped"}}));
  // The four columns as they were, the "Now" column last.
  const QAbstractItemModel* model = rec->SnapShot->model();
  ASSERT_EQ(model->columnCount(), 5);
  NameList captions;
  for (int column = 0; column < 5; ++column)
    captions.push_back(model->headerData(column, Qt::Horizontal).toString().toStdString());
  EXPECT_EQ(captions, (NameList{"Display Name", "Name", "Startup Type", "Status", "Now"}));
  EXPECT_EQ(EntryNames(), (NameList{"Alerter", "Browser", "Gone", "Spooler"}));
  EXPECT_EQ(NowCells(), (NameList{"", "automatic", "not installed", "automatic, started"}));
  // The icons are the entry check's, as before.
  EXPECT_EQ(rec->Entries().rows()[2].rowImage, image::ServiceNotInstalled);
  EXPECT_EQ(rec->Entries().rows()[3].statusImage, image::StateStopped);

  // An edit renews the entry's text.
  Select(1);
  // Setting Browser to automatic makes it match the computer, so its cell empties at once.
  rec->AutomaticClick();
  EXPECT_EQ(NowCells()[1], "");

  // The computer changes behind the window: the next refresh of the catalogue shows it.
  platform::Scm& scm = machine->scm();
  const platform::ScHandle manager = scm.openSCManager(platform::access::ScManagerAll);
  const platform::ScHandle alerter =
      scm.openService(manager, "Alerter", platform::access::ServiceAll);
  ASSERT_TRUE(scm.changeServiceStartType(alerter, platform::start::Manual));
  scm.closeServiceHandle(alerter);
  scm.closeServiceHandle(manager);
  EXPECT_EQ(NowCells()[0], "");
  form->mRefreshClick();
  WaitForCompletion();
  // The entry says disabled and the computer now says manual.
  EXPECT_EQ(NowCells()[0], "manual");

  // Dragged elsewhere, the column goes back to the end; the four keep their new order.
  QHeaderView* header = rec->SnapShot->header();
  // Whichever way the Now column is dragged, it returns to the last visual place.
  header->moveSection(SnapshotNowColumn, 0);
  EXPECT_EQ(header->visualIndex(SnapshotNowColumn), 4);
  header->moveSection(FieldStatus, 0);
  EXPECT_EQ(header->visualIndex(SnapshotNowColumn), 4);
  // Each of the four fields' visual positions: Status went to the front and the other three moved
  // one place right.
  EXPECT_EQ(rec->ColumnPositions(), (std::array<int, SnapshotFieldCount>{1, 2, 3, 0}));
}

TEST_F(SnapshotWindowTest, CompareShowsTheWindowAndAFileSideBySide) {
  ShowAndWaitForFirstRequest();
  const std::string mine =
      WriteSnapshot("mine.snapshot", {{"Alerter", "Alerter", "disabled", "stopped"},
                                      {"Browser", "Computer Browser", "manual", "started"}});
  // The lower-case "browser" still pairs with the window's Browser, and Spooler exists only in B.
  const std::string other =
      WriteSnapshot("other.snapshot", {{"browser", "Computer Browser", "manual", "started"},
                                       {"Alerter", "Alerter", "manual", "stopped"},
                                       {"Spooler", "Print Spooler", "manual", "stopped"}});
  Load(mine);
  rec->show();
  dialogs.fileAnswers.push_back(other);
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> marked;
  std::vector<bool> hiddenWithOnlyDifferences;
  std::string labels;
  // The callback inspects the dialog while it is open, since CompareClick returns only after it
  // closes; what it gathers is checked afterwards.
  WhileNextModal([&](QWidget& modal) {
    auto* dialog = dynamic_cast<QtSnapshotCompareDialog*>(&modal);
    ASSERT_NE(dialog, nullptr);
    for (const QLabel* label : dialog->findChildren<QLabel*>())
      labels += label->text().toStdString() + "\n";
    QTreeWidget* list = dialog->Pairs;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
      const QTreeWidgetItem* item = list->topLevelItem(row);
      std::vector<std::string> cells;
      for (int column = 0; column < list->columnCount(); ++column)
        cells.push_back(item->text(column).toStdString());
      rows.push_back(cells);
      // A set background brush marks a row that differs.
      marked.push_back(item->background(0).style() != Qt::NoBrush);
    }
    dialog->OnlyDifferences->click();
    for (int row = 0; row < list->topLevelItemCount(); ++row)
      hiddenWithOnlyDifferences.push_back(list->topLevelItem(row)->isHidden());
    // Esc closes it; its release lands where the focus then is.
    QTest::keyPress(dialog, Qt::Key_Escape);
    // If the press already closed the dialog, the release goes to the snapshot window, which must
    // not close on it.
    QTest::keyRelease(dialog->isVisible() ? static_cast<QWidget*>(dialog) : rec.get(),
                      Qt::Key_Escape);
  });
  rec->CompareClick();

  ASSERT_EQ(dialogs.asked.back().kind, "openFile");
  EXPECT_EQ(dialogs.asked.back().file.initialFolder,
            program.InstallDir + PathSeparator + "SnapShots");
  EXPECT_EQ(dialogs.asked.back().file.filter, SnapshotFilter);
  EXPECT_NE(labels.find("A: " + mine + "\n"), std::string::npos) << labels;
  EXPECT_NE(labels.find("B: " + other + "\n"), std::string::npos) << labels;
  // Alerter differs in startup type and Spooler is missing from A; Browser is equal.
  EXPECT_NE(labels.find("2 of 3 services differ"), std::string::npos) << labels;
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                      {"Alerter", "disabled", "stopped", "manual", "stopped"},
                      {"Browser", "manual", "started", "manual", "started"},
                      {"Spooler", "-", "-", "manual", "stopped"}}));
  EXPECT_EQ(marked, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(hiddenWithOnlyDifferences, (std::vector<bool>{false, true, false}));
  // The Esc that closed the dialog leaves the window open.
  EXPECT_TRUE(rec->isVisible());
  // The window's entries stay as they were.
  EXPECT_EQ(EntryNames(), (NameList{"Alerter", "Browser"}));

  // A file that cannot be read is said so, and nothing is compared.
  const std::string bad = SnapshotFile("bad.snapshot");
  // The same NUL-filled file as in the load test; no compare dialog may stay open.
  TempFolder::writeFile(bad, std::string("[x]\0\0\0", 6));
  dialogs.fileAnswers.push_back(bad);
  rec->CompareClick();
  ASSERT_EQ(dialogs.asked.back().kind, "messageBox");
  EXPECT_EQ(dialogs.asked.back().text.rfind("Error loading SnapShot:\n", 0), 0u);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(SnapshotWindowTest, ThePreviewListsTheChangesAndCancelAppliesNothing) {
  ShowAndWaitForFirstRequest();
  // Against the computer, Alerter differs only in startup type, Browser not at all, and Spooler in
  // both.
  Load(WriteSnapshot("apply.snapshot", {{"Alerter", "Alerter", "manual", "stopped"},
                                        {"Browser", "Computer Browser", "automatic", "started"},
                                        {"Spooler", "Print Spooler", "manual", "stopped"}}));
  rec->show();
  dialogs.asked.clear();
  // A false answer cancels the preview.
  dialogs.listAnswers.push_back(false);
  rec->ApplyClick();
  ASSERT_EQ(dialogs.lists.size(), 1u);
  const ListDialogRequest& preview = dialogs.lists[0];
  EXPECT_EQ(preview.owner, BoxOwner::SnapshotWindow);
  EXPECT_EQ(preview.columns, (NameList{"Service", "Startup Type", "Status"}));
  // The preview names services by display name and leaves a cell empty where that part already
  // matches.
  EXPECT_EQ(preview.rows, (std::vector<NameList>{
                              {"Alerter", "disabled -> manual", ""},
                              {"Print Spooler", "automatic -> manual", "started -> stopped"}}));
  // Cancelled: nothing ran, the window stays.
  EXPECT_TRUE(rec->isVisible());
  EXPECT_TRUE(request.WorkerIdle);
  EXPECT_EQ(ConfigOnComputer("Alerter").startType, platform::start::Disabled);
  EXPECT_TRUE(dialogs.asked.empty());

  // OK: only the differences are set, and the console tells only of them.
  rec->ApplyClick();
  EXPECT_FALSE(rec->isVisible());
  EXPECT_EQ(ConfigOnComputer("Alerter").startType, platform::start::Manual);
  EXPECT_EQ(ConfigOnComputer("Spooler").startType, platform::start::Manual);
  clock.advance(60000);
  EXPECT_EQ(State("Spooler"), platform::state::Stopped);
  EXPECT_EQ(State("Browser"), platform::state::Running);
  const std::string text = ConsoleText();
  EXPECT_NE(text.find("update startup type.\nservice: Alerter\nsetting starttype: manual\n"
                      "status updated.\nservice: Print Spooler\nsetting starttype: manual\n"
                      "status updated.\nupdate startup type: done"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("update status.\nservice: Print Spooler\ncontrols to send: stop"),
            std::string::npos)
      << text;
  // Browser matched, so the console never names it.
  EXPECT_EQ(text.find("Computer Browser"), std::string::npos) << text;
  EXPECT_EQ(text.find("service: Alerter\ncontrols to send"), std::string::npos) << text;
  // And the entries now match the computer.
  EXPECT_EQ(NowCells(), (NameList{"", "", ""}));
}

TEST_F(SnapshotWindowTest, WithoutOnlyDifferencesApplySetsEveryEntry) {
  ShowAndWaitForFirstRequest();
  // The option is on by default; the click turns it off and stores it in the program settings.
  EXPECT_TRUE(rec->ApplyOnlyDifferences->isChecked());
  rec->ApplyOnlyDifferences->click();
  EXPECT_FALSE(program.settings.ApplyOnlyDifferences);
  Load(WriteSnapshot("apply.snapshot", {{"Alerter", "Alerter", "manual", "stopped"},
                                        {"Browser", "Computer Browser", "automatic", "started"}}));
  rec->CheckStatus->setChecked(false);
  rec->ApplyClick();
  ASSERT_EQ(dialogs.lists.size(), 1u);
  EXPECT_EQ(dialogs.lists[0].rows,
            (std::vector<NameList>{{"Alerter", "disabled -> manual", ""},
                                   {"Computer Browser", "automatic -> automatic", ""}}));
  const std::string text = ConsoleText();
  EXPECT_NE(text.find("update startup type.\nservice: Alerter\nsetting starttype: manual\n"
                      "status updated.\nservice: Computer Browser\nsetting starttype: automatic\n"
                      "status updated.\nupdate startup type: done"),
            std::string::npos)
      << text;
}

TEST_F(SnapshotWindowTest, NothingToChangeIsSaidAndNothingRuns) {
  ShowAndWaitForFirstRequest();
  Load(WriteSnapshot("same.snapshot", {{"Alerter", "Alerter", "disabled", "stopped"},
                                       {"Gone", "Gone", "manual", "stopped"}}));
  rec->show();
  const std::string before = ConsoleText();
  rec->ApplyClick();
  ASSERT_EQ(dialogs.lists.size(), 1u);
  EXPECT_TRUE(dialogs.lists[0].rows.empty());
  // Alerter matches and Gone is not installed, so nothing is listed and a text says so instead.
  EXPECT_FALSE(dialogs.lists[0].emptyText.empty());
  EXPECT_TRUE(rec->isVisible());
  // Nothing ran, so the console is unchanged.
  EXPECT_EQ(ConsoleText(), before);
}

// With "apply only differences" off, Apply is as it always was also when no entry can be set: the
// preview shows nothing to set, and OK runs the phases that name the invalid entry.
TEST_F(SnapshotWindowTest, WithTheOptionOffAnEmptyPreviewStillAppliesAsBefore) {
  ShowAndWaitForFirstRequest();
  // "bogus" is not a startup type, so the preview lists nothing to set.
  Load(WriteSnapshot("invalid.snapshot", {{"Alerter", "Alerter", "bogus", "stopped"}}));
  rec->ApplyOnlyDifferences->click();
  rec->CheckStatus->setChecked(false);
  rec->show();
  dialogs.asked.clear();
  rec->ApplyClick();
  ASSERT_EQ(dialogs.lists.size(), 1u);
  EXPECT_TRUE(dialogs.lists[0].rows.empty());
  // The startup-type phase runs on the worker, hence the wait before counting messages.
  WaitForCompletion();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].text, "invalid starttype: Alerter");
}

}  // namespace
}  // namespace corvane::testing
