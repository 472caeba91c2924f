/*
 * Tests the simulated machine built from a folder of files. registry.reg and services.ini are
 * loaded when it is constructed and the event logs when they are opened. Its service control
 * manager, registry, event logs and processes answer from them, and changes are written back so
 * that a new machine on the same folder sees them. The fixture writes a small consistent folder
 * before each test, and the Service helper opens and closes handles around each step. Other tests
 * cover load errors naming file and line, failed saves, the registry editor's export and import,
 * real program runs, command-line splitting and the shipped machine data.
 */
#include "platform/sim/simulated_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/sim/reg_file.h"
#include "platform/sim/sim_machine_error.h"
#include "platform/sim/sim_service_behaviour.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

using corvane::testing::FileSizeLimit;
using corvane::testing::TempFolder;

using namespace platform;
using namespace platform::sim;

namespace {

// Alpha has Start 3 and Type 0x10, which the tests read back as a manual own-process service. Beta
// has a key but no services.ini section.
constexpr const char* kRegistry =
    "REGEDIT4\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\r\n"
    "\"CurrentVersion\"=\"5.1\"\r\n"
    "\"CurrentBuildNumber\"=\"2600\"\r\n"
    "\"CSDVersion\"=\"Service Pack 2\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Alpha]\r\n"
    "\"Type\"=dword:00000010\r\n"
    "\"Start\"=dword:00000003\r\n"
    "\"ErrorControl\"=dword:00000001\r\n"
    "\"DisplayName\"=\"Alpha Service\"\r\n"
    "\"Description\"=\"Does alpha things.\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Alpha\\Parameters]\r\n"
    "\"Level\"=dword:00000002\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Beta]\r\n"
    "\"Type\"=dword:00000020\r\n"
    "\"Start\"=dword:00000003\r\n"
    "\"DependOnService\"=hex(7):41,6c,70,68,61,00,00\r\n"
    "\r\n";

// Alpha's start takes 3000 ms of the virtual clock, so it stays pending until the clock moves.
// Gamma has a section but no registry key.
constexpr const char* kServices =
    "[Alpha]\r\n"
    "State=stopped\r\n"
    "Accepts=stop,pause\r\n"
    "StartMs=3000\r\n"
    "CheckPoints=2\r\n"
    "WaitHint=2000\r\n"
    "\r\n"
    "[Gamma]\r\n"
    "State=running\r\n";

// One record whose Source and EventID select a message in messages.ini, and whose two strings fill
// that message's %1 and %2.
constexpr const char* kSystemLog =
    "[Log]\r\nNextRecord=2\r\n\r\n[1]\r\nType=4\r\nTime=2006-12-11 08:02:14\r\n"
    "Source=Service Control Manager\r\nEventID=7036\r\nString1=Alpha\r\nString2=running\r\n";

class SimMachineTest : public ::testing::Test {
 protected:
  // Rewrites all four files; the load-error test calls it again for each case to undo the previous
  // case's damage.
  void SetUp() override {
    std::filesystem::create_directories(machineFolder() / "eventlogs");
    TempFolder::writeFile(machineFolder() / "registry.reg", kRegistry);
    TempFolder::writeFile(machineFolder() / "services.ini", kServices);
    TempFolder::writeFile(machineFolder() / "eventlogs" / "System.ini", kSystemLog);
    TempFolder::writeFile(
        machineFolder() / "eventlogs" / "messages.ini",
        "[Service Control Manager]\r\n7036=The %1 service entered the %2 state.\r\n");
  }

  std::filesystem::path machineFolder() const { return folder / "machine"; }

  std::unique_ptr<SimulatedMachine> openMachine() {
    // The user hive file lies outside the machine folder, so folderContent never sees it.
    return std::make_unique<SimulatedMachine>(machineFolder(), clock, folder / "user.reg");
  }

  std::string read(const char* name) const { return TempFolder::readFile(machineFolder() / name); }

  // Every file of the machine folder with its bytes.
  std::map<std::string, std::string> folderContent() const {
    // Keyed by full path and recursive, so a changed or new file anywhere under the folder,
    // temporaries included, makes two snapshots differ.
    std::map<std::string, std::string> content;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(machineFolder()))
      if (entry.is_regular_file())
        content[entry.path().string()] = TempFolder::readFile(entry.path());
    return content;
  }

