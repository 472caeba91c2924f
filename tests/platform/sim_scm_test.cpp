/*
 * Exercises SimScm directly against an in-memory HKEY_LOCAL_MACHINE tree, a table of
 * ServiceBehaviour entries and a VirtualClock. It checks state timelines, error numbers,
 * dependency starts, deletion, enumeration, configuration answers and per-thread last errors. The
 * fixture builds the SimScm lazily on first use and passes it a listener that counts registry
 * saves (and can make them fail), keeps the latest run state reported per service name and
 * collects removed names. Behaviours are keyed by the lower-case service name, while registry keys
 * keep their case. Helpers open a fresh handle for each call and close it again, and time moves
 * only through clock.advance, after which a status query shows the new phase.
 */
#include "platform/sim/sim_scm.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/text.h"
#include "platform/sim/registry_tree.h"

using namespace platform;
using namespace platform::sim;

namespace {

// Defaults give a manual own-process service with no dependencies and no group; the positional
// order is what tests use in brace initialisers.
struct ServiceSpec {
  std::string name;
  std::uint32_t type = svctype::OwnProcess;
  std::uint32_t startType = start::Manual;
  std::vector<std::string> dependOnService = {};
  std::vector<std::string> dependOnGroup = {};
  std::string group = {};
};

// A small computer: services in an in-memory hive, their behaviours, a virtual clock.
class SimScmTest : public ::testing::Test {
 protected:
  // Writes a service key as the manager reads it. ImagePath is an expandable string under
  // %SystemRoot%, which the configuration answer expands to C:\\WINDOWS when the hive has no
  // SystemRoot. Group and dependency values are written only when given, so an empty list leaves
  // no value at all.
  void addService(const ServiceSpec& spec) {
    RegistryKey& key = hklm.create("SYSTEM\\CurrentControlSet\\Services\\" + spec.name);
    key.setValue({"Type", RegKind::Dword, dwordData(spec.type)});
    key.setValue({"Start", RegKind::Dword, dwordData(spec.startType)});
    key.setValue({"ErrorControl", RegKind::Dword, dwordData(1)});
    key.setValue({"ImagePath", RegKind::ExpandString,
                  stringData("%SystemRoot%\\System32\\" + spec.name + ".exe")});
    key.setValue({"DisplayName", RegKind::String, stringData(spec.name + " display")});
    if (!spec.group.empty())
      key.setValue({"Group", RegKind::String, stringData(spec.group)});
    if (!spec.dependOnService.empty())
      key.setValue(
          {"DependOnService", RegKind::MultiString, multiStringData(spec.dependOnService)});
    if (!spec.dependOnGroup.empty())
      key.setValue({"DependOnGroup", RegKind::MultiString, multiStringData(spec.dependOnGroup)});
  }

  // operator[] creates a default behaviour on first use; callers pass the lower-case name
  // ("spooler" for Spooler), which is how the manager finds it.
  ServiceBehaviour& rules(const std::string& name) { return behaviours[name]; }

  // Built on first use, so services added before the first call exist from the start; later tests
  // show that changes made afterwards are followed too.
  SimScm& scm() {
    if (!scm_) {
      ScmChangeListener listener;
      // Its return value decides whether a configuration change stands; with registrySaveWorks
      // false, the start-type test sees the change undone.
      listener.registryChanged = [this] {
        ++registrySaves;
        return registrySaveWorks;
      };
      // Keeps the latest state reported for each name. A sent stop already reports Stopped while
      // the service is still StopPending.
      listener.runStateChanged = [this](const std::string& name, std::uint32_t state) {
        lasting[name] = state;
      };
      listener.serviceRemoved = [this](const std::string& name) { removed.push_back(name); };
      scm_ = std::make_unique<SimScm>(hklm, lock, clock, behaviours, listener);
      // One manager handle shared by all helpers for the lifetime of this SimScm.
      manager = scm_->openSCManager(access::ScManagerAll);
    }
    return *scm_;
  }

  ScHandle open(const std::string& name, std::uint32_t access = access::ServiceAll) {
    return scm().openService(manager, name, access);
  }

  ServiceStatus status(const std::string& name) {
    const ScHandle handle = open(name);
    ServiceStatus answer;
    EXPECT_TRUE(scm().queryServiceStatus(handle, answer)) << name;
    scm().closeServiceHandle(handle);
    return answer;
  }

  std::uint32_t stateOf(const std::string& name) { return status(name).currentState; }

  // Every service, in one call with room for all.
  std::vector<EnumServiceEntry> enumerateAll() {
    std::vector<EnumServiceEntry> entries;
    std::size_t needed = 0;
    std::uint32_t resume = 0;
    EXPECT_TRUE(scm().enumServicesStatus(manager, svctype::AllEnumerated, state::EnumAll, 36000,
                                         entries, needed, resume));
    return entries;
  }

  bool start(const std::string& name) {
    const ScHandle handle = open(name);
    // The error is read before the handle is closed, so it belongs to the start and not to the
    // close.
    const bool started = scm().startService(handle);
    const std::uint32_t error = scm().lastError();
    scm().closeServiceHandle(handle);
    lastError = error;
    return started;
  }

  bool control(const std::string& name, std::uint32_t code, ServiceStatus* answer = nullptr) {
    const ScHandle handle = open(name);
    ServiceStatus ignored;
    // answer is optional; without it the status goes into a local that is discarded.
    const bool sent = scm().controlService(handle, code, answer ? *answer : ignored);
    lastError = scm().lastError();
    scm().closeServiceHandle(handle);
    return sent;
  }

