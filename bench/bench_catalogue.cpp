// The catalogue refresh over the same generated computers as BM_SimEnumerateAndQuery, which
// makes the same platform calls without the catalogue's work on top.
#include <benchmark/benchmark.h>

#include <vector>

#include "corvane/catalogue/refresh_catalogue.h"
#include "platform/sim/simulated_machine.h"
#include "sim_machine_generator.h"

namespace {

// The refresh of a sound computer shows no message; any would fail the benchmark.
class NoDialogs : public corvane::HeadlessDialogs {
 public:
  // Counts every message box and message the refresh asks for; the timed loop stops with an error
  // as soon as it is non-zero.
  int shown = 0;
  corvane::DialogResult messageBox(const std::string&, const std::string&, corvane::DialogIcon,
                                   corvane::DialogButtons, corvane::BoxOwner) override {
    ++shown;
    return corvane::DialogResult::Ok;
  }
  void showMessage(const std::string&, corvane::BoxOwner) override { ++shown; }
};

// The generated folder, simulated machine, catalogue and buffers are built once outside the loop,
// so every pass refreshes into the same catalogue and reuses buffer capacity grown by earlier
// passes.
void BM_RefreshCatalogue(benchmark::State& state) {
  const int serviceCount = static_cast<int>(state.range(0));
  const bench::GeneratedMachine generated(serviceCount);
  platform::VirtualClock clock;
  platform::sim::SimulatedMachine machine(generated.folder(), clock, generated.userRegistryFile());
  platform::Scm& scm = machine.scm();
  NoDialogs dialogs;
  corvane::Catalogue catalogue;
  std::vector<platform::EnumServiceEntry> enumBuffer;
  platform::ServiceConfig configBuffer;
  platform::ServiceStatus statusBuffer;

  for (auto _ : state) {
    const platform::ScHandle manager = scm.openSCManager(platform::access::ScManagerAll);
    corvane::RefreshCatalogue(
        {scm, machine.registry(), dialogs, true, manager, enumBuffer, configBuffer, statusBuffer},
        catalogue);
    scm.closeServiceHandle(manager);
    // A pass must fill exactly serviceCount records, show nothing, and leave the first record's
    // FailMark at zero; otherwise the run stops instead of timing a partial read.
    if (catalogue.ServiceCount != static_cast<std::size_t>(serviceCount) || dialogs.shown != 0 ||
        catalogue.ServiceTable[0].FailMark != 0) {
      state.SkipWithError("the generated computer was not read whole");
      break;
    }
  }
  // This counts services, so the reported rate is services per second: 3 iterations at 2000
  // services give 6000 items.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * serviceCount);
}

}  // namespace

BENCHMARK(BM_RefreshCatalogue)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
