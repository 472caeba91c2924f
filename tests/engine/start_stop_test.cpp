// Starting with dependencies and stopping with dependents: the order of a tree, the console
// narration and the waits under the virtual clock.
#include <gtest/gtest.h>

#include "corvane/engine/service_start_stop.h"
#include "engine_fixture.h"
#include "support/small_stack.h"

namespace corvane::testing {
namespace {

using namespace platform;

using StartStopTest = EngineTest;

// The single-line checks after the first and third calls show that Lines() holds only the
// narration of the latest operation. A service already in the wanted state returns 0 with one
// line.
TEST_F(StartStopTest, ServiceAlreadyInTheWantedStateIsLeftAlone) {
  AddService({"Spooler", "Print Spooler"});
  RunService("Spooler");
  EXPECT_EQ(Start("Spooler"), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"\nalready running."});
  EXPECT_EQ(Stop("Spooler"), 0);
  EXPECT_EQ(Lines().back(), "\nservice successfully stopped.");
  EXPECT_EQ(Stop("Spooler"), 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{"\nalready stopped."});
}

// Trace: App needs Rpc first, so Base is started, then Rpc. Net then finds Rpc already running,
// names its group, and is started. App comes last. "app" finds App, so the name lookup ignores
// letter case. Other is never touched.
TEST_F(StartStopTest, StartGoesDepthFirstInListOrderAndVisitsAServiceOnce) {
  AddService({"App", "App", start::Manual, {"Rpc", "Net"}});
  AddService({"Rpc", "Rpc", start::Manual, {"Base"}});
  AddService({"Net", "Net", start::Manual, {"Rpc"}, {"NetworkProvider"}});
  AddService({"Base", "Base"});
  AddService({"Other", "Other"});
  // Provider belongs to the NetworkProvider group and is already running.
  AddService(
      {"Provider", "Provider", start::Manual, {}, {}, svctype::OwnProcess, "NetworkProvider"});
  RunService("Provider");
  EXPECT_EQ(Start("app"), 0);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                "\ndependency -> starting: Base ...", " done.", "\ndependency -> starting: Rpc ...",
                " done.", "\ndependency -> Rpc: already running.",
                "\ndependent on a group: NetworkProvider", "\ndependency -> starting: Net ...",
                " done.", "\nstarting: App ...", "\nservice successfully started."}));
  for (const char* name : {"App", "Rpc", "Net", "Base"}) {
    EXPECT_EQ(StateOf(name), state::Running) << name;
  }
  EXPECT_EQ(StateOf("Other"), state::Stopped);
}

TEST_F(StartStopTest, GroupDependencyOnlyNamesTheGroup) {
  AddService({"Net", "Net", start::Manual, {}, {"NetworkProvider"}});
  AddService(
      {"Provider", "Provider", start::Manual, {}, {}, svctype::OwnProcess, "NetworkProvider"});
  // The members are the computer's business when it starts the service.
  EXPECT_EQ(Start("Net"), 0);
  // Provider, the member of the group, is never narrated or started here.
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"\ndependent on a group: NetworkProvider",
                                      "\nstarting: Net ...", "\nservice successfully started."}));
}

// App's start type is changed before its dependency is visited, so its line comes first. Both end
// up manual, and no box is shown.
TEST_F(StartStopTest, DisabledServicesOnTheWayAreSwitchedToManualWithoutAsking) {
  AddService({"App", "App", start::Disabled, {"Lib"}});
  AddService({"Lib", "Lib", start::Disabled});
  EXPECT_EQ(Start("App"), 0);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"\nApp:", " changing starttype to manual ...", " done.",
                                      "\nLib:", " changing starttype to manual ...", " done.",
                                      "\ndependency -> starting: Lib ...", " done.",
                                      "\nstarting: App ...", "\nservice successfully started."}));
  EXPECT_EQ(StartTypeOf("App"), start::Manual);
  EXPECT_EQ(StartTypeOf("Lib"), start::Manual);
  EXPECT_TRUE(host().Boxes().empty());
}

