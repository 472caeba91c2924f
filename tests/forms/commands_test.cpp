// The service commands of the main window on the small simulated computer: availability after a
// selection and after a request, and commands that run the worker to their end.
#include <filesystem>

#include "forms_fixture.h"

namespace corvane::testing {
namespace {

// Fixture for the service commands, with helpers that read the main window's list and buttons
// instead of driving them.
class CommandsTest : public FormsTest {
 protected:
  // Finds the row by service name and returns the text in column 3, which the tests compare with
  // "stopped" or "running". A name that findRow does not find (negative row) gives an empty
  // QString.
  QString StatusOf(const std::string& name) {
    const std::ptrdiff_t row = form->ServListModel().list().findRow(name);
    return row < 0 ? QString()
                   : form->ServListModel().index(static_cast<int>(row), 3).data().toString();
  }
  // The enabled state of the four tool buttons and seven speed buttons as letters, "-" for
  // disabled: Start Restart Pause sTop, Boot System Automatic Manual Disabled, m a.
  std::string Commands() const {
    // Letter i stands for button i: tool buttons take letters 0 to 3 and speed buttons take
    // letters 4 to 10. For example, "S-----AMD-a" means Start, Automatic, Manual, Disabled and a
    // are enabled and the rest are disabled.
    const char letters[] = "SRPTBSAMDma";
    std::string states;
    for (std::size_t i = 0; i < 4; ++i)
      states += form->ToolButtons[i]->isEnabled() ? letters[i] : '-';
    for (std::size_t i = 0; i < 7; ++i)
      states += form->SpeedButtons[i]->isEnabled() ? letters[4 + i] : '-';
    return states;
  }
  // Only the first five speed buttons are the start types. Returns the index of the checked one,
  // or -1 if none is checked. A second checked button fails the test, and the later index is
  // returned.
  int DownStartType() const {
    int down = -1;
    for (int i = 0; i < 5; ++i) {
      if (form->SpeedButtons[static_cast<std::size_t>(i)]->isChecked()) {
        EXPECT_EQ(down, -1) << "two start types down";
        down = i;
      }
    }
    return down;
  }
};

// Alerter is stopped with start 4, so only Start and the start types other than the current one
// are offered. DownStartType 4 is Disabled in the order Boot, System, Automatic, Manual, Disabled.
// Fs_Rec is running with start 1, so Start is off while Boot stays available.
TEST_F(CommandsTest, ASelectionEnablesTheCommandsThatSuitTheService) {
  ShowAndWaitForFirstRequest();
  SelectServiceRow(*form, "Alerter");  // stopped, disabled, shared process
  EXPECT_EQ(Commands(), "S-----AMD-a");
  EXPECT_EQ(DownStartType(), 4);
  EXPECT_TRUE(form->PopupItems[PopupStart]->isEnabled());
  EXPECT_TRUE(form->PopupItems[PopupDisable]->isChecked());
  EXPECT_TRUE(form->PopupItems[PopupUnInstall]->isEnabled());
  EXPECT_TRUE(form->PopupItems[PopupSaveRegEntry]->isEnabled());

  SelectServiceRow(*form, "Fs_Rec");  // a running recognizer driver, start type system
  EXPECT_EQ(DownStartType(), 1);
  EXPECT_TRUE(form->SpeedButtons[0]->isEnabled());
  EXPECT_FALSE(form->ToolButtons[0]->isEnabled());
  EXPECT_FALSE(form->PopupItems[PopupStart]->isEnabled());
}

// Setting Manual first avoids the question that Start asks for a disabled service. DownStartType 3
// confirms Manual before the start is sent.
TEST_F(CommandsTest, StartingAStoppedServiceRunsTheWorkerAndTheListShowsItRunning) {
  ShowAndWaitForFirstRequest();
  SelectServiceRow(*form, "Alerter");
  form->SpeedButtons[3]->click();  // Manual: no question
  EXPECT_TRUE(dialogs.asked.empty());
  WaitForCompletion();
  SelectServiceRow(*form, "Alerter");
  EXPECT_EQ(DownStartType(), 3);
  EXPECT_EQ(StatusOf("Alerter"), "stopped");

  // The console shows as soon as the start is submitted. Its narration and the refreshed status
  // are checked only after the worker completes.
  form->ToolButtons[0]->click();
  EXPECT_TRUE(console->isVisible());
  WaitForCompletion();
  EXPECT_TRUE(dialogs.asked.empty());
  const QString narration = console->Display->toPlainText();
  EXPECT_TRUE(narration.contains("service: Alerter\ncontrols to send: start"))
      << narration.toStdString();
  EXPECT_TRUE(narration.contains("starting: Alerter ...")) << narration.toStdString();
  EXPECT_TRUE(narration.contains("service successfully started.")) << narration.toStdString();
  EXPECT_EQ(StatusOf("Alerter"), "running");
  // The completion's page change offered the commands of a running service.
  EXPECT_EQ(form->SelectedServiceName(), "Alerter");
  EXPECT_FALSE(form->ToolButtons[0]->isEnabled());
  EXPECT_TRUE(form->ToolButtons[3]->isEnabled());
}

// Alerter is disabled on the computer, so Start asks first. Cancel leaves WorkerIdle true, which
// means no request was submitted, and the console stays hidden.
TEST_F(CommandsTest, StartOnADisabledServiceAsksAndCancelSubmitsNothing) {
  ShowAndWaitForFirstRequest();
  SelectServiceRow(*form, "Alerter");
  dialogs.answers = {DialogResult::Cancel};
  form->ToolButtons[0]->click();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].caption, "Service disabled !");
  EXPECT_TRUE(request.WorkerIdle);
  EXPECT_FALSE(console->isVisible());
}

