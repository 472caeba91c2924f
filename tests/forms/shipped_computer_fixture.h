// The main window and the console on a copy of the default computer, shown and done with its
// first request.
#pragma once

#include "forms_fixture.h"
#include "platform/sim/sim_event_logs.h"

namespace corvane::testing {

class ShippedComputerTest : public FormsTest {
 protected:
  ShippedComputerTest()
      : FormsTest([](const std::filesystem::path& machineFolder) {
          std::filesystem::copy(std::filesystem::path(CORVANE_DATA_DIR) / "machine", machineFolder,
                                std::filesystem::copy_options::recursive);
        }) {
    ShowAndWaitForFirstRequest();
  }

  std::filesystem::path machineFolder() const { return folder / "machine"; }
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
};

}  // namespace corvane::testing