// The missing dependency is narrated, then the start is still sent and refused with 1068.
TEST_F(StartStopTest, MissingDependencyIsReportedAndTheServiceIsStillAttempted) {
  AddService({"App", "App", start::Manual, {"Ghost"}});
  EXPECT_EQ(Start("App"), -1);
  // The computer refuses a start whose dependency is missing; the refusal is narrated.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\nerror dependency not found: Ghost",
                                               "\nerror: can't start service App",
                                               "\nerrorcode: 1068 - " + [this] {
                                                 std::string text = messages.messageText(1068);
                                                 // The final character of the system message text is
                                                 // dropped because the narration leaves it out.
                                                 text.pop_back();
                                                 return text;
                                               }()}));
}

// A name that is not in the catalogue produces no console lines, only the error box.
TEST_F(StartStopTest, ServiceMissingFromTheCatalogueGivesOnlyABox) {
  AddService({"App", "App"});
  EXPECT_EQ(Start("Nothing"), -1);
  EXPECT_EQ(Stop("Nothing"), -1);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(host().Boxes(), std::vector<std::string>{"application|error|error finding service !"});
}

// A and B depend on each other. The walk reports the cycle on its first line instead of recursing
// forever. Stop returns 0 because nothing was started.
TEST_F(StartStopTest, CircularDependenciesEndWithAnErrorInsteadOfRecursing) {
  AddService({"A", "A", start::Manual, {"B"}});
  AddService({"B", "B", start::Manual, {"A"}});
  Start("A");
  EXPECT_EQ(Lines().front(), "\nerror circular dependency: A");
  EXPECT_EQ(Stop("A"), 0);  // nothing runs: stopped already
}

