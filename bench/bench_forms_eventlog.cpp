// The event list over generated logs: a full fill of "All" (read, one model reset, one sort) with
// the first paint and the longest time it keeps messages waiting, a sort by a column click, the
// peak memory of a process that opens the computer and fills the list, and a quick fill that finds
// nothing new.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <string>

#include "bench/bench_forms_world.h"
#include "corvane/eventlog/Qt_event_list_model.h"

namespace {

constexpr int kServices = 50;

// The generated computer's System log holds one record per service.
void showSystemLog(bench::FormsWorld& world) {
  world.form->EventPage().FilterButton(2)->setChecked(true);  // requests are blocked: no refresh
  world.form->PageControl->setCurrentIndex(2);
  world.form->ReactivateEventLogs();
}

// "All" checked and the logs opened, as the event-log page is before its first fill.
void showAllLogs(bench::FormsWorld& world) {
  world.form->EventPage().FilterButton(3)->setChecked(true);
  world.form->PageControl->setCurrentIndex(2);
  world.form->ReactivateEventLogs();
}

// The longest stretch in which pending window messages could not run: a timer of no interval
// fires whenever they run.
class MessageGaps {
 public:
  MessageGaps() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { note(); });
  }
  void start() {
    sinceMessages_.start();
    timer_.start();
  }
  void stop() {
    note();
    timer_.stop();
  }
  double longestMs() const { return static_cast<double>(longestNs_) / 1e6; }

 private:
  void note() {
    longestNs_ = std::max(longestNs_, sinceMessages_.nsecsElapsed());
    sinceMessages_.restart();
  }

  QTimer timer_;
  QElapsedTimer sinceMessages_;
  qint64 longestNs_ = 0;
};

void BM_EventListFullFill(benchmark::State& state) {
  bench::FormsWorld world(kServices, bench::eventLogsOfSize(static_cast<int>(state.range(0))));
  showAllLogs(world);
  MessageGaps gaps;
  for (auto _ : state) {
    gaps.start();
    world.program.FullRefresh = true;
    world.form->FillEventList();
    world.form->EventPage().repaint();
    gaps.stop();
  }
  state.counters["rows"] = world.form->EventListModel().rowCount();
  state.counters["longest_pause_ms"] = gaps.longestMs();
}
BENCHMARK(BM_EventListFullFill)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventListFullFill)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond);

// Each click sorts by another column: texts, times, numbers and the type captions.
void BM_EventListSort(benchmark::State& state) {
  bench::FormsWorld world(kServices, bench::eventLogsOfSize(static_cast<int>(state.range(0))));
  showAllLogs(world);
  world.program.FullRefresh = true;
  world.form->FillEventList();
  constexpr int kColumns[] = {2, 1, 5, 0, 7, 6};
  std::size_t click = 0;
  for (auto _ : state) {
    world.form->EventLogColumnClick(kColumns[click++ % std::size(kColumns)]);
    world.form->EventPage().repaint();
  }
  state.counters["rows"] = world.form->EventListModel().rowCount();
}
BENCHMARK(BM_EventListSort)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

// A figure of /proc/self/status in MiB ("VmHWM", "VmRSS"); -1 when it cannot be read.
double statusMiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) {
      return std::stod(line.substr(field.size() + 1)) / 1024;  // given in kB
    }
  }
  return -1;
}

// The peak resident size from opening the computer to the painted "All" list. The peak is reset
// after the logs are generated, so that it counts what the program holds (its start included).
void BM_EventListPeakMemory(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const bench::GeneratedMachine generated(kServices, bench::eventLogsOfSize(records));
  for (auto _ : state) {
    std::ofstream("/proc/self/clear_refs") << "5";  // resets VmHWM to the present size
    state.counters["start_MiB"] = statusMiB("VmRSS");
    bench::FormsWorld world(generated.folder(), generated.userRegistryFile());
    showAllLogs(world);
    world.program.FullRefresh = true;
    world.form->FillEventList();
    world.form->EventPage().repaint();
    state.counters["peak_MiB"] = statusMiB("VmHWM");
    state.counters["rows"] = world.form->EventListModel().rowCount();
  }
}
BENCHMARK(BM_EventListPeakMemory)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EventListQuickFill(benchmark::State& state) {
  bench::FormsWorld world(static_cast<int>(state.range(0)));
  showSystemLog(world);
  world.program.FullRefresh = true;
  world.form->FillEventList();
  for (auto _ : state) {
    world.program.FullRefresh = false;
    world.form->FillEventList();
  }
  state.counters["rows"] = world.form->EventListModel().rowCount();
}
BENCHMARK(BM_EventListQuickFill)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
