// Saving a service's registry key and uninstalling a service, against the simulated computer:
// its registry editor writes the .reg file into the program folder's "registry entries".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "corvane/engine/registry_backup.h"
#include "engine_fixture.h"
#include "platform/sim/reg_file.h"
#include "support/temp_folder.h"

using corvane::testing::TempFolder;

namespace corvane::testing {
namespace {

using platform::sim::RegistryKey;
using Texts = std::vector<std::string>;

// A registry editor that cannot be run, or one that runs and writes nothing.
class FakeProcesses : public platform::Processes {
 public:
  // When false, runAndWait fails with a fixed error text. When true, it reports success but never
  // creates a file, so the engine must notice that no backup was written.
  bool runs = false;
  // Records each runAndWait call as "program|commandLine" so tests can check exactly what the
  // engine asked the registry editor to run.
  std::vector<std::string> calls;

  // Always fails and leaves the error text untouched; none of these tests expects a detached
  // launch to succeed.
  bool startDetached(const std::string&, const std::vector<std::string>&, std::string&) override {
    return false;
  }
  bool runAndWait(const std::string& program, const std::string& commandLine,
                  std::string& errorText) override {
    // Every call is recorded, including ones that then fail.
    calls.push_back(program + "|" + commandLine);
    // This text is what the error box shows at its end when the editor "cannot be run".
    if (!runs)
      errorText = "No such file or directory";
    return runs;
  }
};

// The computer's service control manager, refusing new connections once a service was deleted.
class NoReconnectScm : public ForwardingScm {
 public:
  using ForwardingScm::ForwardingScm;
  // Once a deletion has succeeded, every later connection attempt returns the null handle 0 and
  // leaves AccessDenied for lastError. Before that, connections are forwarded unchanged.
  platform::ScHandle openSCManager(std::uint32_t access) override {
    if (deleted_) {
      error_ = platform::err::AccessDenied;
      return 0;
    }
    return ForwardingScm::openSCManager(access);
  }
  bool deleteService(platform::ScHandle service) override {
    // deleted_ takes the outcome of the latest deletion, so a failed delete does not block
    // reconnection.
    deleted_ = ForwardingScm::deleteService(service);
    return deleted_;
  }
  // A recorded error of its own takes priority; while none is set, the forwarded manager's last
  // error is reported.
  std::uint32_t lastError() const override { return error_ ? error_ : ForwardingScm::lastError(); }

 private:
  bool deleted_ = false;
  std::uint32_t error_ = 0;
};

// Points the program at a fresh temporary folder and installs three services. Beta is manual and
// depends on Alpha, so stopping Alpha must stop Beta first as a dependent.
class RegistryBackupTest : public EngineTest {
 protected:
  RegistryBackupTest() {
    program.InstallDir = folder.path();
    // The backup folder must exist for a backup to succeed; one test removes it to show the engine
    // does not create it.
    std::filesystem::create_directories(folder / "registry entries");
    AddService({"Alpha", "Alpha Service"});
    AddService({"Beta", "Beta Service", platform::start::Manual, {"Alpha"}});
    AddService({"Gamma", "Gamma Service"});
  }

  // Filling the catalogue before selecting makes the selected name resolve to a record. Clearing
  // events and lines afterwards leaves only the request's own output for the assertions.
  void Select(const std::string& name) {
    FillCatalogue();
    host().selectedService = name;
    host().events.clear();
    host().lines.clear();
  }
  // The on-disk location, for reading and writing the file directly.
  std::filesystem::path BackupFile(const std::string& name) const {
    return folder / "registry entries" / (name + ".reg");
  }
  // The path as the engine prints it. RegistryBackupFolder ends in a separator, so the file name
  // is appended directly.
  std::string BackupPathText(const std::string& name) const {
    return RegistryBackupFolder(folder.path()) + name + ".reg";
  }
  bool Installed(const std::string& name) {
    // A service counts as installed while its key exists in the simulated HKLM tree.
    return hklm.find("SYSTEM\\CurrentControlSet\\Services\\" + name) != nullptr;
  }
  bool InCatalogue(const std::string& name) const {
    const Catalogue& catalogue = program.catalogue;
    // Only the first ServiceCount records are live. Entries past that count are not searched, so a
    // dropped service does not match.
    return std::any_of(
        catalogue.ServiceTable.begin(),
        catalogue.ServiceTable.begin() + static_cast<std::ptrdiff_t>(catalogue.ServiceCount),
        [&](const ServiceRecord& record) { return record.ServiceName == name; });
  }
  // The console lines from the first that equals `from` on.
  Texts TextsFrom(const std::string& from) {
    const Texts& lines = host().lines;
    // If no line equals `from`, find yields end() and the result is empty.
    return {std::find(lines.begin(), lines.end(), from), lines.end()};
  }

