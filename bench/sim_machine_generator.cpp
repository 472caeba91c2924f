/*
 * Builds a simulated computer as text files in a new temporary folder: a REGEDIT4 registry with
 * one Services key per generated service, a services state file, and event logs, each written with
 * writeFileAtomically. GeneratedMachine's constructor chooses a random folder under the system
 * temp directory, writes the machine there and, when asked, overwrites its three logs with larger
 * random ones. Its destructor removes the whole tree. Services are named Svc plus a five-digit
 * index, and the last one is a hub that depends on 99 spread-out services and one group. Each log
 * is drawn from a fixed-seed generator, so equal counts give equal files on every run.
 */
#include "sim_machine_generator.h"

#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "common/atomic_file.h"

namespace bench {

namespace {

// groupName wraps its index by this count, so service i falls in group i % 20, and
// ServiceGroupOrder lists Group 00 through Group 19.
constexpr int kGroupCount = 20;
// The hub's services; with its group they make the 100 dependencies a service keeps.
constexpr int kHubServices = 99;
// A group whose members depend on the service before them and on their own group.
constexpr int kHubGroup = 3;

// snprintf cuts anything past 63 characters; every pattern used here stays far shorter.
std::string numbered(const char* pattern, int number) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, number);
  return text;
}

// The bytes of a REGEDIT4 hex value: "hex(7):41,00,00".
std::string hexValue(const char* kind, const std::string& bytes) {
  std::string text = std::string(kind) + ":";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(bytes[i]));
    // A comma goes before every pair but the first, so an empty byte string leaves just the kind
    // and its colon.
    if (i > 0)
      text += ',';
    text += pair;
  }
  return text;
}

// Each text ends with its own NUL, and one more NUL closes the list: {"Svc00001"} gives 8
// characters plus 2 NULs, and an empty list gives a single NUL.
std::string multiString(const std::vector<std::string>& texts) {
  std::string bytes;
  for (const std::string& text : texts) {
    bytes += text;
    bytes.push_back('\0');
  }
  bytes.push_back('\0');
  return bytes;
}

// For example, 0x110 is written as dword:00000110.
std::string dword(std::uint32_t value) {
  return numbered("dword:%08x", static_cast<int>(value));
}

// Index 42 gives Svc00042; indexes above 99999 get wider names.
std::string serviceName(int index) {
  return numbered("Svc%05d", index);
}
// Index 23 gives Group 03.
std::string groupName(int index) {
  return numbered("Group %02d", index % kGroupCount);
}

std::string registryText(int serviceCount) {
  std::string text = "REGEDIT4\r\n\r\n";
  text +=
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\r\n"
      "\"CurrentVersion\"=\"5.1\"\r\n\"CurrentBuildNumber\"=\"2600\"\r\n"
      "\"CSDVersion\"=\"Service Pack 2\"\r\n\"ProductName\"=\"Microsoft Windows XP\"\r\n\r\n";
  text +=
      "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName]\r\n"
      "\"ComputerName\"=\"BENCH\"\r\n\r\n";
  std::vector<std::string> groups;
  for (int i = 0; i < kGroupCount; ++i)
    groups.push_back(groupName(i));
  text +=
      "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\ServiceGroupOrder]\r\n\"List\"=" +
      hexValue("hex(7)", multiString(groups)) + "\r\n\r\n";
  // Types cycle with i % 5, so only i % 5 of 2 or 3 (types 0x1 and 0x2) fall below 0x10 and count
  // as drivers, two in every five services.
  constexpr std::uint32_t kTypes[] = {0x10, 0x20, 0x1, 0x2, 0x110};
  for (int i = 0; i < serviceCount; ++i) {
    const std::string name = serviceName(i);
    const std::uint32_t type = kTypes[i % 5];
    const bool driver = type < 0x10;
    text += "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\" + name + "]\r\n";
    text += "\"Type\"=" + dword(type) + "\r\n";
    // Drivers only occur at i % 5 of 2 or 3, so their Start is 2 or 3; services get 2 + i % 3. For
    // example, i = 7 gives type 0x1, a driver with Start 2.
    text +=
        "\"Start\"=" +
        dword(driver ? static_cast<std::uint32_t>(i % 5) : static_cast<std::uint32_t>(2 + i % 3)) +
        "\r\n";
    text += "\"ErrorControl\"=" + dword(1) + "\r\n";
    // ImagePath is stored as hex(2) bytes with a trailing NUL, not as a quoted string.
    const std::string image = driver ? "system32\\DRIVERS\\" + name + ".sys"
                                     : "%SystemRoot%\\System32\\" + name + ".exe -k netsvcs";
    text += "\"ImagePath\"=" + hexValue("hex(2)", image + '\0') + "\r\n";
    text += "\"DisplayName\"=\"Generated " + std::string(driver ? "Driver " : "Service ") +
            numbered("%05d", i) + "\"\r\n";
    // Only drivers get a Group value and only services get ObjectName.
    if (driver)
      text += "\"Group\"=\"" + groupName(i) + "\"\r\n";
    if (!driver)
      text += "\"ObjectName\"=\"LocalSystem\"\r\n";
    text += "\"Description\"=\"Generated entry " + numbered("%d", i) +
            " of the benchmark computer, with a description of ordinary length.\"\r\n";
    // The hub's k-th dependency is index k * (n - 1) / 99, which is always below n - 1, so it
    // never names itself. With n = 500, k = 1 gives Svc00005 and k = 98 gives Svc00493.
    if (i == serviceCount - 1) {
      std::vector<std::string> spread;
      for (int k = 0; k < kHubServices; ++k)
        spread.push_back(serviceName(k * (serviceCount - 1) / kHubServices));
      text += "\"DependOnService\"=" + hexValue("hex(7)", multiString(spread)) + "\r\n";
      text +=
          "\"DependOnGroup\"=" + hexValue("hex(7)", multiString({groupName(kHubGroup)})) + "\r\n";
    } else if (i % 4 == 3) {
      text +=
          "\"DependOnService\"=" + hexValue("hex(7)", multiString({serviceName(i - 1)})) + "\r\n";
      text += "\"DependOnGroup\"=" + hexValue("hex(7)", multiString({groupName(i)})) + "\r\n";
    }
    text += "\r\n";
    // Every service also gets a Parameters subkey whose Level cycles with i % 3.
    text += "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\" + name +
            "\\Parameters]\r\n\"Level\"=" + dword(static_cast<std::uint32_t>(i % 3)) + "\r\n\r\n";
  }
  return text;
}

