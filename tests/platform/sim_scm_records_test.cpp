// The records the simulated service control manager writes into the System log.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/sim/simulated_machine.h"
#include "support/temp_folder.h"

using corvane::testing::TempFolder;

using namespace platform;
using namespace platform::sim;

namespace {

// Builds one .reg section for a key under CurrentControlSet\\Services, with the display name
// "<name> Service" that every expected record quotes. extraLines go after the default values, so a
// repeated name such as Off's second Start lands later in the same key, and the disabled case
// expects that later value to be the one in force.
std::string service(const std::string& name, const std::string& extraLines = "") {
  return "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\" + name +
         "]\n\"Type\"=dword:00000010\n\"Start\"=dword:00000003\n\"DisplayName\"=\"" + name +
         " Service\"\n" + extraLines + "\n";
}

// The machine's hive. ComputerName supplies the LAB-PC that every record must carry, and the Start
// value 3 from service() is what the start-type case reports as "demand start". Needy's
// DependOnService and Grouped's DependOnGroup are binary multi-strings, and the expected records
// name Broken Service and the group Nobody as what they wait on.
const std::string kRegistry =
    "REGEDIT4\n\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\n"
    "\"CurrentVersion\"=\"5.1\"\n\n"
    "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName]\n"
    "\"ComputerName\"=\"LAB-PC\"\n\n" +
    service("Alpha") + service("Broken") +
    service("Needy", "\"DependOnService\"=hex(7):42,72,6f,6b,65,6e,00,00\n") +
    service("Grouped", "\"DependOnGroup\"=hex(7):4e,6f,62,6f,64,79,00,00\n") + service("Stuck") +
    service("Quitter") + service("Specific") + service("Off", "\"Start\"=dword:00000004\n");

// Behaviours per service. Needy, Grouped and Off have no section and so run on defaults; the
// outcomes covered are a failure with a number, a hang, an exit with a Win32 number and an exit
// with a service-specific number.
constexpr const char* kServices =
    "[Alpha]\nAccepts=stop,pause\nStartMs=1000\n\n"
    "[Broken]\nOutcome=fails:1067\n\n"
    "[Stuck]\nStartMs=500\nOutcome=hangs\n\n"
    "[Quitter]\nStartMs=100\nOutcome=exits:31\n\n"
    "[Specific]\nStartMs=100\nOutcome=exits-specific:42\n";

// One record the log should hold. id is compared with the low 16 bits of the event id, and type is
// compared with eventType and, through the top two bits of the event id, with the severity.
struct Expected {
  std::uint16_t id;
  std::uint16_t type;
  std::vector<std::string> strings;
  // Whole seconds added to the aligned start second; a record written 1000 ms after the aligned
  // start has 1 here, and one written within the first second has 0.
  std::int64_t secondsAfterStart = 0;  // after the operation began
};

class SimScmRecordsTest : public ::testing::Test {
 protected:
  // Lays out a machine folder for SimulatedMachine to read: the registry, services.ini, a System
  // log starting at record 40, and the shipped message texts, so that descriptions can be
  // formatted.
  SimScmRecordsTest() {
    std::filesystem::create_directories(machineFolder() / "eventlogs");
    TempFolder::writeFile(machineFolder() / "registry.reg", kRegistry);
    TempFolder::writeFile(machineFolder() / "services.ini", kServices);
    // NextRecord=40 makes the first written record number 40, and the record-number check adds
    // each index to it.
    TempFolder::writeFile(machineFolder() / "eventlogs" / "System.ini", "[Log]\nNextRecord=40\n");
    std::filesystem::copy_file(
        std::filesystem::path(CORVANE_DATA_DIR) / "machine" / "eventlogs" / "messages.ini",
        machineFolder() / "eventlogs" / "messages.ini");
  }

  std::filesystem::path machineFolder() const { return folder / "machine"; }
  // Each call builds a new machine on the same folder, clock and user hive, so a later machine
  // sees whatever an earlier one left in the files.
  std::unique_ptr<SimulatedMachine> openMachine() {
    return std::make_unique<SimulatedMachine>(machineFolder(), clock, folder / "user.reg");
  }

  // Runs `step` on a service handle of a fresh computer's service and returns the records the
  // System log then holds, as a computer opened afterwards reads them.
  std::vector<EventRecord> recordsAfter(const std::string& name,
                                        const std::function<void(Scm&, ScHandle)>& step) {
    {
      // The inner block ends this machine before the second one is opened, so the records checked
      // are the ones read back from the folder.
      auto machine = openMachine();
      Scm& scm = machine->scm();
      const ScHandle manager = scm.openSCManager(access::ScManagerAll);
      const ScHandle handle = scm.openService(manager, name, access::ServiceAll);
      // A zero handle is only reported; step still runs with it.
      EXPECT_NE(handle, 0u) << name;
      step(scm, handle);
      scm.closeServiceHandle(handle);
      scm.closeServiceHandle(manager);
    }
    std::uint32_t error = 0;
    // If the open fails, error takes the failure code and the null log leaves the returned list
    // empty.
    auto log = openMachine()->eventLogs().open("System", error);
    std::vector<EventRecord> records;
    for (std::uint32_t i = 0; log && i < log->count(); ++i)
      records.push_back(*log->record(i));
    return records;
  }

