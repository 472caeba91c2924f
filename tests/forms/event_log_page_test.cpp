// The event-log page on a copy of the default computer.
#include <QHeaderView>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>

#include "common/text.h"
#include "corvane/eventlog/Qt_event_list_model.h"
#include "shipped_computer_fixture.h"

namespace corvane::testing {
namespace {

// The rows, cell, recordsOnDisk, ShowEventLogPage and machineFolder helpers come from
// ShippedComputerTest.
class EventLogPageTest : public ShippedComputerTest {};

TEST_F(EventLogPageTest, TheFirstLookListsTheApplicationLogNewestFirstAndDescribesTheTopRow) {
  // No event rows exist and the count reads "--" until the page is first shown.
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(Controls(*form).ListCount2->text(), "--");
  ShowEventLogPage();

  const std::uint32_t application = recordsOnDisk("Application");
  ASSERT_GT(application, 1u);
  EXPECT_EQ(rows(), static_cast<int>(application));
  EXPECT_EQ(Controls(*form).ListCount2->text(), QString::number(application));
  EXPECT_FALSE(Controls(*form).RefreshMsg3->isVisible());
  EXPECT_TRUE(Controls(*form).EventPanel->isVisible());
  const EventList& list = form->EventListModel().list();
  // Neighbouring rows must have non-increasing timeGenerated, which means newest first.
  for (int row = 0; row + 1 < rows(); ++row) {
    ASSERT_GE(list.rows()[static_cast<std::size_t>(row)].timeGenerated,
              list.rows()[static_cast<std::size_t>(row) + 1].timeGenerated);
  }
  EXPECT_EQ(cell(0, EventEvSrcColumn), "Application");

  EXPECT_TRUE(Controls(*form).Description->toPlainText().startsWith("Event description:\n\n"));
  EXPECT_EQ(Controls(*form).Group->text(), cell(0, 2));
  EXPECT_TRUE(Controls(*form).Executable->text().isEmpty());
  EXPECT_TRUE(dialogs.asked.empty());

  // A second look only focuses the list.
  form->PageControl->setCurrentIndex(0);
  form->PageControl->setCurrentIndex(2);
  EXPECT_TRUE(request.WorkerIdle);

  // The Refresh button fills quickly: nothing new, nothing added.
  form->Refresh->click();
  WaitForCompletion();
  EXPECT_EQ(rows(), static_cast<int>(application));
}

TEST_F(EventLogPageTest, AnEventsDescriptionIsNotBoldAfterAServicesHeading) {
  // Counts text fragments with a weight of at least Bold across every block of the shared
  // Description pane. The selected service's heading makes the count positive before the event
  // page shows. Afterwards it must be zero.
  const auto boldPieces = [this] {
    int bold = 0;
    const QTextDocument& text = *Controls(*form).Description->document();
    for (QTextBlock block = text.begin(); block != text.end(); block = block.next()) {
      for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
        bold += piece.fragment().charFormat().fontWeight() >= QFont::Bold ? 1 : 0;
      }
    }
    return bold;
  };
  ASSERT_GT(boldPieces(), 0) << "the selected service's heading is bold";
  ShowEventLogPage();
  ASSERT_GT(rows(), 0);
  EXPECT_EQ(boldPieces(), 0) << Controls(*form).Description->toPlainText().toStdString();
}

TEST_F(EventLogPageTest, ARowWhoseRecordIsGoneReportsItAndKeepsOnlyTheHeading) {
  ShowEventLogPage();
  const QString group = Controls(*form).Group->text();
  std::uint32_t error = 0;
  // Cleared behind the program's back: the rows stay until the next fill.
  ASSERT_TRUE(machine->eventLogs().open("Application", error)->clear(error));
  // Selecting row 3 fails to read its record. The form shows one error dialog, reduces the
  // description to its heading, and leaves Group as it was.
  Controls(*form).EventLog->setCurrentIndex(form->EventListModel().index(3, 0));
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].icon, DialogIcon::Error);
  EXPECT_EQ(Controls(*form).Description->toPlainText(), "Event description:\n");
  EXPECT_EQ(Controls(*form).Group->text(), group);
}

TEST_F(EventLogPageTest, AllListsTheThreeLogsAndTheMenuItemsFollowTheButtons) {
  ShowEventLogPage();
  // Filter button 3 is All: the row count is the sum of the Application, Security and System
  // records, and menu item 3 is checked along with it.
  Controls(*form).EventFilterButtons[3]->setChecked(true);
  WaitForCompletion();
  const std::uint32_t all =
      recordsOnDisk("Application") + recordsOnDisk("Security") + recordsOnDisk("System");
  EXPECT_EQ(rows(), static_cast<int>(all));
  EXPECT_EQ(Controls(*form).ListCount2->text(), QString::number(all));
  EXPECT_TRUE(form->EventFilterItems[3]->isChecked());

  form->PageControl->setCurrentIndex(0);
  // Ctrl+6 from the services page switches to the event page and selects filter 1, Security, on
  // both the button and the menu item.
  QTest::keyClick(form.get(), Qt::Key_6, Qt::ControlModifier);  // mSecurity
  WaitForCompletion();
  EXPECT_EQ(form->ActivePage(), MainPage::EventLog);
  EXPECT_TRUE(Controls(*form).EventFilterButtons[1]->isChecked());
  EXPECT_TRUE(form->EventFilterItems[1]->isChecked());
  EXPECT_EQ(rows(), static_cast<int>(recordsOnDisk("Security")));
  EXPECT_EQ(cell(0, EventEvSrcColumn), "Security");
}