  TempFolder folder;
};

TEST(RegistryExportCommandLine, NamesTheBackupFileAndTheServicesKeyInQuotes) {
  // The command line starts with a space before /e. The file path is quoted as given, already
  // encoded, while the key path is quoted with the raw name "a/b".
  EXPECT_EQ(RegistryExportCommandLine("C:\\Corvane\\registry entries\\a%2Fb.reg", "a/b"),
            " /e \"C:\\Corvane\\registry entries\\a%2Fb.reg\" "
            "\"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\a/b\"");
  EXPECT_EQ(RegistryBackupFolder("C:\\Corvane"),
            std::string("C:\\Corvane") + PathSeparator + "registry entries" + PathSeparator);
}

// Characters a file name cannot hold, '%' itself and control characters become %XX. Escaping '%'
// keeps names distinct: "100%" gives "100%25" and "100%25" gives "100%2525". Reserved device names
// (CON, NUL, COM1-9, LPT1-9) match case-insensitively, even with an extension or trailing space,
// and get their first character encoded. CONSOLE and COM0 stay as they are.
TEST(RegistryBackupFileName, KeepsAFileNameAndEncodesWhatNoFileNameHolds) {
  struct Case {
    const char* keyName;
    const char* fileName;
  };
  const Case cases[] = {
      {"Alpha", "Alpha.reg"},
      {"J\u00FCrgen's Dienst 2.0", "J\u00FCrgen's Dienst 2.0.reg"},
      {"../machine/registry", "..%2Fmachine%2Fregistry.reg"},
      {"..", "...reg"},
      {"a\\b", "a%5Cb.reg"},
      {"<>:\"|?*", "%3C%3E%3A%22%7C%3F%2A.reg"},
      {"tab\there\r\n", "tab%09here%0D%0A.reg"},
      {"100%", "100%25.reg"},
      {"100%25", "100%2525.reg"},
      {"CON", "%43ON.reg"},
      {"nul.old", "%6Eul.old.reg"},
      {"Com7", "%43om7.reg"},
      {"LPT1 ", "%4CPT1 .reg"},
      {"CONSOLE", "CONSOLE.reg"},
      {"COM0", "COM0.reg"},
  };
  for (const Case& c : cases) {
    // Streaming the key name tells which case failed.
    EXPECT_EQ(RegistryBackupFileName(c.keyName), c.fileName) << c.keyName;
  }
}

TEST_F(RegistryBackupTest, BackupWritesTheKeyNamedFileAndShowsTheDisplayName) {
  Select("Alpha");
  // The default processes run the simulated registry editor, which really writes the .reg file.
  RunRequest(ReqBackupRegEntry);

  const std::string bytes = TempFolder::readFile(BackupFile("Alpha"));
  RegistryKey imported("HKEY_LOCAL_MACHINE");
  // Parsing the written file back proves it is a valid export of Alpha's key alone; Beta's key
  // must be absent.
  platform::sim::importRegFile(bytes, "Alpha.reg", platform::RegRoot::LocalMachine, imported);
  const RegistryKey* alpha = imported.find("SYSTEM\\CurrentControlSet\\Services\\Alpha");
  ASSERT_NE(alpha, nullptr) << bytes;
  EXPECT_EQ(platform::sim::textOfData(alpha->value("DisplayName")->data), "Alpha Service");
  EXPECT_EQ(imported.find("SYSTEM\\CurrentControlSet\\Services\\Beta"), nullptr);

  // Every console line starts with a newline, and a lone "\n" closes a successful run.
  EXPECT_EQ(host().lines,
            (Texts{"\nservice: Alpha Service", "\noperation: backup", "\ncalling regedit ...",
                   "\nentry saved in: " + BackupPathText("Alpha"),
                   "\nservice successfully backed up", "\n"}));
  // The box names the folder, not the file, followed by three spaces.
  EXPECT_EQ(host().Boxes(), (Texts{"main|Reg entry saved|Service name: Alpha Service\nReg entry "
                                   "saved in: " +
                                   RegistryBackupFolder(folder.path()) + "   "}));
  // The backup neither opens the console nor refreshes anything.
  EXPECT_EQ(host().Count("showConsole"), 0);
  EXPECT_EQ(host().Count("refreshCatalogue"), 0);
  // A backup leaves the service installed.
  EXPECT_TRUE(Installed("Alpha"));
}

TEST_F(RegistryBackupTest, BackupRunsTheRegistryEditorWithTheExportCommandLine) {
  FakeProcesses editor;
  editor.runs = true;
  processes = &editor;
  // A stale file from an earlier run is placed where the new backup would go.
  TempFolder::writeFile(BackupFile("Alpha"), "old");
  Select("Alpha");
  RunRequest(ReqBackupRegEntry);
  // The editor is run as regedit.exe with exactly the export command line for the encoded path and
  // the raw key name.
  EXPECT_EQ(editor.calls,
            (Texts{"regedit.exe|" + RegistryExportCommandLine(BackupPathText("Alpha"), "Alpha")}));
  // It ran but wrote nothing: the old file is no backup of this run.
  EXPECT_EQ(host().Boxes(),
            (Texts{"main|Error|Unable to save reg entry!\nService name: Alpha Service\nWhen trying "
                   "to run regedit encountered error:   \nthe registry editor did not write " +
                   BackupPathText("Alpha")}));
  // The engine neither deletes nor truncates the stale file before running the editor.
  EXPECT_EQ(TempFolder::readFile(BackupFile("Alpha")), "old");
}

TEST_F(RegistryBackupTest, BackupWithoutTheRegistryEditorShowsTheRunFailure) {
  FakeProcesses editor;
  processes = &editor;
  Select("Alpha");
  RunRequest(ReqBackupRegEntry);
  EXPECT_EQ(host().Boxes(),
            (Texts{"main|Error|Unable to save reg entry!\nService name: Alpha Service\nWhen trying "
                   "to run regedit encountered error:   \nNo such file or directory"}));
  // The output stops after "calling regedit ...", with no closing "\n" line.
  EXPECT_EQ(host().lines,
            (Texts{"\nservice: Alpha Service", "\noperation: backup", "\ncalling regedit ..."}));
}

TEST_F(RegistryBackupTest, UninstallStopsTheTreeSavesTheKeyAndDeletesTheService) {
  // Beta is started too, so the uninstall has a running dependent to stop.
  RunService("Alpha");
  RunService("Beta");
  Select("Alpha");
  RunRequest(ReqUninstall);

  // Beta is stopped but stays installed; only the selected service is deleted.
  EXPECT_EQ(StateOf("Beta"), platform::state::Stopped);
  EXPECT_FALSE(Installed("Alpha"));
  EXPECT_TRUE(Installed("Beta"));
  // The ending's catalogue refresh dropped it.
  EXPECT_FALSE(InCatalogue("Alpha"));
  EXPECT_TRUE(InCatalogue("Beta"));
  // The button is re-enabled as the final event.
  EXPECT_EQ(host().events.back(), "button:on");
  EXPECT_GE(host().Count("refreshCatalogue"), 1);

  // The key was saved before deletion, so the file still holds Alpha's key.
  RegistryKey imported("HKEY_LOCAL_MACHINE");
  platform::sim::importRegFile(TempFolder::readFile(BackupFile("Alpha")), "Alpha.reg",
                               platform::RegRoot::LocalMachine, imported);
  EXPECT_NE(imported.find("SYSTEM\\CurrentControlSet\\Services\\Alpha"), nullptr);

  const Texts& lines = host().lines;
  // Checked first so the three-line slice below cannot run past the end.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(Texts(lines.begin(), lines.begin() + 3),
            (Texts{"\nservice: Alpha Service", "\noperation: uninstall",
                   "\nattempting to stop service"}));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\ndependent -> stopping: Beta Service ..."),
            lines.end());
  // The order is fixed: back up, then uninstall.
  EXPECT_EQ(TextsFrom("\nbacking up..."),
            (Texts{"\nbacking up...", "\nentry saved in: " + BackupPathText("Alpha"),
                   "\nuninstalling...", "\nservice successfully uninstalled", "\n"}));
}