  TempFolder folder;
  VirtualClock clock;
};

// Opens a service of a machine for the length of a test step.
class Service {
 public:
  // The manager is opened with full access, then the service with the given access. A failed open
  // leaves handle_ 0, which some tests check.
  Service(Platform& machine, const std::string& name, std::uint32_t access = access::ServiceAll)
      : scm_(machine.scm()) {
    manager_ = scm_.openSCManager(access::ScManagerAll);
    handle_ = scm_.openService(manager_, name, access);
  }
  // The service handle is closed only if it was opened; the manager handle is closed in every
  // case.
  ~Service() {
    if (handle_)
      scm_.closeServiceHandle(handle_);
    scm_.closeServiceHandle(manager_);
  }
  ScHandle handle() const { return handle_; }
  ServiceStatus status() {
    ServiceStatus answer;
    EXPECT_TRUE(scm_.queryServiceStatus(handle_, answer));
    return answer;
  }
  ServiceConfig config() {
    ServiceConfig answer;
    std::size_t needed = 0;
    // 8192 bytes is taken as room enough for any configuration here; the needed size is not looked
    // at.
    EXPECT_TRUE(scm_.queryServiceConfig(handle_, 8192, answer, needed));
    return answer;
  }

 private:
  Scm& scm_;
  ScHandle manager_ = 0;
  ScHandle handle_ = 0;
};

TEST_F(SimMachineTest, AnswersEveryInterfaceFromTheFolder) {
  auto machine = openMachine();
  // 5.1 and 2600 come from CurrentVersion and CurrentBuildNumber in registry.reg.
  const OsVersion version = machine->systemInfo().version();
  EXPECT_TRUE(version.ntFamily);
  EXPECT_EQ(version.major, 5u);
  EXPECT_EQ(version.minor, 1u);
  EXPECT_EQ(version.build, 2600u);

  EXPECT_EQ(machine->registry().readText(
                RegRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\Alpha", "Description"),
            "Does alpha things.");
  Service alpha(*machine, "Alpha");
  // The display name comes from the DisplayName value of the service's key.
  EXPECT_EQ(alpha.config().displayName, "Alpha Service");
  // Number 1062 has no entry in messages.ini, yet its text is not empty.
  EXPECT_FALSE(machine->messages().messageText(1062).empty());

  std::uint32_t error = 0;
  auto system = machine->eventLogs().open("System", error);
  ASSERT_TRUE(system);
  // Record 0 is section [1]: message 7036 of its source, with Alpha and running in place of %1 and
  // %2.
  EXPECT_EQ(*system->description(0), "The Alpha service entered the running state.");
  // The folder holds no icons, so the lookup answers nothing.
  EXPECT_FALSE(machine->icons().firstIcon("C:\\WINDOWS\\system32\\services.exe"));
  EXPECT_EQ(&machine->clock(), &clock);
}

TEST_F(SimMachineTest, ComputerOutsideTheNtFamily) {
  // The registry is replaced so that only the older CurrentVersion key, with its VersionNumber, is
  // present.
  TempFolder::writeFile(
      machineFolder() / "registry.reg",
      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion]"
      "\r\n\"VersionNumber\"=\"4.10.2222\"\r\n");
  // 4.10.2222 splits into major 4, minor 10 and build 2222.
  const OsVersion version = openMachine()->systemInfo().version();
  EXPECT_FALSE(version.ntFamily);
  EXPECT_EQ(version.major, 4u);
  EXPECT_EQ(version.minor, 10u);
  EXPECT_EQ(version.build, 2222u);
}