  // The hive the SimScm holds by reference; assigning a new tree to it later is seen by the
  // manager.
  RegistryKey hklm{"HKEY_LOCAL_MACHINE"};
  std::recursive_mutex lock;
  VirtualClock clock;
  ServiceBehaviours behaviours;
  ScHandle manager = 0;
  std::uint32_t lastError = 0;
  int registrySaves = 0;
  bool registrySaveWorks = true;
  std::map<std::string, std::uint32_t> lasting;
  std::vector<std::string> removed;

 private:
  std::unique_ptr<SimScm> scm_;
};

TEST_F(SimScmTest, StartMovesThroughStartPendingWithEvenlySpreadCheckPoints) {
  addService({"Spooler"});
  // StartMs 2000 with 3 check points spreads them at 2000 / (3 + 1) = 500 ms steps: check point 1
  // at 500, 2 at 1000, 3 at 1500, and Running at 2000 with check point and wait hint back to 0.
  ServiceBehaviour& spooler = rules("spooler");
  spooler.startMs = 2000;
  spooler.checkPoints = 3;
  spooler.waitHint = 1500;
  spooler.acceptsPause = true;

  ASSERT_TRUE(start("Spooler"));
  struct Step {
    std::uint32_t advanceMs, state, checkPoint, waitHint;
  };
  // advanceMs values add up: ticks 0, 499, 500, 1000, 1500, 1999 and 2000, which exercises both
  // sides of each boundary.
  const Step steps[] = {{0, state::StartPending, 0, 1500},
                        {499, state::StartPending, 0, 1500},
                        {1, state::StartPending, 1, 1500},
                        {500, state::StartPending, 2, 1500},
                        {500, state::StartPending, 3, 1500},
                        {499, state::StartPending, 3, 1500},
                        {1, state::Running, 0, 0}};
  for (const Step& step : steps) {
    clock.advance(step.advanceMs);
    const ServiceStatus now = status("Spooler");
    EXPECT_EQ(now.currentState, step.state) << clock.tickCount();
    EXPECT_EQ(now.checkPoint, step.checkPoint) << clock.tickCount();
    EXPECT_EQ(now.waitHint, step.waitHint) << clock.tickCount();
  }
  // acceptsPause adds pause and continue to the stop that a running service accepts.
  EXPECT_EQ(status("Spooler").controlsAccepted, control::AcceptStop | control::AcceptPauseContinue);
  EXPECT_EQ(lasting["Spooler"], state::Running);
}

TEST_F(SimScmTest, PauseContinueAndStopPassThroughTheirPendingStates) {
  addService({"Browser"});
  ServiceBehaviour& browser = rules("browser");
  browser.state = state::Running;
  browser.acceptsPause = true;
  browser.pauseMs = 300;
  browser.continueMs = 400;
  browser.stopMs = 1000;
  browser.checkPoints = 1;
  browser.waitHint = 700;

  ServiceStatus answer;
  // While the pause is pending, no controls are accepted and the wait hint from the behaviour is
  // reported.
  ASSERT_TRUE(control("Browser", control::Pause, &answer));
  EXPECT_EQ(answer.currentState, state::PausePending);
  EXPECT_EQ(answer.controlsAccepted, 0u);
  EXPECT_EQ(answer.waitHint, 700u);
  clock.advance(300);
  EXPECT_EQ(stateOf("Browser"), state::Paused);
  EXPECT_EQ(lasting["Browser"], state::Paused);

  ASSERT_TRUE(control("Browser", control::Continue, &answer));
  EXPECT_EQ(answer.currentState, state::ContinuePending);
  // With one check point and continueMs 400, check point 1 shows at 200 ms and Running at 400.
  clock.advance(200);
  EXPECT_EQ(status("Browser").checkPoint, 1u);
  clock.advance(200);
  EXPECT_EQ(stateOf("Browser"), state::Running);

  ASSERT_TRUE(control("Browser", control::Stop, &answer));
  EXPECT_EQ(answer.currentState, state::StopPending);
  // lasting already holds Stopped just after the stop is sent, while the state is StopPending for
  // another 1000 ms.
  EXPECT_EQ(lasting["Browser"], state::Stopped);
  clock.advance(999);
  EXPECT_EQ(stateOf("Browser"), state::StopPending);
  clock.advance(1);
  EXPECT_EQ(stateOf("Browser"), state::Stopped);
}

// A service with no behaviour entry skips the pending phases in both directions and accepts only
// stop.
TEST_F(SimScmTest, ServicesWithoutBehaviourStartAndStopAtOnce) {
  addService({"Plain"});
  ASSERT_TRUE(start("Plain"));
  EXPECT_EQ(status("Plain").currentState, state::Running);
  EXPECT_EQ(status("Plain").controlsAccepted, control::AcceptStop);
  ServiceStatus answer;
  ASSERT_TRUE(control("Plain", control::Stop, &answer));
  EXPECT_EQ(answer.currentState, state::Stopped);
}

TEST_F(SimScmTest, OutcomesOfAStart) {
  struct Case {
    const char* name;
    StartOutcome outcome;
    std::uint32_t exitCode;
    std::uint32_t stateAfterStart;  // at StartMs
    std::uint32_t stateLater;       // at twice StartMs
    std::uint32_t exitCodeLater;
    std::uint32_t lastingState;
  };
  // All four start on the same tick. At StartMs only Hangs is still pending; at twice StartMs
  // Exits has stopped on its own, while Fails stopped straight after its start phase and keeps its
  // exit code.
  const Case cases[] = {
      {"Runs", StartOutcome::Runs, 0, state::Running, state::Running, 0, state::Running},
      {"Fails", StartOutcome::Fails, 1067, state::Stopped, state::Stopped, 1067, state::Stopped},
      {"Exits", StartOutcome::Exits, 0, state::Running, state::Stopped, 0, state::Stopped},
      {"Hangs", StartOutcome::Hangs, 0, state::StartPending, state::StartPending, 0,
       state::StartPending},
  };
  for (const Case& c : cases) {
    addService({c.name});
    // The behaviour key is the lower-cased case name, so "Runs" is looked up as "runs".
    ServiceBehaviour& behaviour = rules(common::toLowerAscii(c.name));
    behaviour.startMs = 1000;
    behaviour.checkPoints = 2;
    behaviour.outcome = c.outcome;
    behaviour.exitCode = c.exitCode;
  }
  for (const Case& c : cases)
    ASSERT_TRUE(start(c.name)) << c.name;
  clock.advance(1000);
  for (const Case& c : cases)
    EXPECT_EQ(stateOf(c.name), c.stateAfterStart) << c.name;
  clock.advance(1000);
  for (const Case& c : cases) {
    const ServiceStatus later = status(c.name);
    EXPECT_EQ(later.currentState, c.stateLater) << c.name;
    EXPECT_EQ(later.win32ExitCode, c.exitCodeLater) << c.name;
    EXPECT_EQ(lasting[c.name], c.lastingState) << c.name;
  }
  // A hung start keeps its last check point, so a waiter sees no progress.
  EXPECT_EQ(status("Hangs").checkPoint, 2u);
}

TEST_F(SimScmTest, ErrorNumbersOfControlsAndStarts) {
  addService({"Disabled", svctype::OwnProcess, start::Disabled});
  addService({"Stopped"});
  addService({"NoPause"});
  addService({"NoStop"});
  addService({"Slow"});
  addService({"Needed"});
  // Needing depends on Needed and both run from the outset, so stopping Needed is refused for its
  // active dependent.
  addService({"Needing", svctype::OwnProcess, start::Manual, {"Needed"}});
  rules("nopause").state = state::Running;
  rules("nostop").state = state::Running;
  rules("nostop").acceptsStop = false;
  rules("slow").startMs = 5000;
  rules("slow").stopMs = 5000;
  rules("needed").state = state::Running;
  rules("needing").state = state::Running;

  struct Case {
    const char* what;
    std::function<bool()> call;
    std::uint32_t error;
  };
  // Each call runs on services still in their arranged states; none of these refusals changes a
  // state, so the order does not matter.
  const std::vector<Case> cases = {
      {"start disabled", [&] { return start("Disabled"); }, err::ServiceDisabled},
      {"start running", [&] { return start("NoPause"); }, err::ServiceAlreadyRunning},
      {"stop stopped", [&] { return control("Stopped", control::Stop); }, err::ServiceNotActive},
      {"pause refused", [&] { return control("NoPause", control::Pause); },
       err::InvalidServiceControl},
      {"stop refused", [&] { return control("NoStop", control::Stop); },
       err::InvalidServiceControl},
      {"stop with dependent", [&] { return control("Needed", control::Stop); },
       err::DependentServicesRunning},
      {"undefined control", [&] { return control("NoPause", 77); }, err::InvalidParameter},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(lastError, c.error) << c.what;
  }

  // Slow stays StartPending for 5000 ms. A stop then is refused as not acceptable rather than not
  // active, and a second start counts as already running.
  ASSERT_TRUE(start("Slow"));
  EXPECT_FALSE(control("Slow", control::Stop));
  EXPECT_EQ(lastError, err::ServiceCannotAcceptControl);
  EXPECT_FALSE(start("Slow"));
  EXPECT_EQ(lastError, err::ServiceAlreadyRunning);
  clock.advance(5000);
  // After 5000 ms it runs and the stop is taken; the service is then StopPending, so the next stop
  // is again not acceptable.
  ASSERT_TRUE(control("Slow", control::Stop));
  EXPECT_FALSE(control("Slow", control::Stop));
  EXPECT_EQ(lastError, err::ServiceCannotAcceptControl);

  // The refusals report the service's status as it is.
  ServiceStatus answer;
  EXPECT_FALSE(control("Needed", control::Stop, &answer));
  EXPECT_EQ(answer.currentState, state::Running);
}

TEST_F(SimScmTest, HandlesNamesAndAccess) {
  addService({"Alerter"});
  hklm.create("SYSTEM\\CurrentControlSet\\Services\\NotAService");
  scm();

  // A key without a Type value, such as NotAService, is reported as a missing service, like a key
  // that is not there at all.
  EXPECT_EQ(open("Missing"), 0u);
  EXPECT_EQ(scm().lastError(), err::ServiceDoesNotExist);
  EXPECT_EQ(open("NotAService"), 0u);
  EXPECT_EQ(scm().lastError(), err::ServiceDoesNotExist);
  // The empty name, a name with a backslash and a 300-character name are all rejected as invalid
  // before any lookup.
  for (const std::string& name : {std::string(), std::string("a\\b"), std::string(300, 'x')}) {
    EXPECT_EQ(open(name), 0u);
    EXPECT_EQ(scm().lastError(), err::InvalidName);
  }
  // 12345 was never handed out, so it is an invalid manager handle.
  EXPECT_EQ(scm().openService(12345, "Alerter", access::ServiceAll), 0u);
  EXPECT_EQ(scm().lastError(), err::InvalidHandle);

  // Names are matched regardless of case.
  const ScHandle byOtherCase = open("aLeRtEr");
  ASSERT_NE(byOtherCase, 0u);
  ServiceStatus answer;
  // A manager handle is not a service handle, so querying status through it is rejected as an
  // invalid handle.
  EXPECT_FALSE(scm().queryServiceStatus(manager, answer));
  EXPECT_EQ(scm().lastError(), err::InvalidHandle);

  // Delete access alone is enough to open the service but is refused for query, start and
  // start-type change.
  const ScHandle deleteOnly = open("Alerter", access::Delete);
  ASSERT_NE(deleteOnly, 0u);
  EXPECT_FALSE(scm().queryServiceStatus(deleteOnly, answer));
  EXPECT_EQ(scm().lastError(), err::AccessDenied);
  EXPECT_FALSE(scm().startService(deleteOnly));
  EXPECT_EQ(scm().lastError(), err::AccessDenied);
  EXPECT_FALSE(scm().changeServiceStartType(deleteOnly, start::Automatic));
  EXPECT_EQ(scm().lastError(), err::AccessDenied);

  EXPECT_TRUE(scm().closeServiceHandle(byOtherCase));
  // A second close finds the handle gone, and any later use of it fails the same way.
  EXPECT_FALSE(scm().closeServiceHandle(byOtherCase));
  EXPECT_EQ(scm().lastError(), err::InvalidHandle);
  EXPECT_FALSE(scm().queryServiceStatus(byOtherCase, answer));
  EXPECT_EQ(scm().lastError(), err::InvalidHandle);
}

// The worker and the user-interface thread share one provider: each reads the error of its own
// last call, whatever the other did in between.
TEST_F(SimScmTest, EachThreadReadsTheErrorOfItsOwnLastCall) {
  addService({"Svc"});
  const ScHandle service = open("Svc");
  ASSERT_NE(service, 0u);
  // Leaves ServiceDoesNotExist as this thread's last error before the other thread runs.
  EXPECT_EQ(open("Missing"), 0u);
  // Preset to a value the manager should not report, so the check shows the new thread really
  // starts with Success.
  std::uint32_t otherAtFirst = 0xFFFFFFFF;
  std::uint32_t otherAfterItsCall = 0;
  std::thread([&] {
    otherAtFirst = scm().lastError();
    ServiceStatus answer;
    // Svc is stopped, so the other thread's stop fails with its own error while this thread's
    // error stays untouched.
    EXPECT_FALSE(scm().controlService(service, control::Stop, answer));
    otherAfterItsCall = scm().lastError();
  }).join();
  EXPECT_EQ(otherAtFirst, err::Success);
  EXPECT_EQ(otherAfterItsCall, err::ServiceNotActive);
  EXPECT_EQ(scm().lastError(), err::ServiceDoesNotExist);
}

TEST_F(SimScmTest, StartTypeChangesAreCheckedAndWrittenToTheHive) {
  addService({"Svc"});
  addService({"Drv", svctype::KernelDriver});
  const ScHandle svc = open("Svc");
  const ScHandle drv = open("Drv");
  // One successful change is written into the Start value and triggers exactly one save.
  EXPECT_TRUE(scm().changeServiceStartType(svc, start::Disabled));
  EXPECT_EQ(
      dwordOfData(hklm.find("SYSTEM\\CurrentControlSet\\Services\\Svc")->value("Start")->data),
      start::Disabled);
  EXPECT_EQ(registrySaves, 1);
  // Boot start is refused for an own-process service but taken by a kernel driver, and 5 is
  // outside the accepted start types.
  EXPECT_FALSE(scm().changeServiceStartType(svc, start::Boot));
  EXPECT_EQ(scm().lastError(), err::InvalidParameter);
  EXPECT_FALSE(scm().changeServiceStartType(svc, 5));
  EXPECT_EQ(scm().lastError(), err::InvalidParameter);
  EXPECT_TRUE(scm().changeServiceStartType(drv, start::Boot));

  // A change that cannot be saved is taken back.
  registrySaveWorks = false;
  // With the save failing, the call returns false with 1016, and the configuration still reports
  // the Disabled set before.
  EXPECT_FALSE(scm().changeServiceStartType(svc, start::Automatic));
  EXPECT_EQ(scm().lastError(), 1016u);
  std::size_t size = 0;
  ServiceConfig config;
  ASSERT_TRUE(scm().queryServiceConfig(svc, 8192, config, size));
  EXPECT_EQ(config.startType, start::Disabled);
}

TEST_F(SimScmTest, StartBringsUpDependenciesDepthFirst) {
  // Top -> Middle -> Bottom, and Top -> group "Net" with one disabled and one good member.
  addService({"Top", svctype::OwnProcess, start::Manual, {"Middle"}, {"Net"}});
  // Expected order: Bottom runs 0 to 1000, Middle 1000 to 2000, NetOn 2000 to 3000 and Top 3000 to
  // 4000. Every service in the chain reports StartPending from tick 0, but each begins its own
  // 1000 ms only after what it depends on is Running.
  addService({"Middle", svctype::ShareProcess, start::Manual, {"Bottom"}});
  addService({"Bottom"});
  // The disabled group member is skipped; the group counts as up once NetOn runs.
  addService({"NetOff", svctype::KernelDriver, start::Disabled, {}, {}, "Net"});
  addService({"NetOn", svctype::KernelDriver, start::Manual, {}, {}, "Net"});
  for (const char* name : {"top", "middle", "bottom", "neton"}) {
    rules(name).startMs = 1000;
    rules(name).checkPoints = 1;
  }

  ASSERT_TRUE(start("Top"));
  struct Expect {
    std::uint32_t at;
    std::uint32_t top, middle, bottom, netOn;
  };
  const Expect timeline[] = {
      {0, state::StartPending, state::StartPending, state::StartPending, state::StartPending},
      {1000, state::StartPending, state::StartPending, state::Running, state::StartPending},
      {2000, state::StartPending, state::Running, state::Running, state::StartPending},
      {3000, state::StartPending, state::Running, state::Running, state::Running},
      {4000, state::Running, state::Running, state::Running, state::Running},
  };
  std::uint32_t elapsed = 0;
  for (const Expect& e : timeline) {
    clock.advance(e.at - elapsed);
    elapsed = e.at;
    // Until 3000 Top is only waiting, so its check point has not moved.
    if (e.at < 3000) {  // Top's own start begins when its dependencies are up
      EXPECT_EQ(status("Top").checkPoint, 0u) << e.at;
    }
    EXPECT_EQ(stateOf("Top"), e.top) << e.at;
    EXPECT_EQ(stateOf("Middle"), e.middle) << e.at;
    EXPECT_EQ(stateOf("Bottom"), e.bottom) << e.at;
    EXPECT_EQ(stateOf("NetOn"), e.netOn) << e.at;
  }
  EXPECT_EQ(stateOf("NetOff"), state::Stopped);
  EXPECT_EQ(lasting["Bottom"], state::Running);
  EXPECT_EQ(lasting["NetOn"], state::Running);
}

TEST_F(SimScmTest, DependencyThatCannotComeUpFailsTheStartWith1068) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"disabled dependency",
       [&] {
         addService({"Dep", svctype::OwnProcess, start::Disabled});
         addService({"Top", svctype::OwnProcess, start::Manual, {"Dep"}});
       }},
      {"failing dependency",
       [&] {
         addService({"Dep"});
         rules("dep").outcome = StartOutcome::Fails;
         rules("dep").exitCode = 1067;
         addService({"Top", svctype::OwnProcess, start::Manual, {"Dep"}});
       }},
      {"hanging dependency",
       [&] {
         addService({"Dep"});
         rules("dep").outcome = StartOutcome::Hangs;
         addService({"Top", svctype::OwnProcess, start::Manual, {"Dep"}});
       }},
      {"missing dependency",
       [&] {
         addService({"Top", svctype::OwnProcess, start::Manual, {"Gone"}});
       }},
      {"group without a member that comes up",
       [&] {
         addService({"Member", svctype::KernelDriver, start::Disabled, {}, {}, "G"});
         addService({"Top", svctype::OwnProcess, start::Manual, {}, {"G"}});
       }},
      {"empty group",
       [&] {
         addService({"Top", svctype::OwnProcess, start::Manual, {}, {"G"}});
       }},
      {"circle",
       [&] {
         addService({"Dep", svctype::OwnProcess, start::Manual, {"Top"}});
         addService({"Top", svctype::OwnProcess, start::Manual, {"Dep"}});
       }},
  };
  for (const Case& c : cases) {
    // Each case on a computer of its own.
    hklm.removeChild("SYSTEM");
    behaviours.clear();
    c.arrange();
    // Built without a listener; every case expects the dependency error and leaves Top Stopped,
    // including a circle of two services and a group with no members.
    SimScm scmOfCase(hklm, lock, clock, behaviours);
    const ScHandle managerOfCase = scmOfCase.openSCManager(access::ScManagerAll);
    const ScHandle top = scmOfCase.openService(managerOfCase, "Top", access::ServiceAll);
    EXPECT_FALSE(scmOfCase.startService(top)) << c.what;
    EXPECT_EQ(scmOfCase.lastError(), err::ServiceDependencyFail) << c.what;
    ServiceStatus answer;
    scmOfCase.queryServiceStatus(top, answer);
    EXPECT_EQ(answer.currentState, state::Stopped) << c.what;
  }
}