// The folder is created first because uninstalling writes Browser.reg into it. The only question
// is the confirmation. After completion the row is gone (findRow gives -1) and the console reports
// the uninstall.
TEST_F(CommandsTest, UninstallFromThePopUpMenuSavesTheKeyAndDropsTheRow) {
  std::filesystem::create_directories(folder / "registry entries");
  ShowAndWaitForFirstRequest();
  SelectServiceRow(*form, "Browser");
  form->PopupItems[PopupUnInstall]->trigger();
  WaitForCompletion();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].caption, "Confirm uninstall");
  EXPECT_TRUE(std::filesystem::exists(folder / "registry entries" / "Browser.reg"));
  EXPECT_EQ(form->ServListModel().list().findRow("Browser"), -1);
  EXPECT_TRUE(console->Display->toPlainText().contains("service successfully uninstalled"));
}

TEST_F(CommandsTest, StopOnSeveralSelectedServicesAsksOnceNamingThemAndStopsEach) {
  ShowAndWaitForFirstRequest();
  // As a click and a Ctrl+click would select them.
  QItemSelectionModel* selection = Controls(*form).ServList->selectionModel();
  // The first pass clears the selection and the second adds to it, so Spooler is selected before
  // Browser.
  QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
  for (const char* name : {"Spooler", "Browser"}) {
    const auto row = static_cast<int>(form->ServListModel().list().findRow(name));
    selection->setCurrentIndex(form->ServListModel().index(row, 0),
                               how | QItemSelectionModel::Rows);
    how = QItemSelectionModel::Select;
  }
  form->ToolButtons[3]->click();
  WaitForCompletion();
  ASSERT_EQ(dialogs.asked.size(), 1u);
  // Although Spooler was selected first, the question and the narration both put Computer Browser
  // first. Both follow the list's order by caption, not the order of selection.
  EXPECT_EQ(dialogs.asked[0].caption, "Several services");
  // In list order, by caption.
  EXPECT_EQ(dialogs.asked[0].text,
            "Stop these 2 services ?\n\n    Computer Browser\n    Print Spooler");
  const QString narration = console->Display->toPlainText();
  EXPECT_LT(narration.indexOf("service: Computer Browser\ncontrols to send: stop"),
            narration.indexOf("service: Print Spooler\ncontrols to send: stop"))
      << narration.toStdString();
  EXPECT_EQ(StatusOf("Browser"), "stopped");
  EXPECT_EQ(StatusOf("Spooler"), "stopped");
}

TEST_F(CommandsTest, AnsweringNoToTheQuestionForSeveralSubmitsNothing) {
  ShowAndWaitForFirstRequest();
  // selectAll selects every row. The rfind(..., 0) == 0 check below only tests that the question
  // starts with the given text.
  Controls(*form).ServList->selectAll();
  dialogs.answers = {DialogResult::No};
  form->SpeedButtons[2]->click();  // Automatic
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].text.rfind("Set to 'automatic' these 4 services ?", 0), 0u);
  // Answering No leaves the worker idle and submits no bulk names.
  EXPECT_TRUE(request.WorkerIdle);
  EXPECT_TRUE(program.BulkServiceNames.empty());
}

}  // namespace
}  // namespace corvane::testing
