// corvanectl working on the folder of a computer that Corvane has open.
#include <gtest/gtest.h>

#include "ctl/ctl_fixture.h"
#include "platform/clock.h"
#include "platform/sim/simulated_machine.h"

namespace corvanectl::testing {
namespace {

// Opens a service of `computer` as a pass of the program does (a manager handle first).
class OpenService {
 public:
  OpenService(platform::Platform& computer, const std::string& name) : scm_(computer.scm()) {
    manager_ = scm_.openSCManager(platform::access::ScManagerAll);
    service_ = scm_.openService(manager_, name, platform::access::ServiceAll);
  }
  ~OpenService() {
    scm_.closeServiceHandle(service_);
    scm_.closeServiceHandle(manager_);
  }
  std::uint32_t startType() {
    platform::ServiceConfig config;
    std::size_t needed = 0;
    EXPECT_TRUE(scm_.queryServiceConfig(service_, 8192, config, needed));
    return config.startType;
  }
  bool setStartType(std::uint32_t startType) {
    return scm_.changeServiceStartType(service_, startType);
  }

 private:
  platform::Scm& scm_;
  platform::ScHandle manager_ = 0;
  platform::ScHandle service_ = 0;
};

// A script's change shows in the open window at its next pass, and the window's own change made
// after it does not undo it.
using SharedFolderTest = CtlFixture;

TEST_F(SharedFolderTest, AScriptAndAnOpenWindowKeepBothChanges) {
  MakeComputer({{"Alpha", "Alpha"}, {"Beta", "Beta"}});
  platform::VirtualClock clock;
  platform::sim::SimulatedMachine window(machine, clock, environment.userRegistryFile);
  EXPECT_EQ(OpenService(window, "Beta").startType(), platform::start::Manual);

  EXPECT_EQ(Run({"set-start-type", "Beta", "disabled"}), ExitOk) << err;
  EXPECT_TRUE(OpenService(window, "Alpha").setStartType(platform::start::Automatic));
  EXPECT_EQ(OpenService(window, "Beta").startType(), platform::start::Disabled);

  platform::sim::SimulatedMachine later(machine, clock, environment.userRegistryFile);
  EXPECT_EQ(OpenService(later, "Alpha").startType(), platform::start::Automatic);
  EXPECT_EQ(OpenService(later, "Beta").startType(), platform::start::Disabled);
}

}  // namespace
}  // namespace corvanectl::testing
