#include "corvane/shell/QtMachineWatcher.h"

#include <QTest>
#include <filesystem>
#include <memory>
#include <thread>

#include "forms_fixture.h"
#include "platform/clock.h"
#include "platform/sim/simulated_machine.h"
#include "support/temp_folder.h"

namespace corvane::testing {
namespace {

constexpr int kSettleMs = 20;

class MachineWatcherTest : public ::testing::Test {
 protected:
  MachineWatcherTest() {
    application();
    std::filesystem::create_directories(machineFolder() / "eventlogs");
    TempFolder::writeFile(machineFolder() / "registry.reg",
                          "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\"
                          "Alpha]\n\"Type\"=dword:00000010\n");
    TempFolder::writeFile(machineFolder() / "eventlogs" / "System.ini", "[Log]\nNextRecord=1\n");
    own = openMachine();
    watcher = std::make_unique<QtMachineWatcher>(
        machineFolder(), [this] { return own->changedOnDisk(); },
        [this] {
          ++asked;
          return accept;
        },
        kSettleMs);
  }

  std::filesystem::path machineFolder() const { return folder / "machine"; }
  std::unique_ptr<platform::sim::SimulatedMachine> openMachine() {
    return std::make_unique<platform::sim::SimulatedMachine>(machineFolder(), clock,
                                                             folder / "user.reg");
  }
  // Starts Alpha on `machine`: a run state and two records written.
  static void startAlpha(platform::Platform& machine) {
    platform::Scm& scm = machine.scm();
    const auto manager = scm.openSCManager(platform::access::ScManagerAll);
    const auto service = scm.openService(manager, "Alpha", platform::access::ServiceAll);
    EXPECT_TRUE(scm.startService(service));
    scm.closeServiceHandle(service);
    scm.closeServiceHandle(manager);
  }
  // The pass a refresh makes: the computer reads what changed.
  void refreshOwn() {
    own->scm().closeServiceHandle(own->scm().openSCManager(platform::access::ScManagerAll));
    std::uint32_t error = 0;
    own->eventLogs().open("System", error);
  }

  TempFolder folder;
  platform::VirtualClock clock;
  std::unique_ptr<platform::sim::SimulatedMachine> own;
  std::unique_ptr<QtMachineWatcher> watcher;
  int asked = 0;
  bool accept = true;
};

// Another program's change asks for one quick refresh; one that cannot run now is asked for
// again until it runs; after the refresh has read the files, nothing more is asked.
TEST_F(MachineWatcherTest, AnotherProgramsChangeAsksForARefreshUntilOneRuns) {
  std::uint32_t error = 0;
  own->eventLogs().open("System", error);  // the event page has read the log
  accept = false;
  startAlpha(*openMachine());
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked >= 2; }, 10000));
  accept = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked >= 3; }, 10000));
  refreshOwn();
  EXPECT_FALSE(own->changedOnDisk());
  const int asking = asked;
  QTest::qWait(10 * kSettleMs);
  EXPECT_EQ(asked, asking);
}

// This program's own changes (and the records they write) ask for nothing.
TEST_F(MachineWatcherTest, ItsOwnChangesAskForNothing) {
  std::uint32_t error = 0;
  own->eventLogs().open("System", error);
  startAlpha(*own);
  EXPECT_FALSE(own->changedOnDisk());
  QTest::qWait(10 * kSettleMs);
  EXPECT_EQ(asked, 0);
}

// Notices from another thread (the service manager's watch on Windows) that come together ask for
// one refresh, on the notice's own thread.
TEST(ChangeNoticeTest, NoticesFromAnotherThreadAskOnceOnTheNoticesThread) {
  application();
  int asked = 0;
  std::thread::id askedOn;
  QtChangeNotice notice([] { return true; },
                        [&] {
                          ++asked;
                          askedOn = std::this_thread::get_id();
                          return true;
                        },
                        kSettleMs);
  std::thread([&notice] {
    for (int time = 0; time < 3; ++time)
      notice.Noticed();
  }).join();
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked >= 1; }, 10000));
  QTest::qWait(10 * kSettleMs);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(askedOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace corvane::testing
