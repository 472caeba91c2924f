/*
 * Carries corvanectl from its argument list to an exit code. runCorvanectl parses the arguments
 * and answers a parse error or help with the usage text. It then opens the computer, which is the
 * Windows platform or else a simulated machine kept in a folder. Finally it builds a Session with
 * the program folder and dispatches through runCommand to the command's runner. programEnvironment
 * finds the program's own folder from the operating system and falls back to argv0 made absolute.
 */
#include "corvanectl/corvanectl_run.h"

#include <memory>

#include "corvane/base/file_paths.h"
#include "corvane/shell/install_dir.h"
#include "corvanectl/catalogue_commands.h"
#include "corvanectl/ctl_command_line.h"
#include "corvanectl/event_commands.h"
#include "corvanectl/service_operations.h"
#include "corvanectl/snapshot_commands.h"
#include "platform/clock.h"
#ifdef _WIN32
#include <windows.h>

#include "platform/win32/win32_platform.h"
#else
#include "platform/sim/simulated_machine.h"
#endif

namespace corvanectl {

namespace {

int runCommand(Session& session, const Options& options) {
  switch (options.command) {
    case Command::List:
      return runList(session, options);
    case Command::Query:
      return runQuery(session, options);
    case Command::Groups:
      return runGroups(session, options);
    case Command::Deps:
      return runDeps(session, options);
    case Command::Start:
    case Command::Stop:
    case Command::Restart:
    case Command::Pause:
    case Command::SetStartType:
    case Command::Backup:
    case Command::Uninstall:
      return runServiceOperation(session, options);
    case Command::SnapshotTake:
      return runSnapshotTake(session, options);
    case Command::SnapshotDiff:
      return runSnapshotDiff(session, options);
    case Command::SnapshotApply:
      return runSnapshotApply(session, options);
    case Command::Events:
      return runEvents(session, options);
    // Help is answered in runCorvanectl before any computer is opened, so here it only yields
    // ExitOk.
    case Command::Help:
      break;
  }
  return ExitOk;
}

// The program folder, which holds the registry backups: the stored InstallDir when it is usable,
// else the folder of the program.
std::string installDirOf(platform::Platform& computer, const Environment& environment) {
  // value_or means the stored folder is used whenever UsableStoredFolder returns one; otherwise
  // the program's own folder is used.
  return corvane::UsableStoredFolder(computer.registry())
      .value_or(corvane::textOf(environment.programFolder));
}

#ifdef _WIN32

std::unique_ptr<platform::Platform> openComputer(const Options&, const Environment&,
                                                 std::ostream&) {
  return platform::win32::openWindowsPlatform();
}

#else

std::unique_ptr<platform::Platform> openComputer(const Options& options,
                                                 const Environment& environment,
                                                 std::ostream& err) {
  // static, so a single clock object serves every machine opened here and lives until the program
  // ends.
  static platform::RealClock clock;
  // --machine takes precedence; otherwise the folder is looked up from the environment.
  const std::filesystem::path folder = options.machineFolder
                                           ? corvane::pathOf(*options.machineFolder)
                                           : corvane::MachineFolder(environment);
  // A constructor that throws becomes one line on err and a nullptr, which runCorvanectl turns
  // into ExitFailed.
  try {
    return std::make_unique<platform::sim::SimulatedMachine>(folder, clock,
                                                             environment.userRegistryFile);
  } catch (const std::exception& failure) {
    err << "corvanectl: cannot open the simulated computer in '" << corvane::textOf(folder)
        << "': " << failure.what() << '\n';
    return nullptr;
  }
}

#endif

}  // namespace

#ifdef _WIN32

Environment programEnvironment(const char* argv0) {
  std::wstring path(MAX_PATH, L'\0');
  // GetModuleFileNameW returns the number of characters written. A result equal to the buffer size
  // means the path was cut short, so the result is used only when it lies strictly between 0 and
  // MAX_PATH.
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  Environment environment;
  std::error_code error;
  // The error_code form of std::filesystem::absolute reports failure without throwing, and the
  // error is not looked at afterwards.
  environment.programFolder =
      length > 0 && length < path.size()
          ? std::filesystem::path(path.substr(0, length)).parent_path()
          : std::filesystem::absolute(argv0 ? argv0 : "", error).parent_path();
  return environment;
}

#else

Environment programEnvironment(const char* argv0) {
  std::error_code error;
  // /proc/self/exe links to the running executable. If it cannot be read, the same error_code is
  // reused for the argv0 fallback.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return corvane::ProcessMachineLookup(
      error ? std::filesystem::absolute(argv0 ? argv0 : "", error).parent_path()
            : program.parent_path());
}

#endif

int runCorvanectl(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                  const Environment& environment) {
  std::string error;
  const Options options = parseCommandLine(arguments, error);
  // parseCommandLine clears the error when help was asked for, so help reaches the check below
  // rather than this one.
  if (!error.empty()) {
    err << "corvanectl: " << error << "\n\n" << UsageText;
    return ExitUsage;
  }
  if (options.command == Command::Help) {
    out << UsageText;
    return ExitOk;
  }
#ifdef _WIN32
  // --machine is parsed on every platform, but it is refused here before any computer is opened.
  if (options.machineFolder) {
    err << "corvanectl: --machine needs the simulated computer, which the Windows build does "
           "not have\n";
    return ExitUsage;
  }
#endif
  const std::unique_ptr<platform::Platform> computer = openComputer(options, environment, err);
  if (!computer)
    return ExitFailed;
  // computer is declared before session, so it outlives the session that refers to it.
  Session session(*computer, installDirOf(*computer, environment), out, err);
  return runCommand(session, options);
}

}  // namespace corvanectl