  TempFolder folder;
  VirtualClock clock;
};

// Returns whatever the query left in status and ignores whether the call succeeded.
ServiceStatus statusOf(Scm& scm, ScHandle handle) {
  ServiceStatus status;
  scm.queryServiceStatus(handle, status);
  return status;
}

// Each operation writes what the platform's manager writes: a control sent, the states entered
// (when they are reached, stamped with that moment), the failures with the error number quoted
// for the description to explain, and nothing for a start the manager refuses outright.
TEST_F(SimScmRecordsTest, OperationsWriteTheRecordsOfTheManager) {
  struct Case {
    const char* what;
    std::string service;
    std::function<void(Scm&, ScHandle)> step;
    std::vector<Expected> records;
  };
  // Shared step that only asserts the start is accepted. Used alone, it leaves the clock where it
  // is, so only records written at once appear, such as Broken's 7000.
  const auto start = [](Scm& scm, ScHandle handle) { EXPECT_TRUE(scm.startService(handle)); };
  const std::vector<Case> cases = {
      {"start",
       "Alpha",
       [&](Scm& scm, ScHandle handle) {
         start(scm, handle);
         // 1500 ms passes Alpha's StartMs of 1000, so the running record exists and is stamped at
         // second 1.
         clock.advance(1500);
         EXPECT_EQ(statusOf(scm, handle).currentState, state::Running);
       },
       {{7035, 4, {"Alpha Service", "start"}}, {7036, 4, {"Alpha Service", "running"}, 1}}},
      {"failed start",
       "Broken",
       start,
       {{7035, 4, {"Broken Service", "start"}}, {7000, 1, {"Broken Service", "%1067"}}}},
      {"dependency failed",
       "Needy",
       [](Scm& scm, ScHandle handle) {
         // Needy's own start is refused, yet its start control is still written first, followed by
         // Broken's 7000 and then Needy's 7001 quoting both names.
         EXPECT_FALSE(scm.startService(handle));
         EXPECT_EQ(scm.lastError(), err::ServiceDependencyFail);
       },
       {{7035, 4, {"Needy Service", "start"}},
        {7000, 1, {"Broken Service", "%1067"}},
        {7001, 1, {"Needy Service", "Broken Service", "%1067"}}}},
      {"no member of a group",
       "Grouped",
       [](Scm& scm, ScHandle handle) { EXPECT_FALSE(scm.startService(handle)); },
       {{7035, 4, {"Grouped Service", "start"}}, {7002, 1, {"Grouped Service", "Nobody"}}}},
      {"hung start, written once",
       "Stuck",
       [&](Scm& scm, ScHandle handle) {
         start(scm, handle);
         clock.advance(2000);
         // Querying twice after the hang must still leave a single 7022 record.
         statusOf(scm, handle);
         statusOf(scm, handle);
       },
       {{7035, 4, {"Stuck Service", "start"}}, {7022, 1, {"Stuck Service"}}}},
      {"terminated with an error",
       "Quitter",
       [&](Scm& scm, ScHandle handle) {
         start(scm, handle);
         clock.advance(3000);
         EXPECT_EQ(statusOf(scm, handle).currentState, state::Stopped);
       },
       {{7035, 4, {"Quitter Service", "start"}},
        {7036, 4, {"Quitter Service", "running"}},
        {7023, 1, {"Quitter Service", "%31"}},
        {7036, 4, {"Quitter Service", "stopped"}}}},
      {"terminated with a service-specific error",
       "Specific",
       [&](Scm& scm, ScHandle handle) {
         start(scm, handle);
         clock.advance(3000);
         const ServiceStatus status = statusOf(scm, handle);
         EXPECT_EQ(status.currentState, state::Stopped);
         EXPECT_EQ(status.win32ExitCode, err::ServiceSpecificError);
         EXPECT_EQ(status.serviceSpecificExitCode, 42u);
       },
       {{7035, 4, {"Specific Service", "start"}},
        {7036, 4, {"Specific Service", "running"}},
        {7024, 1, {"Specific Service", "42"}},
        {7036, 4, {"Specific Service", "stopped"}}}},
      {"stop and pause",
       "Alpha",
       [&](Scm& scm, ScHandle handle) {
         start(scm, handle);
         clock.advance(1000);
         ServiceStatus status;
         EXPECT_TRUE(scm.controlService(handle, control::Pause, status));
         // The repeated pause finds the service already paused; the expected list has only one
         // pause control and one paused state.
         EXPECT_TRUE(scm.controlService(handle, control::Pause, status));  // no change
         EXPECT_TRUE(scm.controlService(handle, control::Stop, status));
         statusOf(scm, handle);
       },
       {{7035, 4, {"Alpha Service", "start"}},
        {7036, 4, {"Alpha Service", "running"}, 1},
        {7035, 4, {"Alpha Service", "pause"}, 1},
        {7036, 4, {"Alpha Service", "paused"}, 1},
        {7035, 4, {"Alpha Service", "stop"}, 1},
        {7036, 4, {"Alpha Service", "stopped"}, 1}}},
      {"start type, only when it changes",
       "Alpha",
       [](Scm& scm, ScHandle handle) {
         // Setting Disabled twice writes one 7040. Each 7040 quotes the old and the new start
         // type, beginning from the hive's demand start.
         EXPECT_TRUE(scm.changeServiceStartType(handle, start::Disabled));
         EXPECT_TRUE(scm.changeServiceStartType(handle, start::Disabled));
         EXPECT_TRUE(scm.changeServiceStartType(handle, start::Automatic));
       },
       {{7040, 4, {"Alpha Service", "demand start", "disabled"}},
        {7040, 4, {"Alpha Service", "disabled", "auto start"}}}},
      {"marked for deletion",
       "Alpha",
       [](Scm& scm, ScHandle handle) { EXPECT_TRUE(scm.deleteService(handle)); },
       {{7990, 4, {"Alpha Service"}}}},
      {"disabled: refused, nothing written",
       "Off",
       [](Scm& scm, ScHandle handle) { EXPECT_FALSE(scm.startService(handle)); },
       {}},
  };
  // Every case rewrites the three files, so each starts from the original hive and a log numbered
  // from 40; the clock is not reset and keeps running across cases.
  for (const Case& c : cases) {
    TempFolder::writeFile(machineFolder() / "registry.reg", kRegistry);
    TempFolder::writeFile(machineFolder() / "services.ini", kServices);
    TempFolder::writeFile(machineFolder() / "eventlogs" / "System.ini", "[Log]\nNextRecord=40\n");
    // Aligns to the next whole second: at tick 2300 it advances 700 to 3000, and at an exact
    // multiple such as 3000 it advances a full 1000.
    clock.advance(1000 - clock.tickCount() % 1000);  // at a whole second
    // The start second in Unix time that every expected stamp is offset from.
    const std::int64_t before = clock.unixMilliseconds() / 1000;
    const std::vector<EventRecord> records = recordsAfter(c.service, c.step);
    ASSERT_EQ(records.size(), c.records.size()) << c.what;
    for (std::size_t i = 0; i < records.size(); ++i) {
      const EventRecord& record = records[i];
      const Expected& expected = c.records[i];
      EXPECT_EQ(record.recordNumber, 40 + i) << c.what << " " << i;
      EXPECT_EQ(record.eventId & 0xFFFF, expected.id) << c.what << " " << i;
      // Type 1 records must carry 3 in the top two bits of the event id, and every other type must
      // carry 1.
      EXPECT_EQ(record.eventId >> 30, expected.type == 1 ? 3u : 1u) << c.what << " " << i;
      EXPECT_EQ(record.eventType, expected.type) << c.what << " " << i;
      EXPECT_EQ(record.strings, expected.strings) << c.what << " " << i;
      EXPECT_EQ(record.sourceName, "Service Control Manager") << c.what;
      EXPECT_EQ(record.computerName, "LAB-PC") << c.what;
      EXPECT_EQ(record.categoryName, "None") << c.what;
      EXPECT_EQ(record.timeGenerated, before + expected.secondsAfterStart) << c.what << " " << i;
    }
  }
}

// The descriptions read with the shipped message texts; a failure quotes its error number.
TEST_F(SimScmRecordsTest, DescriptionsOfTheRecordsUseTheShippedMessages) {
  // The returned records are not needed; the log is opened again so its descriptions can be
  // formatted from messages.ini.
  recordsAfter("Needy", [](Scm& scm, ScHandle handle) { scm.startService(handle); });
  std::uint32_t error = 0;
  auto log = openMachine()->eventLogs().open("System", error);
  ASSERT_TRUE(log);
  ASSERT_EQ(log->count(), 3u);
  EXPECT_EQ(*log->description(0),
            "The Needy Service service was successfully sent a start control.");
  // The failure number stays as the literal %1067 after the message's CR LF rather than being
  // replaced by text.
  EXPECT_EQ(*log->description(1),
            "The Broken Service service failed to start due to the following error: \r\n%1067");
  EXPECT_EQ(*log->description(2),
            "The Needy Service service depends on the Broken Service service which failed to "
            "start because of the following error: \r\n%1067");
}

}  // namespace
