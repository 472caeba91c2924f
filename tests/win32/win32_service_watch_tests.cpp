// The change notices of the service control manager: a watch started before a change hears of
// it, without anything asking the manager again.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/win32/win32_scm.h"
#include "platform/win32/win32_service_watch.h"
#include "win32_test_support.h"

namespace {

using namespace platform;
using platform::win32::Win32Scm;
using platform::win32::Win32ServiceWatch;
using win32_test::TestService;

// Thirty seconds; heard() waits this long for a notice, so a slow service manager does not fail a
// test.
constexpr DWORD kGenerousMs = 30000;

class Win32ServiceWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An auto-reset event with no signal at first: each successful wait consumes it, and several
    // notices between waits count as one.
    noticed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    manager = scm.openSCManager(access::ScManagerAll);
    ASSERT_NE(manager, 0u) << scm.lastError();
  }

  void TearDown() override {
    // The watch is destroyed first because its callback signals noticed, and noticed is closed
    // below.
    watch.reset();
    if (manager != 0)
      scm.closeServiceHandle(manager);
    CloseHandle(noticed);
  }

  void startWatch() {
    watch = Win32ServiceWatch::start([this] { SetEvent(noticed); });
    ASSERT_NE(watch, nullptr);
  }

  // True when a notice came within the time-out; the event is consumed.
  bool heard() { return WaitForSingleObject(noticed, kGenerousMs) == WAIT_OBJECT_0; }

  // Every notice still on its way, so that the next wait hears only what follows.
  void forgetNotices() {
    // Each pass consumes one signal; the loop ends after half a second passes with no signal.
    while (WaitForSingleObject(noticed, 500) == WAIT_OBJECT_0) {
    }
  }

  bool start(const TestService& service) {
    const ScHandle handle = scm.openService(manager, service.name(), access::ServiceAll);
    // The && keeps startService from running on a failed open; the handle is closed whether or not
    // the start worked.
    const bool started = handle != 0 && scm.startService(handle);
    if (handle != 0)
      scm.closeServiceHandle(handle);
    return started;
  }

  bool stop(const TestService& service) {
    const ScHandle handle = scm.openService(manager, service.name(), access::ServiceAll);
    ServiceStatus status;
    // The status is filled by controlService but only the result is checked.
    const bool stopped = handle != 0 && scm.controlService(handle, control::Stop, status);
    if (handle != 0)
      scm.closeServiceHandle(handle);
    return stopped;
  }

  Win32Scm scm;
  ScHandle manager = 0;
  HANDLE noticed = nullptr;
  std::unique_ptr<Win32ServiceWatch> watch;
};

TEST_F(Win32ServiceWatchTest, AStartAndAStopOfAWatchedServiceAreHeard) {
  TestService service("CorvaneWatch");
  ASSERT_TRUE(service.created());
  startWatch();
  // This drops signals from starting the watch and creating the service, so the heard() below
  // reflects only the start.
  forgetNotices();

  ASSERT_TRUE(start(service)) << scm.lastError();
  ASSERT_TRUE(service.waitForState(SERVICE_RUNNING));
  EXPECT_TRUE(heard());

  forgetNotices();
  ASSERT_TRUE(stop(service)) << scm.lastError();
  ASSERT_TRUE(service.waitForState(SERVICE_STOPPED));
  EXPECT_TRUE(heard());
}

TEST_F(Win32ServiceWatchTest, AServiceCreatedAfterTheWatchBeganIsHeardAndThenWatched) {
  startWatch();
  forgetNotices();

  std::optional<TestService> created;
  created.emplace("CorvaneWatchNew");
  ASSERT_TRUE(created->created());
  // Creating the service is itself heard; the start below then shows the new service is watched
  // too.
  EXPECT_TRUE(heard());

  forgetNotices();
  ASSERT_TRUE(start(*created)) << scm.lastError();
  ASSERT_TRUE(created->waitForState(SERVICE_RUNNING));
  EXPECT_TRUE(heard());

  ASSERT_TRUE(stop(*created)) << scm.lastError();
  ASSERT_TRUE(created->waitForState(SERVICE_STOPPED));
  // Signals from the stop are cleared here, so the heard() below can only come from the deletion.
  forgetNotices();
  created.reset();  // deletes it
  EXPECT_TRUE(heard());
}

TEST_F(Win32ServiceWatchTest, AWatchEndsWhileWaitingAndHearsNothingAfterwards) {
  startWatch();
  // The watch ends before any change happens, so the wait below must time out.
  watch.reset();
  TestService service("CorvaneWatchEnd");
  ASSERT_TRUE(service.created());
  ASSERT_TRUE(start(service)) << scm.lastError();
  ASSERT_TRUE(service.waitForState(SERVICE_RUNNING));
  EXPECT_EQ(WaitForSingleObject(noticed, 1000), static_cast<DWORD>(WAIT_TIMEOUT));
}

}  // namespace
