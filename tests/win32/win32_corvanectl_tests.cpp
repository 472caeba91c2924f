// corvanectl.exe's commands on a real service: query, start, stop and set-start-type, run through
// the program's entry routine against the real service control manager.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>

#include "corvanectl/corvanectl_run.h"
#include "win32_test_support.h"

namespace {

using win32_test::TestService;

// A description is set so that the query output's Description line can be checked against a known
// text.
win32_test::TestServiceOptions DescribedService() {
  win32_test::TestServiceOptions options;
  options.description = "Used by the corvanectl tests.";
  return options;
}

// Each test gets a fresh service named from "CorvCtl", created by the fixture's constructor.
class Win32CorvanectlTest : public ::testing::Test {
 protected:
  Win32CorvanectlTest() : service("CorvCtl", DescribedService()) {}

  // Fresh streams on each call, so out and err hold only the output of this one command and
  // earlier commands cannot satisfy a later check.
  int run(const std::vector<std::string>& arguments) {
    std::ostringstream outStream, errStream;
    corvanectl::Environment environment;
    environment.programFolder = win32_test::programFolder();
    const int code = corvanectl::runCorvanectl(arguments, outStream, errStream, environment);
    out = outStream.str();
    err = errStream.str();
    return code;
  }

  TestService service;
  std::string out, err;
};

TEST_F(Win32CorvanectlTest, QueryStartStopAndSetStartType) {
  ASSERT_TRUE(service.created());
  const std::string& name = service.name();
  const std::string display = name + " display";

  // The query names the service by its display name, yet the output's Name line must give the key
  // name.
  ASSERT_EQ(run({"query", display}), corvanectl::ExitOk) << err;
  EXPECT_NE(out.find("Name: " + name + "\nDisplay Name: " + display +
                     "\nStart Type: manual\nState: stopped\nType: own process\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\nDescription: Used by the corvanectl tests.\n"), std::string::npos) << out;

  // Start and stop outputs are matched whole, so any extra line in the tool's progress text fails
  // the test.
  int started = run({"start", name});
  // Wine's service control manager now and then fails a start with 1359 (internal error) at
  // once; a second start is what an administrator would try.
  if (started != corvanectl::ExitOk && win32_test::runningUnderWine() &&
      out.find("errorcode: 1359") != std::string::npos) {
    started = run({"start", name});
  }
  ASSERT_EQ(started, corvanectl::ExitOk) << out << err;
  EXPECT_EQ(out, "\nservice: " + display + "\ncontrols to send: start\nstarting: " + display +
                     " ...\nservice successfully started.\n");
  EXPECT_EQ(service.currentState(), static_cast<DWORD>(SERVICE_RUNNING));

  ASSERT_EQ(run({"stop", name}), corvanectl::ExitOk) << out << err;
  EXPECT_EQ(out, "\nservice: " + display + "\ncontrols to send: stop\nstopping: " + display +
                     " ...\nservice successfully stopped.\n");
  EXPECT_EQ(service.currentState(), static_cast<DWORD>(SERVICE_STOPPED));

  // After the start type is set, a second query checks that the change reached the service's
  // configuration.
  ASSERT_EQ(run({"set-start-type", name, "disabled"}), corvanectl::ExitOk) << out << err;
  EXPECT_EQ(out, "\nservice: " + display + "\nsetting starttype: disabled\nstatus updated\n");
  ASSERT_EQ(run({"query", name}), corvanectl::ExitOk) << err;
  EXPECT_NE(out.find("\nStart Type: disabled\n"), std::string::npos) << out;

  // A disabled service starts only with --enable.
  EXPECT_EQ(run({"start", name}), corvanectl::ExitFailed);
  // The refusal of a disabled service goes only to err, and the service stays stopped.
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("is disabled !"), std::string::npos) << err;
  EXPECT_EQ(service.currentState(), static_cast<DWORD>(SERVICE_STOPPED));

  // A name no service has gives a distinct exit code, not ExitFailed.
  EXPECT_EQ(run({"query", name + "-missing"}), corvanectl::ExitNoService);
}

}  // namespace