TEST_F(SimScmTest, StopIsRefusedOnlyWhileADependentIsActive) {
  addService({"Base"});
  // The dependency is written in lower case and still matches Base.
  addService({"User", svctype::OwnProcess, start::Manual, {"base"}});
  rules("base").state = state::Running;
  rules("user").state = state::Running;
  rules("user").stopMs = 1000;
  EXPECT_FALSE(control("Base", control::Stop));
  EXPECT_EQ(lastError, err::DependentServicesRunning);
  ASSERT_TRUE(control("User", control::Stop));
  // A dependent in StopPending still counts as active, so Base is refused until User reaches
  // Stopped 1000 ms later.
  EXPECT_FALSE(control("Base", control::Stop));  // stop pending is still active
  clock.advance(1000);
  EXPECT_TRUE(control("Base", control::Stop));
}

TEST_F(SimScmTest, DeletedServiceGoesWhenItsLastHandleCloses) {
  addService({"Old"});
  addService({"Other"});
  scm();
  const ScHandle first = open("Old");
  const ScHandle forDelete = open("Old", access::Delete);
  // The first delete marks the service. From then on a second delete, a new open and a start
  // through an older handle all fail as marked for deletion.
  ASSERT_TRUE(scm().deleteService(forDelete));
  EXPECT_FALSE(scm().deleteService(forDelete));
  EXPECT_EQ(scm().lastError(), err::ServiceMarkedForDelete);
  EXPECT_EQ(open("Old"), 0u);
  EXPECT_EQ(scm().lastError(), err::ServiceMarkedForDelete);
  EXPECT_FALSE(scm().startService(first));
  EXPECT_EQ(scm().lastError(), err::ServiceMarkedForDelete);

  // Closing the deleting handle is not enough while first is still open; the key stays and first
  // still answers.
  scm().closeServiceHandle(forDelete);
  EXPECT_NE(hklm.find("SYSTEM\\CurrentControlSet\\Services\\Old"), nullptr);
  ServiceStatus answer;
  EXPECT_TRUE(scm().queryServiceStatus(first, answer));
  // Closing the last handle removes the key, tells the listener the name once, and makes the
  // service unknown.
  scm().closeServiceHandle(first);
  EXPECT_EQ(hklm.find("SYSTEM\\CurrentControlSet\\Services\\Old"), nullptr);
  EXPECT_EQ(removed, std::vector<std::string>{"Old"});
  EXPECT_EQ(open("Old"), 0u);
  EXPECT_EQ(scm().lastError(), err::ServiceDoesNotExist);
}

