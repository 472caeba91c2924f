/*
 * Runs the tool's snapshot take, diff and apply subcommands against a fixture computer of four
 * services and checks exit codes, printed text and the snapshot files. Run fills out and err for
 * each call, and tests that need a particular file write it into the fixture's folder, where the
 * snapshot path points. A diff that finds differences exits ExitFailed, and apply --dry-run prints
 * the same list as diff without changing anything. A real apply sets start types in one batch and
 * statuses in a second, and later diffs show what is left over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ctl/ctl_fixture.h"

namespace corvanectl::testing {
namespace {

using json = nlohmann::json;

// App needs Db; RpcSs is disabled (a snapshot corrects it to automatic); Kbd is a kernel driver,
// never part of a snapshot.
class CorvanectlSnapshotTest : public CtlFixture {
 protected:
  // The third field follows the start types that take writes out: 3 comes out as manual and 2 as
  // automatic. An entry with State=running is written as started, and one without it as stopped.
  CorvanectlSnapshotTest() {
    MakeComputer({{"App", "App Server", 3, {"Db"}},
                  {"Db", "Database", 2, {}, {}, "", {"State=running"}},
                  {"Kbd", "Keyboard", 1, {}, {}, "", {"State=running"}, 1},
                  {"RpcSs", "Remote Procedure Call (RPC)", 4}});
  }
  // Tests that prepare their own file write lab.snapshot into the same folder, so this path
  // reaches it.
  std::string snapshot = folder.path("lab.snapshot");
};

TEST_F(CorvanectlSnapshotTest, TakeWritesTheWindowsFile) {
  ASSERT_EQ(Run({"snapshot", "take", snapshot}), ExitOk) << err;
  EXPECT_EQ(out, "");
  // The file uses CRLF, puts the options section first and a blank line after each section. Kbd
  // gets no section, and RpcSs is written as automatic although the computer has it disabled.
  EXPECT_EQ(corvane::testing::TempFolder::readFile(snapshot),
            "[-options-]\r\nApplyStatus=0\r\nApplyStartType=0\r\n\r\n"
            "[App]\r\nDisplayName=App Server\r\nStartupType=manual\r\nCurrentStatus=stopped\r\n\r\n"
            "[Db]\r\nDisplayName=Database\r\nStartupType=automatic\r\nCurrentStatus=started\r\n\r\n"
            "[RpcSs]\r\nDisplayName=Remote Procedure Call (RPC)\r\nStartupType=automatic\r\n"
            "CurrentStatus=stopped\r\n\r\n");

  // A folder that does not exist makes the save fail, giving ExitFailed and an error line on err.
  EXPECT_EQ(Run({"snapshot", "take", folder.path("missing/lab.snapshot")}), ExitFailed);
  EXPECT_THAT(err,
              ::testing::StartsWith("corvanectl: error: Error saving snapshot !  Exception: "));
}

// The entries: one that differs, one with a status that applying does not know, one whose
// service is not installed, and RpcSs whose start type the window corrects to automatic.
TEST_F(CorvanectlSnapshotTest, DiffAndApplyBringTheComputerInLine) {
  // Sections follow one another with no blank line between them. The App section is written as
  // [app], and RpcSs's start type as Automatic.
  folder.write(
      "lab.snapshot",
      "[-options-]\r\nApplyStatus=1\r\nApplyStartType=1\r\n\r\n"
      "[app]\r\nDisplayName=App Server\r\nStartupType=automatic\r\nCurrentStatus=started\r\n"
      "[Db]\r\nDisplayName=Database\r\nStartupType=automatic\r\nCurrentStatus=paused\r\n"
      "[Ghost]\r\nDisplayName=Ghost\r\nStartupType=manual\r\nCurrentStatus=stopped\r\n"
      "[RpcSs]\r\nDisplayName=Remote Procedure Call (RPC)\r\nStartupType=Automatic\r\n"
      "CurrentStatus=started\r\n");
  // Entries keep the name as written in the file, so matching them to services ignores case. Db's
  // paused status makes its entry invalid rather than a difference.
  const std::string differences =
      "app: manual -> automatic, stopped -> started\n"
      "Db: invalid entry: startup type 'automatic', status 'paused'\n"
      "Ghost: not installed\n"
      "RpcSs: disabled -> automatic, stopped -> started\n";
  EXPECT_EQ(Run({"snapshot", "diff", snapshot}), ExitFailed);
  EXPECT_EQ(out, differences);

  // Compared as parsed JSON, so whitespace and the order of object keys don't matter, while the
  // order inside each array does.
  EXPECT_EQ(Run({"snapshot", "diff", snapshot, "--json"}), ExitFailed);
  EXPECT_EQ(json::parse(out), json::parse(R"js({
      "differences": [
        {"name": "app", "displayName": "App Server",
         "startType": {"now": "manual", "wanted": "automatic"},
         "state": {"now": "stopped", "wanted": "started"}},
        {"name": "RpcSs", "displayName": "Remote Procedure Call (RPC)",
         "startType": {"now": "disabled", "wanted": "automatic"},
         "state": {"now": "stopped", "wanted": "started"}}],
      "missing": [{"name": "Ghost", "displayName": "Ghost"}],
      "invalid": [{"name": "Db", "displayName": "Database", "startupType": "automatic",
                   "status": "paused"}]})js"));

  EXPECT_EQ(Run({"snapshot", "apply", "--dry-run", snapshot}), ExitFailed);
  EXPECT_EQ(out, differences);
  EXPECT_EQ(err, "");
  EXPECT_EQ(Run({"snapshot", "diff", snapshot}), ExitFailed);
  EXPECT_EQ(out, differences);  // the dry run changed nothing

  EXPECT_EQ(Run({"snapshot", "apply", snapshot}), ExitFailed);  // Db and Ghost stay apart
  // Start types change first for every differing entry, then statuses. App's dependency on Db is
  // checked and found running before App is started.
  EXPECT_EQ(out,
            "\noperation: execute batch\nupdate startup type."
            "\nservice: App Server\nsetting starttype: automatic\nstatus updated."
            "\nservice: Remote Procedure Call (RPC)\nsetting starttype: automatic"
            "\nstatus updated.\nupdate startup type: done\n"
            "\noperation: execute batch\nupdate status."
            "\nservice: App Server\ncontrols to send: start"
            "\ndependency -> Database: already running."
            "\nstarting: App Server ...\nservice successfully started."
            "\nservice: Remote Procedure Call (RPC)\ncontrols to send: start"
            "\nstarting: Remote Procedure Call (RPC) ...\nservice successfully started."
            "\nupdate status: done\n");
  // The invalid Db entry is reported on err twice during the apply.
  EXPECT_EQ(err, "corvanectl: invalid status: Database\ncorvanectl: invalid status: Database\n");
  EXPECT_EQ(Run({"snapshot", "diff", snapshot}), ExitFailed);
  // Only the two entries that apply cannot settle are left.
  EXPECT_EQ(out,
            "Db: invalid entry: startup type 'automatic', status 'paused'\n"
            "Ghost: not installed\n");
}

// ApplyStartType=0 makes apply leave start types alone, while ApplyStatus=1 still lets it start
// services.
TEST_F(CorvanectlSnapshotTest, ApplyFollowsTheFilesOptions) {
  folder.write(
      "lab.snapshot",
      "[-options-]\r\nApplyStatus=1\r\nApplyStartType=0\r\n"
      "[App]\r\nDisplayName=App Server\r\nStartupType=disabled\r\nCurrentStatus=started\r\n");
  // The dry run lists only the status change, since applying start types is off.
  EXPECT_EQ(Run({"snapshot", "apply", snapshot, "--dry-run"}), ExitFailed);
  EXPECT_EQ(out, "App: stopped -> started\n");
  EXPECT_EQ(Run({"snapshot", "apply", snapshot}), ExitOk) << out << err;
  EXPECT_EQ(Run({"snapshot", "diff", snapshot}), ExitFailed);
  // Diff does not follow the options: it still reports the start type, and prints the status pair
  // even though the statuses now match.
  EXPECT_EQ(out, "App: manual -> disabled, started -> started\n");
  // With nothing left that apply would change, the dry run prints nothing and exits ExitOk.
  EXPECT_EQ(Run({"snapshot", "apply", snapshot, "--dry-run"}), ExitOk);
  EXPECT_EQ(out, "");

  // A value that is not a number makes loading fail, so diff exits ExitFailed with the load error
  // on err.
  folder.write("lab.snapshot", "[-options-]\r\nApplyStatus=yes\r\n");
  EXPECT_EQ(Run({"snapshot", "diff", snapshot}), ExitFailed);
  EXPECT_THAT(err, ::testing::StartsWith("corvanectl: Error loading SnapShot: "));
}

}  // namespace
}  // namespace corvanectl::testing