TEST_F(EventLogPageTest, SortingFollowsTheCaptionAfterAColumnIsDragged) {
  ShowEventLogPage();
  QHeaderView* header = Controls(*form).EventLog->header();
  // Moving logical column 2 to visual place 1 swaps the recorded positions of columns 1 and 2.
  // Clicking visual section 1 therefore sorts by column 2.
  header->moveSection(2, 1);  // Source to the second place
  EXPECT_EQ(form->EventLogs().EventColumnPosition[2], 1);
  EXPECT_EQ(form->EventLogs().EventColumnPosition[1], 2);
  emit header->sectionClicked(header->logicalIndex(1));
  EXPECT_EQ(program.EventSortColumn, 2);
  for (int row = 0; row + 1 < rows(); ++row) {
    // Each neighbouring pair must be in order both by the form's comparator and by compareServText
    // on the column 2 text.
    ASSERT_LE(form->EventLogCompare(row, row + 1), 0);
    ASSERT_LE(common::compareServText(cell(row, 2).toStdString(), cell(row + 1, 2).toStdString()),
              0);
  }
}

TEST_F(EventLogPageTest, ClearAsksAndCancelKeepsTheLog) {
  ShowEventLogPage();
  const int before = rows();
  // Cancel submits nothing, so the rows and the records on disk keep their count. The expected
  // text keeps its trailing spaces.
  dialogs.answers = {DialogResult::Cancel};
  form->ClearItems[0]->trigger();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].caption, "Clear EventLog: Application");
  EXPECT_EQ(dialogs.asked[0].text,
            "Are you sure you want to clear 'Application' section\nof the EventLog? This "
            "operation cannot be undone.   ");
  EXPECT_EQ(dialogs.asked[0].icon, DialogIcon::Warning);
  EXPECT_EQ(dialogs.asked[0].buttons, DialogButtons::OkCancel);
  EXPECT_TRUE(request.WorkerIdle);
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(recordsOnDisk("Application"), static_cast<std::uint32_t>(before));
}

TEST_F(EventLogPageTest, ClearAllEmptiesTheThreeLogsOnTheComputerAndShowsAll) {
  ShowEventLogPage();
  // With Ok, all three logs are emptied on disk, the All filter is selected, and the refill shows
  // 0 rows.
  dialogs.answers = {DialogResult::Ok};
  form->ClearEventLogALL1Click();
  WaitForCompletion();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].caption, "Clear EventLog: ALL");
  EXPECT_TRUE(Controls(*form).EventFilterButtons[3]->isChecked());
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(Controls(*form).ListCount2->text(), "0");
  EXPECT_EQ(recordsOnDisk("Application"), 0u);
  EXPECT_EQ(recordsOnDisk("Security"), 0u);
  EXPECT_EQ(recordsOnDisk("System"), 0u);
}

TEST_F(EventLogPageTest, AFailedClearSaysWhyAndRefillsAnyway) {
  ShowEventLogPage();
  // A read-only log file cannot be cleared; the log stays as it is.
  using std::filesystem::perms;
  // Read-only permissions on Application.ini make the clear fail.
  std::filesystem::permissions(machineFolder() / "eventlogs" / "Application.ini",
                               perms::owner_read | perms::group_read | perms::others_read);
  const std::uint32_t recordsBefore = recordsOnDisk("Application");
  const int before = rows();
  dialogs.answers = {DialogResult::Ok};
  form->Clear1Click();
  WaitForCompletion();
  // asked[0] is the confirmation and asked[1] is the error. The refill still runs and shows the
  // same records.
  ASSERT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(dialogs.asked[1].caption, "error");
  EXPECT_EQ(dialogs.asked[1].icon, DialogIcon::Error);
  EXPECT_TRUE(QString::fromStdString(dialogs.asked[1].text)
                  .startsWith("Unable to clear Event Log!\n\nError:\n"));
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(recordsOnDisk("Application"), recordsBefore);
}

TEST_F(EventLogPageTest, TheEventsPaneListsTheServicesRecordsAndLeadsToTheEventPage) {
  // Starting AppMgmt writes event records, which the events pane then lists.
  const std::ptrdiff_t row = form->ServListModel().list().findRow("AppMgmt");
  ASSERT_GE(row, 0);
  Controls(*form).ServList->setCurrentIndex(form->ServListModel().index(static_cast<int>(row), 0));
  form->ToolButtons[0]->click();  // Start
  WaitForCompletion();
  form->findChild<QToolButton*>("SpeedEvents")->click();

  QTreeWidget* pane = Controls(*form).Tree;
  // Two records are listed, newest first: "entered the running state" comes before "was sent a
  // start control".
  ASSERT_EQ(pane->topLevelItemCount(), 2);
  EXPECT_TRUE(pane->topLevelItem(0)->text(0).endsWith(
      "The Application Management service entered the running state."))
      << pane->topLevelItem(0)->text(0).toStdString();
  EXPECT_TRUE(pane->topLevelItem(1)->text(0).endsWith(
      "The Application Management service was successfully sent a start control."))
      << pane->topLevelItem(1)->text(0).toStdString();

  // A double-click on the top record switches to page 2 and selects exactly one row, whose source
  // is System and whose description has the record's text.
  pane->setCurrentItem(pane->topLevelItem(0));
  form->TreeDblClick();
  WaitForCompletion();
  EXPECT_EQ(form->PageControl->currentIndex(), 2);
  const QModelIndexList selected = Controls(*form).EventLog->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  const EventRow& shown = form->EventListModel().row(selected.first().row());
  EXPECT_STREQ(shown.evSrc, "System");
  EXPECT_EQ(Controls(*form).Description->toPlainText().contains(
                "The Application Management service entered the running state."),
            true);
}

}  // namespace
}  // namespace corvane::testing
