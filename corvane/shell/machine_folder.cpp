/*
 * Built only off Windows. It picks the folder of the simulated computer: CORVANE_MACHINE when it
 * is set and not empty. Otherwise it opens a simulated registry that holds only the per-user hive,
 * reads InstallDir through UsableStoredFolder and uses "machine" under it when that is a
 * directory. Otherwise it uses "machine" beside the program.
 */
#ifndef _WIN32

#include "corvane/shell/machine_folder.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "corvane/base/file_paths.h"
#include "corvane/shell/install_dir.h"
#include "platform/sim/sim_registry.h"

namespace corvane {

MachineLookup ProcessMachineLookup(const std::filesystem::path& programFolder) {
  MachineLookup lookup{programFolder, platform::sim::SimRegistry::defaultUserFile(), std::nullopt};
  // An empty variable counts as unset.
  if (const char* named = std::getenv("CORVANE_MACHINE"); named && *named)
    lookup.namedMachine = named;
  return lookup;
}

std::filesystem::path MachineFolder(const MachineLookup& lookup) {
  if (lookup.namedMachine)
    return *lookup.namedMachine;
  // The per-user hive alone: InstallDir is read before any computer is open.
  platform::sim::RegistryKey noMachine("HKEY_LOCAL_MACHINE");
  // The lock and the registry are local and live only for this one read.
  std::recursive_mutex lock;
  platform::sim::SimRegistry registry(
      noMachine, lock, [] {}, lookup.userRegistryFile);
  if (const std::optional<std::string> installDir = UsableStoredFolder(registry)) {
    const std::filesystem::path installed = pathOf(*installDir) / "machine";
    // The error_code overload gives false, rather than throwing, for a path that is missing or
    // cannot be read.
    std::error_code error;
    if (std::filesystem::is_directory(installed, error))
      return installed;
  }
  return lookup.programFolder / "machine";
}

}  // namespace corvane

#endif