TEST_F(SimScmTest, RunningServiceMarkedForDeleteStaysUntilItStops) {
  addService({"Busy"});
  rules("busy").state = state::Running;
  // Arranged as already running with an Exits outcome and StartMs 1000, so it stops by itself
  // after 1000 ms.
  rules("busy").outcome = StartOutcome::Exits;
  rules("busy").startMs = 1000;
  scm();
  const ScHandle handle = open("Busy");
  ASSERT_TRUE(scm().deleteService(handle));
  scm().closeServiceHandle(handle);
  // Its handle is closed, but the key stays while the service still runs.
  EXPECT_NE(hklm.find("SYSTEM\\CurrentControlSet\\Services\\Busy"), nullptr);
  clock.advance(1000);  // the idle service stops by itself
  // Once the service has stopped, enumeration no longer lists it and its key is gone.
  EXPECT_TRUE(enumerateAll().empty());
  EXPECT_EQ(hklm.find("SYSTEM\\CurrentControlSet\\Services\\Busy"), nullptr);
}

TEST_F(SimScmTest, EnumerationFillsSeveralBuffersInNameOrder) {
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "Svc" + std::to_string(100 + i);
    // Odd i gives share-process services and even i file-system drivers, 20 of each; the Adapter
    // and the key without Type are not listed.
    addService({name, i % 2 ? svctype::ShareProcess : svctype::FileSystemDriver});
    names.push_back(name);
  }
  addService({"Adapter", svctype::Adapter});  // a type outside the ones asked
  hklm.create("SYSTEM\\CurrentControlSet\\Services\\NoType");
  rules("svc105").state = state::Running;

  std::vector<EnumServiceEntry> all;
  std::uint32_t resume = 0;
  int calls = 0;
  // 500 bytes holds only a few entries, so the listing needs more than two calls, each resuming
  // where the last stopped.
  const std::size_t bufferSize = 500;
  for (;;) {
    std::vector<EnumServiceEntry> chunk;
    std::size_t needed = 0;
    const bool done = scm().enumServicesStatus(manager, svctype::AllEnumerated, state::EnumAll,
                                               bufferSize, chunk, needed, resume);
    ++calls;
    std::size_t used = 0;
    for (const auto& entry : chunk)
      used += enumEntryBytes(entry);
    EXPECT_LE(used, bufferSize);
    EXPECT_FALSE(chunk.empty());
    std::size_t rest = 0;
    // needed must equal the bytes of every entry not yet returned, sized here from name and
    // display name with an empty status.
    for (std::size_t i = all.size() + chunk.size(); i < names.size(); ++i)
      rest += enumEntryBytes({names[i], names[i] + " display", {}});
    all.insert(all.end(), chunk.begin(), chunk.end());
    if (done) {
      // The final call returns true and clears both the resume point and needed.
      EXPECT_EQ(resume, 0u);
      EXPECT_EQ(needed, 0u);
      break;
    }
    EXPECT_EQ(scm().lastError(), err::MoreData);
    EXPECT_EQ(needed, rest);
    ASSERT_LT(calls, 20);
  }
  EXPECT_GT(calls, 2);
  ASSERT_EQ(all.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(all[i].serviceName, names[i]);
    EXPECT_EQ(all[i].displayName, names[i] + " display");
  }
  // Index 5 is Svc105 (i = 5 is odd, hence share-process), the only one arranged as running.
  EXPECT_EQ(all[5].status.currentState, state::Running);
  EXPECT_EQ(all[5].status.serviceType, svctype::ShareProcess);

  // Filters by state and by type.
  std::vector<EnumServiceEntry> active;
  std::size_t needed = 0;
  resume = 0;
  // With state filter 1 the only service listed is Svc105, the running one.
  ASSERT_TRUE(
      scm().enumServicesStatus(manager, svctype::AllEnumerated, 1, 36000, active, needed, resume));
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0].serviceName, "Svc105");
  std::vector<EnumServiceEntry> drivers;
  ASSERT_TRUE(scm().enumServicesStatus(manager, svctype::FileSystemDriver, state::EnumAll, 36000,
                                       drivers, needed, resume));
  EXPECT_EQ(drivers.size(), 20u);
  // A type mask of 0 is rejected as an invalid parameter.
  EXPECT_FALSE(
      scm().enumServicesStatus(manager, 0, state::EnumAll, 36000, drivers, needed, resume));
  EXPECT_EQ(scm().lastError(), err::InvalidParameter);
}

