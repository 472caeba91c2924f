// What the requests write into the change journal of the program folder, and the History
// window's commands that undo a start-type change or an uninstall.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corvane/engine/history_commands.h"
#include "corvane/engine/registry_backup.h"
#include "engine_fixture.h"
#include "platform/sim/registry_tree.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace corvane::testing {
namespace {

using namespace platform;

// What a record says, without its time.
struct Change {
  // The fields a record is compared on; the time is left out, so the expected lists do not depend
  // on the clock.
  std::string serviceName;
  ChangeKind kind;
  std::string was;
  std::string became;
  std::string extra = {};
  // The defaulted equality compares all five fields, extra included, so EXPECT_EQ on two vectors
  // of Change checks both which records were written and the order they were written in.
  bool operator==(const Change&) const = default;
};

// gtest finds this PrintTo through argument-dependent lookup because it sits in Change's
// namespace. A failed comparison then prints the name, the kind word, the old and new value and
// the extra text, instead of raw bytes.
void PrintTo(const Change& change, std::ostream* out) {
  *out << change.serviceName << " " << ChangeKindWord(change.kind) << " " << change.was << " -> "
       << change.became << " " << change.extra;
}

class JournalRecordsTest : public EngineTest {
 protected:
  // Every test starts with the temporary folder as the program's install folder and three
  // services: Alpha, Beta depending on Alpha, and Off, which is disabled.
  JournalRecordsTest() {
    program.InstallDir = folder.path();
    // The backup folder is created up front. The Broken.reg case writes into it by path, and
    // expects the error to name BackupPath("Broken"), so both must point at the same file.
    std::filesystem::create_directories(folder / "registry entries");
    AddService({"Alpha", "Alpha Service"});
    AddService({"Beta", "Beta Service", start::Manual, {"Alpha"}});
    AddService({"Off", "Off Service", start::Disabled});
  }

  // Refreshes the catalogue so the named service is listed, then clears the console so a later
  // Console() search sees only the next request's narration.
  void Select(const std::string& name) {
    FillCatalogue();
    host().selectedService = name;
    host().lines.clear();
  }
  // Reads the whole journal file from disk on each call and drops each record's time.
  std::vector<Change> Changes() const {
    std::vector<Change> changes;
    for (const ChangeRecord& record : ReadJournal(folder / JournalFileName))
      changes.push_back({record.serviceName, record.kind, record.was, record.became, record.extra});
    return changes;
  }
  // The backup folder text is joined to the file name with no separator, so it already ends in
  // one, as the '..' case below also assumes.
  std::string BackupPath(const std::string& name) const {
    return RegistryBackupFolder(folder.path()) + name + ".reg";
  }
  // The History window's commands, each request run to its end at once.
  HistoryCommands Commands() {
    // The launch callback runs the request to its end and reports it taken, so when Revert or
    // Reinstall returns, the registry, the service and the journal already show the result. The
    // refresh flags are ignored.
    return HistoryCommands(dialogs, program, [this](std::int32_t code, RefreshFlags) {
      RunRequest(code);
      return true;
    });
  }
  // Yields null once the key is gone, which the uninstall and reinstall tests check in the
  // simulated registry.
  sim::RegistryKey* ServiceKey(const std::string& name) {
    return hklm.find("SYSTEM\\CurrentControlSet\\Services\\" + name);
  }

