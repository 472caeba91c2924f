// Which service commands the selected service offers, over records of every type, state,
// accepted control and start type.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/fake_platform.h"
#include "corvane/catalogue/refresh_catalogue.h"
#include "corvane/engine/command_rules.h"
#include "support/scripted_dialogs.h"

namespace corvane {
namespace {

// Fills only the fields the command rules read. The default start type 3 is manual, the fourth
// letter in StartTypeCommands.
ServiceRecord Record(std::int32_t type, std::uint32_t state, bool acceptsStop, bool acceptsPause,
                     std::uint32_t startType = 3, const std::string& name = "Alpha") {
  ServiceRecord record;
  record.ServiceName = name;
  record.DisplayName = name + " display";
  record.ServiceType = type;
  record.State = state;
  record.AcceptsStop = acceptsStop ? 1 : 0;
  record.AcceptsPause = acceptsPause ? 1 : 0;
  record.StartType = startType;
  return record;
}

// The available run commands as letters: S start, R restart, P pause, T stop, m "man && stop",
// a "auto && start".
std::string RunCommands(const ServiceCommandStates& states) {
  // Letters are appended in a fixed order, so each expected string in the table can be compared
  // exactly.
  std::string letters;
  letters += states.Start ? "S" : "";
  letters += states.Restart ? "R" : "";
  letters += states.Pause ? "P" : "";
  letters += states.Stop ? "T" : "";
  letters += states.ManualAndStop ? "m" : "";
  letters += states.AutoAndStart ? "a" : "";
  return letters;
}

// The available start types as letters: B boot, S system, A automatic, M manual, D disabled.
std::string StartTypeCommands(const ServiceCommandStates& states) {
  // The index into StartTypes is the start type number, 0 through 4, and picks its letter from
  // this string.
  const char letters[] = "BSAMD";
  std::string available;
  for (std::size_t i = 0; i < states.StartTypes.size(); ++i) {
    if (states.StartTypes[i])
      available += letters[i];
  }
  return available;
}

// One row of the run-command table. The type is the service type bits, and the state is the SCM
// state number that the row's label names: 1 stopped, 2 start pending, 3 stop pending, 4 running,
// 5 continue pending, 6 pause pending, 7 paused.
struct RunCase {
  const char* what;
  std::int32_t type;
  std::uint32_t state;
  bool acceptsStop;
  bool acceptsPause;
  const char* expected;
};

class RunCommandsTest : public ::testing::TestWithParam<RunCase> {};

// Besides the run commands, each row checks that saving the key and uninstalling stay offered
// whatever the state.
TEST_P(RunCommandsTest, FollowTheTypeStateAndAcceptedControls) {
  const RunCase& c = GetParam();
  const ServiceCommandStates states =
      ServiceCommandsFor(Record(c.type, c.state, c.acceptsStop, c.acceptsPause));
  EXPECT_EQ(RunCommands(states), c.expected) << c.what;
  // Whatever runs, the key can be saved and the service uninstalled.
  EXPECT_TRUE(states.UnInstall) << c.what;
  EXPECT_TRUE(states.SaveRegEntry) << c.what;
}

// A stopped service offers start and automatic-and-start. Start-pending and continue-pending offer
// only stop, even when stop is not accepted, and the other pending states offer nothing. Restart,
// stop and manual-and-stop need an accepted stop, while pause needs an accepted pause. Kernel
// (0x1) and file system (0x2) drivers get no run commands, but a recognizer driver (0x8) is
// treated like a service.
INSTANTIATE_TEST_SUITE_P(
    Table, RunCommandsTest,
    ::testing::Values(RunCase{"stopped", 0x10, 1, true, true, "Sa"},
                      RunCase{"stopped, accepting nothing", 0x20, 1, false, false, "Sa"},
                      RunCase{"start pending", 0x20, 2, true, false, "T"},
                      RunCase{"start pending, not accepting stop", 0x20, 2, false, false, "T"},
                      RunCase{"stop pending", 0x10, 3, true, true, ""},
                      RunCase{"running, stop and pause", 0x10, 4, true, true, "RPTm"},
                      RunCase{"running, stop only", 0x110, 4, true, false, "RTm"},
                      RunCase{"running, pause only", 0x20, 4, false, true, "P"},
                      RunCase{"running, nothing accepted", 0x20, 4, false, false, ""},
                      RunCase{"continue pending", 0x20, 5, true, true, "T"},
                      RunCase{"pause pending", 0x20, 6, true, true, ""},
                      RunCase{"paused, stop accepted", 0x20, 7, true, true, "PTm"},
                      RunCase{"paused, stop not accepted", 0x20, 7, false, true, "P"},
                      RunCase{"kernel driver running", 0x1, 4, true, false, ""},
                      RunCase{"kernel driver stopped", 0x1, 1, false, false, ""},
                      RunCase{"file system driver stopped", 0x2, 1, false, false, ""},
                      RunCase{"recognizer driver stopped", 0x8, 1, false, false, "Sa"},
                      RunCase{"recognizer driver running", 0x8, 4, true, false, "RTm"},
                      RunCase{"interactive shared service running", 0x120, 4, true, true, "RPTm"}));

struct StartTypeCase {
  std::int32_t type;
  const char* expected;
};

class StartTypeCommandsTest : public ::testing::TestWithParam<StartTypeCase> {};

TEST_P(StartTypeCommandsTest, ServicesInAProcessCannotBeBootOrSystem) {
  const StartTypeCase& c = GetParam();
  EXPECT_EQ(StartTypeCommands(ServiceCommandsFor(Record(c.type, 1, false, false))), c.expected)
      << "type " << c.type;
}

// Types with the 0x10 or 0x20 bit alone, with or without 0x100, lose boot and system. The driver
// types, 0x30 and 0 keep all five.
INSTANTIATE_TEST_SUITE_P(Table, StartTypeCommandsTest,
                         ::testing::Values(StartTypeCase{0x10, "AMD"}, StartTypeCase{0x20, "AMD"},
                                           StartTypeCase{0x100, "AMD"}, StartTypeCase{0x110, "AMD"},
                                           StartTypeCase{0x120, "AMD"}, StartTypeCase{0x1, "BSAMD"},
                                           StartTypeCase{0x2, "BSAMD"}, StartTypeCase{0x8, "BSAMD"},
                                           StartTypeCase{0x30, "BSAMD"},
                                           StartTypeCase{0x0, "BSAMD"}));

// The drop-down's start type is set for start types 0 through 4 and left empty for anything else,
// including 5 and all bits set.
TEST(StartTypeDown, IsTheCurrentStartTypeAndNoneOutsideTheFive) {
  for (std::uint32_t startType = 0; startType <= 4; ++startType) {
    EXPECT_EQ(ServiceCommandsFor(Record(0x10, 1, false, false, startType)).StartTypeDown,
              startType);
  }
  EXPECT_FALSE(ServiceCommandsFor(Record(0x10, 1, false, false, 5)).StartTypeDown);
  EXPECT_FALSE(ServiceCommandsFor(Record(0x10, 1, false, false, 0xFFFFFFFF)).StartTypeDown);
}

// Each of the three fake services fails one step: opening it, querying its config, or querying its
// status. The refresh still lists all three, and none gets a start type for the drop-down. The
// enumeration, config and status buffers are scratch space the refresh writes into.
TEST(StartTypeDown, NoneForAServiceWhoseOpenOrQueryFailed) {
  testing::FakeScm scm;
  testing::FakeRegistry registry;
  testing::ScriptedDialogs dialogs;
  for (const char* name : {"NoOpen", "NoConfig", "NoStatus"}) {
    scm.services.push_back(testing::makeService(name));
  }
  scm.services[0].failOpen = true;
  scm.services[1].failConfig = true;
  scm.services[2].failStatus = true;
  Catalogue catalogue;
  std::vector<platform::EnumServiceEntry> enumBuffer;
  platform::ServiceConfig configBuffer;
  platform::ServiceStatus statusBuffer;
  RefreshCatalogue({scm, registry, dialogs, true, testing::FakeScm::ManagerHandle, enumBuffer,
                    configBuffer, statusBuffer},
                   catalogue);
  ASSERT_EQ(catalogue.ServiceCount, 3u);
  for (std::size_t i = 0; i < catalogue.ServiceCount; ++i) {
    EXPECT_FALSE(ServiceCommandsFor(catalogue.ServiceTable[i]).StartTypeDown)
        << catalogue.ServiceTable[i].ServiceName;
  }
}

// RpcSs here is a shared-process service that is running and accepts no controls. It offers only
// automatic and manual, and no uninstall, but its key can still be saved.
TEST(RemoteProcedureCall, KeepsAutomaticAndManualAndTheBackupButNeitherDisableNorUninstall) {
  const ServiceCommandStates rpc = ServiceCommandsFor(Record(0x20, 4, false, false, 2, "RpcSs"));
  EXPECT_EQ(StartTypeCommands(rpc), "AM");
  EXPECT_FALSE(rpc.UnInstall);
  EXPECT_TRUE(rpc.SaveRegEntry);
  EXPECT_EQ(rpc.StartTypeDown, 2u);
  // Its run commands follow the usual rules.
  EXPECT_EQ(RunCommands(rpc), "");

  // As a driver type it still loses Boot and System.
  EXPECT_EQ(StartTypeCommands(ServiceCommandsFor(Record(0x1, 4, false, false, 2, "RpcSs"))), "AM");
  // The key name is compared exactly.
  const ServiceCommandStates other = ServiceCommandsFor(Record(0x20, 4, false, false, 2, "rpcss"));
  EXPECT_EQ(StartTypeCommands(other), "AMD");
  EXPECT_TRUE(other.UnInstall);
}

// A default-constructed states value stands for no selection, so everything is off and no start
// type is shown.
TEST(NoSelection, OffersNothing) {
  const ServiceCommandStates none;
  EXPECT_EQ(RunCommands(none), "");
  EXPECT_EQ(StartTypeCommands(none), "");
  EXPECT_FALSE(none.UnInstall);
  EXPECT_FALSE(none.SaveRegEntry);
  EXPECT_FALSE(none.StartTypeDown);
}

}  // namespace
}  // namespace corvane