TEST_F(SimScmTest, EnumerationFollowsTheKeysAsTheyChangeInLowerCaseNameOrder) {
  // Sorting by lower-case name puts "_under" before "alpha", because '_' comes before 'a', while a
  // plain byte compare would put "Beta" and "Zeta" first; Later has no Type and is left out.
  for (const char* name : {"Zeta", "_under", "alpha", "Beta"})
    addService({name});
  hklm.create("SYSTEM\\CurrentControlSet\\Services\\Later");
  const auto names = [this] {
    std::vector<std::string> listed;
    for (const EnumServiceEntry& entry : enumerateAll())
      listed.push_back(entry.serviceName);
    return listed;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"_under", "alpha", "Beta", "Zeta"}));

  // Keys added and removed, a key that becomes a service and one that stops being one.
  addService({"Gamma"});
  RegistryKey* services = hklm.find("SYSTEM\\CurrentControlSet\\Services");
  // Removing "beta" finds the key named Beta, so child lookup ignores case.
  ASSERT_TRUE(services->removeChild("beta"));
  // Later gains a Type and joins the listing, while Zeta loses its Type and drops out.
  services->find("Later")->setValue({"Type", RegKind::Dword, dwordData(svctype::OwnProcess)});
  services->find("Zeta")->removeValue("Type");
  EXPECT_EQ(names(), (std::vector<std::string>{"_under", "alpha", "Gamma", "Later"}));
  ASSERT_TRUE(services->removeChild("gamma"));
  // Beta added again appears in its sorted place once more.
  addService({"Beta"});
  EXPECT_EQ(names(), (std::vector<std::string>{"_under", "alpha", "Beta", "Later"}));
}

