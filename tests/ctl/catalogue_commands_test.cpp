/*
 * Runs corvanectl commands on simulated computers through CtlFixture, reading the exit code from
 * Run and the printed text from out and err. The catalogue tests copy the small data set, while
 * the name and deps tests build their own computers with MakeComputer. They check the list
 * filters, the JSON and text forms of list, query, groups and deps, how a typed name is matched,
 * and how the dependency tree is laid out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ctl/ctl_fixture.h"

namespace corvanectl::testing {
namespace {

using ::testing::HasSubstr;
using json = nlohmann::json;

// The small computer of data/small.
class CorvanectlCatalogueTest : public CtlFixture {
 protected:
  // Each test gets its own copy of data/small in the fixture's machine folder.
  CorvanectlCatalogueTest() {
    std::filesystem::copy(std::string(CORVANE_TEST_DATA) + "/small", machine,
                          std::filesystem::copy_options::recursive);
  }
};

const char* const Header =
    "Display Name,Name,Startup Type,Status,Service Type,Executable,Desktop Interactive\n";

// The key names of the CSV rows after the header.
std::vector<std::string> ListedNames(const std::string& csv) {
  std::vector<std::string> names;
  std::istringstream lines(csv);
  std::string line;
  // The header line is read and checked first, so the loop sees only service rows.
  std::getline(lines, line);
  EXPECT_EQ(line + "\n", Header);
  while (std::getline(lines, line)) {
    // The name follows the display name, which is quoted when it holds a comma.
    const std::size_t start = line[0] == '"' ? line.find("\",") + 2 : line.find(',') + 1;
    names.push_back(line.substr(start, line.find(',', start) - start));
  }
  return names;
}

TEST_F(CorvanectlCatalogueTest, ListFiltersCombine) {
  using Names = std::vector<std::string>;
  struct Case {
    std::vector<std::string> options;
    Names names;
  };
  // The options narrow the list together. Without --filter the list holds only services, so the
  // kernel driver Tcpip stays hidden from a search until --filter all widens it.
  const std::vector<Case> cases = {
      {{"--search", "NETWORK"}, Names{"Dhcp"}},  // description and executable
      {{"--search=spool"}, Names{"Spooler"}},    // display name and executable
      {{"--search", "fs_"}, Names{"Fs_Rec"}},    // key name
      {{"--search", "tcp"}, Names{}},            // a kernel driver, not a service
      {{"--filter", "all", "--search", "tcp"}, Names{"Tcpip"}},
      {{"--state", "running"}, Names{"Dhcp", "Spooler"}},
      {{"--filter=all", "--state", "stopped"}, Names{"Beep", "Fs_Rec", "Ntfs"}},
      {{"--state", "paused"}, Names{}},
      {{"--start-type", "system"}, Names{"Fs_Rec"}},
      {{"--filter", "all", "--start-type", "system", "--state", "running"}, Names{"Tcpip"}},
      {{"--start-type=automatic", "--search", "print"}, Names{"Spooler"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"list"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(Run(arguments), ExitOk) << err;
    EXPECT_EQ(ListedNames(out), c.names) << ::testing::PrintToString(c.options);
  }
}

TEST_F(CorvanectlCatalogueTest, ListJsonParsesBackWithEveryField) {
  // --json placed before the command applies to it just as it does after.
  ASSERT_EQ(Run({"--json", "list", "--filter", "all"}), ExitOk) << err;
  const json list = json::parse(out);
  ASSERT_TRUE(list.is_array());
  // With --filter all the six entries come in this order, so list[4] below is Spooler and list[5]
  // is Tcpip.
  ASSERT_EQ(list.size(), 6u);
  std::vector<std::string> names;
  for (const json& service : list)
    names.push_back(service.at("name"));
  EXPECT_EQ(names,
            (std::vector<std::string>{"Beep", "Dhcp", "Fs_Rec", "Ntfs", "Spooler", "Tcpip"}));

  const json& spooler = list[4];
  EXPECT_EQ(spooler.at("displayName"), "Print Spooler, \"main\"");
  EXPECT_EQ(spooler.at("startType"), "automatic");
  // Each word comes with its numeric code; 272 is 0x110, a type value the list filter counts as a
  // service.
  EXPECT_EQ(spooler.at("startTypeCode"), 2);
  EXPECT_EQ(spooler.at("state"), "running");
  EXPECT_EQ(spooler.at("stateCode"), 4);
  EXPECT_EQ(spooler.at("serviceType"), "own process");
  EXPECT_EQ(spooler.at("serviceTypeCode"), 272);
  EXPECT_EQ(spooler.at("interactive"), true);
  EXPECT_EQ(spooler.at("executable"), "C:\\WINDOWS\\system32\\spoolsv.exe");
  EXPECT_EQ(spooler.at("account"), "LocalSystem");
  EXPECT_EQ(spooler.at("errorControl"), 1);
  EXPECT_EQ(spooler.at("group"), "SpoolerGroup");
  // Dependencies are objects that mark group entries and keep the name as stored, "RPCSS", while
  // dependents are plain key names.
  EXPECT_EQ(spooler.at("dependencies"), json::parse(R"([{"name": "RPCSS", "group": false}])"));
  EXPECT_EQ(spooler.at("dependents"), json::array());
  // A missing text is this placeholder string rather than null; a missing group is null, as for
  // Fs_Rec.
  EXPECT_EQ(spooler.at("description"), " - unavailable - ");
  EXPECT_EQ(spooler.at("acceptedControls"), json::parse(R"(["stop"])"));
  EXPECT_EQ(spooler.at("queryFailed"), false);

  EXPECT_EQ(list[0].at("interactive"), false);
  EXPECT_EQ(list[2].at("group"), nullptr);  // Fs_Rec belongs to no group
  // A type with no word of its own is shown as "unknown: " followed by its number.
  EXPECT_EQ(list[2].at("serviceType"), "unknown: 8");
  EXPECT_EQ(list[5].at("dependents"), json::parse(R"(["Dhcp"])"));
  EXPECT_EQ(list[5].at("acceptedControls"), json::parse(R"(["stop"])"));
  EXPECT_EQ(list[3].at("acceptedControls"), json::array());  // stopped: none reported
}

TEST_F(CorvanectlCatalogueTest, QueryPrintsEveryFieldAsTextOrJson) {
  // The display name matches in another case, so Dhcp is found.
  ASSERT_EQ(Run({"query", "dhcp client"}), ExitOk) << err;
  // Group dependencies carry " (group)", and an empty list prints " - none - ", so two spaces
  // follow "Dependents:".
  EXPECT_EQ(out,
            "Name: Dhcp\n"
            "Display Name: DHCP Client\n"
            "Start Type: automatic\n"
            "State: running\n"
            "Type: share process\n"
            "Interactive: no\n"
            "Executable: C:\\WINDOWS\\System32\\svchost.exe -k NetworkService\n"
            "Account: NT AUTHORITY\\NetworkService\n"
            "Error Control: 1\n"
            "Group: TDI\n"
            "Dependencies: Tcpip, Afd, PNP_TDI (group)\n"
            "Dependents:  - none - \n"
            "Description: Manages network configuration.\n"
            "Accepted Controls: stop\n");
  EXPECT_EQ(err, "");

  ASSERT_EQ(Run({"query", "DHCP", "--json"}), ExitOk) << err;
  const json dhcp = json::parse(out);
  EXPECT_EQ(dhcp.at("name"), "Dhcp");
  EXPECT_EQ(dhcp.at("group"), "TDI");
  EXPECT_EQ(dhcp.at("dependencies"), json::parse(R"([{"name": "Tcpip", "group": false},
                                                     {"name": "Afd", "group": false},
                                                     {"name": "PNP_TDI", "group": true}])"));
  EXPECT_EQ(dhcp.at("description"), "Manages network configuration.");
}

TEST_F(CorvanectlCatalogueTest, GroupsAsJson) {
  ASSERT_EQ(Run({"groups", "--json"}), ExitOk) << err;
  const json groups = json::parse(out);
  // Six entries: the entry for services without a group comes first, and SpoolerGroup, absent from
  // the listed order, comes last with listed false. Members are shown by display name.
  ASSERT_EQ(groups.size(), 6u);
  EXPECT_EQ(groups[0], json::parse(R"({"name": "- services not belonging to a group",
                                       "listed": false, "members": ["Fs_Rec"]})"));
  EXPECT_EQ(groups[5], json::parse(R"({"name": "SpoolerGroup", "listed": false,
                                       "members": ["Print Spooler, \"main\""]})"));
}

class CorvanectlNamesTest : public CtlFixture {};

TEST_F(CorvanectlNamesTest, NamesAreKeyNamesFirstThenDisplayNamesInAnyCase) {
  // Alpha's display name "beta" is Beta's key name in another case.
  MakeComputer({{"Alpha", "beta"}, {"Beta", "Gamma"}});
  struct Case {
    std::string name;
    int code;
    std::string found;
  };
  // Key names win over display names: "BETA" finds the key Beta rather than Alpha through its
  // display name, and "gamma" reaches Beta only through its display name.
  for (const Case& c : {Case{"BETA", ExitOk, "Beta"}, Case{"gamma", ExitOk, "Beta"},
                        Case{"alpha", ExitOk, "Alpha"}, Case{"Delta", ExitNoService, ""}}) {
    EXPECT_EQ(Run({"query", c.name, "--json"}), c.code) << c.name;
    if (c.code == ExitOk) {
      EXPECT_EQ(json::parse(out).at("name"), c.found) << c.name;
    } else {
      EXPECT_EQ(out, "");
      // The message quotes the name as typed, and nothing goes to out.
      EXPECT_EQ(err, "corvanectl: no service has the name or display name 'Delta'\n");
    }
  }
  // deps fails with the same code for an unknown name.
  EXPECT_EQ(Run({"deps", "Delta"}), ExitNoService);
}

// App needs Database and Cache, Cache needs Database, Database needs Disk Helper and the group
// Storage (whose member is Volume); Web Front needs a service that is not installed.
class CorvanectlDepsTest : public CtlFixture {
 protected:
  CorvanectlDepsTest() {
    // The fourth field lists service dependencies, the fifth group dependencies and the sixth the
    // group a service joins; the last argument lists the groups.
    MakeComputer({{"App", "App Server", 3, {"Db", "Cache"}},
                  {"Cache", "Cache", 3, {"Db"}},
                  {"Db", "Database", 3, {"Disk"}, {"Storage"}},
                  {"Disk", "Disk Helper"},
                  {"Vol", "Volume", 3, {}, {}, "Storage"},
                  {"Web", "Web Front", 3, {"Ghost"}}},
                 {"Storage"});
  }
};

TEST_F(CorvanectlDepsTest, DepsPrintsThePanesTree) {
  struct Case {
    std::vector<std::string> arguments;
    std::string lines;
  };
  // Each row is indented two spaces per level. App needs Database both directly and through Cache,
  // yet Database is shown once, under Cache. --one-level keeps only direct entries but still lists
  // a group's members. --dependents walks the other way, an empty result prints a placeholder
  // line, and Ghost, which is not installed, appears by its name.
  const std::vector<Case> cases = {
      // Database stays only below Cache, its deepest place.
      {{"deps", "App"}, "Cache\n  Database\n    Disk Helper\n    Storage\n      Volume\n"},
      {{"deps", "App", "--one-level"}, "Cache\nDatabase\n"},
      {{"deps", "Database", "--one-level"}, "Disk Helper\nStorage\n  Volume\n"},
      {{"deps", "Disk", "--dependents"}, "Database\n  Cache\n    App Server\n"},
      {{"deps", "Disk"}, " - does not have dependencies - \n"},
      {{"deps", "App", "--dependents"}, " - does not have dependents - \n"},
      {{"deps", "Web"}, "Ghost\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.arguments), ExitOk) << err;
    EXPECT_EQ(out, c.lines) << ::testing::PrintToString(c.arguments);
  }
}

TEST_F(CorvanectlDepsTest, DepsAsJson) {
  // The name is matched in lowercase; JSON gives the depth as a number in place of indentation,
  // and kind tells a service from a group.
  ASSERT_EQ(Run({"--json", "deps", "db"}), ExitOk) << err;
  EXPECT_EQ(json::parse(out), json::parse(R"({
      "name": "Db", "displayName": "Database", "kind": "dependencies", "fullTree": true,
      "nodes": [
        {"text": "Disk Helper", "depth": 0, "kind": "service", "circular": false},
        {"text": "Storage", "depth": 0, "kind": "group", "circular": false},
        {"text": "Volume", "depth": 1, "kind": "service", "circular": false}]})"));

  ASSERT_EQ(Run({"--json", "deps", "Web", "--dependents", "--one-level"}), ExitOk) << err;
  // The placeholder also becomes a node, of kind "none", and Ghost below is marked by its own
  // kind.
  EXPECT_EQ(json::parse(out).at("nodes"), json::parse(R"([{"text": " - does not have dependents - ",
      "depth": 0, "kind": "none", "circular": false}])"));
  ASSERT_EQ(Run({"--json", "deps", "Web"}), ExitOk) << err;
  EXPECT_EQ(json::parse(out).at("nodes")[0].at("kind"), "not installed");
}

}  // namespace
}  // namespace corvanectl::testing