TEST_F(RegistryBackupTest, UninstallOfAStoppedServiceSaysSoAndGoesOn) {
  Select("Gamma");
  RunRequest(ReqUninstall);
  EXPECT_EQ(Texts(host().lines.begin() + 3, host().lines.begin() + 5),
            (Texts{"\nalready stopped.", "\nbacking up..."}));
  EXPECT_FALSE(Installed("Gamma"));
  EXPECT_FALSE(InCatalogue("Gamma"));
  EXPECT_TRUE(std::filesystem::exists(BackupFile("Gamma")));
}

TEST_F(RegistryBackupTest, UninstallWithoutABackupIsAbortedAndTheServiceStays) {
  FakeProcesses missingEditor;
  FakeProcesses silentEditor;
  silentEditor.runs = true;
  // Both failure modes run against the same fixture. Alpha is restarted each time because the
  // aborted uninstall had already stopped it.
  for (FakeProcesses* editor : {&missingEditor, &silentEditor}) {
    processes = editor;
    RunService("Alpha");
    Select("Alpha");
    RunRequest(ReqUninstall);
    EXPECT_TRUE(Installed("Alpha"));
    // The stop comes before the backup and is not undone when the uninstall aborts.
    EXPECT_EQ(StateOf("Alpha"), platform::state::Stopped);
    ASSERT_EQ(host().Boxes().size(), 1u);
    // rfind(..., 0) == 0 tests for a prefix, because the detail after the prefix differs between
    // the two editors.
    EXPECT_EQ(host().Boxes()[0].rfind("main|Error|Unable to save reg entry!\nService name: Alpha "
                                      "Service\nWhen trying to run regedit encountered error:   \n",
                                      0),
              0u)
        << host().Boxes()[0];
    EXPECT_EQ(TextsFrom("\nbacking up..."),
              (Texts{"\nbacking up...", "\nunable to save reg entry. uninstall aborted", "\n"}));
    // A quiet ending: no refresh.
    EXPECT_EQ(host().Count("refreshCatalogue"), 0);
  }
}

