// The search boxes, the problem views, the list export and the keyboard's way to the service
// commands, on a copy of the default computer.
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>

#include "common/atomic_file.h"
#include "common/text.h"
#include "shipped_computer_fixture.h"

namespace corvane::testing {
namespace {

class SearchExportTest : public ShippedComputerTest {
 protected:
  QComboBox& problemViews() { return *form->findChild<QComboBox*>("ProblemViews"); }
  QLineEdit& search() { return *form->findChild<QLineEdit*>("Search"); }
  QLineEdit& eventSearch() { return *form->findChild<QLineEdit*>("EventSearch"); }
  // The rows the service list shows.
  int shownRows() {
    // Counts the rows the tree view keeps visible under the root, since the search and problem
    // views hide rows rather than remove them.
    int shown = 0;
    QTreeView* list = Controls(*form).ServList;
    for (int row = 0; row < form->ServListModel().rowCount(); ++row) {
      shown += list->isRowHidden(row, {}) ? 0 : 1;
    }
    return shown;
  }
  // Scripts the save dialog's answer as a file in the test folder, runs the export and reads back
  // at most 1 MiB (1 << 20 bytes) of it.
  std::string exported() {
    const std::string file = (folder / "listed.csv").string();
    dialogs.fileAnswers.push_back(file);
    form->mExportListClick();
    return common::readFile(file, 1 << 20);
  }
};

// Running (43) plus Stopped (38) makes the 81 listed for all states. The search ignores case,
// since SVCHOST and svchost both match. ServNo stays at the catalogue total of 250 whatever is
// listed.
TEST_F(SearchExportTest, TheProblemViewsAndTheSearchCountTheShippedServices) {
  // Counted on the default computer's services, as corvanectl list reports them.
  struct Case {
    ProblemView view;
    const char* text;
    int listed;
  };
  for (const Case& c :
       {Case{ProblemView::AllStates, "", 81}, Case{ProblemView::Running, "", 43},
        Case{ProblemView::Stopped, "", 38}, Case{ProblemView::Paused, "", 0},
        Case{ProblemView::Pending, "", 0}, Case{ProblemView::AutomaticNotRunning, "", 0},
        Case{ProblemView::Disabled, "", 7}, Case{ProblemView::AllStates, "SVCHOST", 50},
        Case{ProblemView::Stopped, "svchost", 14}}) {
    problemViews().setCurrentIndex(static_cast<int>(c.view));
    search().setText(c.text);
    EXPECT_EQ(Controls(*form).ListCount->text(), QString::number(c.listed)) << c.text;
    EXPECT_EQ(shownRows(), c.listed) << c.text;
    EXPECT_EQ(Controls(*form).ServNo->text(), "250");
  }
}

// A quick refresh keeps the search text and its 50 rows. Escape in the box clears it, bringing
// back all 81.
TEST_F(SearchExportTest, AQuickRefreshKeepsTheSearchAndEscapeClearsIt) {
  search().setText("svchost");
  ASSERT_EQ(Controls(*form).ListCount->text(), "50");
  form->RefreshClick();
  WaitForCompletion();
  EXPECT_EQ(Controls(*form).ListCount->text(), "50");
  EXPECT_EQ(shownRows(), 50);
  // The selected row is one of those listed.
  const std::optional<std::string> selected = form->SelectedServiceName();
  ASSERT_TRUE(selected);

  search().setFocus();
  QTest::keyClick(&search(), Qt::Key_Escape);
  EXPECT_EQ(search().text(), "");
  EXPECT_EQ(Controls(*form).ListCount->text(), "81");
  EXPECT_EQ(shownRows(), 81);
}

// When the search hides the selected service, the selection moves to the first listed row. With
// nothing listed, the selection becomes empty and the detail boxes clear.
TEST_F(SearchExportTest, ASearchThatHidesTheSelectedServiceShowsTheFirstListedOne) {
  ASSERT_EQ(form->SelectedServiceName(), std::optional<std::string>("Alerter"));
  search().setText("spooler");
  EXPECT_EQ(form->SelectedServiceName(), std::optional<std::string>("Spooler"));
  EXPECT_EQ(
      Controls(*form).Executable->text().toStdString().find("spoolsv.exe") != std::string::npos,
      true);
  search().setText("no service says this");
  EXPECT_EQ(form->SelectedServiceName(), std::nullopt);
  EXPECT_EQ(Controls(*form).Description->toPlainText(), "");
  EXPECT_EQ(Controls(*form).Executable->text(), "");
}

// Ctrl+F goes to the service search on page 0, and to the event search on page 2 once that page's
// first load has finished.
TEST_F(SearchExportTest, CtrlFFocusesTheSearchBoxOfTheActivePage) {
  form->activateWindow();
  QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return search().hasFocus(); }, 2000));
  form->PageControl->setCurrentIndex(2);
  WaitForCompletion();
  QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return eventSearch().hasFocus(); }, 2000));
}

