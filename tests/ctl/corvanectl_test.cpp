/*
 * Tests corvanectl at two levels: parseCommandLine and passesFilter are called directly, while
 * runCorvanectl runs whole commands on a temporary copy of data/small. The fixture's Environment
 * points the program folder and the per-user registry file into that temporary folder, and run
 * captures the exit code and both output streams. The tests cover argument faults, list and groups
 * output, usage and machine-folder errors, catalogue messages, and finding the computer through
 * InstallDir.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <sstream>

#include "common/atomic_file.h"
#include "corvane/shell/install_dir.h"
#include "corvanectl/catalogue_csv.h"
#include "corvanectl/corvanectl_run.h"
#include "corvanectl/ctl_command_line.h"
#include "corvanectl/list_rows.h"
#include "platform/sim/sim_registry.h"
#include "support/temp_folder.h"

namespace corvanectl {
namespace {

using corvane::testing::TempFolder;
using ::testing::HasSubstr;

TEST(CorvanectlCommandLineTest, ArgumentsAndTheirFaults) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;  // empty: valid
    Command command;
    ListFilter filter;
    std::optional<std::string> machine;
  };
  // --machine is accepted before or after the command, --help anywhere gives Help, and --filter
  // takes fs, kernel, services or all. Without --filter the filter is Services, and without
  // --machine no folder is set.
  const std::vector<Case> cases = {
      {{"list"}, "", Command::List, ListFilter::Services, std::nullopt},
      {{"list", "--filter", "fs"}, "", Command::List, ListFilter::FileSystemDrivers, std::nullopt},
      {{"--machine", "m", "list", "--filter", "kernel"},
       "",
       Command::List,
       ListFilter::KernelDrivers,
       "m"},
      {{"list", "--filter", "all", "--machine", "m"}, "", Command::List, ListFilter::All, "m"},
      {{"groups"}, "", Command::Groups, ListFilter::Services, std::nullopt},
      {{"--help"}, "", Command::Help, ListFilter::Services, std::nullopt},
      {{"list", "--help"}, "", Command::Help, ListFilter::Services, std::nullopt},
      {{}, "no command given", Command::Help, ListFilter::Services, std::nullopt},
      {{"lst"}, "unknown command lst", Command::Help, ListFilter::Services, std::nullopt},
      {{"list", "groups"},
       "unexpected argument groups",
       Command::Help,
       ListFilter::Services,
       std::nullopt},
      {{"list", "--filter"},
       "--filter takes services, fs, kernel or all",
       Command::Help,
       ListFilter::Services,
       std::nullopt},
      {{"list", "--filter", "drivers"},
       "--filter takes services, fs, kernel or all",
       Command::Help,
       ListFilter::Services,
       std::nullopt},
      {{"groups", "--filter", "all"},
       "--filter belongs to the command list",
       Command::Help,
       ListFilter::Services,
       std::nullopt},
      {{"list", "--machine"},
       "--machine needs a folder",
       Command::Help,
       ListFilter::Services,
       std::nullopt},
      {{"list", "--verbose"},
       "unknown option --verbose",
       Command::Help,
       ListFilter::Services,
       std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string what = ::testing::PrintToString(c.arguments);
    std::string error;
    // A fault comes back through error while Options is still returned; when an error is expected,
    // the options are not compared.
    const Options options = parseCommandLine(c.arguments, error);
    EXPECT_EQ(error, c.error) << what;
    if (!c.error.empty())
      continue;
    EXPECT_EQ(options.command, c.command) << what;
    EXPECT_EQ(options.filter, c.filter) << what;
    EXPECT_EQ(options.machineFolder, c.machine) << what;
  }
}

TEST(CorvanectlCommandLineTest, CommandsOperandsAndOptions) {
  // Builds the expected Options from defaults, sets the command, then lets the case's lambda
  // change only the fields it needs; auto&& accepts each lambda's own type.
  const auto options = [](Command command, auto&& set) {
    Options expected;
    expected.command = command;
    set(expected);
    return expected;
  };
  const auto none = [](Options&) {};
  struct Case {
    std::vector<std::string> arguments;
    Options expected;
  };
  // Start types follow the order of the words boot, system, automatic, manual and disabled,
  // counting from 0, so disabled gives 4 and system gives 1. "--search=" with nothing after it is
  // still a search, for the empty text.
  const std::vector<Case> cases = {
      {{"--json", "list", "--search=net", "--state", "pending", "--start-type=disabled"},
       options(Command::List,
               [](Options& o) {
                 o.json = true;
                 o.search = "net";
                 o.state = StateFilter::Pending;
                 o.startType = 4;
               })},
      {{"list", "--search="}, options(Command::List, [](Options& o) { o.search = ""; })},
      {{"--machine=m", "query", "Print Spooler"},
       options(Command::Query,
               [](Options& o) {
                 o.machineFolder = "m";
                 o.name = "Print Spooler";
               })},
      {{"deps", "--dependents", "Dhcp", "--one-level", "--json"},
       options(Command::Deps,
               [](Options& o) {
                 o.name = "Dhcp";
                 o.dependents = o.oneLevel = o.json = true;
               })},
      {{"start", "A", "--enable"},
       options(Command::Start,
               [](Options& o) {
                 o.name = "A";
                 o.enable = true;
               })},
      {{"--with-dependents", "stop", "A"},
       options(Command::Stop,
               [](Options& o) {
                 o.name = "A";
                 o.withDependents = true;
               })},
      {{"restart", "A"}, options(Command::Restart, [](Options& o) { o.name = "A"; })},
      {{"pause", "A"}, options(Command::Pause, [](Options& o) { o.name = "A"; })},
      {{"set-start-type", "A", "system"},
       options(Command::SetStartType,
               [](Options& o) {
                 o.name = "A";
                 o.newStartType = 1;
               })},
      {{"backup", "A"}, options(Command::Backup, [](Options& o) { o.name = "A"; })},
      {{"uninstall", "--yes", "A"},
       options(Command::Uninstall,
               [](Options& o) {
                 o.name = "A";
                 o.yes = true;
               })},
      {{"snapshot", "take", "x.snapshot"},
       options(Command::SnapshotTake, [](Options& o) { o.file = "x.snapshot"; })},
      {{"--json", "snapshot", "diff", "x"},
       options(Command::SnapshotDiff,
               [](Options& o) {
                 o.file = "x";
                 o.json = true;
               })},
      {{"snapshot", "apply", "x", "--dry-run"},
       options(Command::SnapshotApply,
               [](Options& o) {
                 o.file = "x";
                 o.dryRun = true;
               })},
      {{"events", "--log=system", "--service", "Dhcp", "--limit", "0"},
       options(Command::Events,
               [](Options& o) {
                 o.log = LogChoice::System;
                 o.service = "Dhcp";
                 // A limit of 0 is valid; only negative or non-numeric limits fail below.
                 o.limit = 0;
               })},
      {{"events"}, options(Command::Events, none)},
  };
  for (const Case& c : cases) {
    std::string error;
    const Options parsed = parseCommandLine(c.arguments, error);
    EXPECT_EQ(error, "") << ::testing::PrintToString(c.arguments);
    // Options' own == is used through EXPECT_TRUE, so a failure names the arguments but prints no
    // field values.
    EXPECT_TRUE(parsed == c.expected) << ::testing::PrintToString(c.arguments);
  }

  // Each option is tied to its commands and is rejected by name anywhere else. Value words are
  // case-sensitive ("Manual", "Boot"), an empty --machine= counts as a missing folder, and a later
  // --state value is checked even after a valid one.
  const std::vector<std::pair<std::vector<std::string>, std::string>> faults = {
      {{"query"}, "query needs a service NAME"},
      {{"query", "A", "B"}, "unexpected argument B"},
      {{"set-start-type", "A"},
       "set-start-type needs NAME and boot, system, automatic, manual or disabled"},
      {{"set-start-type", "A", "Manual"},
       "set-start-type takes boot, system, automatic, manual or disabled"},
      {{"snapshot"}, "snapshot needs take, diff or apply and a FILE"},
      {{"snapshot", "show", "x"}, "unknown snapshot command show"},
      {{"snapshot", "apply"}, "snapshot apply needs a FILE"},
      {{"start", "A", "--json"},
       "--json belongs to the commands list, query, groups, deps, snapshot diff and events"},
      {{"stop", "A", "--enable"}, "--enable belongs to the command start"},
      {{"snapshot", "diff", "x", "--dry-run"}, "--dry-run belongs to the command snapshot apply"},
      {{"list", "--json=yes"}, "--json takes no value"},
      {{"list", "--state=paused", "--state", "halted"},
       "--state takes stopped, running, paused or pending"},
      {{"list", "--start-type", "Boot"},
       "--start-type takes boot, system, automatic, manual or disabled"},
      {{"events", "--limit", "-1"}, "--limit takes a number of records"},
      {{"events", "--limit=ten"}, "--limit takes a number of records"},
      {{"events", "--log", "setup"}, "--log takes application, security, system or all"},
      {{"events", "--service"}, "--service needs a service NAME"},
      {{"--machine=", "list"}, "--machine needs a folder"},
  };
  for (const auto& [arguments, message] : faults) {
    std::string error;
    // Only the message matters here; the returned options are ignored.
    parseCommandLine(arguments, error);
    EXPECT_EQ(error, message) << ::testing::PrintToString(arguments);
  }
}

TEST(CorvanectlCsvTest, FiltersAsTheServiceList) {
  struct Case {
    std::int32_t type;
    bool services, fs, kernel;
  };
  // Of these type values, 1 passes only the kernel filter and 2 only the file-system filter; 8,
  // 0x110 and 0 count as services, and All passes each of them.
  for (const Case& c :
       {Case{1, false, false, true}, Case{2, false, true, false}, Case{8, true, false, false},
        Case{0x110, true, false, false}, Case{0, true, false, false}}) {
    EXPECT_EQ(passesFilter(c.type, ListFilter::Services), c.services) << c.type;
    EXPECT_EQ(passesFilter(c.type, ListFilter::FileSystemDrivers), c.fs) << c.type;
    EXPECT_EQ(passesFilter(c.type, ListFilter::KernelDrivers), c.kernel) << c.type;
    EXPECT_TRUE(passesFilter(c.type, ListFilter::All)) << c.type;
  }
}

// A copy of the small computer of data/small, so that nothing the program writes touches it.
class CorvanectlTest : public ::testing::Test {
 protected:
  TempFolder folder;
  // Members are initialised in declaration order, so folder exists before machine takes a path
  // from it; swapping the two would call path on a folder not yet constructed.
  std::string machine = folder.path("machine");
  Environment environment;
  std::string out, err;

  CorvanectlTest() {
    std::filesystem::copy(std::string(CORVANE_TEST_DATA) + "/small", machine,
                          std::filesystem::copy_options::recursive);
    // Both paths lie inside the temporary folder, so the InstallDir test below can write the
    // per-user registry and a computer beside the program there.
    environment.programFolder = folder.path("program");
    environment.userRegistryFile = folder.path("config/user.reg");
  }

  // Fresh streams on each call mean out and err hold only the text of the latest run.
  int run(std::vector<std::string> arguments) {
    std::ostringstream outStream, errStream;
    const int code = runCorvanectl(arguments, outStream, errStream, environment);
    out = outStream.str();
    err = errStream.str();
    return code;
  }

  // Writes InstallDir under the per-user key through a SimRegistry backed by
  // environment.userRegistryFile, with an empty HKEY_LOCAL_MACHINE and its own lock, so a later
  // run can read it. A failed ASSERT returns only from this helper.
  void storeInstallDir(const std::string& installDir) {
    platform::sim::RegistryKey noMachine("HKEY_LOCAL_MACHINE");
    std::recursive_mutex lock;
    platform::sim::SimRegistry registry(
        noMachine, lock, [] {}, environment.userRegistryFile);
    ASSERT_TRUE(registry.createKey(platform::RegRoot::CurrentUser, corvane::PerUserKey));
    ASSERT_TRUE(registry.writeText(platform::RegRoot::CurrentUser, corvane::PerUserKey,
                                   corvane::InstallDirValue, installDir));
  }
};

// The first output line of list, with the columns in this order.
const char* const ListHeader =
    "Display Name,Name,Startup Type,Status,Service Type,Executable,Desktop Interactive\n";

TEST_F(CorvanectlTest, ListPrintsTheRowsOfEachFilterInCatalogueOrder) {
  // A missing executable prints the placeholder, and the last column stays empty unless the
  // service is interactive, where it reads yes.
  const std::string beep = "Beep,Beep,system,stopped,kernel driver, - unavailable - ,\n";
  const std::string dhcp =
      "DHCP Client,Dhcp,automatic,running,share process,"
      "C:\\WINDOWS\\System32\\svchost.exe -k NetworkService,\n";
  const std::string fsRec =
      "Fs_Rec,Fs_Rec,system,stopped,unknown: 8,System32\\Drivers\\Fs_Rec.SYS,\n";
  const std::string ntfs =
      "Ntfs,Ntfs,manual,stopped,file system driver,System32\\Drivers\\Ntfs.sys,\n";
  // The display name holds a comma and quotes, so the field is quoted and each inner quote is
  // doubled.
  const std::string spooler =
      "\"Print Spooler, \"\"main\"\"\",Spooler,automatic,running,own process,"
      "C:\\WINDOWS\\system32\\spoolsv.exe,yes\n";
  const std::string tcpip =
      "TCP/IP Protocol Driver,Tcpip,system,running,kernel driver,System32\\DRIVERS\\tcpip.sys,\n";
  struct Case {
    std::vector<std::string> filter;
    std::string rows;
  };
  // No --filter means services, and Fs_Rec, of type 8, counts as one; every filter keeps the
  // catalogue order.
  const std::vector<Case> cases = {
      {{}, dhcp + fsRec + spooler},
      {{"--filter", "services"}, dhcp + fsRec + spooler},
      {{"--filter", "fs"}, ntfs},
      {{"--filter", "kernel"}, beep + tcpip},
      {{"--filter", "all"}, beep + dhcp + fsRec + ntfs + spooler + tcpip},
  };
  // The file is read before the runs and compared after them, so listing must leave registry.reg
  // unchanged.
  const std::string registryBefore =
      common::readFile(std::filesystem::path(machine) / "registry.reg", 1 << 20);
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"--machine", machine, "list"};
    arguments.insert(arguments.end(), c.filter.begin(), c.filter.end());
    EXPECT_EQ(run(arguments), ExitOk);
    EXPECT_EQ(out, ListHeader + c.rows);
    EXPECT_EQ(err, "");
  }
  EXPECT_EQ(common::readFile(std::filesystem::path(machine) / "registry.reg", 1 << 20),
            registryBefore);
}

TEST_F(CorvanectlTest, GroupsPrintsEveryEntryWithItsMembers) {
  // --machine may follow the command. Each group member gets its own row, with Listed as 1 or 0
  // and the member shown by display name, CSV-quoted when needed.
  EXPECT_EQ(run({"groups", "--machine", machine}), ExitOk);
  EXPECT_EQ(out,
            "Group,Listed,Member\n"
            "- services not belonging to a group,0,Fs_Rec\n"
            "Boot File System,1,Ntfs\n"
            "PNP_TDI,1,TCP/IP Protocol Driver\n"
            "TDI,1,DHCP Client\n"
            "Base,1,Beep\n"
            "SpoolerGroup,0,\"Print Spooler, \"\"main\"\"\"\n");
  EXPECT_EQ(err, "");
}

TEST_F(CorvanectlTest, HelpAndBadArguments) {
  // Help goes to out with ExitOk. A usage fault instead leaves out empty and writes the message,
  // prefixed "corvanectl: ", and then the usage text to err, with ExitUsage.
  EXPECT_EQ(run({"--help"}), ExitOk);
  EXPECT_THAT(out, HasSubstr("Usage: corvanectl [--machine DIR] [--json] COMMAND"));
  EXPECT_EQ(err, "");

  EXPECT_EQ(run({"list", "--filter", "drivers"}), ExitUsage);
  EXPECT_EQ(out, "");
  EXPECT_THAT(err, HasSubstr("corvanectl: --filter takes services, fs, kernel or all\n"));
  EXPECT_THAT(err, HasSubstr("Usage: corvanectl"));
}

TEST_F(CorvanectlTest, MissingOrMalformedMachineFolderIsAnError) {
  // A missing folder fails with ExitFailed, and the message names both the folder and the reason.
  EXPECT_EQ(run({"--machine", folder.path("nowhere"), "list"}), ExitFailed);
  EXPECT_EQ(out, "");
  EXPECT_THAT(err, HasSubstr("cannot open the simulated computer in '" + folder.path("nowhere")));
  EXPECT_THAT(err, HasSubstr("the machine folder does not exist"));

  const std::string broken = folder.path("broken");
  folder.write("broken/registry.reg",
               "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SYSTEM\n\"Type\"=dword:1\n");
  EXPECT_EQ(run({"--machine", broken, "list"}), ExitFailed);
  EXPECT_EQ(out, "");
  EXPECT_THAT(err, HasSubstr("registry.reg"));
  EXPECT_THAT(err, HasSubstr("line 3"));

  // A folder holding only services.ini fails because registry.reg is missing.
  folder.write("empty/services.ini", "");
  EXPECT_EQ(run({"--machine", folder.path("empty"), "groups"}), ExitFailed);
  EXPECT_THAT(err, HasSubstr("registry.reg"));
}

// The catalogue needs no event log: logs that are broken or too large to load are never read.
TEST_F(CorvanectlTest, ListAndGroupsLeaveTheEventLogsUnread) {
  // The System log holds a value that is not a number, and Security is grown to 300 MiB
  // (314,572,800 bytes); list and groups still succeed with an empty err.
  folder.write("machine/eventlogs/System.ini", "[Log]\r\nNextRecord=none\r\n");
  const std::string security = folder.write("machine/eventlogs/Security.ini", "[Log]\r\n");
  std::filesystem::resize_file(security, 300u * 1024 * 1024);
  EXPECT_EQ(run({"--machine", machine, "list"}), ExitOk);
  EXPECT_THAT(out, HasSubstr("DHCP Client,Dhcp,"));
  EXPECT_EQ(err, "");
  EXPECT_EQ(run({"--machine", machine, "groups"}), ExitOk);
  EXPECT_THAT(out, HasSubstr("TDI,1,DHCP Client\n"));
  EXPECT_EQ(err, "");
}

TEST_F(CorvanectlTest, CatalogueMessagesBecomeErrorLines) {
  std::string registry = common::readFile(std::filesystem::path(machine) / "registry.reg", 1 << 20);
  // Cuts out the section whose header starts with the Control key: searching from start + 1 skips
  // that header and stops at the next one.
  const std::size_t start =
      registry.find("[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control");
  const std::size_t end = registry.find("[HKEY", start + 1);
  registry.erase(start, end - start);
  common::writeFileAtomically(std::filesystem::path(machine) / "registry.reg", registry);

  // The catalogue's message becomes an err line prefixed "corvanectl: error: " and the exit code
  // is ExitFailed, but Beep's row is still printed under a placeholder group name.
  EXPECT_EQ(run({"--machine", machine, "groups"}), ExitFailed);
  EXPECT_EQ(err, "corvanectl: error: Unable to open group list reg key!\n");
  EXPECT_THAT(out, HasSubstr(" - unable to retrieve a group list - ,0,Beep\n"));
}

TEST_F(CorvanectlTest, WithoutMachineTheComputerIsFoundThroughInstallDir) {
  // With CORVANE_MACHINE set, that variable names the computer, so the fallbacks checked here
  // could not show.
  if (std::getenv("CORVANE_MACHINE"))
    GTEST_SKIP() << "CORVANE_MACHINE names the computer here";
  // Beside the program: a computer whose only service is Beside.
  folder.write("program/machine/registry.reg",
               "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Beside]\n"
               "\"Type\"=dword:00000010\n\"Start\"=dword:00000003\n\n"
               "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\ServiceGroupOrder]\n"
               "\"List\"=hex(7):00,00\n");
  EXPECT_EQ(run({"list"}), ExitOk);
  EXPECT_THAT(out, HasSubstr(",Beside,manual,stopped,own process,"));

  // InstallDir naming the folder that holds the small computer.
  storeInstallDir(folder.path() + "/");
  EXPECT_EQ(run({"list"}), ExitOk);
  EXPECT_THAT(out, HasSubstr(",Dhcp,"));

  // InstallDir naming a folder without a computer: the one beside the program again.
  storeInstallDir(folder.path("program/machine"));
  EXPECT_EQ(run({"list"}), ExitOk);
  EXPECT_THAT(out, HasSubstr(",Beside,"));
}

}  // namespace
}  // namespace corvanectl