TEST_F(SimMachineTest, StartTypesRunStatesAndDeletionsSurviveReopening) {
  {
    auto machine = openMachine();
    Service alpha(*machine, "Alpha");
    ASSERT_TRUE(machine->scm().changeServiceStartType(alpha.handle(), start::Automatic));
    ASSERT_TRUE(machine->scm().startService(alpha.handle()));
    // StartMs=3000 and an unmoved clock keep the start pending.
    EXPECT_EQ(alpha.status().currentState, state::StartPending);
    // Beta has no services.ini section, yet its run state is kept after the machine is closed.
    Service gamma(*machine, "Beta");
    ASSERT_TRUE(machine->scm().startService(gamma.handle()));
  }
  // Saving writes the registry back in the REGEDIT4 format it was read in.
  EXPECT_EQ(read("registry.reg").rfind("REGEDIT4\r\n", 0), 0u);
  {
    // A start in progress is kept as the state it leads to.
    auto machine = openMachine();
    Service alpha(*machine, "Alpha");
    EXPECT_EQ(alpha.config().startType, start::Automatic);
    EXPECT_EQ(alpha.status().currentState, state::Running);
    EXPECT_EQ(Service(*machine, "Beta").status().currentState, state::Running);
    // The rest of the services.ini section is kept.
    EXPECT_EQ(alpha.status().controlsAccepted, control::AcceptStop | control::AcceptPauseContinue);
    // A subkey with no services.ini counterpart comes through the rewrite unchanged.
    EXPECT_EQ(machine->registry().readBytes(
                  RegRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\Alpha\\Parameters",
                  "Level", 4),
              dwordData(2));

    ServiceStatus answer;
    Service beta(*machine, "Beta");
    ASSERT_TRUE(machine->scm().controlService(beta.handle(), control::Stop, answer));
    // The pending start was kept as running, so Alpha can now be paused.
    ASSERT_TRUE(machine->scm().controlService(alpha.handle(), control::Pause, answer));
    // A third handle with delete access only; the other handles on Beta are still open when it is
    // deleted.
    Service forDelete(*machine, "Beta", access::Delete);
    ASSERT_TRUE(machine->scm().deleteService(forDelete.handle()));
  }
  auto machine = openMachine();
  EXPECT_EQ(Service(*machine, "Alpha").status().currentState, state::Paused);
  const ScHandle manager = machine->scm().openSCManager(access::ScManagerAll);
  // Opening the deleted service gives 0 and ServiceDoesNotExist.
  EXPECT_EQ(machine->scm().openService(manager, "Beta", access::ServiceAll), 0u);
  EXPECT_EQ(machine->scm().lastError(), err::ServiceDoesNotExist);
  EXPECT_FALSE(machine->registry().keyExists(RegRoot::LocalMachine,
                                             "SYSTEM\\CurrentControlSet\\Services\\Beta"));
  // The deleted service's section goes, while Gamma, which has no registry key, stays.
  EXPECT_EQ(read("services.ini").find("[Beta]"), std::string::npos);
  EXPECT_NE(read("services.ini").find("[Gamma]"), std::string::npos);
}

TEST_F(SimMachineTest, FailedSavesLeaveTheOldFilesAndAreRetried) {
  auto machine = openMachine();
  Service alpha(*machine, "Alpha");
  const std::string registryBefore = read("registry.reg");
  const std::string servicesBefore = read("services.ini");
  {
    // While the limit lives, the saves fail. The checks below show that the old bytes stay and the
    // refused change is undone in memory.
    FileSizeLimit limit(16);
    EXPECT_FALSE(machine->scm().changeServiceStartType(alpha.handle(), start::Disabled));
    EXPECT_EQ(machine->scm().lastError(), 1016u);
    // The run state of a start cannot be written either; the start itself happens.
    EXPECT_TRUE(machine->scm().startService(alpha.handle()));
  }
  EXPECT_EQ(read("registry.reg"), registryBefore);
  EXPECT_EQ(read("services.ini"), servicesBefore);
  // Manual is the Start value 3 from the file, so the refused change to Disabled left no trace.
  EXPECT_EQ(alpha.config().startType, start::Manual);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(machineFolder()))
    ++files;
  // registry.reg, services.ini and the eventlogs folder; the listing is not recursive.
  EXPECT_EQ(files, 3u);  // no temporary files left

  // The next change writes what could not be written before.
  Service beta(*machine, "Beta");
  // 3000 ms completes Alpha's pending start, so the save made by Beta's start writes Alpha as
  // running too.
  clock.advance(3000);
  ASSERT_TRUE(machine->scm().startService(beta.handle()));
  // Sections are looked up by lower-case name.
  const ServiceBehaviours kept = parseServiceBehaviours(read("services.ini"), "services.ini");
  EXPECT_EQ(kept.at("alpha").state, state::Running);
  EXPECT_EQ(kept.at("beta").state, state::Running);
}

