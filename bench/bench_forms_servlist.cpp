// The services and groups pages over generated computers of 500, 2,000 and 10,000 services, as
// the user waits for them: from the catalogue pass to the first painted list, a quick refresh,
// the full fill of the list and the groups tree, and a quick fill that finds nothing changed.
#include <benchmark/benchmark.h>

#include <QTreeView>

#include "bench/bench_forms_world.h"
#include "corvane/catalogue/Qt_service_list_model.h"

namespace {

// The start: the first request's catalogue pass, the full fill of the list (with the filter the
// program starts with) and of the groups tree, and the list's first paint.
void BM_StartToFirstFill(benchmark::State& state) {
  bench::FormsWorld world(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    world.readCatalogue();
    world.program.FullRefresh = true;
    world.form->FillViews();
    world.form->ServicePage().repaint();
  }
  state.counters["rows"] = world.form->ServListModel().rowCount();
}
BENCHMARK(BM_StartToFirstFill)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The Refresh button: a catalogue pass and the quick fill of the list.
void BM_QuickRefresh(benchmark::State& state) {
  bench::FormsWorld world(static_cast<int>(state.range(0)));
  world.program.FullRefresh = true;
  world.form->FillViews();
  for (auto _ : state) {
    world.readCatalogue();
    world.program.FullRefresh = false;
    world.form->FillViews();
  }
  state.counters["rows"] = world.form->ServListModel().rowCount();
}
BENCHMARK(BM_QuickRefresh)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A full fill without the catalogue pass: every service a row, the groups tree rebuilt, and the
// list's first paint.
void BM_ListAndGroupsFullFill(benchmark::State& state) {
  bench::FormsWorld world(static_cast<int>(state.range(0)));
  world.form->ServicePage().FilterButton(3)->setChecked(true);  // All: every service gets a row
  for (auto _ : state) {
    world.program.FullRefresh = true;
    world.form->FillViews();
    world.form->ServicePage().repaint();
  }
  state.counters["rows"] = world.form->ServListModel().rowCount();
}
BENCHMARK(BM_ListAndGroupsFullFill)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ServListQuickFill(benchmark::State& state) {
  bench::FormsWorld world(static_cast<int>(state.range(0)));
  world.form->ServicePage().FilterButton(3)->setChecked(true);
  world.program.FullRefresh = true;
  world.form->FillViews();
  for (auto _ : state) {
    world.program.FullRefresh = false;
    world.form->FillViews();
  }
  state.counters["rows"] = world.form->ServListModel().rowCount();
}
BENCHMARK(BM_ServListQuickFill)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
