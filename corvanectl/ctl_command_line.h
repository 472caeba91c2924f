// The command line of corvanectl: the commands, their arguments and options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvanectl {

enum class Command {
  Help,
  List,
  Query,
  Groups,
  Deps,
  Start,
  Stop,
  Restart,
  Pause,
  SetStartType,
  Backup,
  Uninstall,
  SnapshotTake,
  SnapshotDiff,
  SnapshotApply,
  Events,
};

// Which rows `list` prints, as the service list's filters choose them.
enum class ListFilter { Services, FileSystemDrivers, KernelDrivers, All };

// `list --state`: pending is any of the four pending states.
enum class StateFilter { Stopped, Running, Paused, Pending };

// `events --log`.
enum class LogChoice { Application, Security, System, All };

struct Options {
  Command command = Command::Help;
  bool json = false;
  std::optional<std::string> machineFolder;

  // list
  ListFilter filter = ListFilter::Services;
  std::optional<std::string> search;
  std::optional<StateFilter> state;
  std::optional<std::uint32_t> startType;

  // NAME of query, deps and the operations; the start type of set-start-type.
  std::string name;
  std::uint32_t newStartType = 0;
  // FILE of the snapshot commands.
  std::string file;

  bool dependents = false;      // deps
  bool oneLevel = false;        // deps
  bool enable = false;          // start
  bool withDependents = false;  // stop
  bool yes = false;             // uninstall
  bool dryRun = false;          // snapshot apply

  // events
  LogChoice log = LogChoice::All;
  std::optional<std::string> service;
  std::optional<std::size_t> limit;

  bool operator==(const Options&) const = default;
};

// The options, or the reason the arguments are not valid (`error` set, result meaningless).
// Options may stand before or after the command, as "--opt value" or "--opt=value".
Options parseCommandLine(const std::vector<std::string>& arguments, std::string& error);

// "boot", "system", "automatic", "manual", "disabled": 0 to 4.
std::optional<std::uint32_t> startTypeOfWord(const std::string& word);

extern const char* const UsageText;

}  // namespace corvanectl