// A service whose name services.ini cannot hold as a section (a carriage return in it, blanks
// at its ends) is reported once; the run states of the others are still written.
TEST_F(SimMachineTest, ARunStateServicesIniCannotHoldIsReportedAndTheOthersAreKept) {
  // A name with a CR, which the report shows as '?', and one with a leading blank.
  const std::vector<std::string> unwritable = {"Bad\rName", " Padded"};
  std::string registry = kRegistry;
  for (const std::string& name : unwritable)
    registry += "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\" + name +
                "]\r\n\"Type\"=dword:00000010\r\n\"Start\"=dword:00000003\r\n\r\n";
  TempFolder::writeFile(machineFolder() / "registry.reg", registry);
  auto machine = openMachine();
  std::vector<std::string> reports;
  machine->setProblemReport([&](const std::string& report) { reports.push_back(report); });

  for (const std::string& name : unwritable) {
    Service service(*machine, name);
    ASSERT_NE(service.handle(), 0u) << name;
    // The start succeeds even though its run state cannot be saved.
    EXPECT_TRUE(machine->scm().startService(service.handle())) << name;
  }
  ASSERT_TRUE(machine->scm().startService(Service(*machine, "Beta").handle()));

  const ServiceBehaviours kept = parseServiceBehaviours(read("services.ini"), "services.ini");
  EXPECT_EQ(kept.at("beta").state, state::Running);
  EXPECT_EQ(kept.at("gamma").state, state::Running);
  // alpha, beta and gamma; neither unwritable name got a section.
  EXPECT_EQ(kept.size(), 3u);
  // Three saves ran, one per start, yet each name is reported once.
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "services.ini cannot hold the run state of \"Bad?Name\": the name does "
                         "not read back as a section name",
                         "services.ini cannot hold the run state of \" Padded\": the name does "
                         "not read back as a section name"}));
}

TEST_F(SimMachineTest, UnloadableFilesNameFileAndLineAndWriteNothing) {
  struct Case {
    const char* what;
    const char* file;
    std::string content;  // empty: the file is removed
    std::string message;
  };
  // Each case damages one file of an otherwise good folder, and message is a part the error text
  // must hold. The binary case passes its length, 12, because the literal holds a zero byte.
  const std::vector<Case> cases = {
      {"missing registry", "registry.reg", "", "registry.reg: "},
      {"malformed registry", "registry.reg",
       "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"x\"=hex:zz\r\n", "registry.reg, line 4"},
      {"key outside the machine", "registry.reg", "REGEDIT4\r\n\r\n[HKEY_USERS\\A]\r\n",
       "registry.reg, line 3"},
      {"bad state", "services.ini", "[Alpha]\r\nStartMs=10\r\nState=sleeping\r\n",
       "services.ini, line 3: State \"sleeping\""},
      {"bad outcome", "services.ini", "[Alpha]\r\nOutcome=fails:many\r\n",
       "services.ini, line 2: Outcome"},
      {"unknown key", "services.ini", "[Alpha]\r\nColour=red\r\n",
       "services.ini, line 2: unknown key \"Colour\""},
      {"binary services", "services.ini", std::string("[Alpha]\r\n\0\1\2", 12),
       "services.ini, line 2: binary data"},
  };
  for (const Case& c : cases) {
    // Restores the good files, so only this case's damage is in place.
    SetUp();
    const std::filesystem::path file = machineFolder() / c.file;
    if (c.content.empty())
      std::filesystem::remove(file);
    else
      TempFolder::writeFile(file, c.content);
    // Snapshot after the damage: a failed load must not write, rename or leave any file.
    const auto before = folderContent();
    try {
      // The machine is discarded at once; only the exception matters.
      openMachine();
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const std::exception& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
    EXPECT_EQ(folderContent(), before) << c.what;
  }
}

// The logs are read when they are opened: a log that does not load fails its own opening and is
// reported, naming file and line; the rest of the computer is there.
TEST_F(SimMachineTest, AnEventLogThatDoesNotLoadFailsOnlyItsOpening) {
  TempFolder::writeFile(machineFolder() / "eventlogs" / "System.ini", "[Log]\r\nNextRecord=x\r\n");
  const auto before = folderContent();
  auto machine = openMachine();
  std::vector<std::string> reports;
  machine->setProblemReport([&](const std::string& report) { reports.push_back(report); });
  // Loading the machine did not read the log, so services still answer.
  EXPECT_TRUE(Service(*machine, "Alpha").handle());
  std::uint32_t error = 0;
  EXPECT_EQ(machine->eventLogs().open("System", error), nullptr);
  EXPECT_EQ(error, 1500u);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("System.ini, line 2"), std::string::npos) << reports[0];
  // The failed open wrote nothing.
  EXPECT_EQ(folderContent(), before);
}

