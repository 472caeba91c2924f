// The records the simulated computer's service control manager writes, as the event page lists
// and describes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corvane/eventlog/event_description.h"
#include "corvane/eventlog/event_list.h"
#include "event_log_fixture.h"
#include "platform/sim/simulated_machine.h"

namespace corvane::testing {
namespace {

class ScmRecordsFillTest : public ::testing::Test {
 protected:
  // Builds a simulated computer in a temporary folder: services Alpha and Broken in its registry,
  // Broken set to fail with 1067, a System log with records 20 and 21, empty Application and
  // Security logs, and the shared message file copied in.
  ScmRecordsFillTest() : list(clock, sortColumn, state.EventSortFlag) {
    const std::filesystem::path machine = folder / "machine";
    std::filesystem::create_directories(machine / "eventlogs");
    TempFolder::writeFile(
        machine / "registry.reg",
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Alpha]\n"
        "\"Type\"=dword:00000010\n\n"
        "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Broken]\n"
        "\"Type\"=dword:00000010\n");
    TempFolder::writeFile(machine / "services.ini", "[Broken]\nOutcome=fails:1067\n");
    RecordSpec earlier;
    earlier.time = "2006-12-11 07:00:00";
    // Record 20 gets an earlier time, so after a full fill 21 lies above it.
    TempFolder::writeFile(machine / "eventlogs" / "System.ini",
                          logFile(20, {earlier, RecordSpec{}}));
    TempFolder::writeFile(machine / "eventlogs" / "Application.ini", logFile(1, {}));
    TempFolder::writeFile(machine / "eventlogs" / "Security.ini", logFile(1, {}));
    std::filesystem::copy_file(
        std::filesystem::path(CORVANE_DATA_DIR) / "machine" / "eventlogs" / "messages.ini",
        machine / "eventlogs" / "messages.ini");
    computer =
        std::make_unique<platform::sim::SimulatedMachine>(machine, clock, folder / "user.reg");
    components = std::make_unique<EventLogComponents>(computer->eventLogs(), computer->messages());
  }

  // Opens the manager and the service with full access, starts the service and closes both
  // handles, the service's first.
  void start(const std::string& name) {
    platform::Scm& scm = computer->scm();
    const auto manager = scm.openSCManager(platform::access::ScManagerAll);
    const auto service = scm.openService(manager, name, platform::access::ServiceAll);
    scm.startService(service);
    scm.closeServiceHandle(service);
    scm.closeServiceHandle(manager);
  }
  // The refresh after a request: the logs re-opened, then the list filled.
  void refresh(bool full) {
    ASSERT_TRUE(ReactivateEventLogs(*components, state));
    EventFillHooks none;
    fillEventList(list, *components, EventFilter::System, full, state, none);
  }
  // "Number:ID" of every row, top to bottom.
  std::vector<std::string> shown() const {
    std::vector<std::string> rows;
    for (const EventRow& row : list.rows())
      rows.push_back(std::to_string(row.recordNumber) + ":" + list.text(row, 6));
    return rows;
  }

  TempFolder folder;
  platform::VirtualClock clock;
  EventLogState state;
  int sortColumn = 1;
  std::unique_ptr<platform::sim::SimulatedMachine> computer;
  std::unique_ptr<EventLogComponents> components;
  EventList list;
};

// A quick fill after the operations puts their records on top, newest first; the failed start's
// description explains the error number it quotes.
TEST_F(ScmRecordsFillTest, AQuickFillAfterStartsShowsTheirRecordsOnTop) {
  // A full fill first sets HighestListedRecord to 21, so the quick fill adds only what the starts
  // write.
  refresh(true);
  start("Alpha");
  start("Broken");
  refresh(false);
  // Alpha's start writes 22 and 23, and Broken's writes 24 and then 25 for its failure. Each went
  // to the top as read, over the old 21 and 20.
  EXPECT_EQ(shown(), (std::vector<std::string>{"25:7000", "24:7035", "23:7036", "22:7035",
                                               "21:7036", "20:7036"}));
  EXPECT_EQ(list.text(list.rows()[0], 0), "Error");
  EXPECT_EQ(list.text(list.rows()[1], 0), "Information");

  // The failed start quotes %1067 with a single percent sign, and the explanation holds the
  // message text without its last character.
  const EventDetails failed = describeEventRow(*components, list.rows()[0], computer->messages());
  EXPECT_EQ(failed.group, "Service Control Manager");
  const std::string explained = computer->messages().messageText(1067);
  EXPECT_EQ(failed.lines,
            (std::vector<std::string>{
                "Event description:", "",
                "The Broken service failed to start due to the following error: ", "%1067", "",
                "\"%1067\" = " + explained.substr(0, explained.size() - 1)}));
  // Row 3 is record 22; its description has no line break, so it stays one line with no blank line
  // or explanations after it.
  const EventDetails started = describeEventRow(*components, list.rows()[3], computer->messages());
  EXPECT_EQ(started.lines,
            (std::vector<std::string>{"Event description:", "",
                                      "The Alpha service was successfully sent a start control."}));
}

}  // namespace
}  // namespace corvane::testing
