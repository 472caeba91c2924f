// Two programs on one machine folder: neither undoes the other's changes, and each sees them at
// its next pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sim/simulated_machine.h"
#include "support/temp_folder.h"

using corvane::testing::TempFolder;

using namespace platform;
using namespace platform::sim;

namespace {

// Builds one registry section under the services key. Every service in the shared folder gets the
// same Type and Start values, so the four services differ only by name.
std::string service(const std::string& name) {
  return "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\" + name +
         "]\n\"Type\"=dword:00000010\n\"Start\"=dword:00000003\n\n";
}

class SharedMachineFolderTest : public ::testing::Test {
 protected:
  // Seeds the shared machine folder before any machine opens it: a registry file with four
  // services, and an empty System log whose NextRecord of 1 makes the records written by both
  // programs number from 1.
  SharedMachineFolderTest() {
    std::filesystem::create_directories(machineFolder() / "eventlogs");
    TempFolder::writeFile(
        machineFolder() / "registry.reg",
        "REGEDIT4\n\n" + service("Alpha") + service("Beta") + service("Gamma") + service("Delta"));
    TempFolder::writeFile(machineFolder() / "eventlogs" / "System.ini", "[Log]\nNextRecord=1\n");
  }

  std::filesystem::path machineFolder() const { return folder / "machine"; }
  // Each call opens a separate SimulatedMachine over the same machine folder, user registry file
  // and clock; the tests use this to play two programs at once and a third one later.
  std::unique_ptr<SimulatedMachine> openMachine() {
    return std::make_unique<SimulatedMachine>(machineFolder(), clock, folder / "user.reg");
  }

  TempFolder folder;
  VirtualClock clock;
};

// What one program sees of a service at the start of a pass (a manager handle opened).
struct Seen {
  std::uint32_t startType;
  std::uint32_t state;
  bool operator==(const Seen&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << "start type " << seen.startType << ", state " << seen.state;
  }
};

// Opens a manager handle and a service handle, reads the start type and current state, then closes
// the service handle before the manager. A failed query is reported with the service name, but the
// function still returns whatever the structures hold.
Seen seen(Platform& machine, const std::string& name) {
  Scm& scm = machine.scm();
  const ScHandle manager = scm.openSCManager(access::ScManagerAll);
  const ScHandle handle = scm.openService(manager, name, access::ServiceAll);
  ServiceConfig config;
  std::size_t needed = 0;
  ServiceStatus status;
  EXPECT_TRUE(scm.queryServiceConfig(handle, 8192, config, needed)) << name;
  EXPECT_TRUE(scm.queryServiceStatus(handle, status)) << name;
  scm.closeServiceHandle(handle);
  scm.closeServiceHandle(manager);
  return {config.startType, status.currentState};
}

// Sets the start type and, when asked, starts the service, using fresh handles each time. By the
// expected log, each start-type change writes one 7040 record and each start writes a 7035 and a
// 7036.
void change(Platform& machine, const std::string& name, std::uint32_t startType, bool start) {
  Scm& scm = machine.scm();
  const ScHandle manager = scm.openSCManager(access::ScManagerAll);
  const ScHandle handle = scm.openService(manager, name, access::ServiceAll);
  EXPECT_TRUE(scm.changeServiceStartType(handle, startType)) << name;
  if (start) {
    EXPECT_TRUE(scm.startService(handle)) << name;
  }
  scm.closeServiceHandle(handle);
  scm.closeServiceHandle(manager);
}

TEST_F(SharedMachineFolderTest, BothProgramsKeepTheirChangesAndSeeTheOthers) {
  auto first = openMachine();
  auto second = openMachine();
  // Changes alternate between the two machines, so each must pick up the other's writes before
  // making its own; otherwise an earlier change would be overwritten.
  change(*first, "Alpha", start::Disabled, false);
  change(*second, "Beta", start::Automatic, true);
  change(*first, "Gamma", start::Automatic, true);
  second->registry().writeText(RegRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\Delta",
                               "Description", "Written by the second");

  const Seen alpha{start::Disabled, state::Stopped};
  const Seen beta{start::Automatic, state::Running};
  const Seen gamma{start::Automatic, state::Running};
  // Both machines must report the same three services the same way, which shows each read the
  // other's changes at its next pass.
  for (Platform* machine : {first.get(), second.get()}) {
    EXPECT_EQ(seen(*machine, "Alpha"), alpha);
    EXPECT_EQ(seen(*machine, "Beta"), beta);
    EXPECT_EQ(seen(*machine, "Gamma"), gamma);
  }
  EXPECT_EQ(first->registry().readText(RegRoot::LocalMachine,
                                       "SYSTEM\\CurrentControlSet\\Services\\Delta", "Description"),
            "Written by the second");
  // Destroying both machines ends their use of the folder, so the third one reads only what
  // reached the files.
  first.reset();
  second.reset();

  // Nothing was lost on the way to the files, and the two wrote one log between them.
  auto later = openMachine();
  EXPECT_EQ(seen(*later, "Alpha"), alpha);
  EXPECT_EQ(seen(*later, "Beta"), beta);
  EXPECT_EQ(seen(*later, "Gamma"), gamma);
  EXPECT_EQ(later->registry().readText(RegRoot::LocalMachine,
                                       "SYSTEM\\CurrentControlSet\\Services\\Delta", "Description"),
            "Written by the second");
  std::uint32_t error = 0;
  auto system = later->eventLogs().open("System", error);
  ASSERT_TRUE(system) << error;
  std::vector<std::string> records;
  for (std::uint32_t i = 0; i < system->count(); ++i) {
    const EventRecord record = *system->record(i);
    // Masking with 0xFFFF keeps the low 16 bits of the identifier, the part that finds the
    // message, so 7040, 7035 and 7036 are compared without the upper bits.
    records.push_back(std::to_string(record.recordNumber) + ":" +
                      std::to_string(record.eventId & 0xFFFF) + ":" + record.strings[0]);
  }
  // Seven records numbered 1 to 7 in call order across both programs: Alpha's change is record 1,
  // Beta's change and start are 2 to 4, and Gamma's are 5 to 7.
  EXPECT_EQ(records,
            (std::vector<std::string>{"1:7040:Alpha", "2:7040:Beta", "3:7035:Beta", "4:7036:Beta",
                                      "5:7040:Gamma", "6:7035:Gamma", "7:7036:Gamma"}));
}

// A file another program left broken is reported once; the computer goes on with what it read.
TEST_F(SharedMachineFolderTest, AFileLeftBrokenIsReportedOnceAndTheComputerGoesOn) {
  auto machine = openMachine();
  std::vector<std::string> reports;
  machine->setProblemReport([&](const std::string& problem) { reports.push_back(problem); });
  // The registry file is replaced while the machine is open, as if another program had left it
  // unreadable.
  TempFolder::writeFile(machineFolder() / "registry.reg", "REGEDIT4\n\nnot a line of a hive\n");
  const Seen stopped{start::Manual, state::Stopped};
  // Alpha still reads as manual and stopped, the values from the original file, and the second
  // pass must not report the same broken file again.
  EXPECT_EQ(seen(*machine, "Alpha"), stopped);
  EXPECT_EQ(seen(*machine, "Alpha"), stopped);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("registry.reg"), std::string::npos) << reports[0];
}

}  // namespace