TEST_F(SimMachineTest, HugeServicesFileIsRefused) {
  TempFolder::writeFile(machineFolder() / "services.ini", "[Alpha]\r\n");
  // 17 × 1024 × 1024 = 17,825,792 bytes; resize_file fills the added part with zero bytes.
  std::filesystem::resize_file(machineFolder() / "services.ini", 17u * 1024 * 1024);
  try {
    openMachine();
    ADD_FAILURE() << "loaded";
  } catch (const MachineFileError& error) {
    EXPECT_NE(std::string(error.what()).find("services.ini"), std::string::npos) << error.what();
  }
}

TEST_F(SimMachineTest, RegistryEditorExportsAKeyInTheUnicodeFormat) {
  auto machine = openMachine();
  std::filesystem::create_directories(folder / "registry entries");
  // The backslashes after the temp path must be read as separators for the file to land in
  // "registry entries".
  const std::string target = folder.path() + "\\registry entries\\Alpha.reg";
  std::string errorText;
  ASSERT_TRUE(machine->processes().runAndWait(
      "regedit.exe",
      "/e \"" + target + "\" \"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Alpha\"",
      errorText))
      << errorText;
  const std::string bytes = TempFolder::readFile(folder / "registry entries" / "Alpha.reg");
  ASSERT_GE(bytes.size(), 2u);
  // FF FE is the UTF-16 little-endian byte order mark that starts the Version5 format.
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  RegistryKey imported("HKEY_LOCAL_MACHINE");
  EXPECT_EQ(importRegFile(bytes, "Alpha.reg", RegRoot::LocalMachine, imported),
            RegFileFormat::Version5);
  const RegistryKey* alpha = imported.find("SYSTEM\\CurrentControlSet\\Services\\Alpha");
  ASSERT_TRUE(alpha);
  EXPECT_EQ(textOfData(alpha->value("DisplayName")->data), "Alpha Service");
  EXPECT_TRUE(alpha->find("Parameters"));
  // Only the named key and its subkeys are exported.
  EXPECT_FALSE(imported.find("SYSTEM\\CurrentControlSet\\Services\\Beta"));

  // A key that does not exist: the editor ends without writing anything.
  EXPECT_TRUE(machine->processes().runAndWait(
      "C:\\WINDOWS\\regedit.exe",
      "/e \"" + folder.path() + "/none.reg\" \"HKEY_LOCAL_MACHINE\\SYSTEM\\Nothing\"", errorText));
  EXPECT_FALSE(std::filesystem::exists(folder / "none.reg"));
}

TEST_F(SimMachineTest, RegistryEditorImportBringsADeletedServiceBackWithItsSettings) {
  const std::string backup = folder.path() + "\\Alpha.reg";
  std::string errorText;
  {
    auto machine = openMachine();
    ASSERT_TRUE(machine->processes().runAndWait(
        "regedit.exe",
        "/e \"" + backup + "\" \"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Alpha\"",
        errorText))
        << errorText;
    {
      Service forDelete(*machine, "Alpha", access::Delete);
      // Deleting the service also removes its registry key, as the next check shows.
      ASSERT_TRUE(machine->scm().deleteService(forDelete.handle()));
    }
    ASSERT_FALSE(machine->registry().keyExists(RegRoot::LocalMachine,
                                               "SYSTEM\\CurrentControlSet\\Services\\Alpha"));

    // /s imports without asking and recreates the key from the backup.
    ASSERT_TRUE(machine->processes().runAndWait("regedit.exe", "/s \"" + backup + "\"", errorText))
        << errorText;
    // The next enumeration lists it again, stopped, with its settings.
    const ScHandle manager = machine->scm().openSCManager(access::ScManagerAll);
    std::vector<EnumServiceEntry> entries;
    std::size_t needed = 0;
    std::uint32_t resume = 0;
    // 36000 bytes is room for the whole small list in one call.
    ASSERT_TRUE(machine->scm().enumServicesStatus(manager, svctype::AllEnumerated, state::EnumAll,
                                                  36000, entries, needed, resume));
    machine->scm().closeServiceHandle(manager);
    const auto alphaEntry = std::find_if(entries.begin(), entries.end(), [](const auto& entry) {
      return entry.serviceName == "Alpha";
    });
    ASSERT_NE(alphaEntry, entries.end());
    EXPECT_EQ(alphaEntry->displayName, "Alpha Service");
    EXPECT_EQ(alphaEntry->status.currentState, state::Stopped);
  }
  // The import was written back: the computer keeps it.
  auto machine = openMachine();
  Service alpha(*machine, "Alpha");
  ASSERT_NE(alpha.handle(), 0u);
  // Manual and OwnProcess come from the imported Start and Type values.
  EXPECT_EQ(alpha.config().startType, start::Manual);
  EXPECT_EQ(alpha.config().serviceType, svctype::OwnProcess);
  EXPECT_EQ(machine->registry().readText(
                RegRoot::LocalMachine, "SYSTEM\\CurrentControlSet\\Services\\Alpha", "Description"),
            "Does alpha things.");
  EXPECT_EQ(machine->registry().readBytes(RegRoot::LocalMachine,
                                          "SYSTEM\\CurrentControlSet\\Services\\Alpha\\Parameters",
                                          "Level", 4),
            dwordData(2));
}

