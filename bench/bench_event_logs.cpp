// The simulated computer's event logs: reading them when they are first opened, and clearing one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "common/atomic_file.h"
#include "platform/sim/simulated_machine.h"
#include "sim_machine_generator.h"

namespace {

constexpr int kServices = 50;
constexpr const char* kLogNames[] = {"Application", "Security", "System"};

// Opens the computer and its three logs, as Corvane's start and its first reactivation do.
void BM_OpenEventLogs(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const bench::GeneratedMachine generated(kServices, bench::eventLogsOfSize(records));
  platform::VirtualClock clock;
  for (auto _ : state) {
    platform::sim::SimulatedMachine machine(generated.folder(), clock,
                                            generated.userRegistryFile());
    std::uint32_t opened = 0;
    for (const char* name : kLogNames) {
      std::uint32_t error = 0;
      const auto log = machine.eventLogs().open(name, error);
      opened += log ? log->count() : 0;
    }
    if (opened != static_cast<std::uint32_t>(records)) {
      state.SkipWithError("the generated logs did not open whole");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * records);
}
BENCHMARK(BM_OpenEventLogs)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Clears a System log of N records; the log is written back and opened again between clears.
void BM_ClearEventLog(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const bench::GeneratedMachine generated(kServices, bench::GeneratedEventLogs{0, 0, records});
  const std::filesystem::path file = generated.folder() / "eventlogs" / "System.ini";
  const std::string full = common::readFile(file, 1u << 30);
  std::unique_ptr<platform::sim::SimEventLogs> logs;
  std::unique_ptr<platform::EventLog> system;
  for (auto _ : state) {
    state.PauseTiming();
    system.reset();
    logs.reset();
    common::writeFileAtomically(file, full);
    logs = std::make_unique<platform::sim::SimEventLogs>(generated.folder() / "eventlogs");
    std::uint32_t error = 0;
    system = logs->open("System", error);
    state.ResumeTiming();
    if (!system || !system->clear(error)) {
      state.SkipWithError("the System log was not cleared");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * records);
}
BENCHMARK(BM_ClearEventLog)
    ->Arg(20000)
    ->Arg(300000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
