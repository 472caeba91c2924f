// Corvane and corvanectl open the same simulated computer for the same environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "corvane/shell/install_dir.h"
#include "corvane/shell/machine_folder.h"
#include "corvanectl/corvanectl_run.h"
#include "platform/sim/sim_registry.h"
#include "support/temp_folder.h"

namespace corvanectl {
namespace {

using corvane::testing::TempFolder;

// Sets an environment variable, or removes it, for the life of the object.
class ScopedVariable {
 public:
  // Keeps any earlier value so the destructor can restore it; a nullopt value unsets the variable.
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* before = std::getenv(name))
      before_ = before;
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  ~ScopedVariable() { before_ ? setenv(name_, before_->c_str(), 1) : unsetenv(name_); }
  // Copying is deleted so the restore runs only once per object.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Kept as a pointer, not a copy, so the name must outlive the object, as the string literals
  // passed here do.
  const char* name_;
  std::optional<std::string> before_;
};

std::filesystem::path programFolder() {
  // The folder of the running test binary, read from the Linux /proc link. The fallback cases
  // expect "machine" inside it.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// The folder each program's entry opens, from the environment of the process. Corvane's entry
// takes its program folder from the window framework, which reads the same link.
std::filesystem::path corvaneMachine() {
  return corvane::MachineFolder(corvane::ProcessMachineLookup(programFolder()));
}
std::filesystem::path corvanectlMachine() {
  return corvane::MachineFolder(programEnvironment(nullptr));
}

TEST(MachineFolderTest, BothProgramsOpenTheSameComputer) {
  TempFolder folder;
  const std::string computer =
      "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\ServiceGroupOrder]\n"
      "\"List\"=hex(7):00,00\n";
  folder.write("named/registry.reg", computer);
  folder.write("install/machine/registry.reg", computer);
  std::filesystem::create_directories(folder / "empty");
  // Points the user configuration into the temporary folder for the whole test.
  const ScopedVariable config("XDG_CONFIG_HOME", folder.path("config"));
  // Writes InstallDir under the per-user key through a separate simulated registry on the default
  // user file. An ASSERT failure here returns only from this lambda, not from the test.
  const auto storeInstallDir = [&](const std::string& installDir) {
    platform::sim::RegistryKey noMachine("HKEY_LOCAL_MACHINE");
    std::recursive_mutex lock;
    platform::sim::SimRegistry registry(
        noMachine, lock, [] {}, platform::sim::SimRegistry::defaultUserFile());
    ASSERT_TRUE(registry.createKey(platform::RegRoot::CurrentUser, corvane::PerUserKey));
    ASSERT_TRUE(registry.writeText(platform::RegRoot::CurrentUser, corvane::PerUserKey,
                                   corvane::InstallDirValue, installDir));
  };
  struct Case {
    const char* what;
    std::optional<std::string> named;  // CORVANE_MACHINE
    std::string installDir;            // "": none stored
    std::filesystem::path opened;
  };
  // Precedence: CORVANE_MACHINE beats InstallDir. InstallDir counts only when a machine folder
  // exists below it. A folder without one, the value "0", or no value at all each fall back to the
  // program folder.
  const Case cases[] = {
      {"CORVANE_MACHINE first", folder.path("named"), folder.path("install"), folder / "named"},
      {"then machine in InstallDir", std::nullopt, folder.path("install"),
       folder / "install" / "machine"},
      {"InstallDir with a separator at the end", std::nullopt, folder.path("install") + "/",
       folder / "install" / "machine"},
      {"InstallDir without a computer: the one beside the program", std::nullopt,
       folder.path("empty"), programFolder() / "machine"},
      {"InstallDir 0", std::nullopt, "0", programFolder() / "machine"},
      {"neither", std::nullopt, "", programFolder() / "machine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedVariable named("CORVANE_MACHINE", c.named);
    // Clears what the previous case stored, so cases such as "neither" really start without an
    // InstallDir.
    std::filesystem::remove_all(folder / "config");
    if (!c.installDir.empty())
      storeInstallDir(c.installDir);
    // lexically_normal hides the difference a trailing separator makes, so "install/" and
    // "install" compare equal.
    EXPECT_EQ(corvaneMachine().lexically_normal(), c.opened.lexically_normal());
    EXPECT_EQ(corvanectlMachine().lexically_normal(), c.opened.lexically_normal());
  }
}

}  // namespace
}  // namespace corvanectl