TEST_F(SimMachineTest, RegistryEditorImportOfAMissingOrMalformedFileFailsAndChangesNothing) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file
    const char* reason;   // part of the message
  };
  const Case cases[] = {
      {"missing.reg", nullptr, "missing.reg"},
      {"bad.reg", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SYSTEM\\X]\r\n\"A\"=hex:zz\r\n", "line 4"},
      {"elsewhere.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\X]\r\n", "elsewhere.reg"},
  };
  auto machine = openMachine();
  // The snapshot is taken after opening, so any file written by a failed import would show.
  const std::map<std::string, std::string> before = folderContent();
  for (const Case& c : cases) {
    const std::filesystem::path file = folder / c.name;
    if (c.content)
      TempFolder::writeFile(file, c.content);
    std::string errorText;
    EXPECT_FALSE(
        machine->processes().runAndWait("regedit.exe", "/s \"" + file.string() + "\"", errorText))
        << c.name;
    EXPECT_NE(errorText.find("cannot import"), std::string::npos) << errorText;
    EXPECT_NE(errorText.find(c.reason), std::string::npos) << errorText;
  }
  // The malformed file's key was not created, although its header line comes before the bad value.
  EXPECT_FALSE(machine->registry().keyExists(RegRoot::LocalMachine, "SYSTEM\\X"));
  EXPECT_EQ(folderContent(), before);
}

TEST_F(SimMachineTest, OtherProgramsRunForReal) {
  auto machine = openMachine();
  const std::filesystem::path output = folder / "out.txt";
  std::string errorText;
  // Programs other than the registry editor run as processes of the host, here through sh.
  ASSERT_TRUE(machine->processes().runAndWait("sh", "-c \"echo ran > '" + output.string() + "'\"",
                                              errorText))
      << errorText;
  EXPECT_EQ(TempFolder::readFile(output), "ran\n");

  EXPECT_FALSE(machine->processes().runAndWait("corvane-no-such-program", "", errorText));
  // The error text is the system's message for the failed start.
  EXPECT_EQ(errorText, "No such file or directory");
  EXPECT_FALSE(machine->processes().startDetached("corvane-no-such-program", {}, errorText));
  EXPECT_EQ(errorText, "No such file or directory");
  // Only that the launch succeeds is checked.
  EXPECT_TRUE(machine->processes().startDetached("true", {"ignored"}, errorText));
}