// The manager keeps what it reads of the services; every change made around it after a first
// answer shows in the next one.
TEST_F(SimScmTest, AnswersFollowChangesMadeAfterTheServicesWereRead) {
  addService({"Web"});
  addService({"Disk", svctype::KernelDriver});
  // The first answer reads both services; every check that follows changes the hive afterwards.
  ASSERT_EQ(enumerateAll().size(), 2u);
  const auto configOf = [this](const std::string& name) {
    ServiceConfig config;
    std::size_t needed = 0;
    EXPECT_TRUE(scm().queryServiceConfig(open(name), 4096, config, needed));
    return config;
  };
  EXPECT_EQ(configOf("Web").displayName, "Web display");
  RegistryKey* web = hklm.find("SYSTEM\\CurrentControlSet\\Services\\Web");

  web->setValue({"DisplayName", RegKind::String, stringData("Web renamed")});
  // Index 1 is Web because "disk" sorts before "web".
  EXPECT_EQ(enumerateAll()[1].displayName, "Web renamed");
  EXPECT_EQ(configOf("Web").displayName, "Web renamed");
  // The computer's SystemRoot, which the configuration's path is expanded with.
  hklm.create("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion")
      .setValue({"SystemRoot", RegKind::String, stringData("D:\\NT")});
  EXPECT_EQ(configOf("Web").binaryPathName, "D:\\NT\\System32\\Web.exe");

  web->setValue({"Type", RegKind::Dword, dwordData(svctype::ShareProcess)});
  EXPECT_EQ(status("Web").serviceType, svctype::ShareProcess);

  // A DeleteFlag value in the key alone makes the service count as marked for deletion, and
  // removing the value lifts it.
  web->setValue({"DeleteFlag", RegKind::Dword, dwordData(1)});
  EXPECT_EQ(open("Web"), 0u);
  EXPECT_EQ(scm().lastError(), err::ServiceMarkedForDelete);
  ASSERT_TRUE(web->removeValue("DeleteFlag"));
  EXPECT_NE(open("Web"), 0u);

  // Services.ini rewritten by another program: the run follows the new state at once.
  ServiceBehaviours running;
  running["web"].state = state::Running;
  // adoptBehaviours replaces the behaviour table, and both the status query and enumeration report
  // the new state at once.
  scm().adoptBehaviours(running);
  EXPECT_EQ(stateOf("Web"), state::Running);
  EXPECT_EQ(enumerateAll()[1].status.currentState, state::Running);

  // The whole hive read again from its file.
  RegistryKey reread("HKEY_LOCAL_MACHINE");
  reread.create("SYSTEM\\CurrentControlSet\\Services\\Fresh")
      .setValue({"Type", RegKind::Dword, dwordData(svctype::OwnProcess)});
  // The move-assigned tree holds only Fresh; with no DisplayName value its display name is the
  // service name, and Web is no longer known.
  hklm = std::move(reread);
  const std::vector<EnumServiceEntry> after = enumerateAll();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].serviceName, "Fresh");
  EXPECT_EQ(after[0].displayName, "Fresh");
  EXPECT_EQ(open("Web"), 0u);
  EXPECT_EQ(scm().lastError(), err::ServiceDoesNotExist);
}