TEST_F(StartStopTest, StartOutcomesAreJudgedAfterTheWait) {
  struct Case {
    sim::StartOutcome outcome;
    std::uint32_t exitCode;
    std::int32_t result;
    std::vector<std::string> tail;
  };
  // Runs succeeds. Fails with exit code 0 gives the started-then-stopped hint, and Fails with 1067
  // gives the error plus the code's text.
  const Case cases[] = {
      {sim::StartOutcome::Runs, 0, 0, {"\nservice successfully started."}},
      {sim::StartOutcome::Fails,
       0,
       -1,
       {"\nservice started and then stopped. some services stop automatically if they have "
        "nothing to do."}},
      {sim::StartOutcome::Fails,
       1067,
       -1,
       {"\nerror: service did not start",
        "\nerrorcode: 1067 - The process terminated unexpectedly.\r"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exitCode);
    // A fresh world per case, so that the behaviour set for one case does not carry into the next.
    EngineWorld fresh;
    fresh.AddService({"Svc", "Svc"});
    sim::ServiceBehaviour& behaviour = fresh.Behaviour("Svc");
    behaviour.startMs = 1200;
    behaviour.outcome = c.outcome;
    behaviour.exitCode = c.exitCode;
    EXPECT_EQ(fresh.Start("Svc"), c.result);
    // Compares only as many trailing lines as the case expects.
    const std::vector<std::string> tail(fresh.Lines().end() - c.tail.size(), fresh.Lines().end());
    EXPECT_EQ(tail, c.tail);
  }
}

// The default wait hint is under 3000 ms, so no progress is judged after 3000 ms instead. Seven
// polls of 500 ms make 3500, the first total above 3000.
TEST_F(StartStopTest, NoProgressIsJudgedAfterThreeSecondsWhenTheWaitHintIsSmaller) {
  AddService({"Svc", "Svc"});
  sim::ServiceBehaviour& behaviour = Behaviour("Svc");
  behaviour.outcome = sim::StartOutcome::Hangs;
  Prepare();
  const std::uint32_t before = clock.tickCount();
  EXPECT_EQ(StartWithDependencies(Worker(), "Svc", true), -1);
  // 100 ms before the first look, then 500 ms polls until more than 3000 ms went by.
  EXPECT_EQ(clock.tickCount() - before, 100u + 3500u);
  // The poll interval stays at its minimum because the hint is too small to raise it.
  EXPECT_EQ(request.PollInterval, MinPollInterval);
  EXPECT_EQ(Lines().back().rfind("\nerrorcode: 0 - ", 0), 0u);
  EXPECT_EQ(Lines()[Lines().size() - 2], "\nservice did not respond in a timely fashion.");
}

// The check point keeps advancing, so the wait only ends when the progress bar reaches
// ConsoleProgressMax, and the service is left start-pending.
TEST_F(StartStopTest, ServiceThatKeepsAdvancingItsCheckPointIsWaitedForUntilTheBarIsFull) {
  AddService({"Svc", "Svc"});
  sim::ServiceBehaviour& behaviour = Behaviour("Svc");
  behaviour.startMs = 10'000'000;
  behaviour.checkPoints = 20'000;  // a new one every 500 ms
  behaviour.waitHint = 3000;       // polls of 500 ms
  Prepare();
  EXPECT_EQ(StartWithDependencies(Worker(), "Svc", true), -1);
  EXPECT_EQ(Lines()[Lines().size() - 2], "\nservice pending timed out.");
  EXPECT_EQ(host().progress, ConsoleProgressMax);
  // 3 before the start, steps of 3 up to 51, then of 1 up to 101: 66 polls of 500 ms.
  int polls = 0;
  for (const std::string& event : host().events)
    polls += event.rfind("progress:", 0) == 0;
  // There are 16 steps of 3 from 3 to 51, then 50 steps of 1 to 101, which makes 66 polls. The
  // extra 1 is the progress event sent before the start.
  EXPECT_EQ(polls, 1 + 66);
  EXPECT_EQ(StateOf("Svc"), state::StartPending);
}

TEST_F(StartStopTest, WaitHintSetsThePollIntervalAndTheTimeWithoutProgress) {
  struct Case {
    std::uint32_t waitHint;
    std::uint32_t poll;
    std::uint32_t elapsed;  // 100 ms, then polls until more than the wait hint (at least 3 s)
  };
  // The poll is consistent with a tenth of the hint kept between 500 and 2000: 200 becomes 500,
  // and 6000 becomes 2000. For 12000, ten polls of 1200 make exactly 12000, which is not more than
  // the hint, so an eleventh poll is needed.
  for (const Case c : {Case{2000, 500, 100 + 7 * 500}, Case{12000, 1200, 100 + 11 * 1200},
                       Case{60000, 2000, 100 + 31 * 2000}}) {
    EngineWorld fresh;
    fresh.AddService({"Svc", "Svc"});
    sim::ServiceBehaviour& behaviour = fresh.Behaviour("Svc");
    behaviour.outcome = sim::StartOutcome::Hangs;
    behaviour.waitHint = c.waitHint;
    fresh.Prepare();
    const std::uint32_t before = fresh.clock.tickCount();
    EXPECT_EQ(StartWithDependencies(fresh.Worker(), "Svc", true), -1) << c.waitHint;
    EXPECT_EQ(fresh.request.PollInterval, c.poll) << c.waitHint;
    EXPECT_EQ(fresh.clock.tickCount() - before, c.elapsed) << c.waitHint;
    EXPECT_EQ(fresh.Lines()[fresh.Lines().size() - 2],
              "\nservice did not respond in a timely fashion.");
  }
}

// Top depends on Mid, so it is stopped before Mid. When Top comes up again as a direct dependent
// of Base, it is only reported as not running.
TEST_F(StartStopTest, StopGoesThroughTheDependentsFirst) {
  AddService({"Base", "Base"});
  AddService({"Mid", "Mid", start::Manual, {"Base"}});
  AddService({"Top", "Top", start::Manual, {"Mid", "Base"}});
  AddService({"Side", "Side", start::Manual, {"Base"}});
  RunService("Top");
  RunService("Side");
  EXPECT_EQ(Stop("Base"), 0);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"\ndependent -> stopping: Top ...", " done.",
                                      "\ndependent -> stopping: Mid ...", " done.",
                                      "\ndependent -> stopping: Side ...", " done.",
                                      "\ndependent -> Top: not running.", "\nstopping: Base ...",
                                      "\nservice successfully stopped."}));
  for (const char* name : {"Base", "Mid", "Top", "Side"}) {
    EXPECT_EQ(StateOf(name), state::Stopped) << name;
  }
}