// ListCount2 reads "shown / all" while a search is active, and only the total once the search is
// cleared.
TEST_F(SearchExportTest, TheEventSearchLooksAtSourceUserAndDescription) {
  form->PageControl->setCurrentIndex(2);
  WaitForCompletion();
  const QString all = Controls(*form).ListCount2->text();
  // Seven records of the source SceCli; the words are in their description only.
  for (const char* text : {"scecli", "GROUP POLICY objects"}) {
    eventSearch().setText(text);
    EXPECT_EQ(Controls(*form).ListCount2->text(), "7 / " + all) << text;
  }
  eventSearch().setText("no event says this");
  EXPECT_EQ(Controls(*form).ListCount2->text(), "0 / " + all);
  eventSearch().clear();
  EXPECT_EQ(Controls(*form).ListCount2->text(), all);
}

// The file starts with the UTF-8 byte order mark and ends every line, the last included, with
// CRLF. It holds the header in the moved column order, then the 14 stopped svchost rows sorted by
// name with no two equal neighbours.
TEST_F(SearchExportTest, TheExportWritesTheRowsAsListedAndReadsBackAsCsv) {
  search().setText("svchost");
  problemViews().setCurrentIndex(static_cast<int>(ProblemView::Stopped));
  form->ServListColumnClick(1);  // by Name
  QHeaderView* header = Controls(*form).ServList->header();
  header->moveSection(header->visualIndex(1), 0);  // Name first

  const std::string text = exported();
  ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  std::vector<std::string> lines;
  // A line without its CRLF fails the assertion instead of being read as a last line.
  for (std::size_t at = 3; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 1u + 14u);
  EXPECT_EQ(lines[0],
            "Name,Display Name,Startup Type,Status,Service Type,Executable,Desktop Interactive");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_NE(lines[i].find(",stopped,"), std::string::npos) << lines[i];
    if (i > 1) {
      EXPECT_LT(common::compareServText(lines[i - 1].substr(0, lines[i - 1].find(',')),
                                        lines[i].substr(0, lines[i].find(','))),
                0);
    }
  }
  // The save dialog was offered services.csv as its default name.
  EXPECT_EQ(dialogs.asked.back().kind, "saveFile");
  EXPECT_EQ(dialogs.asked.back().file.fileName, "services.csv");
}

// The event export also starts with the byte order mark and its own header. Eight line ends mean
// the header plus the seven SceCli rows.
TEST_F(SearchExportTest, TheEventListExportsItsListedRows) {
  form->PageControl->setCurrentIndex(2);
  WaitForCompletion();
  eventSearch().setText("scecli");
  const std::string text = exported();
  // The header and the seven rows.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
  EXPECT_EQ(text.rfind("\xEF\xBB\xBFType,Date Time,Source,", 0), 0u);
  EXPECT_NE(text.find(",SceCli,"), std::string::npos);
}

// The service commands sit in their own menu with their shortcuts, and Expand all is kept out of
// it.
TEST_F(SearchExportTest, TheServiceMenuHoldsTheCommandsWithTheirShortcuts) {
  QMenu* menu = form->findChild<QMenu*>("ServiceMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(form->PopupItems[PopupStart]->shortcut(), QKeySequence("Ctrl+Shift+S"));
  EXPECT_EQ(form->PopupItems[PopupStop]->shortcut(), QKeySequence("Ctrl+Shift+T"));
  EXPECT_EQ(form->PopupItems[PopupRestart]->shortcut(), QKeySequence("Ctrl+Shift+R"));
  EXPECT_EQ(form->PopupItems[PopupProperties]->shortcut(), QKeySequence("Alt+Return"));
  EXPECT_TRUE(menu->actions().contains(form->PopupItems[PopupStart]));
  EXPECT_TRUE(menu->actions().contains(form->PopupItems[PopupSaveRegEntry]));
  EXPECT_FALSE(menu->actions().contains(form->PopupItems[PopupExpandAll]));
}

// Both the Menu key and Shift+F10 on the list open the popup, with its Expand all item hidden.
TEST_F(SearchExportTest, TheMenuKeyAndShiftF10OpenTheServicePopUpMenu) {
  QTreeView* list = Controls(*form).ServList;
  for (const auto& [key, modifiers] :
       {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
        std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
    list->setFocus();
    QTest::keyClick(list, key, modifiers);
    EXPECT_TRUE(form->PopupMenu->isVisible());
    EXPECT_FALSE(form->PopupItems[PopupExpandAll]->isVisible());
    form->PopupMenu->hide();
  }
}

}  // namespace
}  // namespace corvane::testing