std::string servicesText(int serviceCount) {
  std::string text;
  for (int i = 0; i < serviceCount; ++i) {
    text.append("[").append(serviceName(i)).append("]\r\n");
    // One service in three starts running, and even indexes also accept pause.
    text += i % 3 == 0 ? "State=running\r\n" : "State=stopped\r\n";
    text += i % 2 == 0 ? "Accepts=stop,pause\r\n" : "Accepts=stop\r\n";
    // The expression parses as (i % 7) * 100, so StartMs cycles from 100 to 700; i = 9 gives 300.
    text += "StartMs=" + std::to_string(100 + i % 7 * 100) + "\r\nStopMs=200\r\n";
    text += "CheckPoints=2\r\nWaitHint=2000\r\n\r\n";
  }
  return text;
}

std::string systemLogText(int serviceCount) {
  // NextRecord is one past the last record number, because records are numbered 1 to n with one
  // per service, all at the same time.
  std::string text = "[Log]\r\nNextRecord=" + std::to_string(serviceCount + 1) + "\r\n\r\n";
  for (int i = 0; i < serviceCount; ++i) {
    text.append("[").append(std::to_string(i + 1)).append("]\r\n");
    text += "Type=4\r\nTime=2006-12-11 08:02:14\r\n";
    text += "Source=Service Control Manager\r\nEventID=1073748860\r\nComputer=BENCH\r\n";
    text += "String1=" + serviceName(i) + "\r\nString2=running\r\n\r\n";
  }
  return text;
}

// One kind of log: its sources, and the types, categories and users its records take.
struct LogKind {
  const char* name;
  std::vector<const char*> sources;
  std::vector<int> types;
  std::vector<const char*> categories;  // empty: category 0
};

// The order Application, Security, System matches the counts array in writeGeneratedEventLogs.
// Repeated entries in a types list weight the draw: four of Application's seven entries are 4.
// Only Security has categories.
const LogKind& logKind(int which) {
  static const LogKind kinds[] = {
      {"Application",
       {"MsiInstaller", "Userenv", "Winlogon", "LoadPerf", "SceCli", "Application Error",
        "Application Hang", "ESENT", "WinMgmt", "VSS", "SecurityCenter", "Dr Watson"},
       {4, 4, 4, 4, 1, 2, 0},
       {}},
      {"Security",
       {"Security"},
       {8, 8, 8, 16},
       {"System Event", "Logon/Logoff", "Object Access", "Privilege Use", "Detailed Tracking",
        "Policy Change", "Account Management", "Account Logon"}},
      {"System",
       {"Service Control Manager", "EventLog", "Tcpip", "Dhcp", "W32Time", "Srv", "Print", "Disk",
        "atapi", "Browser", "NetBT", "DCOM"},
       {4, 4, 4, 2, 1},
       {}},
  };
  return kinds[which];
}

