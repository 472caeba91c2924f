// The simulated computer writing records into its System log one by one, as its service control
// manager does: each record must cost its own size, not the size of the log before it.
#include <benchmark/benchmark.h>

#include <string>

#include "common/atomic_file.h"
#include "platform/sim/sim_event_logs.h"
#include "sim_machine_generator.h"

namespace {

platform::EventRecord controlRecord(int number) {
  platform::EventRecord record;
  record.timeGenerated = 1'165'881'600 + number;
  record.eventId = 0x40001B7B;
  record.eventType = 4;
  record.categoryName = "None";
  record.sourceName = "Service Control Manager";
  record.computerName = "XPSP2-LAB";
  record.strings = {bench::generatedServiceName(number % 500), "start"};
  return record;
}

void BM_SimWriteEvents(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const bench::GeneratedMachine generated(50, bench::GeneratedEventLogs{});
  const std::filesystem::path logs = generated.folder() / "eventlogs";
  for (auto _ : state) {
    state.PauseTiming();
    common::writeFileAtomically(logs / "System.ini", "[Log]\nNextRecord=1\n");
    platform::sim::SimEventLogs eventLogs(logs);
    state.ResumeTiming();
    for (int i = 0; i < records; ++i) {
      if (!eventLogs.write("System", controlRecord(i))) {
        state.SkipWithError("a record was not written");
        return;
      }
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * records);
}

}  // namespace

BENCHMARK(BM_SimWriteEvents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