TEST_F(SimScmTest, ConfigurationListsServiceThenGroupDependenciesAndHonoursTheBuffer) {
  addService(
      {"Web", svctype::ShareProcess, start::Automatic, {"Http", "Tcpip"}, {"NetGroup"}, "Net"});
  addService({"Drv", svctype::KernelDriver, start::Boot});
  const ScHandle web = open("Web");
  ServiceConfig config;
  std::size_t needed = 0;
  ASSERT_TRUE(scm().queryServiceConfig(web, 4096, config, needed));
  // Service names come first, each ended by NUL, then groups prefixed with '+', then a final NUL:
  // 5 + 6 + 10 + 1 = 22 bytes.
  EXPECT_EQ(config.dependencies, std::string("Http\0Tcpip\0+NetGroup\0\0", 22));
  EXPECT_EQ(config.serviceType, svctype::ShareProcess);
  EXPECT_EQ(config.startType, start::Automatic);
  EXPECT_EQ(config.errorControl, 1u);
  EXPECT_EQ(config.binaryPathName, "C:\\WINDOWS\\System32\\Web.exe");
  EXPECT_EQ(config.loadOrderGroup, "Net");
  // Own- and share-process services are answered with LocalSystem; the driver below gets an empty
  // start name and no dependencies.
  EXPECT_EQ(config.serviceStartName, "LocalSystem");
  EXPECT_EQ(config.displayName, "Web display");

  const std::size_t size = configBytes(config);
  ServiceConfig small;
  // One byte too few fails, reports the exact size in needed and leaves the output unfilled; the
  // exact size succeeds.
  EXPECT_FALSE(scm().queryServiceConfig(web, size - 1, small, needed));
  EXPECT_EQ(scm().lastError(), err::InsufficientBuffer);
  EXPECT_EQ(needed, size);
  EXPECT_TRUE(small.binaryPathName.empty());
  EXPECT_TRUE(scm().queryServiceConfig(web, size, small, needed));

  ServiceConfig driver;
  ASSERT_TRUE(scm().queryServiceConfig(open("Drv"), 4096, driver, needed));
  EXPECT_TRUE(driver.dependencies.empty());
  EXPECT_TRUE(driver.serviceStartName.empty());
}

