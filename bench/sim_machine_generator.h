// Simulated computers of any size for the benchmarks: generated once into a temporary folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bench {

// The record counts of the three event logs of a generated computer.
struct GeneratedEventLogs {
  int application = 0;
  int security = 0;
  int system = 0;
};

// `total` records spread over the three logs, a third each.
GeneratedEventLogs eventLogsOfSize(int total);

// Writes a machine folder (registry.reg, services.ini, three event logs) with `serviceCount`
// services and drivers into `folder`, which is created when missing. Every service has a display
// name, an image path, a description and a start name; drivers belong to load-order groups;
// every fourth service depends on the one before it and on a group; every third one runs. The
// last service is a hub with 100 dependencies: 99 services spread over the table and a group of
// serviceCount / 20 members.
void writeGeneratedMachine(const std::filesystem::path& folder, int serviceCount);

// Writes the machine's three event logs anew with the given record counts, and messages.ini. The
// records vary as a real computer's do: types, sources, categories, users, identifiers and
// insertion strings; their times grow with some disorder and some equal times.
void writeGeneratedEventLogs(const std::filesystem::path& folder, const GeneratedEventLogs& logs);

// The key name of the generated service `index`, from 0 to serviceCount - 1.
std::string generatedServiceName(int index);

// A generated machine in a fresh temporary folder, removed with it.
class GeneratedMachine {
 public:
  // The event logs are those of writeGeneratedMachine unless `logs` are given.
  explicit GeneratedMachine(int serviceCount, std::optional<GeneratedEventLogs> logs = {});
  ~GeneratedMachine();
  GeneratedMachine(const GeneratedMachine&) = delete;
  GeneratedMachine& operator=(const GeneratedMachine&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  // A file for the per-user hive beside the machine, so that benchmarks leave the user's alone.
  std::filesystem::path userRegistryFile() const { return root_ / "user.reg"; }

 private:
  std::filesystem::path root_;
  std::filesystem::path folder_;
};

}  // namespace bench
