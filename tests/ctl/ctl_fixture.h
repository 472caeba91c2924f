// Small computers for the corvanectl tests, written as the simulated computer's files, and a run
// of the program against them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "corvanectl/corvanectl_run.h"
#include "support/temp_folder.h"

namespace corvanectl::testing {

// One service of a fixture computer. Tests build these with brace lists in field order, so the
// order of the fields is part of every test's data. The default startType 3 is read back by the
// tests as manual, and 4 is the value they use for disabled.
struct FixtureService {
  std::string name;
  std::string displayName;
  std::uint32_t startType = 3;
  std::vector<std::string> dependOnService = {};
  std::vector<std::string> dependOnGroup = {};
  std::string group = {};
  // Lines of its services.ini section ("State=running", "Outcome=fails:1066"); none: stopped,
  // starts and stops at once.
  std::vector<std::string> behaviour = {};
  std::uint32_t type = 0x10;
  std::string description = {};
};

// The registry of a computer with these services and the group order list `groups`.
inline std::string RegistryText(const std::vector<FixtureService>& services,
                                const std::vector<std::string>& groups) {
  // Each name is followed by a NUL and the list ends with one more NUL. Every byte is then written
  // as two lowercase hex digits, joined by commas: {"A"} gives the bytes 41 00 00, so "41,00,00".
  // An empty list gives just "00".
  const auto hex = [](const std::vector<std::string>& names) {
    static const char digits[] = "0123456789abcdef";
    std::string bytes;
    for (const std::string& name : names)
      bytes += name + '\0';
    bytes += '\0';
    std::string text;
    for (const unsigned char c : bytes) {
      if (!text.empty())
        text += ',';
      text += digits[c >> 4];
      text += digits[c & 15];
    }
    return text;
  };
  // Eight zero-padded lowercase hex digits: 3 becomes "00000003" and 0x10 becomes "00000010".
  const auto dword = [](std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return std::string(text);
  };
  std::string text =
      "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\n"
      "\"CurrentVersion\"=\"5.1\"\n\"CurrentBuildNumber\"=\"2600\"\n\n"
      "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\ServiceGroupOrder]\n"
      "\"List\"=hex(7):" +
      hex(groups) + "\n";
  // Every service gets its own key with Type, Start, a fixed ErrorControl and an ImagePath built
  // from the key name. Group, the dependency lists and Description are written only when
  // non-empty, so an empty value here means an absent one.
  for (const FixtureService& service : services) {
    text += "\n[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\" + service.name + "]\n";
    text += "\"Type\"=dword:" + dword(service.type) + "\n";
    text += "\"Start\"=dword:" + dword(service.startType) + "\n";
    text += "\"ErrorControl\"=dword:00000001\n";
    text += "\"ImagePath\"=\"C:\\\\bin\\\\" + service.name + ".exe\"\n";
    text += "\"DisplayName\"=\"" + service.displayName + "\"\n";
    if (!service.group.empty())
      text += "\"Group\"=\"" + service.group + "\"\n";
    if (!service.dependOnService.empty())
      text += "\"DependOnService\"=hex(7):" + hex(service.dependOnService) + "\n";
    if (!service.dependOnGroup.empty())
      text += "\"DependOnGroup\"=hex(7):" + hex(service.dependOnGroup) + "\n";
    if (!service.description.empty())
      text += "\"Description\"=\"" + service.description + "\"\n";
  }
  return text;
}

// Only services with behaviour lines get a section, in input order. A service without one has no
// section at all.
inline std::string ServicesText(const std::vector<FixtureService>& services) {
  std::string text;
  for (const FixtureService& service : services) {
    if (service.behaviour.empty())
      continue;
    text += "[" + service.name + "]\n";
    for (const std::string& line : service.behaviour)
      text += line + "\n";
  }
  return text;
}

// A computer in a folder of its own, the program folder beside it, and runs of corvanectl.
class CtlFixture : public ::testing::Test {
 protected:
  corvane::testing::TempFolder folder;
  // Built from folder, which is declared above it. Members are initialised in declaration order,
  // so folder must stay ahead of machine.
  std::string machine = folder.path("machine");
  Environment environment;
  std::string out, err;

  // The program folder and the user registry file both lie inside the temporary folder, so runs
  // never use the real user's settings.
  CtlFixture() {
    environment.programFolder = folder.path("program");
    environment.userRegistryFile = folder.path("config/user.reg");
  }

  void MakeComputer(const std::vector<FixtureService>& services,
                    const std::vector<std::string>& groups = {}) {
    // Both files are rewritten on every call, so a test can build a fresh computer between runs.
    folder.write("machine/registry.reg", RegistryText(services, groups));
    folder.write("machine/services.ini", ServicesText(services));
  }

  // corvanectl --machine <machine> followed by the arguments.
  int Run(std::vector<std::string> arguments) {
    // --machine goes first, ahead of any global option such as --json that the caller passes.
    arguments.insert(arguments.begin(), {"--machine", machine});
    return RunPlain(arguments);
  }
  int RunPlain(const std::vector<std::string>& arguments) {
    std::ostringstream outStream, errStream;
    // out and err are replaced, not appended, so checks see only the latest run.
    const int code = runCorvanectl(arguments, outStream, errStream, environment);
    out = outStream.str();
    err = errStream.str();
    return code;
  }
};

}  // namespace corvanectl::testing