// An expandable ImagePath is answered with its environment references expanded by the computer's
// own SystemRoot, as the platform's service control manager answers; the hive keeps it as it is.
TEST_F(SimScmTest, ConfigurationExpandsAnExpandablePathWithTheComputersSystemRoot) {
  struct Case {
    const char* what;
    RegKind kind;
    std::string imagePath;
    std::optional<std::string> systemRoot;
    std::string answered;
  };
  const std::vector<Case> cases = {
      {"the computer's SystemRoot", RegKind::ExpandString,
       "%SystemRoot%\\System32\\svchost.exe -k netsvcs", "D:\\WINNT",
       "D:\\WINNT\\System32\\svchost.exe -k netsvcs"},
      {"no SystemRoot: C:\\WINDOWS", RegKind::ExpandString, "%systemroot%\\x.exe", std::nullopt,
       "C:\\WINDOWS\\x.exe"},
      {"windir and SystemDrive", RegKind::ExpandString, "%WinDir%\\a.exe %SYSTEMDRIVE%\\b",
       "D:\\WINNT", "D:\\WINNT\\a.exe D:\\b"},
      {"unknown and unclosed references stay", RegKind::ExpandString,
       "%Unknown%\\x.exe 100%% %SystemRoot", "D:\\WINNT", "%Unknown%\\x.exe 100%% %SystemRoot"},
      {"a plain string is not expanded", RegKind::String, "%SystemRoot%\\x.exe", "D:\\WINNT",
       "%SystemRoot%\\x.exe"},
  };
  addService({"Svc"});
  RegistryKey& service = *hklm.find("SYSTEM\\CurrentControlSet\\Services\\Svc");
  RegistryKey& version = hklm.create("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
  const ScHandle handle = open("Svc");
  for (const Case& c : cases) {
    service.setValue({"ImagePath", c.kind, stringData(c.imagePath)});
    // SystemRoot is removed on every pass so a case without one falls back to C:\\WINDOWS instead
    // of inheriting the previous value.
    version.removeValue("SystemRoot");
    if (c.systemRoot)
      version.setValue({"SystemRoot", RegKind::String, stringData(*c.systemRoot)});
    ServiceConfig config;
    std::size_t needed = 0;
    ASSERT_TRUE(scm().queryServiceConfig(handle, 4096, config, needed)) << c.what;
    EXPECT_EQ(config.binaryPathName, c.answered) << c.what;
    // The hive keeps the unexpanded text whatever the answer was.
    EXPECT_EQ(textOfData(service.value("ImagePath")->data), c.imagePath) << c.what;
  }
}

TEST_F(SimScmTest, PendingPhasesSurviveTheWrapOfTheTickCount) {
  addService({"Late"});
  // 0x200 = 512 ms of StartPending.
  rules("late").startMs = 0x200;
  scm();
  // Moves the tick to 0xFFFFFF00, 256 ms before the 32-bit tick count wraps.
  clock.advance(0xFFFFFF00u);
  ASSERT_TRUE(start("Late"));
  // 0xFFFFFF00 + 0x1FF passes 2^32 and the tick reads 0xFF, yet only 0x1FF = 511 ms have elapsed,
  // so the service is still pending; one more ms makes it 512 and Running.
  clock.advance(0x1FF);  // the tick count has wrapped
  EXPECT_EQ(stateOf("Late"), state::StartPending);
  clock.advance(1);
  EXPECT_EQ(stateOf("Late"), state::Running);
}

}  // namespace
