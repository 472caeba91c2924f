// The floor of a catalogue pass: the platform calls that RefreshCatalogue makes, over the same
// generated computers, with nothing on top. The enumeration answer is read in at most two calls
// (the second with the size the first names), then each service is opened, its configuration,
// status and registry description read and its handle closed. The buffers are reused as the
// refresh reuses its own, so the two figures differ by the catalogue's own work alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/sim/simulated_machine.h"
#include "sim_machine_generator.h"

namespace {

void BM_SimEnumerateAndQuery(benchmark::State& state) {
  const int serviceCount = static_cast<int>(state.range(0));
  const bench::GeneratedMachine generated(serviceCount);
  platform::VirtualClock clock;
  platform::sim::SimulatedMachine machine(generated.folder(), clock, generated.userRegistryFile());
  platform::Scm& scm = machine.scm();
  platform::Registry& registry = machine.registry();
  constexpr std::size_t kEnumBufferBytes = 36000;
  constexpr std::size_t kConfigBufferBytes = 4096;
  std::vector<platform::EnumServiceEntry> entries;
  platform::ServiceConfig config;
  platform::ServiceStatus status;

  for (auto _ : state) {
    const platform::ScHandle manager = scm.openSCManager(platform::access::ScManagerAll);
    entries.clear();
    std::uint32_t resume = 0;
    std::size_t needed = 0;
    std::size_t bufferSize = kEnumBufferBytes;
    while (!scm.enumServicesStatus(manager, platform::svctype::AllEnumerated,
                                   platform::state::EnumAll, bufferSize, entries, needed, resume) &&
           scm.lastError() == platform::err::MoreData) {
      bufferSize = needed;
    }
    std::size_t described = 0;
    for (const platform::EnumServiceEntry& entry : entries) {
      const platform::ScHandle service =
          scm.openService(manager, entry.serviceName, platform::access::ServiceAll);
      scm.queryServiceConfig(service, kConfigBufferBytes, config, needed);
      scm.queryServiceStatus(service, status);
      const std::optional<std::string> description = registry.readText(
          platform::RegRoot::LocalMachine,
          "SYSTEM\\CurrentControlSet\\Services\\" + entry.serviceName, "Description");
      described += description ? 1 : 0;
      scm.closeServiceHandle(service);
      benchmark::DoNotOptimize(config);
      benchmark::DoNotOptimize(status);
    }
    scm.closeServiceHandle(manager);
    if (entries.size() != static_cast<std::size_t>(serviceCount) || described != entries.size()) {
      state.SkipWithError("the generated computer did not answer every service");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * serviceCount);
}

}  // namespace

BENCHMARK(BM_SimEnumerateAndQuery)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