  TempFolder folder;
  ScriptedDialogs dialogs;
};

TEST_F(JournalRecordsTest, EachRequestJournalsTheChangesItMade) {
  struct Case {
    const char* what;
    std::vector<std::string> running;  // before the request
    const char* selected;
    std::int32_t code;
    std::vector<Change> changes;
  };
  // An empty list means the request must write nothing: a start type it already has, a start of a
  // running service, a stop of a stopped one, and a refresh. Order matters too. The dependency is
  // journaled before Beta on a start, the dependent before Alpha on a stop, and a disabled
  // service's start-type change before its start.
  const Case cases[] = {
      {"a start type",
       {},
       "Alpha",
       ReqStartTypeAutomatic,
       {{"Alpha", ChangeKind::StartType, "manual", "automatic"}}},
      {"the start type it has", {}, "Alpha", ReqStartTypeManual, {}},
      {"a start", {}, "Alpha", ReqStart, {{"Alpha", ChangeKind::Start, "stopped", "running"}}},
      {"a start of a running service", {"Alpha"}, "Alpha", ReqStart, {}},
      {"a start with a dependency",
       {},
       "Beta",
       ReqStart,
       {{"Alpha", ChangeKind::Start, "stopped", "running"},
        {"Beta", ChangeKind::Start, "stopped", "running"}}},
      {"a stop with a dependent",
       {"Alpha", "Beta"},
       "Alpha",
       ReqStop,
       {{"Beta", ChangeKind::Stop, "running", "stopped"},
        {"Alpha", ChangeKind::Stop, "running", "stopped"}}},
      {"a start of a disabled service",
       {},
       "Off",
       ReqManualAndStart,
       {{"Off", ChangeKind::StartType, "disabled", "manual"},
        {"Off", ChangeKind::Start, "stopped", "running"}}},
      {"a restart",
       {"Alpha"},
       "Alpha",
       ReqRestart,
       {{"Alpha", ChangeKind::Restart, "running", "running"}}},
      {"a pause",
       {"Alpha"},
       "Alpha",
       ReqPauseResume,
       {{"Alpha", ChangeKind::Pause, "running", "paused"}}},
      {"a stop of a stopped service", {}, "Alpha", ReqStop, {}},
      {"a refresh", {}, "Alpha", ReqRefreshAll, {}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh world, so services started by one case do not carry over into the
    // next.
    EngineWorld world;
    // The world journals into the fixture's folder, which is why Changes(), reading through the
    // fixture, sees this world's records.
    world.program.InstallDir = folder.path();
    world.AddService({"Alpha", "Alpha Service"});
    world.AddService({"Beta", "Beta Service", start::Manual, {"Alpha"}});
    world.AddService({"Off", "Off Service", start::Disabled});
    // Lets the pause case go from running to paused.
    world.Behaviour("Alpha").acceptsPause = true;
    for (const std::string& name : c.running)
      world.RunService(name);
    // The journal file is shared by every case, so the previous case's records are removed before
    // this request runs.
    std::filesystem::remove(folder / JournalFileName);
    world.FillCatalogue();
    world.host().selectedService = c.selected;
    world.RunRequest(c.code);
    // The console text is appended to the failure message to show what the request narrated.
    EXPECT_EQ(Changes(), c.changes) << c.what << world.host().Console();
  }
}

TEST_F(JournalRecordsTest, ARecordHasTheClocksTimeAndBothNames) {
  // The virtual clock counts milliseconds here: 3,723,000 ms is 3,723 s, that is 1 h, 2 min and 3
  // s.
  clock.advance(3'723'000);  // 01:02:03
  Select("Beta");
  RunRequest(ReqStartTypeDisabled);
  const std::vector<ChangeRecord> records = ReadJournal(folder / JournalFileName);
  ASSERT_EQ(records.size(), 1u);
  // The fields are separated by tabs: time, service name, display name, kind word, old value, new
  // value and extra. The empty extra field leaves a trailing tab.
  EXPECT_EQ(JournalLine(records[0]),
            "2006-12-12 01:02:03\tBeta\tBeta Service\tstart type\tmanual\tdisabled\t");
}

TEST_F(JournalRecordsTest, FailedChangesAreNotJournaled) {
  // Alpha is made to fail on start. The console must carry the error, and nothing is journaled for
  // a change that did not take place.
  Behaviour("Alpha").outcome = sim::StartOutcome::Fails;
  Behaviour("Alpha").exitCode = 1067;
  Select("Alpha");
  RunRequest(ReqStart);
  ASSERT_NE(host().Console().find("\nerror: service did not start"), std::string::npos)
      << host().Console();
  EXPECT_TRUE(Changes().empty());
}

TEST_F(JournalRecordsTest, AJournalThatCannotBeWrittenDoesNotStopTheChange) {
  // A directory in the journal's place makes writing the file fail. The start must still complete
  // and report success.
  std::filesystem::create_directories(folder / JournalFileName);
  Select("Alpha");
  RunRequest(ReqStart);
  EXPECT_EQ(StateOf("Alpha"), state::Running);
  EXPECT_NE(host().Console().find("\nservice successfully started."), std::string::npos);
}

TEST_F(JournalRecordsTest, AnUninstallJournalsItsBackupFile) {
  // Alpha runs first so that Beta has its dependency up. The uninstall record carries the full
  // path of its .reg backup as its extra text.
  RunService("Alpha");
  Select("Beta");
  RunRequest(ReqUninstall);
  EXPECT_EQ(Changes(), (std::vector<Change>{{"Beta", ChangeKind::Uninstall, "installed",
                                             "uninstalled", BackupPath("Beta")}}));
}

TEST_F(JournalRecordsTest, AnAppliedSnapshotNotesItsChanges) {
  Select("Alpha");
  program.BatchList[0] = ServiceRecord{};
  // The lower-case 'alpha' in the list still matches the installed service; the expected records
  // name it Alpha.
  program.BatchList[0].ServiceName = "alpha";
  program.BatchList[0].StartType = start::Automatic;
  program.BatchList[0].State = state::Running;
  program.BatchList[1] = program.BatchList[0];
  program.BatchList[1].ServiceName = "Beta";
  program.BatchList[1].StartType = start::Manual;
  program.BatchCount = 2;
  // The same two-entry list runs twice, first applying start types, then states. Alpha goes from
  // manual to automatic and is then started. Beta is already manual, so it only gets a start
  // record. Every record carries 'applied snapshot' as its extra text.
  for (const int mode : {BatchModeStartTypes, BatchModeStates}) {
    program.BatchMode = mode;
    RunRequest(ReqExecuteBatch);
  }
  EXPECT_EQ(Changes(),
            (std::vector<Change>{
                {"Alpha", ChangeKind::StartType, "manual", "automatic", "applied snapshot"},
                {"Alpha", ChangeKind::Start, "stopped", "running", "applied snapshot"},
                {"Beta", ChangeKind::Start, "stopped", "running", "applied snapshot"}}));
}

TEST_F(JournalRecordsTest, RevertSetsTheOldStartTypeAndIsJournaledItself) {
  Select("Beta");
  RunRequest(ReqStartTypeDisabled);
  // The only row is the disable. RevertStartType gives its old value, manual, as the type to go
  // back to.
  const std::vector<ChangeRecord> rows = HistoryRows(program.InstallDir);
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(RevertStartType(rows[0]), start::Manual);

  // The first confirmation is refused, so Beta stays disabled. The second Revert has no scripted
  // answer left and goes ahead, as the start type then shows.
  dialogs.answers = {DialogResult::No};
  Commands().Revert(rows[0]);
  EXPECT_EQ(StartTypeOf("Beta"), start::Disabled);

  host().lines.clear();
  Commands().Revert(rows[0]);
  EXPECT_EQ(StartTypeOf("Beta"), start::Manual);
  EXPECT_EQ(dialogs.asked.back().text, "Set the start type of 'Beta Service' back to 'manual' ?");
  // Narrated as the start-type commands are.
  EXPECT_NE(host().Console().find("\nservice: Beta Service\nsetting starttype: manual\nstatus "
                                  "updated"),
            std::string::npos)
      << host().Console();
  // Only the revert that went ahead is journaled, and it is journaled as an ordinary start-type
  // change from disabled to manual.
  EXPECT_EQ(Changes(),
            (std::vector<Change>{{"Beta", ChangeKind::StartType, "manual", "disabled"},
                                 {"Beta", ChangeKind::StartType, "disabled", "manual"}}));
  // The names staged for the revert's request are cleared once it has run, so no later request
  // acts on Beta again.
  EXPECT_TRUE(program.BulkServiceNames.empty());
  // The newest first.
  EXPECT_EQ(HistoryRows(program.InstallDir).front().was, "disabled");
}

TEST_F(JournalRecordsTest, ADroppedRequestLeavesNoServiceBehindForTheNextCommand) {
  // Every launch is refused here. Neither command may leave its staged input behind in the program
  // state.
  HistoryCommands dropping(dialogs, program, [](std::int32_t, RefreshFlags) { return false; });
  // Fields in order: an empty time, the name, the display name, the kind, the old value, the new
  // value and the extra text.
  ChangeRecord change{{}, "Beta", "Beta Service", ChangeKind::StartType, "manual", "disabled", ""};
  dropping.Revert(change);
  EXPECT_TRUE(program.BulkServiceNames.empty());
  change.kind = ChangeKind::Uninstall;
  change.extra = BackupPath("Beta");
  dropping.Reinstall(change);
  // The optional reinstall source must be reset when the request was not taken.
  EXPECT_FALSE(program.ReinstallFrom);
}

TEST_F(JournalRecordsTest, ReinstallBringsTheServiceBackWithItsSettings) {
  // Beta's key gets a value and a subkey holding a DWORD, so the test can tell that the backup
  // restores both, not just the key.
  ServiceKey("Beta")->setValue({"Description", RegKind::String, sim::stringData("Does beta.")});
  ServiceKey("Beta")->create("Parameters").setValue({"Level", RegKind::Dword, sim::dwordData(7)});
  Select("Beta");
  RunRequest(ReqUninstall);
  // The uninstall removed the whole key, subkey included, from the simulated registry.
  ASSERT_EQ(ServiceKey("Beta"), nullptr);
  const std::vector<ChangeRecord> rows = HistoryRows(program.InstallDir);
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_TRUE(CanReinstall(rows[0]));

  host().lines.clear();
  Commands().Reinstall(rows[0]);
  EXPECT_EQ(dialogs.asked.back().text,
            "Install 'Beta Service' again from its registry backup?\n" + BackupPath("Beta"));
  ASSERT_NE(ServiceKey("Beta"), nullptr) << host().Console();
  EXPECT_EQ(sim::textOfData(ServiceKey("Beta")->value("Description")->data), "Does beta.");
  EXPECT_EQ(ServiceKey("Beta")->find("Parameters")->value("Level")->data, sim::dwordData(7));
  // The reinstalled service returns with its old start type, and stopped.
  EXPECT_EQ(StartTypeOf("Beta"), start::Manual);
  EXPECT_EQ(StateOf("Beta"), state::Stopped);
  // It starts again with its dependency.
  Select("Beta");
  RunRequest(ReqStart);
  EXPECT_EQ(StateOf("Alpha"), state::Running);
  EXPECT_EQ(StateOf("Beta"), state::Running);
  const std::vector<Change> changes = Changes();
  // Four records: the uninstall, the reinstall, then the starts of Alpha and Beta from the last
  // request.
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes[1], (Change{"Beta", ChangeKind::Reinstall, "uninstalled", "installed",
                                BackupPath("Beta")}));
  EXPECT_FALSE(program.ReinstallFrom);
}

TEST_F(JournalRecordsTest, ReinstallRefusesWhatItCannotImport) {
  Select("Beta");
  RunRequest(ReqUninstall);
  // A valid backup written outside the backup folder, and a malformed one inside it.
  const std::string outside = folder.write("elsewhere/Beta.reg", "REGEDIT4\r\n");
  TempFolder::writeFile(folder / "registry entries" / "Broken.reg", "REGEDIT4\r\n[oops\r\n");
  struct Case {
    std::string serviceName;
    std::string backupFile;
    std::string error;
  };
  // Each case stages the reinstall source directly. The request must refuse before touching the
  // registry in five situations: a file outside the backup folder, the same file reached through
  // '..', a missing file, a name that is already installed, and a file the registry editor cannot
  // import.
  const Case cases[] = {
      {"Beta", outside,
       "\nerror: the backup file " + outside + " is not in " + RegistryBackupFolder(folder.path()) +
           "; nothing imported"},
      {"Beta",
       RegistryBackupFolder(folder.path()) + ".." + PathSeparator + "elsewhere" + PathSeparator +
           "Beta.reg",
       "is not in"},
      {"Beta", BackupPath("Missing"),
       "\nerror: the backup file " + BackupPath("Missing") + " does not exist; nothing imported"},
      {"Alpha", BackupPath("Beta"),
       "\nerror: a service named Alpha is installed; nothing imported"},
      {"Beta", BackupPath("Broken"),
       "\nerror: unable to import reg entry: the registry editor "
       "cannot import " +
           BackupPath("Broken")},
  };
  for (const Case& c : cases) {
    // Refreshes the catalogue and clears the console for each case.
    Select("Alpha");
    program.ReinstallFrom =
        ReinstallSource{c.serviceName, c.serviceName + " display", c.backupFile};
    RunRequest(ReqReinstall);
    EXPECT_NE(host().Console().find(c.error), std::string::npos) << host().Console();
    // Beta stays uninstalled, and the journal still holds only the uninstall record.
    EXPECT_EQ(ServiceKey("Beta"), nullptr) << c.backupFile;
    EXPECT_EQ(Changes().size(), 1u) << c.backupFile;
  }
}

// Windows' service control manager reads the Services key only when the system starts: an
// imported key is a service again only after that, which the console says instead of an error.
class ImportOnlyProcesses : public platform::Processes {
 public:
  // Nothing can be started detached, while runAndWait reports success without touching the
  // simulated registry.
  bool startDetached(const std::string&, const std::vector<std::string>&, std::string&) override {
    return false;
  }
  bool runAndWait(const std::string&, const std::string&, std::string&) override { return true; }
};

TEST_F(JournalRecordsTest, AnImportTheManagerSeesOnlyAfterARestartIsSaidSoAndJournaled) {
  Select("Beta");
  RunRequest(ReqUninstall);
  ImportOnlyProcesses importOnly;
  // The worker uses these programs instead of the simulated computer's. The import is reported as
  // done, yet the service manager does not list Beta.
  processes = &importOnly;
  Select("Alpha");
  host().lines.clear();
  program.ReinstallFrom = ReinstallSource{"Beta", "Beta Service", BackupPath("Beta")};
  RunRequest(ReqReinstall);
  EXPECT_NE(host().Console().find("\nimporting " + BackupPath("Beta") +
                                  " ...\nreg entry imported: the service is back once the "
                                  "system has restarted\n"),
            std::string::npos)
      << host().Console();
  const std::vector<Change> changes = Changes();
  ASSERT_EQ(changes.size(), 2u);
  // The reinstall is still journaled, with a new value that says the service returns only after a
  // restart.
  EXPECT_EQ(changes[1], (Change{"Beta", ChangeKind::Reinstall, "uninstalled",
                                "installed after a restart", BackupPath("Beta")}));
}

}  // namespace
}  // namespace corvane::testing
