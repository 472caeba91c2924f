/*
 * Runs the events command against a computer whose event logs are ini files, one section per
 * record, and compares the tab-separated or JSON output line for line. The fixture constructor
 * fixes the time zone and writes every log before each test. The constant rows below are the
 * expected lines, reused across the cases.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <nlohmann/json.hpp>

#include "ctl/ctl_fixture.h"

namespace corvanectl::testing {
namespace {

using json = nlohmann::json;

// Two records of the service control manager and one of Tcpip in the System log, one record in
// the Application log, an empty Security log. Times are shown in UTC.
class CorvanectlEventsTest : public CtlFixture {
 protected:
  CorvanectlEventsTest() {
    // TZ must be set before tzset so the listed times equal the stored ones on any host.
    setenv("TZ", "UTC", 1);
    tzset();
    MakeComputer({{"Web", "Web Front"}, {"Orphan", "Orphan"}});
    folder.write("machine/eventlogs/System.ini",
                 "[1]\nType=4\nTime=2006-12-11 08:00:00\nSource=Service Control Manager\n"
                 "EventID=1073748860\nComputer=LAB\nString1=Web Front\nString2=running\n\n"
                 "[2]\nType=1\nTime=2006-12-11 08:05:00\nSource=Service Control Manager\n"
                 "EventID=3221232472\nComputer=LAB\nString1=orphan\n\n"
                 "[3]\nType=2\nTime=2006-12-11 08:10:00\nSource=Tcpip\nEventID=4199\n"
                 "Computer=LAB\nString1=Web\n");
    folder.write("machine/eventlogs/Application.ini",
                 "[7]\nType=4\nTime=2006-12-11 08:07:00\nSource=App\nCategory=3\n"
                 "CategoryName=Setup\nEventID=100\nUser=LAB\\admin\nComputer=LAB\n");
    // A log with a header but no records: the security case expects no lines and ExitOk, not an
    // error.
    folder.write("machine/eventlogs/Security.ini", "[Log]\nNextRecord=1\n");
    folder.write("machine/eventlogs/messages.ini",
                 "[Service Control Manager]\n7036=The %1 service entered the %2 state.\n");
  }
};

// The fields are type, date and time, source, category, index, record number, id, user, computer
// and log. The index counts from 0 within its log, and the number is the ini section. Tcpip is
// System's third record, [3], so "2\t3"; App is Application's first, [7], so "0\t7".
const std::string Tcpip =
    "Warning\t11.12.2006 08:10:00\tTcpip\tNone (0)\t2\t3\t4199\tN/A\tLAB\tSystem\n";
const std::string App =
    "Information\t11.12.2006 08:07:00\tApp\tSetup (3)\t0\t7\t100\tLAB\\admin\tLAB\tApplication\n";
const std::string Failed =
    "Error\t11.12.2006 08:05:00\tService Control Manager\tNone (0)\t1\t2\t7000\tN/A\tLAB\t"
    "System\n";
const std::string Entered =
    "Information\t11.12.2006 08:00:00\tService Control Manager\tNone (0)\t0\t1\t7036\tN/A\tLAB\t"
    "System\n";

TEST_F(CorvanectlEventsTest, RecordsNewestFirst) {
  struct Case {
    std::vector<std::string> arguments;
    std::string lines;
  };
  // Without --log all logs are merged newest first: 08:10, 08:07, 08:05, 08:00. --limit 2 cuts
  // that merged list after Tcpip and App. Tcpip names Web in String1 yet is never matched by
  // --service, and the Orphan record matches although it names it in lower case.
  const std::vector<Case> cases = {
      {{"events"}, Tcpip + App + Failed + Entered},
      {{"events", "--log", "all", "--limit", "2"}, Tcpip + App},
      {{"events", "--log=system"}, Tcpip + Failed + Entered},
      {{"events", "--log", "security"}, ""},
      // By display name or key name; only the service control manager's records count.
      {{"events", "--service", "WEB"}, Entered},
      {{"events", "--service", "web front"}, Entered},
      {{"events", "--service", "Orphan", "--log", "application"}, ""},
      {{"events", "--service", "Orphan"}, Failed},
      {{"events", "--service", "Removed"}, ""},
  };
  // Every case expects ExitOk, even Removed, which is not installed and only lists nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.arguments), ExitOk) << err;
    EXPECT_EQ(out, c.lines) << ::testing::PrintToString(c.arguments);
  }
}

TEST_F(CorvanectlEventsTest, JsonCarriesTheDescription) {
  ASSERT_EQ(Run({"--json", "events", "--service", "Web"}), ExitOk) << err;
  // The description fills the messages.ini template for the source, putting String1 and String2 in
  // place of %1 and %2.
  EXPECT_EQ(json::parse(out), json::parse(R"js([{
      "type": "Information", "dateTime": "11.12.2006 08:00:00",
      "source": "Service Control Manager", "category": "None (0)", "index": 0, "number": 1,
      "id": 7036, "user": "N/A", "computer": "LAB", "log": "System",
      "description": "The Web Front service entered the running state."}])js"));
}

TEST_F(CorvanectlEventsTest, AMissingLogIsAnErrorAfterTheOthers) {
  std::filesystem::remove(folder.path("machine/eventlogs/Security.ini"));
  // The other logs are still read: with --limit 1 the newest record is printed first, then the
  // Security error goes to err and the code is ExitFailed.
  EXPECT_EQ(Run({"events", "--limit", "1"}), ExitFailed);
  EXPECT_EQ(out, Tcpip);
  EXPECT_THAT(err, ::testing::StartsWith("corvanectl: cannot open the Security log: error 2: "));
}

}  // namespace
}  // namespace corvanectl::testing
