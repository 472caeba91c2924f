// The History window: the journal of the program folder newest first, the buttons each row
// offers, and Revert and Reinstall run through the worker like the main window's commands.
#include <QAction>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/engine/change_journal.h"
#include "corvane/shell/Form_history.h"
#include "forms_fixture.h"
#include "shipped_computer_fixture.h"

namespace corvane::testing {
namespace {

// Texts of every column of `row`, or an empty list when the row does not exist.
std::vector<std::string> Row(const QTreeWidget& list, int row) {
  std::vector<std::string> texts;
  const QTreeWidgetItem* item = list.topLevelItem(row);
  for (int column = 0; item != nullptr && column < list.columnCount(); ++column)
    texts.push_back(item->text(column).toStdString());
  return texts;
}

// The row whose cells begin with `service` and `change`, or -1.
int FindRow(const QTreeWidget& list, const std::string& service, const std::string& change) {
  // Columns 1 and 2 are compared as whole texts, so the service cell must be given as the list
  // shows it, such as "Computer Browser (Browser)".
  for (int row = 0; row < list.topLevelItemCount(); ++row) {
    const std::vector<std::string> texts = Row(list, row);
    if (texts[1] == service && texts[2] == change)
      return row;
  }
  return -1;
}

// Triggers the History action and checks that the window exists and is shown.
THistoryForm& OpenHistory(TMainForm& form) {
  form.mHistory->trigger();
  EXPECT_NE(form.History, nullptr);
  EXPECT_TRUE(form.History->isVisible());
  return *form.History;
}

void Select(THistoryForm& history, int row) {
  history.HistoryList->setCurrentItem(history.HistoryList->topLevelItem(row));
}

using HistoryWindowTest = FormsTest;

// Four records with the same time are appended oldest first; the list shows them in reverse.
TEST_F(HistoryWindowTest, ListsTheJournalNewestFirstAndOffersWhatEachRowAllows) {
  const platform::LocalTime time{2007, 3, 5, 9, 5, 3, 0};
  for (const ChangeRecord& record : std::vector<ChangeRecord>{
           {time, "Alerter", "Alerter", ChangeKind::StartType, "disabled", "manual", ""},
           {time, "Alerter", "Alerter", ChangeKind::Start, "stopped", "running", ""},
           {time, "Browser", "Computer Browser", ChangeKind::Uninstall, "installed", "uninstalled",
            "/x/registry entries/Browser.reg"},
           {time, "Spooler", "Print Spooler", ChangeKind::StartType, "unknown", "manual", ""},
       }) {
    ASSERT_TRUE(AppendToJournal(folder / JournalFileName, record));
  }
  ShowAndWaitForFirstRequest();
  THistoryForm& history = OpenHistory(*form);
  // Row 0 is the last record appended. The service cell adds the key name in brackets only where
  // it differs from the display name, and the time shows as day.month.year.
  ASSERT_EQ(history.HistoryList->topLevelItemCount(), 4);
  EXPECT_EQ(Row(*history.HistoryList, 0),
            (std::vector<std::string>{"05.03.2007 09:05:03", "Print Spooler (Spooler)",
                                      "start type", "unknown", "manual", ""}));
  EXPECT_EQ(Row(*history.HistoryList, 3),
            (std::vector<std::string>{"05.03.2007 09:05:03", "Alerter", "start type", "disabled",
                                      "manual", ""}));
  // With nothing selected, neither button is enabled.
  EXPECT_FALSE(history.Revert->isEnabled());
  EXPECT_FALSE(history.Reinstall->isEnabled());

  struct Offered {
    bool revert;
    bool reinstall;
  };
  // Per row, newest first: Spooler's start-type change from unknown offers nothing, and Browser's
  // uninstall offers Reinstall. Alerter's start offers nothing, and Alerter's start-type change
  // from disabled offers Revert.
  const Offered offered[] = {{false, false}, {false, true}, {false, false}, {true, false}};
  for (int row = 0; row < 4; ++row) {
    Select(history, row);
    EXPECT_EQ(history.Revert->isEnabled(), offered[row].revert) << row;
    EXPECT_EQ(history.Reinstall->isEnabled(), offered[row].reinstall) << row;
  }
}

TEST_F(HistoryWindowTest, AMissingOrMalformedJournalShowsWhatCanBeRead) {
  // With no journal file the list is empty.
  ShowAndWaitForFirstRequest();
  EXPECT_EQ(OpenHistory(*form).HistoryList->topLevelItemCount(), 0);
  // The window is closed before the journal is written, and opening it again shows what the new
  // file holds.
  form->History->close();
  // Of the three lines only the last, a timestamp followed by tab-separated fields, makes a row;
  // the line without tabs and the line of empty fields are dropped.
  TempFolder::writeFile(folder / JournalFileName,
                        "not a record\n\t\t\t\t\t\t\n2007-03-05 09:05:03\tAlerter\tAlerter\tstart "
                        "type\tdisabled\tmanual\t\n");
  EXPECT_EQ(OpenHistory(*form).HistoryList->topLevelItemCount(), 1);
}

using HistoryOnShippedComputerTest = ShippedComputerTest;

TEST_F(HistoryOnShippedComputerTest, RevertAndReinstallUndoTheChangesAndTheListFollows) {
  std::filesystem::create_directories(folder / "registry entries");
  SelectServiceRow(*form, "Alerter");
  form->SpeedButtons[3]->click();  // Manual
  WaitForCompletion();
  // Uninstalling Browser takes it out of the service list.
  SelectServiceRow(*form, "Browser");
  form->PopupItems[PopupUnInstall]->trigger();
  WaitForCompletion();
  ASSERT_EQ(form->ServListModel().list().findRow("Browser"), -1);

  THistoryForm& history = OpenHistory(*form);
  // The Alerter start-type row written by the Manual click.
  const int startType = FindRow(*history.HistoryList, "Alerter", "start type");
  ASSERT_GE(startType, 0);
  Select(history, startType);
  // Cleared so the single question counted below is the revert's.
  dialogs.asked.clear();
  history.Revert->click();
  WaitForCompletion();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].caption, "Revert");
  // Revert set Alerter back to the disabled start type it had before the Manual click.
  EXPECT_EQ(ConfigOnComputer("Alerter").startType, platform::start::Disabled);
  EXPECT_TRUE(console->Display->toPlainText().contains("setting starttype: disabled"));
  // The list was read again: the revert is its newest row.
  EXPECT_EQ(Row(*history.HistoryList, 0)[2], "start type");
  EXPECT_EQ(Row(*history.HistoryList, 0)[3], "manual");
  EXPECT_EQ(Row(*history.HistoryList, 0)[4], "disabled");

  const int uninstall = FindRow(*history.HistoryList, "Computer Browser (Browser)", "uninstall");
  ASSERT_GE(uninstall, 0);
  Select(history, uninstall);
  // An uninstall row offers no Revert. Reinstall brings Browser back into the list with the
  // Automatic start type, and the reinstall becomes the newest row.
  EXPECT_FALSE(history.Revert->isEnabled());
  history.Reinstall->click();
  WaitForCompletion();
  EXPECT_EQ(dialogs.asked.back().caption, "Reinstall");
  EXPECT_GE(form->ServListModel().list().findRow("Browser"), 0);
  EXPECT_TRUE(console->Display->toPlainText().contains("service successfully reinstalled"))
      << console->Display->toPlainText().toStdString();
  EXPECT_EQ(Row(*history.HistoryList, 0)[2], "reinstall");
  EXPECT_EQ(ConfigOnComputer("Browser").startType, platform::start::Automatic);
}

}  // namespace
}  // namespace corvane::testing
