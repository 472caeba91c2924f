// The waits of start, stop, restart and pause side by side: what ends each one and how each words
// its failures, under the virtual clock.
#include <gtest/gtest.h>

#include "corvane/engine/service_pause.h"
#include "corvane/engine/service_restart.h"
#include "corvane/engine/service_start_stop.h"
#include "engine_fixture.h"

namespace corvane::testing {
namespace {

using namespace platform;

enum class Operation { Start, Stop, Restart, Pause };

// The service "Svc" (shown as "Service"), running or not, with the given behaviour.
struct World : EngineWorld {
  World(const sim::ServiceBehaviour& behaviour, bool running) {
    AddService({"Svc", "Service"});
    Behaviour("Svc") = behaviour;
    if (running)
      RunService("Svc");
    Prepare();
    request.RequestServiceName = "Svc";
  }
  std::int32_t Run(Operation operation, batch& worker) {
    switch (operation) {
      case Operation::Start:
        return StartWithDependencies(worker, "Svc", true);
      case Operation::Stop:
        return StopWithDependents(worker, "Svc", true);
      case Operation::Restart:
        return RestartService(worker, "Svc");
      case Operation::Pause:
        return PauseOrResume(worker);
    }
    return 0;
  }
  int ProgressSteps() {
    int steps = 0;
    for (const std::string& event : host().events)
      steps += event.rfind("progress:", 0) == 0;
    return steps;
  }
};

// Takes 3000 ms to change state, with a new check point every 500 ms.
sim::ServiceBehaviour Steady() {
  sim::ServiceBehaviour behaviour;
  behaviour.acceptsPause = true;
  behaviour.startMs = behaviour.stopMs = behaviour.pauseMs = behaviour.continueMs = 3000;
  behaviour.checkPoints = 6;
  behaviour.waitHint = 1000;
  return behaviour;
}

// Starts as Steady does, then stays pending for hours, with a new check point every 500 ms.
sim::ServiceBehaviour Endless() {
  sim::ServiceBehaviour behaviour = Steady();
  behaviour.stopMs = behaviour.pauseMs = behaviour.continueMs = 10'000'000;
  behaviour.checkPoints = 20'000;
  behaviour.waitHint = 3000;  // polls of 500 ms
  return behaviour;
}

TEST(ServiceWaitTest, OnlyThePauseWaitEndsWhenTheUserStopsIt) {
  struct Case {
    Operation operation;
    bool running;
    std::int32_t result;
    std::string lastLine;
  };
  const Case cases[] = {
      {Operation::Start, false, 0, "\nservice successfully started."},
      {Operation::Stop, true, 0, "\nservice successfully stopped."},
      {Operation::Restart, true, 0, "\nservice successfully restarted"},
      {Operation::Pause, true, -1, "\nwaiting service to pause..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastLine);
    World world(Steady(), c.running);
    world.Worker().Terminate();  // the console's button, pressed before the wait
    EXPECT_EQ(world.Run(c.operation, world.Worker()), c.result);
    EXPECT_EQ(world.Lines().back(), c.lastLine);
  }
}

TEST(ServiceWaitTest, RestartAndPauseFillTheBarEvenlyAndTimeOutWithAPlainLine) {
  struct Case {
    Operation operation;
    std::uint32_t elapsed;  // the 34th step of 3 fills the bar before its poll
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // Polls of a tenth of the wait hint, after 100 ms.
      {Operation::Restart,
       100 + 33 * 500,
       {"\nstopping: Service ...", "\nservice pending timed out."}},
      // Polls of the interval an earlier wait left.
      {Operation::Pause,
       33 * InitialPollInterval,
       {"\nwaiting service to pause...", "\nservice pending timed out."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    World world(Endless(), true);
    const std::uint32_t before = world.clock.tickCount();
    EXPECT_EQ(world.Run(c.operation, world.Worker()), -1);
    EXPECT_EQ(world.Lines(), c.lines);
    EXPECT_EQ(world.ProgressSteps(), 34);
    EXPECT_EQ(world.host().progress, ConsoleProgressMax);
    EXPECT_EQ(world.clock.tickCount() - before, c.elapsed);
  }
}

TEST(ServiceWaitTest, PauseWaitPollsAtTheIntervalTheLastWaitLeft) {
  sim::ServiceBehaviour behaviour = Steady();
  behaviour.pauseMs = 60000;
  behaviour.checkPoints = 0;
  World world(behaviour, true);
  world.request.PollInterval = 1700;
  const std::uint32_t before = world.clock.tickCount();
  EXPECT_EQ(world.Run(Operation::Pause, world.Worker()), -1);
  // One poll, then half a second before the zero check point is judged.
  EXPECT_EQ(world.clock.tickCount() - before, 1700u + MinPollInterval);
  EXPECT_EQ(world.request.PollInterval, 1700u);
  EXPECT_EQ(world.Lines().back(), "\npause control probably failed.");
}

// The manager of the computer, failing the n-th status query (counted from 1) with 1115.
class FailingQueryScm : public ForwardingScm {
 public:
  FailingQueryScm(Scm& inner, int failing) : ForwardingScm(inner), failing_(failing) {}
  bool queryServiceStatus(ScHandle service, ServiceStatus& status) override {
    failed_ = ++queries_ == failing_;
    return !failed_ && ForwardingScm::queryServiceStatus(service, status);
  }
  std::uint32_t lastError() const override {
    return failed_ ? ShutdownInProgress : ForwardingScm::lastError();
  }
  static constexpr std::uint32_t ShutdownInProgress = 1115;

 private:
  int failing_;
  int queries_ = 0;
  bool failed_ = false;
};

TEST(ServiceWaitTest, StatusThatCannotBeReadIsWordedByEachOperationAndStep) {
  struct Case {
    const char* step;
    Operation operation;
    bool running;
    int failing;
    std::string line;
    std::vector<std::string> after;  // the lines after the error number's
  };
  const Case cases[] = {
      {"start, before the control",
       Operation::Start,
       false,
       1,
       "\nerror querying status - service state not changed !",
       {}},
      {"start, as the wait begins", Operation::Start, false, 2, "\nerror querying status !", {}},
      {"stop, during the wait", Operation::Stop, true, 3, "\nerror querying status !", {}},
      {"restart, before the stop",
       Operation::Restart,
       true,
       1,
       "\nerror querying status",
       {"\nservice state not changed"}},
      {"restart, during the wait",
       Operation::Restart,
       true,
       2,
       "\nerror querying status (1)",
       {"\nservice state not changed"}},
      {"pause, before the control",
       Operation::Pause,
       true,
       1,
       "\nerror querying status",
       {"\nservice state not changed"}},
      {"pause, during the wait", Operation::Pause, true, 2, "\nerror querying status", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    World world(Steady(), c.running);
    FailingQueryScm failing(world.Scm(), c.failing);
    const WorkerContext context = world.Context(world.inlineUi);
    batch worker(ReqStart,
                 WorkerContext{failing, context.clock, context.messages, context.host, context.ui,
                               context.program, context.request, context.processes});
    world.host().lines.clear();
    EXPECT_EQ(world.Run(c.operation, worker), -1);
    std::vector<std::string> tail{c.line, "\nerrorcode: 1115 - The system is shutting down."};
    tail.insert(tail.end(), c.after.begin(), c.after.end());
    ASSERT_GE(world.Lines().size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(world.Lines().end() - tail.size(), world.Lines().end()),
              tail);
  }
}

}  // namespace
}  // namespace corvane::testing