TEST(CommandLineArguments, SplitsAsThePlatformDoes) {
  struct Case {
    const char* line;
    std::vector<std::string> arguments;
  };
  // Quotes group blanks into one argument and are removed, and runs of blanks separate arguments.
  // Backslashes are literal unless they come before a quote. A backslash before a quote makes it a
  // literal quote, and two backslashes before a quote give one backslash and let the quote close
  // the part. A lone pair of quotes is one empty argument, and an empty line gives none.
  const Case cases[] = {
      {"/e \"a b.reg\" \"HKEY_LOCAL_MACHINE\\X\"", {"/e", "a b.reg", "HKEY_LOCAL_MACHINE\\X"}},
      {"  one   two ", {"one", "two"}},
      {"C:\\dir\\file", {"C:\\dir\\file"}},
      {"\"a\\\"b\"", {"a\"b"}},
      {"\"a\\\\\" b", {"a\\", "b"}},
      {"\"\"", {""}},
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(commandLineArguments(c.line), c.arguments) << c.line;
  // The drive prefix Z: maps to the root and backslashes become '/'. A path already starting with
  // '/' only has its backslashes changed.
  EXPECT_EQ(linuxPathOf("Z:\\home\\x\\a.reg"), std::filesystem::path("/home/x/a.reg"));
  EXPECT_EQ(linuxPathOf("/opt/corvane\\registry entries\\a.reg"),
            std::filesystem::path("/opt/corvane/registry entries/a.reg"));
}

TEST(ShippedMachine, LoadsAndAnswersForEveryService) {
  TempFolder folder;
  // The shipped data is copied so that saves made during the test change only the copy.
  std::filesystem::copy(std::filesystem::path(CORVANE_DATA_DIR) / "machine", folder / "machine",
                        std::filesystem::copy_options::recursive);
  VirtualClock clock;
  SimulatedMachine machine(folder / "machine", clock, folder / "user.reg");
  EXPECT_TRUE(machine.systemInfo().version().ntFamily);
  for (const char* log : {"Application", "Security", "System"}) {
    std::uint32_t error = 0;
    EXPECT_TRUE(machine.eventLogs().open(log, error)) << log;
  }
  const std::string services = "SYSTEM\\CurrentControlSet\\Services";
  // Counts the subkeys of Services that have a Type value, the upper bound checked for the
  // enumerated services.
  std::size_t serviceKeys = 0;
  for (const std::string& name : machine.registry().subkeyNames(RegRoot::LocalMachine, services))
    if (machine.registry().valueKind(RegRoot::LocalMachine, services + "\\" + name, "Type"))
      ++serviceKeys;

  Scm& scm = machine.scm();
  const ScHandle manager = scm.openSCManager(access::ScManagerAll);
  std::vector<EnumServiceEntry> entries;
  std::size_t needed = 0;
  std::uint32_t resume = 0;
  // Repeats the call while it fails with MoreData, continuing from resume.
  while (!scm.enumServicesStatus(manager, svctype::AllEnumerated, state::EnumAll, 36000, entries,
                                 needed, resume))
    ASSERT_EQ(scm.lastError(), err::MoreData);
  EXPECT_GT(entries.size(), 100u);
  EXPECT_LE(entries.size(), serviceKeys);
  for (const EnumServiceEntry& entry : entries) {
    Service service(machine, entry.serviceName);
    // Each start type in the shipped data is at most Disabled.
    EXPECT_LE(service.config().startType, start::Disabled) << entry.serviceName;
  }

  // The service control manager answers the expandable path expanded with the computer's
  // SystemRoot; the registry and the registry editor's backup keep it as it is.
  const std::string browser = services + "\\Browser";
  const std::string stored = "%SystemRoot%\\System32\\svchost.exe -k netsvcs";
  EXPECT_EQ(Service(machine, "Browser").config().binaryPathName,
            "C:\\WINDOWS\\System32\\svchost.exe -k netsvcs");
  EXPECT_EQ(machine.registry().readText(RegRoot::LocalMachine, browser, "ImagePath"), stored);
  std::string errorText;
  const std::filesystem::path backup = folder / "Browser.reg";
  ASSERT_TRUE(machine.processes().runAndWait(
      "regedit.exe", "/e \"" + backup.string() + "\" \"HKEY_LOCAL_MACHINE\\" + browser + "\"",
      errorText));
  RegistryKey imported("HKEY_LOCAL_MACHINE");
  // The backup is imported again to show that the stored path and its ExpandString kind survive
  // the export.
  importRegFile(TempFolder::readFile(backup), "Browser.reg", RegRoot::LocalMachine, imported);
  ASSERT_NE(imported.find(browser), nullptr);
  EXPECT_EQ(textOfData(imported.find(browser)->value("ImagePath")->data), stored);
  EXPECT_EQ(imported.find(browser)->value("ImagePath")->kind, RegKind::ExpandString);
}

}  // namespace
