// Selecting the hub of a generated computer (100 direct dependencies: 99 services and a group of
// N / 20 members) with the full tree on: the details area and the dependency tree as the user
// waits for them, over computers of 500, 2,000 and 10,000 services.
#include <benchmark/benchmark.h>

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "bench/bench_forms_world.h"

namespace {

std::ptrdiff_t recordOf(const corvane::Catalogue& catalogue, const std::string& serviceName) {
  for (std::size_t i = 0; i < catalogue.ServiceCount; ++i) {
    if (catalogue.ServiceTable[i].ServiceName == serviceName) {
      return static_cast<std::ptrdiff_t>(i);
    }
  }
  return -1;
}

int nodeCount(QTreeWidget& tree) {
  int count = 0;
  for (QTreeWidgetItemIterator node(&tree); *node != nullptr; ++node) {
    ++count;
  }
  return count;
}

void BM_HubDependencyTree(benchmark::State& state) {
  const int serviceCount = static_cast<int>(state.range(0));
  bench::FormsWorld world(serviceCount);
  world.program.settings.FullTree = true;
  world.program.FullRefresh = true;
  world.form->FillViews();
  const std::ptrdiff_t hub =
      recordOf(world.program.catalogue, bench::generatedServiceName(serviceCount - 1));
  if (hub < 0) {
    state.SkipWithError("the generated computer has no hub");
    return;
  }
  for (auto _ : state) {
    world.form->ShowServiceDetails(hub);
  }
  state.counters["nodes"] = nodeCount(*world.form->findChild<QTreeWidget*>("Tree"));
}
BENCHMARK(BM_HubDependencyTree)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