// User refuses the stop with 1052. The stop of Base is still sent and is refused with 1051, so
// Base stays running and the result is -1.
TEST_F(StartStopTest, DependentThatRefusesToStopIsReportedAndTheStopIsStillSent) {
  AddService({"Base", "Base"});
  AddService({"User", "User", start::Manual, {"Base"}});
  Behaviour("User").acceptsStop = false;
  RunService("User");
  EXPECT_EQ(Stop("Base"), -1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "\nerror: can't stop service User",
                         "\nerrorcode: 1052 - The requested control code is not valid, or it is "
                         "unacceptable to the service.",
                         "\nerror stopping dependent: User", "\nerror: can't stop service Base",
                         "\nerrorcode: 1051 - The service cannot be stopped because other running "
                         "services are dependent on it."}));
  EXPECT_EQ(StateOf("Base"), state::Running);
}

TEST_F(StartStopTest, StopThatHangsPendingTimesOutWithItsOwnMessage) {
  AddService({"Svc", "Svc"});
  Behaviour("Svc").stopMs = 10'000'000;
  Behaviour("Svc").checkPoints = 20'000;
  Behaviour("Svc").waitHint = 1000;
  RunService("Svc");
  EXPECT_EQ(Stop("Svc"), -1);
  // The stop timeout line ends in " !", unlike the start's "service pending timed out.".
  EXPECT_EQ(Lines()[Lines().size() - 2], "\nservice pending timed out !");
}

// A chain of 2000 services, started from S0 and stopped from S1999. On a 256 KiB stack, a walk
// whose depth grows with the chain would overflow.
TEST_F(StartStopTest, TreesDeeperThanTheStackAllowsAreWalkedWhole) {
  // S0 depends on S1, S1 on S2, and so on; walked on a stack of 256 KiB.
  constexpr int Length = 2000;
  const auto name = [](int i) { return "S" + std::to_string(i); };
  for (int i = 0; i < Length; ++i) {
    AddService(
        {name(i), name(i), start::Manual,
         i + 1 < Length ? std::vector<std::string>{name(i + 1)} : std::vector<std::string>{}});
  }
  std::vector<std::string> started;
  // The loop stops at i > 0 because S0 is the service asked for and is narrated as "starting:",
  // not as a dependency.
  for (int i = Length - 1; i > 0; --i) {
    started.insert(started.end(), {"\ndependency -> starting: " + name(i) + " ...", " done."});
  }
  started.insert(started.end(), {"\nstarting: S0 ...", "\nservice successfully started."});
  std::vector<std::string> stopped;
  // Stopping S1999 first stops everything that depends on it, so S0, the outermost dependent, goes
  // first.
  for (int i = 0; i < Length - 1; ++i) {
    stopped.insert(stopped.end(), {"\ndependent -> stopping: " + name(i) + " ...", " done."});
  }
  stopped.insert(stopped.end(),
                 {"\nstopping: " + name(Length - 1) + " ...", "\nservice successfully stopped."});
  runOnSmallStack(256 * 1024, [&] {
    EXPECT_EQ(Start(name(0)), 0);
    // Compared with == so that a failure does not print all four thousand lines.
    EXPECT_TRUE(Lines() == started) << "compared whole, without printing every line";
    EXPECT_EQ(Stop(name(Length - 1)), 0);
    EXPECT_TRUE(Lines() == stopped) << "compared whole, without printing every line";
  });
}

}  // namespace
}  // namespace corvane::testing