TEST_F(RegistryBackupTest, AMissingBackupFolderKeepsTheServiceInstalled) {
  // Without the folder, the simulated editor cannot write the file.
  std::filesystem::remove_all(folder / "registry entries");
  Select("Alpha");
  RunRequest(ReqUninstall);
  EXPECT_TRUE(Installed("Alpha"));
  // The engine does not recreate the folder.
  EXPECT_FALSE(std::filesystem::exists(folder / "registry entries"));
  EXPECT_EQ(TextsFrom("\nbacking up...")[1], "\nunable to save reg entry. uninstall aborted");
  // The registry editor ran: the folder is no path out of the installation.
  EXPECT_EQ(host().Boxes(),
            (Texts{"main|Error|Unable to save reg entry!\nService name: Alpha Service\nWhen trying "
                   "to run regedit encountered error:   \nthe registry editor did not write " +
                   BackupPathText("Alpha")}));
}

TEST_F(RegistryBackupTest, ALostConnectionAfterTheDeletionEndsTheProgram) {
  Select("Gamma");
  // Wraps the fixture's manager so the reconnect that follows a successful deletion fails.
  NoReconnectScm scm(Scm());
  const WorkerContext context = Context(inlineUi);
  // The worker is built by hand here rather than through RunRequest, so the request is marked busy
  // first.
  request.WorkerIdle = false;
  {
    // Copies the fixture's context, swapping in only the refusing manager.
    batch worker(ReqUninstall,
                 WorkerContext{scm, context.clock, context.messages, context.host, context.ui,
                               context.program, context.request, context.processes});
    worker.Resume();
    // WaitFor blocks until the request finishes. The inner scope ends the worker's life before the
    // assertions run.
    worker.WaitFor();
  }
  EXPECT_FALSE(Installed("Gamma"));
  // The deletion stands, but the lost connection produces one fatal box and exactly one terminate.
  EXPECT_EQ(host().Boxes(), (Texts{"application|Fatal error|Fatal error:\nunable to reconnect to "
                                   "SCManager !\nPress 'Ok' to terminate."}));
  EXPECT_EQ(host().Count("terminate"), 1);
  // No success line follows "uninstalling...", only the closing "\n".
  EXPECT_EQ(TextsFrom("\nuninstalling..."), (Texts{"\nuninstalling...", "\n"}));
}

TEST_F(RegistryBackupTest, AServiceThatRefusesToStopIsStillSavedAndDeleted) {
  // The simulated service ignores stop requests.
  Behaviour("Gamma").acceptsStop = false;
  RunService("Gamma");
  Select("Gamma");
  RunRequest(ReqUninstall);
  const Texts& lines = host().lines;
  const auto notStopped = std::find(lines.begin(), lines.end(), "\nservice not stopped.");
  ASSERT_NE(notStopped, lines.end());
  // The stop error is printed before "service not stopped.", and the backup and deletion go ahead
  // anyway.
  EXPECT_NE(std::find(lines.begin(), notStopped, "\nerror: can't stop service Gamma Service"),
            notStopped);
  EXPECT_EQ(*(notStopped + 1), "\nbacking up...");
  EXPECT_TRUE(std::filesystem::exists(BackupFile("Gamma")));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\nservice successfully uninstalled"),
            lines.end());
}

