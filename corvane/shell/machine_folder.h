// The simulated computer that Corvane and corvanectl open when no folder is named on their
// command line (Linux; on Windows both programs read the real computer).
#pragma once

#include <filesystem>
#include <optional>

namespace corvane {

struct MachineLookup {
  std::filesystem::path programFolder;
  // The per-user hive of the simulated computer, which holds InstallDir.
  std::filesystem::path userRegistryFile;
  // The folder named by the environment variable CORVANE_MACHINE, if any.
  std::optional<std::filesystem::path> namedMachine;
};

// The lookup of the running program: CORVANE_MACHINE and the user's own per-user hive.
MachineLookup ProcessMachineLookup(const std::filesystem::path& programFolder);

// The folder named by CORVANE_MACHINE; else the folder "machine" in InstallDir, when the stored
// InstallDir is one the start-up keeps and holds that folder; else "machine" beside the program.
std::filesystem::path MachineFolder(const MachineLookup& lookup);

}  // namespace corvane
