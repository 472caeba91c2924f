// A command on several selected services: one request, each service narrated in turn.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace corvane::testing {
namespace {

using namespace platform;

// The fixture chains three services, App depending on Rpc and Rpc on Base, and adds Other, which
// depends on nothing; the tests use it to check how one bulk request walks both the chain and an
// unrelated service.
class BulkRequestTest : public EngineTest {
 protected:
  // AddService only writes registry keys. FillCatalogue runs after all four, so the catalogue the
  // request reads lists every one of them.
  void SetUp() override {
    AddService({"Base", "Base Service"});
    AddService({"Rpc", "Remote Calls", start::Manual, {"Base"}});
    AddService({"App", "Application", start::Manual, {"Rpc"}});
    AddService({"Other", "Other Service"});
    FillCatalogue();
  }
};

// App's block starts Base, then Rpc, as dependencies before App itself. Rpc comes last in the list
// and is already running by then, so its block only says so. The request empties BulkServiceNames,
// and the catalogue is reactivated once for the whole batch, not once per service.
TEST_F(BulkRequestTest, AStartOfThreeServicesStartsEachWithItsDependenciesInListOrder) {
  program.BulkServiceNames = {"App", "Other", "Rpc"};
  RunRequest(ReqStart);
  EXPECT_EQ(host().Console(),
            "\nservice: Application\ncontrols to send: start"
            "\ndependency -> starting: Base Service ... done."
            "\ndependency -> starting: Remote Calls ... done."
            "\nstarting: Application ...\nservice successfully started.\n"
            "\nservice: Other Service\ncontrols to send: start"
            "\nstarting: Other Service ...\nservice successfully started.\n"
            "\nservice: Remote Calls\ncontrols to send: start\nalready running.\n");
  for (const char* name : {"Base", "Rpc", "App", "Other"}) {
    EXPECT_EQ(StateOf(name), state::Running) << name;
  }
  EXPECT_TRUE(program.BulkServiceNames.empty());
  // One refresh at the end, as a batch ends.
  EXPECT_EQ(host().Count("reactivate"), 1);
}

// Base and Other are started straight through the SCM. FillCatalogue then runs again so the
// catalogue sees them running. The onLine hook ends the worker as soon as Base reports its stop,
// so Other is never named and stays running, and the request is left marked as a canceled batch.
TEST_F(BulkRequestTest, TheConsolesStopEndsTheRunBeforeTheNextService) {
  for (const char* name : {"Base", "Other"}) {
    RunService(name);
  }
  FillCatalogue();
  program.BulkServiceNames = {"Base", "Other"};
  host().onLine = [this](const std::string& line) {
    if (line == "\nservice successfully stopped.")
      RunningWorker()->Terminate();
  };
  RunRequest(ReqStop);
  EXPECT_NE(host().Console().find("\nerror: canceled by user !"), std::string::npos);
  EXPECT_EQ(host().Console().find("Other Service"), std::string::npos);
  EXPECT_EQ(StateOf("Base"), state::Stopped);
  EXPECT_EQ(StateOf("Other"), state::Running);
  EXPECT_TRUE(request.BatchCanceled);
}

// Only the listed services change: Rpc, App's dependency, keeps Manual. So a start type does not
// spread along dependencies, and each service is narrated in list order.
TEST_F(BulkRequestTest, AStartTypeForSeveralSetsEachAndNamesEach) {
  program.BulkServiceNames = {"Other", "App"};
  RunRequest(ReqStartTypeDisabled);
  EXPECT_EQ(StartTypeOf("Other"), start::Disabled);
  EXPECT_EQ(StartTypeOf("App"), start::Disabled);
  EXPECT_EQ(StartTypeOf("Rpc"), start::Manual);
  const std::string console = host().Console();
  EXPECT_LT(console.find("\nservice: Other Service\nsetting starttype: disabled"),
            console.find("\nservice: Application\nsetting starttype: disabled"));
}

}  // namespace
}  // namespace corvane::testing