// A key name that reads as a path: the backup still lands in "registry entries", under the
// encoded name, and nothing outside the folder is touched.
TEST_F(RegistryBackupTest, AKeyNameWithSeparatorsIsSavedInsideTheFolder) {
  // Joined raw to "registry entries", this name would resolve to folder/machine/registry.reg.
  const std::string name = "../machine/registry";
  const std::string encoded = "..%2Fmachine%2Fregistry";
  AddService({name, "Hostile"});
  // The first pass backs up and the second uninstalls the same service.
  for (const std::int32_t code : {ReqBackupRegEntry, ReqUninstall}) {
    // A decoy sits exactly where an unencoded path would land; it must keep its text.
    const std::string computer = folder.write("machine/registry.reg", "the computer");
    Select(name);
    RunRequest(code);
    EXPECT_EQ(TempFolder::readFile(computer), "the computer");
    RegistryKey imported("HKEY_LOCAL_MACHINE");
    platform::sim::importRegFile(TempFolder::readFile(BackupFile(encoded)), "backup",
                                 platform::RegRoot::LocalMachine, imported);
    // The file name is encoded, but the exported key keeps the raw name.
    EXPECT_NE(imported.find("SYSTEM\\CurrentControlSet\\Services\\" + name), nullptr) << code;
    EXPECT_NE(std::find(host().lines.begin(), host().lines.end(),
                        "\nentry saved in: " + BackupPathText(encoded)),
              host().lines.end())
        << code;
    // Removed so the uninstall pass reads a file it wrote itself.
    std::filesystem::remove(BackupFile(encoded));
  }
}

// A backup file that is a link leading out of the folder is refused like any other failed
// backup, and an uninstall is then aborted.
TEST_F(RegistryBackupTest, ABackupFileLinkedOutOfTheFolderIsRefused) {
  // Outside "registry entries" though still inside the temporary folder.
  const std::filesystem::path outside = folder / "outside.reg";
  for (const bool linkTargetExists : {true, false}) {
    for (const std::int32_t code : {ReqBackupRegEntry, ReqUninstall}) {
      // Resets the target so each pass starts with it present or absent as chosen.
      std::filesystem::remove(outside);
      if (linkTargetExists)
        TempFolder::writeFile(outside, "kept");
      // create_symlink throws if the link path already exists, so the previous pass's link is
      // removed first.
      std::filesystem::remove(BackupFile("Alpha"));
      std::filesystem::create_symlink(outside, BackupFile("Alpha"));
      Select("Alpha");
      RunRequest(code);
      ASSERT_EQ(host().Boxes().size(), 1u);
      // The message names both the backup file and the folder it escapes.
      EXPECT_EQ(host().Boxes()[0],
                "main|Error|Unable to save reg entry!\nService name: Alpha Service\nWhen trying "
                "to run regedit encountered error:   \nthe backup file " +
                    BackupPathText("Alpha") + " leads outside " +
                    RegistryBackupFolder(folder.path()));
      // The target is neither created nor overwritten.
      EXPECT_EQ(std::filesystem::exists(outside), linkTargetExists);
      if (linkTargetExists) {
        EXPECT_EQ(TempFolder::readFile(outside), "kept");
      }
      EXPECT_TRUE(Installed("Alpha"));
      if (code == ReqUninstall) {
        EXPECT_EQ(
            TextsFrom("\nbacking up..."),
            (Texts{"\nbacking up...", "\nunable to save reg entry. uninstall aborted", "\n"}));
      }
    }
  }
}

// The registry editor's command line cannot carry a double quote inside its quoted key argument.
TEST_F(RegistryBackupTest, AKeyNameWithADoubleQuoteIsRefused) {
  // A double quote would end the quoted key argument early, so the engine refuses the name.
  AddService({"Quote\"d", "Quoted"});
  Select("Quote\"d");
  RunRequest(ReqBackupRegEntry);
  EXPECT_EQ(host().Boxes(),
            (Texts{"main|Error|Unable to save reg entry!\nService name: Quoted\nWhen trying to run "
                   "regedit encountered error:   \na double quote in the service name cannot be "
                   "passed to the registry editor"}));
  // Nothing is written under the name a '"' would encode to.
  EXPECT_FALSE(std::filesystem::exists(BackupFile("Quote%22d")));
}

}  // namespace
}  // namespace corvane::testing
