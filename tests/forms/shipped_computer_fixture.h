// The main window and the console on a copy of the default computer, shown and done with its
// first request.
#pragma once

#include "forms_fixture.h"
#include "platform/sim/sim_event_logs.h"

namespace corvane::testing {

class ShippedComputerTest : public ::testing::Test {
 protected:
  ShippedComputerTest() {
    application();
    std::filesystem::copy(std::filesystem::path(CORVANE_DATA_DIR) / "machine", machineFolder(),
                          std::filesystem::copy_options::recursive);
    machine = std::make_unique<platform::sim::SimulatedMachine>(machineFolder(), clock,
                                                                folder / "user.reg");
    program.InstallDir = folder.path();
    program.OsVersionText = "Windows XP ver: 5.1.2600";
    program.MainRegistry = &machine->registry();
    form = std::make_unique<TMainForm>(*machine, dialogs, program, request);
    console = std::make_unique<TConsole>(program, request);
    form->SetConsole(console.get());
    form->show();
    WaitForCompletion();
  }
  ~ShippedComputerTest() override {
    if (!request.WorkerIdle && !request.Closing) {
      WaitForCompletion();
    }
    console.reset();
    form.reset();
  }

  std::filesystem::path machineFolder() const { return folder / "machine"; }
  void WaitForCompletion() {
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return request.WorkerIdle.load() && !request.Busy; }, 30000));
  }
  // Records in a log of the computer's folder as it is now on disk.
  std::uint32_t recordsOnDisk(const std::string& log) {
    platform::sim::SimEventLogs logs(machineFolder() / "eventlogs");
    std::uint32_t error = 0;
    return logs.open(log, error)->count();
  }
  void ShowEventLogPage() {
    form->PageControl->setCurrentIndex(2);
    WaitForCompletion();
  }
  int rows() { return form->EventListModel().rowCount(); }
  QString cell(int row, int column) {
    return form->EventListModel().index(row, column).data().toString();
  }

  TempFolder folder;
  platform::VirtualClock clock;
  std::unique_ptr<platform::sim::SimulatedMachine> machine;
  ScriptedDialogs dialogs;
  ProgramState program;
  RequestState request;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TConsole> console;
};

}  // namespace corvane::testing
