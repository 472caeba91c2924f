// The event-log files of the simulated computer: a log file and messages.ini, separated by a
// zero byte. Reading the log from a string and from its file agree; every record of a log that
// loads can be read with its description.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "platform/sim/sim_event_logs.h"
#include "platform/sim/sim_machine_error.h"

using platform::sim::EventLogFile;
using platform::sim::MachineFileError;

namespace {

struct Outcome {
  bool loaded = false;
  std::size_t records = 0;
  std::uint32_t nextRecord = 0;
  bool operator==(const Outcome&) const = default;
};

template <typename Load>
Outcome outcomeOf(Load load) {
  try {
    const EventLogFile log = load();
    return {true, log.records.size(), log.nextRecord};
  } catch (const MachineFileError&) {
    return {};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = fuzz::splitAtZeros(fuzz::textOf(data, size), 2);
  const std::string_view logText = parts[0];
  const std::string_view messagesText = parts.size() > 1 ? parts[1] : std::string_view();

  const std::filesystem::path folder = fuzz::freshScratchFolder() / "eventlogs";
  std::filesystem::create_directory(folder);
  fuzz::writeBytes(folder / "System.ini", logText);
  fuzz::writeBytes(folder / "messages.ini", messagesText);

  const Outcome fromText =
      outcomeOf([&] { return platform::sim::parseEventLogFile(logText, "System.ini"); });
  const Outcome fromFile =
      outcomeOf([&] { return platform::sim::readEventLogFile(folder / "System.ini"); });
  if (!(fromText == fromFile))
    std::abort();

  try {
    platform::sim::SimEventLogs logs(folder, [](const std::string&) {});
    std::uint32_t error = 0;
    const std::unique_ptr<platform::EventLog> log = logs.open("system", error);
    if (!log) {
      if (fromFile.loaded)
        std::abort();
      return 0;
    }
    const std::uint32_t count = log->count();
    if (count != fromFile.records)
      std::abort();
    for (std::uint32_t index = 0; index < count; ++index)
      if (!log->record(index) || !log->description(index))
        std::abort();
  } catch (const MachineFileError&) {
    // messages.ini does not load.
  }
  return 0;
}
