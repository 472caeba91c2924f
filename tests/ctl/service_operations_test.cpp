/*
 * Drives the state-changing commands against fixture computers and checks the exact transcript on
 * out, the messages on err, the exit code and the states left behind. Each table case rebuilds its
 * computer, so no case inherits another's changes. States and start types are read back by a
 * separate --json query run that leaves the fixture's captured output alone. Prompts are answered
 * only by flags: without one, the command writes its question to err and fails.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "corvane/engine/change_journal.h"
#include "ctl/ctl_fixture.h"

namespace corvanectl::testing {
namespace {

using ::testing::HasSubstr;

// Web Front needs Database and Cache, Database needs Disk Helper; Reports needs Old Store, which
// is disabled; Orphan needs a service that is not installed; Bad Service fails when it starts;
// Runner runs and accepts pause. Every service starts and stops at once.
const std::vector<FixtureService> Services = {
    {"Web", "Web Front", 3, {"Db", "Cache"}},
    {"Db", "Database", 3, {"Disk"}},
    {"Cache", "Cache"},
    {"Disk", "Disk Helper"},
    {"Rep", "Reports", 3, {"Old"}},
    {"Old", "Old Store", 4},
    {"Orphan", "Orphan", 3, {"Ghost"}},
    {"Bad", "Bad Service", 3, {}, {}, "", {"Outcome=fails:1066"}},
    {"Run", "Runner", 3, {}, {}, "", {"State=running", "Accepts=stop,pause"}},
};

// The same, with Web Front, Database and Disk Helper running.
std::vector<FixtureService> WebRunning() {
  // A copy, so Services itself stays as declared. Cache gets no behaviour and stays stopped, so
  // Web Front runs while one of its dependencies does not.
  std::vector<FixtureService> services = Services;
  for (FixtureService& service : services) {
    if (service.name == "Web" || service.name == "Db" || service.name == "Disk")
      service.behaviour = {"State=running"};
  }
  return services;
}

class CorvanectlOperationsTest : public CtlFixture {
 protected:
  // Calls runCorvanectl directly rather than Run, so the out and err of the command under test
  // survive. parse throws on output that is not JSON, and .at throws if "state" is absent.
  std::string StateOf(const std::string& name) {
    std::ostringstream outStream, errStream;
    runCorvanectl({"--machine", machine, "--json", "query", name}, outStream, errStream,
                  environment);
    return nlohmann::json::parse(outStream.str()).at("state");
  }
  // Like StateOf but reads startType, which comes back as a word such as "manual" or "disabled".
  std::string StartTypeOf(const std::string& name) {
    std::ostringstream outStream, errStream;
    runCorvanectl({"--machine", machine, "--json", "query", name}, outStream, errStream,
                  environment);
    return nlohmann::json::parse(outStream.str()).at("startType");
  }
};

TEST_F(CorvanectlOperationsTest, TranscriptsReadLikeTheConsole) {
  struct Case {
    std::string what;
    std::vector<FixtureService> computer;
    std::vector<std::string> arguments;
    int code;
    std::string out;
    std::string err;
    // Only the services named here are checked after the run; the others are not looked at.
    std::map<std::string, std::string> statesAfter;
  };
  // Dependencies start depth first in declared order. Web needs Db then Cache, and Db first needs
  // Disk, so the order is Disk Helper, Database, Cache, then Web Front. A missing dependency fails
  // with 1068 before anything starts. System error texts end in \r\n, which the expected strings
  // keep. Stopping Database stops its running dependent Web Front but leaves Disk Helper running.
  const std::vector<Case> cases = {
      {"start with dependencies",
       Services,
       {"start", "web front"},
       ExitOk,
       "\nservice: Web Front\ncontrols to send: start"
       "\ndependency -> starting: Disk Helper ... done."
       "\ndependency -> starting: Database ... done."
       "\ndependency -> starting: Cache ... done."
       "\nstarting: Web Front ...\nservice successfully started.\n",
       "",
       {{"Web", "running"}, {"Db", "running"}, {"Disk", "running"}, {"Cache", "running"}}},
      {"a disabled dependency is set to manual on the way",
       Services,
       {"start", "Rep"},
       ExitOk,
       "\nservice: Reports\ncontrols to send: start"
       "\nOld Store: changing starttype to manual ... done."
       "\ndependency -> starting: Old Store ... done."
       "\nstarting: Reports ...\nservice successfully started.\n",
       "",
       {{"Rep", "running"}, {"Old", "running"}}},
      {"a missing dependency",
       Services,
       {"start", "Orphan"},
       ExitFailed,
       "\nservice: Orphan\ncontrols to send: start\nerror dependency not found: Ghost"
       "\nerror: can't start service Orphan"
       "\nerrorcode: 1068 - The dependency service or group failed to start.\r\n",
       "",
       {{"Orphan", "stopped"}}},
      {"a failing start",
       Services,
       {"start", "Bad"},
       ExitFailed,
       "\nservice: Bad Service\ncontrols to send: start\nstarting: Bad Service ..."
       "\nerror: service did not start"
       "\nerrorcode: 1066 - The service has returned a service-specific error code.\r\n",
       "",
       {{"Bad", "stopped"}}},
      {"a disabled service is not started without --enable",
       Services,
       {"start", "Old"},
       ExitFailed,
       "",
       "corvanectl: Service disabled !: Service 'Old Store' is disabled !    In order to be "
       "started, first it must be enabled.    Set StartupType to 'manual' and then start ? "
       "(--enable answers yes)\n",
       {{"Old", "stopped"}}},
      {"a disabled service with --enable",
       Services,
       {"start", "--enable", "Old"},
       ExitOk,
       "\nservice: Old Store\ncontrols to send: manual, start\nsetting starttype: manual"
       "\nOld Store: changing starttype to manual ... done."
       "\nstarting: Old Store ...\nservice successfully started.\n",
       "",
       {{"Old", "running"}}},
      {"stop with running dependents needs --with-dependents",
       WebRunning(),
       {"stop", "Db"},
       ExitFailed,
       "",
       "corvanectl: Stop service tree ?: The following services depending on 'Database'     "
       "      appear to be running at this moment:      Web Front  These services and their "
       "running dependents will be recursively           stopped before attempting to stop "
       "'Database'. Do you wish to continue ? (--with-dependents answers yes)\n",
       {{"Db", "running"}, {"Web", "running"}}},
      {"stop with dependents",
       WebRunning(),
       {"stop", "Db", "--with-dependents"},
       ExitOk,
       "\nservice: Database\ncontrols to send: stop"
       "\ndependent -> stopping: Web Front ... done."
       "\nstopping: Database ...\nservice successfully stopped.\n",
       "",
       {{"Db", "stopped"}, {"Web", "stopped"}, {"Disk", "running"}}},
      {"stop with stopped dependents asks nothing",
       Services,
       {"stop", "Disk"},
       ExitOk,
       "\nservice: Disk Helper\ncontrols to send: stop\nalready stopped.\n",
       "",
       {{"Disk", "stopped"}}},
      {"restart",
       Services,
       {"restart", "Runner"},
       ExitOk,
       "\nservice: Runner\ncontrols to send: stop, start\nstopping: Runner ..."
       "\nservice stopped; restarting...\nstarting: Runner ...\nservice successfully restarted\n",
       "",
       {{"Run", "running"}}},
      {"restart of a stopped service",
       Services,
       {"restart", "Bad"},
       ExitFailed,
       "\nservice: Bad Service\ncontrols to send: stop, start\nerror: can't stop service"
       "\nerrorcode: 1062 - The service has not been started.\n",
       "",
       {{"Bad", "stopped"}}},
      {"pause",
       Services,
       {"pause", "run"},
       ExitOk,
       "\nservice: Runner\ncontrols to send: pause\nwaiting service to pause..."
       "\nservice successfully paused.\n",
       "",
       {{"Run", "paused"}}},
      {"pause of a stopped service",
       Services,
       {"pause", "Cache"},
       ExitFailed,
       "\nservice: Cache\ncontrols to send: pause"
       "\nerror: the service is neither running nor paused; no control sent.\n",
       "",
       {{"Cache", "stopped"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rewriting the files resets every state. The earlier case that started Old Store and set it
    // to manual does not affect the next case, which still finds it disabled.
    MakeComputer(c.computer);
    EXPECT_EQ(Run(c.arguments), c.code);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(err, c.err);
    for (const auto& [name, state] : c.statesAfter)
      EXPECT_EQ(StateOf(name), state) << name;
  }
}

// The first pause leaves Runner paused. The second, on a paused service, resumes it and prints the
// resume transcript instead.
TEST_F(CorvanectlOperationsTest, PauseResumesAPausedService) {
  MakeComputer(Services);
  ASSERT_EQ(Run({"pause", "Run"}), ExitOk) << err;
  EXPECT_EQ(Run({"pause", "Run"}), ExitOk) << err;
  EXPECT_EQ(out,
            "\nservice: Runner\ncontrols to send: pause\nwaiting service to resume..."
            "\nservice successfully resumed\n");
  EXPECT_EQ(StateOf("Run"), "running");
}

TEST_F(CorvanectlOperationsTest, SetStartType) {
  MakeComputer(Services);
  // Runner begins as manual, the default startType 3.
  EXPECT_EQ(Run({"set-start-type", "Runner", "disabled"}), ExitOk) << err;
  EXPECT_EQ(out, "\nservice: Runner\nsetting starttype: disabled\nstatus updated\n");
  EXPECT_EQ(err, "");
  EXPECT_EQ(StartTypeOf("Run"), "disabled");

  // Boot is for drivers: the platform refuses it, in a box and on the console.
  EXPECT_EQ(Run({"set-start-type", "Runner", "boot"}), ExitFailed);
  EXPECT_EQ(out,
            "\nservice: Runner\nsetting starttype: boot\nerror:\n"
            "The parameter is incorrect.\r\n\n");
  EXPECT_EQ(err,
            "corvanectl: error: Unable to update config!  Error: The parameter is incorrect.\n");
  EXPECT_EQ(StartTypeOf("Run"), "disabled");
}

// Only real changes are journalled. The second set to disabled changes nothing, and the failed
// start adds no record, so exactly one remains: manual to disabled. The program folder is created
// first because the journal goes to history.txt inside it.
TEST_F(CorvanectlOperationsTest, ChangesGoIntoTheJournalOfTheProgramFolder) {
  MakeComputer(Services);
  std::filesystem::create_directories(folder.path("program"));
  EXPECT_EQ(Run({"set-start-type", "Runner", "disabled"}), ExitOk) << err;
  EXPECT_EQ(Run({"set-start-type", "Runner", "disabled"}), ExitOk) << err;
  EXPECT_EQ(Run({"start", "Bad Service"}), ExitFailed);
  const std::vector<corvane::ChangeRecord> records =
      corvane::ReadJournal(folder.path("program/history.txt"));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].serviceName, "Run");
  EXPECT_EQ(records[0].kind, corvane::ChangeKind::StartType);
  EXPECT_EQ(records[0].was, "manual");
  EXPECT_EQ(records[0].became, "disabled");
}

TEST_F(CorvanectlOperationsTest, BackupAndUninstall) {
  MakeComputer(Services);
  // Without the backup folder nothing is saved and nothing is deleted.
  EXPECT_EQ(Run({"uninstall", "Runner", "--yes"}), ExitFailed);
  EXPECT_THAT(out, HasSubstr("\nunable to save reg entry. uninstall aborted\n"));
  EXPECT_THAT(err, HasSubstr("corvanectl: Error: Unable to save reg entry! Service name: Runner"));
  EXPECT_EQ(StateOf("Run"), "stopped");

  // With "registry entries" present, backup writes <key name>.reg there. "runner" finds the
  // service by its display name regardless of case.
  std::filesystem::create_directories(folder.path("program/registry entries"));
  const std::string backup = folder.path("program/registry entries/Run.reg");
  EXPECT_EQ(Run({"backup", "runner"}), ExitOk) << err;
  EXPECT_EQ(out, "\nservice: Runner\noperation: backup\ncalling regedit ...\nentry saved in: " +
                     backup + "\nservice successfully backed up\n");
  EXPECT_EQ(err, "corvanectl: Reg entry saved: Service name: Runner Reg entry saved in: " +
                     folder.path("program/registry entries/") + "\n");
  EXPECT_TRUE(std::filesystem::exists(backup));

  // Uninstall asks first.
  EXPECT_EQ(Run({"uninstall", "Runner"}), ExitFailed);
  EXPECT_EQ(out, "");
  EXPECT_THAT(err, HasSubstr("corvanectl: Confirm uninstall: You choosed to uninstall service: "
                             "Runner There is no rollback"));
  EXPECT_THAT(err, HasSubstr("(--yes answers yes)\n"));

  // The earlier backup is deleted, so its reappearance shows that uninstall writes its own backup
  // before removing the service.
  std::filesystem::remove(backup);
  EXPECT_EQ(Run({"uninstall", "Runner", "--yes"}), ExitOk) << err;
  EXPECT_EQ(out,
            "\nservice: Runner\noperation: uninstall\nattempting to stop service"
            "\nalready stopped.\nbacking up...\nentry saved in: " +
                backup + "\nuninstalling...\nservice successfully uninstalled\n");
  EXPECT_TRUE(std::filesystem::exists(backup));
  // The service is gone, so query now exits with ExitNoService.
  EXPECT_EQ(Run({"query", "Runner"}), ExitNoService);
}

}  // namespace
}  // namespace corvanectl::testing