// "YYYY-MM-DD HH:MM:SS" of seconds since 1970, UTC.
std::string utcText(std::time_t seconds) {
  std::tm parts{};
  // gmtime_r is the POSIX reentrant form, so this file needs a POSIX platform.
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

std::string generatedLogText(int which, int recordCount) {
  const LogKind& kind = logKind(which);
  // The seed depends only on which log is built, which keeps each log's content the same from run
  // to run.
  std::minstd_rand random(static_cast<std::uint_fast32_t>(1234 + which));
  const auto pick = [&](std::size_t count) { return random() % count; };
  constexpr std::time_t kStart = 1136073600;  // 2006-01-01 00:00:00
  std::string text = "[Log]\r\nNextRecord=" + std::to_string(recordCount + 1) + "\r\n\r\n";
  // This reserves an estimate of 170 bytes per record, so a log of a million records does not keep
  // regrowing the string.
  text.reserve(static_cast<std::size_t>(recordCount) * 170);
  for (int i = 0; i < recordCount; ++i) {
    const std::string source = kind.sources[pick(kind.sources.size())];
    const bool controlManager = source == "Service Control Manager";
    text.append("[").append(std::to_string(i + 1)).append("]\r\nType=");
    text.append(std::to_string(kind.types[pick(kind.types.size())]));
    // Mostly growing, a few seconds apart, sometimes out of order or at the same second.
    text.append("\r\nTime=").append(utcText(kStart + std::time_t{i} * 20 + pick(40)));
    text.append("\r\nSource=").append(source).append("\r\n");
    if (!kind.categories.empty()) {
      const std::size_t category = pick(kind.categories.size());
      // Category numbers are 1-based positions in the kind's category list.
      text.append("Category=").append(std::to_string(category + 1)).append("\r\n");
      text.append("CategoryName=").append(kind.categories[category]).append("\r\n");
    }
    text.append("EventID=")
        .append(controlManager ? "1073748860" : std::to_string(1000 + pick(60)))
        .append("\r\n");
    // Logs with categories give every record a User; other logs give one record in three a User. A
    // quarter of those Users are NT AUTHORITY\SYSTEM.
    if (!kind.categories.empty() || pick(3) == 0) {
      text.append("User=").append(pick(4) == 0
                                      ? std::string("NT AUTHORITY\\SYSTEM")
                                      : numbered("BENCH\\user%03d", static_cast<int>(pick(100))));
      text.append("\r\n");
    }
    text.append("Computer=BENCH\r\n");
    const std::size_t strings = pick(3);
    // Service Control Manager records always carry both strings, whatever strings draws, so the %1
    // and %2 in messages.ini always have values to fill.
    if (strings > 0 || controlManager)
      text.append("String1=").append(serviceName(static_cast<int>(pick(10000)))).append("\r\n");
    if (strings > 1 || controlManager)
      text.append("String2=").append(pick(2) == 0 ? "running" : "stopped").append("\r\n");
    text.append("\r\n");
  }
  return text;
}

constexpr const char* kMessagesText =
    "[Service Control Manager]\r\n7036=The %1 service entered the %2 state.\r\n";

}  // namespace

// The remainder goes to System: a total of 10 gives 3, 3 and 4.
GeneratedEventLogs eventLogsOfSize(int total) {
  const int third = total / 3;
  return {third, third, total - 2 * third};
}

std::string generatedServiceName(int index) {
  return serviceName(index);
}

// The base machine has only the per-service System log; Application and Security start empty with
// NextRecord=1.
void writeGeneratedMachine(const std::filesystem::path& folder, int serviceCount) {
  std::filesystem::create_directories(folder / "eventlogs");
  common::writeFileAtomically(folder / "registry.reg", registryText(serviceCount));
  common::writeFileAtomically(folder / "services.ini", servicesText(serviceCount));
  common::writeFileAtomically(folder / "eventlogs" / "System.ini", systemLogText(serviceCount));
  common::writeFileAtomically(folder / "eventlogs" / "Application.ini",
                              "[Log]\r\nNextRecord=1\r\n");
  common::writeFileAtomically(folder / "eventlogs" / "Security.ini", "[Log]\r\nNextRecord=1\r\n");
  common::writeFileAtomically(folder / "eventlogs" / "messages.ini", kMessagesText);
}

// All three logs and messages.ini are rewritten, replacing what writeGeneratedMachine wrote.
void writeGeneratedEventLogs(const std::filesystem::path& folder, const GeneratedEventLogs& logs) {
  std::filesystem::create_directories(folder / "eventlogs");
  const int counts[] = {logs.application, logs.security, logs.system};
  for (int which = 0; which < 3; ++which) {
    common::writeFileAtomically(folder / "eventlogs" / (std::string(logKind(which).name) + ".ini"),
                                generatedLogText(which, counts[which]));
  }
  common::writeFileAtomically(folder / "eventlogs" / "messages.ini", kMessagesText);
}

GeneratedMachine::GeneratedMachine(int serviceCount, std::optional<GeneratedEventLogs> logs) {
  std::random_device random;
  // The folder name joins two random_device draws, so concurrent runs are unlikely to share a
  // folder.
  root_ = std::filesystem::temp_directory_path() /
          ("corvane-bench-" + std::to_string(random()) + std::to_string(random()));
  // The machine lives one level below root_, so the destructor can remove the whole root.
  folder_ = root_ / "machine";
  writeGeneratedMachine(folder_, serviceCount);
  if (logs)
    writeGeneratedEventLogs(folder_, *logs);
}

GeneratedMachine::~GeneratedMachine() {
  std::error_code ignored;
  // The error_code form keeps remove_all from throwing in a destructor; a failed removal is left
  // as it is.
  std::filesystem::remove_all(root_, ignored);
}

}  // namespace bench
