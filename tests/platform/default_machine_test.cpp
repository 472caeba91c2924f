// The computer that ships with the program: what the catalogue, the service operations and the
// event-log page rely on in its files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/text.h"
#include "platform/sim/reg_file.h"
#include "platform/sim/registry_tree.h"
#include "platform/sim/sim_event_logs.h"
#include "platform/sim/sim_ini_lines.h"
#include "platform/sim/sim_service_behaviour.h"
#include "platform/types.h"

namespace platform::sim {
namespace {

// CORVANE_DATA_DIR comes from the build; every file under test is read from the machine folder
// beneath it.
const std::filesystem::path kMachine = std::filesystem::path(CORVANE_DATA_DIR) / "machine";
// A 64 MiB cap passed to each text loader; the shipped files must stay below it.
constexpr std::size_t kMaxFileBytes = 64u * 1024 * 1024;

// Reads in binary mode so the CR bytes survive for the line-ending check. A stream that failed to
// open gives an empty string, which then fails the comparison it feeds.
std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string lower(std::string_view text) {
  return common::toLowerAscii(text);
}

// The four Type values of services that run in a process, followed by the three values of drivers.
// A Type in neither set fails HasTheServiceAndDriverSetOfXp.
bool isWin32Type(std::uint32_t type) {
  return type == 0x10 || type == 0x20 || type == 0x110 || type == 0x120;
}
bool isDriverType(std::uint32_t type) {
  return type == 1 || type == 2 || type == 8;
}

// Whether the text holds "%" followed by a digit, as a quoted error number or a placeholder.
bool quotesNumber(std::string_view text) {
  // Checks every '%' in turn rather than only the first. In "50% of %1" the first '%' is followed
  // by a space and the second by '1', so the result is true. A '%' that is the last character
  // fails the bounds check and is skipped.
  for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1))
    if (at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9')
      return true;
  return false;
}

// Gives nullopt both when the value is absent and when it has another kind, so a caller cannot
// tell the two apart.
std::optional<std::uint32_t> dwordValue(const RegistryKey& key, std::string_view name) {
  const RegValue* value = key.value(name);
  if (value == nullptr || value->kind != RegKind::Dword)
    return std::nullopt;
  return dwordOfData(value->data);
}

// An absent value gives an empty list. A value of the wrong kind records a non-fatal failure
// naming key and value, and its data is still decoded as a multi-string.
std::vector<std::string> multiValue(const RegistryKey& key, std::string_view name) {
  const RegValue* value = key.value(name);
  if (value == nullptr)
    return {};
  EXPECT_EQ(value->kind, RegKind::MultiString) << key.name() << "\\" << name;
  return textsOfMultiString(value->data);
}

// Decodes the data whatever its kind; an absent value gives an empty string.
std::string textValue(const RegistryKey& key, std::string_view name) {
  const RegValue* value = key.value(name);
  return value == nullptr ? std::string() : textOfData(value->data);
}

// The shipped files, read once by the loaders the simulated computer uses.
class DefaultMachine : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so every test shares these objects and none may change them.
  // The logs are loaded in the order Application, Security, System, and
  // SecurityRecordsAreAuditsWithNamedCategories relies on that when it takes index 1.
  static void SetUpTestSuite() {
    hive_ = new RegistryKey("HKEY_LOCAL_MACHINE");
    format_ = importRegFile(kMachine / "registry.reg", RegRoot::LocalMachine, *hive_);
    behaviours_ = new ServiceBehaviours(parseServiceBehaviours(
        readMachineTextFile(kMachine / "services.ini", "services.ini", kMaxFileBytes),
        "services.ini"));
    logs_ = new std::vector<LogRecords>;
    for (const char* name : {"Application", "Security", "System"}) {
      const std::string file = std::string(name) + ".ini";
      const EventLogFile log = parseEventLogFile(
          readMachineTextFile(kMachine / "eventlogs" / file, file, kMaxFileBytes), file);
      // nextRecord is kept beside the records so the ordering test can check that it lies past the
      // last record number.
      LogRecords& records = logs_->emplace_back(LogRecords{name, log.nextRecord, {}});
      // Copies each record out through record(i) so the tests can index the records and compare
      // neighbours.
      for (std::size_t i = 0; i < log.records.size(); ++i)
        records.records.push_back(log.records.record(i));
    }
    messages_ = new EventMessages(parseEventMessages(
        readMachineTextFile(kMachine / "eventlogs" / "messages.ini", "messages.ini", kMaxFileBytes),
        "messages.ini"));
  }
  // Frees what SetUpTestSuite allocated; the pointers are static because the suite-level hooks are
  // static.
  static void TearDownTestSuite() {
    delete hive_;
    delete behaviours_;
    delete logs_;
    delete messages_;
  }

  // The service keys (those with a Type value), by key name in lower case.
  static std::map<std::string, const RegistryKey*> services() {
    std::map<std::string, const RegistryKey*> found;
    // Without this key the map stays empty; the count checks in the tests then fail.
    const RegistryKey* root = hive_->find("SYSTEM\\CurrentControlSet\\Services");
    if (root == nullptr)
      return found;
    for (const auto& key : root->children())
      if (key->value("Type") != nullptr)
        found[lower(key->name())] = key.get();
    return found;
  }

  static std::set<std::string> groupsOfServices() {
    std::set<std::string> groups;
    for (const auto& [name, key] : services())
      if (key->value("Group") != nullptr)
        groups.insert(lower(textValue(*key, "Group")));
    return groups;
  }

  static std::uint32_t runState(const std::string& service) {
    const auto found = behaviours_->find(lower(service));
    // A service that services.ini does not name counts as stopped.
    return found == behaviours_->end() ? state::Stopped : found->second.state;
  }

  static inline RegistryKey* hive_ = nullptr;
  // Starts at Version5 so that the Regedit4 check can only pass if the import really reported that
  // format.
  static inline RegFileFormat format_ = RegFileFormat::Version5;
  static inline ServiceBehaviours* behaviours_ = nullptr;
  // A log's records, each whole.
  struct LogRecords {
    std::string name;
    std::uint32_t nextRecord;
    std::vector<EventRecord> records;
  };
  static inline std::vector<LogRecords>* logs_ = nullptr;
  static inline EventMessages* messages_ = nullptr;
};

TEST_F(DefaultMachine, RegistryIsAnEightBitExportWithCrLfLines) {
  // importRegFile reports the format it detected from the header.
  EXPECT_EQ(format_, RegFileFormat::Regedit4);
  const std::string bytes = readBytes(kMachine / "registry.reg");
  ASSERT_EQ(bytes.rfind("REGEDIT4\r\n\r\n", 0), 0u);
  // The at > 0 check keeps a line feed at byte 0 from indexing before the string.
  for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
    ASSERT_TRUE(at > 0 && bytes[at - 1] == '\r') << "bare line feed at byte " << at;
}

TEST_F(DefaultMachine, RegistryReadsBackAsTheWriterWritesIt) {
  // Writing the computer back without a change must leave the shipped file as it is.
  EXPECT_EQ(exportRegFile(*hive_, "HKEY_LOCAL_MACHINE", RegFileFormat::Regedit4),
            readBytes(kMachine / "registry.reg"));
}

TEST_F(DefaultMachine, HasTheServiceAndDriverSetOfXp) {
  std::size_t win32 = 0, drivers = 0;
  std::set<std::uint32_t> types;
  for (const auto& [name, key] : services()) {
    const auto type = dwordValue(*key, "Type");
    ASSERT_TRUE(type) << name << ": Type is no double word";
    EXPECT_TRUE(isWin32Type(*type) || isDriverType(*type)) << name << ": type " << *type;
    win32 += isWin32Type(*type) ? 1 : 0;
    drivers += isDriverType(*type) ? 1 : 0;
    types.insert(*type);
  }
  // Lower bounds only, so services may be added to the file without changing the test.
  EXPECT_GE(win32, 80u);
  EXPECT_GE(drivers, 100u);
  // Own and shared processes, both interactive, kernel, file-system and recognizer drivers.
  EXPECT_EQ(types, (std::set<std::uint32_t>{0x1, 0x2, 0x8, 0x10, 0x20, 0x110, 0x120}));
  // Names are lowered to match the map's keys.
  for (const char* name : {"RpcSs", "DcomLaunch", "Eventlog", "PlugPlay", "lanmanserver", "Tcpip",
                           "Fs_Rec", "Ntfs", "Disk", "NetBIOS", "MRxSmb"})
    EXPECT_TRUE(services().count(lower(name))) << name;
}

TEST_F(DefaultMachine, EveryServiceHasItsValuesOfTheRightKind) {
  bool expandableDescription = false;
  for (const auto& [name, key] : services()) {
    const auto start = dwordValue(*key, "Start");
    ASSERT_TRUE(start) << name;
    EXPECT_LE(*start, 4u) << name;
    EXPECT_TRUE(dwordValue(*key, "ErrorControl")) << name;
    ASSERT_NE(key->value("DisplayName"), nullptr) << name;
    EXPECT_EQ(key->value("DisplayName")->kind, RegKind::String) << name;
    if (const RegValue* image = key->value("ImagePath")) {
      EXPECT_EQ(image->kind, RegKind::ExpandString) << name;
    }
    if (const RegValue* description = key->value("Description")) {
      EXPECT_TRUE(description->kind == RegKind::String ||
                  description->kind == RegKind::ExpandString)
          << name;
      expandableDescription |= description->kind == RegKind::ExpandString;
    }
    // Type is known to be present because services() kept only keys that have it.
    if (isWin32Type(dwordOfData(key->value("Type")->data))) {
      EXPECT_NE(key->value("ImagePath"), nullptr) << name;
    }
  }
  EXPECT_TRUE(expandableDescription);
}

TEST_F(DefaultMachine, DependenciesNameExistingServicesAndGroups) {
  const auto all = services();
  const auto groups = groupsOfServices();
  std::size_t groupDependencies = 0;
  for (const auto& [name, key] : all) {
    // Dependencies match services without regard to case; groups are compared against the
    // lower-cased names from groupsOfServices.
    for (const std::string& dependency : multiValue(*key, "DependOnService"))
      EXPECT_TRUE(all.count(lower(dependency))) << name << " depends on " << dependency;
    for (const std::string& group : multiValue(*key, "DependOnGroup")) {
      EXPECT_TRUE(groups.count(lower(group))) << name << " depends on group " << group;
      ++groupDependencies;
    }
  }
  // At least three group dependencies must exist, so the group check above is not satisfied by an
  // empty set.
  EXPECT_GE(groupDependencies, 3u);
}

TEST_F(DefaultMachine, GroupOrderListsTheLoadOrderGroups) {
  const RegistryKey* order = hive_->find("SYSTEM\\CurrentControlSet\\Control\\ServiceGroupOrder");
  ASSERT_NE(order, nullptr);
  const std::vector<std::string> list = multiValue(*order, "List");
  ASSERT_FALSE(list.empty());
  // Group names in List are compared in lower case because service Group values may differ in
  // case.
  EXPECT_EQ(list.front(), "System Reserved");
  std::set<std::string> listed;
  for (const std::string& group : list) {
    EXPECT_FALSE(group.empty());
    listed.insert(lower(group));
  }
  // Most groups of the services are listed; a few are not, as on XP.
  std::size_t unlisted = 0;
  for (const std::string& group : groupsOfServices())
    unlisted += listed.count(group) ? 0 : 1;
  EXPECT_GE(unlisted, 1u);
  EXPECT_LE(unlisted, 5u);
}

TEST_F(DefaultMachine, IsWindowsXpServicePack2) {
  const RegistryKey* version = hive_->find("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(textValue(*version, "CurrentVersion"), "5.1");
  EXPECT_EQ(textValue(*version, "CurrentBuildNumber"), "2600");
  EXPECT_EQ(textValue(*version, "CSDVersion"), "Service Pack 2");
  EXPECT_EQ(textValue(*version, "ProductName"), "Microsoft Windows XP");
  EXPECT_EQ(textValue(*version, "SystemRoot"), "C:\\WINDOWS");
  // This key must be absent from the hive.
  EXPECT_EQ(hive_->find("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), nullptr);
  const RegistryKey* computer =
      hive_->find("SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName");
  ASSERT_NE(computer, nullptr);
  EXPECT_EQ(textValue(*computer, "ComputerName"), "XPSP2-LAB");
}

TEST_F(DefaultMachine, RunStatesAreThoseOfAFreshlyBootedComputer) {
  const auto all = services();
  // Each name in services.ini must be a service key; both sides are lower case.
  for (const auto& [name, rules] : *behaviours_)
    EXPECT_TRUE(all.count(name)) << "services.ini names " << name << ", which is no service";
  // Maps each lower-cased group to its member services, in the lower-cased form that runState
  // accepts.
  const auto groups = [&] {
    std::map<std::string, std::vector<std::string>> members;
    for (const auto& [name, key] : all)
      if (key->value("Group") != nullptr)
        members[lower(textValue(*key, "Group"))].push_back(name);
    return members;
  }();
  for (const auto& [name, key] : all) {
    // Start and Type are dereferenced without a check, since
    // EveryServiceHasItsValuesOfTheRightKind and HasTheServiceAndDriverSetOfXp require them on
    // every service.
    const std::uint32_t start = *dwordValue(*key, "Start");
    const std::uint32_t type = *dwordValue(*key, "Type");
    // Automatic start is required to mean running only for process services, so drivers with
    // automatic start are not held to it.
    if (start == start::Disabled) {
      EXPECT_EQ(runState(name), state::Stopped) << name << " is disabled";
    }
    if (start == start::Automatic && isWin32Type(type)) {
      EXPECT_EQ(runState(name), state::Running) << name << " starts automatically";
    }
    if (runState(name) != state::Running)
      continue;
    // A running service needs every service it depends on to be running. A group dependency needs
    // at least one running member; groups.at throws for a group with no member, and that fails the
    // test.
    for (const std::string& dependency : multiValue(*key, "DependOnService"))
      EXPECT_EQ(runState(dependency), state::Running) << name << " runs without " << dependency;
    for (const std::string& group : multiValue(*key, "DependOnGroup")) {
      const auto& members = groups.at(lower(group));
      EXPECT_TRUE(std::any_of(members.begin(), members.end(),
                              [&](const std::string& m) { return runState(m) == state::Running; }))
          << name << " runs without a member of " << group;
    }
  }
  // Manual services that others started.
  for (const char* name : {"Netman", "Nla", "RasMan", "TapiSrv", "EventSystem"})
    EXPECT_EQ(runState(name), state::Running) << name;
}

TEST_F(DefaultMachine, ServicesAcceptTheControlsXpServicesAccept) {
  for (const char* name : {"RpcSs", "DcomLaunch", "PlugPlay", "Eventlog", "SamSs"}) {
    ASSERT_TRUE(behaviours_->count(lower(name))) << name;
    EXPECT_FALSE(behaviours_->at(lower(name)).acceptsStop) << name;
  }
  for (const char* name : {"lanmanserver", "lanmanworkstation", "Schedule"}) {
    ASSERT_TRUE(behaviours_->count(lower(name))) << name;
    EXPECT_TRUE(behaviours_->at(lower(name)).acceptsStop) << name;
    EXPECT_TRUE(behaviours_->at(lower(name)).acceptsPause) << name;
  }
  std::size_t fails = 0, exits = 0, hangs = 0;
  for (const auto& [name, rules] : *behaviours_) {
    // Start and stop times are capped at 3000 ms; pause and continue times are only bounded
    // through the wait hint.
    EXPECT_LE(rules.startMs, 3000u) << name;
    EXPECT_LE(rules.stopMs, 3000u) << name;
    // A pending state that takes time reports a wait hint longer than the time between two
    // check points, so that no wait of the program gives up on a healthy service.
    const std::uint32_t longest =
        std::max({rules.startMs, rules.stopMs, rules.pauseMs, rules.continueMs});
    if (longest > 0) {
      // For example, longest 3000 ms and checkPoints 2 gives 3000 / 3 = 1000, so waitHint must
      // exceed 1000. A longest of 0 skips the check.
      EXPECT_GT(rules.waitHint, longest / (rules.checkPoints + 1)) << name;
    }
    fails += rules.outcome == StartOutcome::Fails ? 1 : 0;
    exits += rules.outcome == StartOutcome::Exits ? 1 : 0;
    hangs += rules.outcome == StartOutcome::Hangs ? 1 : 0;
    if (rules.outcome != StartOutcome::Runs) {
      EXPECT_EQ(rules.state, state::Stopped) << name;
    }
  }
  // Exactly one service fails to start and one exits, and no service hangs. Each of these must
  // begin stopped, since the check above applies to every outcome but Runs.
  EXPECT_EQ(fails, 1u);
  EXPECT_EQ(exits, 1u);
  EXPECT_EQ(hangs, 0u);
}

TEST_F(DefaultMachine, EventLogsHoldEveryKindOfRecordInOrder) {
  std::set<std::uint16_t> types;
  bool withUser = false, withoutUser = false;
  for (const LogRecords& log : *logs_) {
    ASSERT_FALSE(log.records.empty()) << log.name;
    // Record numbers rise by exactly one from record to record, while times may repeat but never
    // go back.
    for (std::size_t i = 1; i < log.records.size(); ++i) {
      EXPECT_EQ(log.records[i].recordNumber, log.records[i - 1].recordNumber + 1) << log.name;
      EXPECT_GE(log.records[i].timeGenerated, log.records[i - 1].timeGenerated)
          << log.name << " record " << log.records[i].recordNumber;
    }
    // nextRecord must lie past the last record so the next record written does not reuse a number.
    EXPECT_GT(log.nextRecord, log.records.back().recordNumber) << log.name;
    for (const EventRecord& record : log.records) {
      types.insert(record.eventType);
      EXPECT_EQ(record.computerName, "XPSP2-LAB");
      (record.userName.empty() ? withoutUser : withUser) = true;
    }
  }
  // Across the three logs, each of these six event types occurs at least once.
  EXPECT_EQ(types, (std::set<std::uint16_t>{0, 1, 2, 4, 8, 16}));
  EXPECT_TRUE(withUser);
  EXPECT_TRUE(withoutUser);
}

TEST_F(DefaultMachine, SecurityRecordsAreAuditsWithNamedCategories) {
  // Index 1 is Security because of the load order in SetUpTestSuite.
  const LogRecords& security = logs_->at(1);
  std::set<std::string> categories;
  for (const EventRecord& record : security.records) {
    EXPECT_TRUE(record.eventType == 8 || record.eventType == 16) << record.recordNumber;
    EXPECT_NE(record.category, 0) << record.recordNumber;
    EXPECT_FALSE(record.userName.empty()) << record.recordNumber;
    categories.insert(record.categoryName);
  }
  for (const char* name :
       {"System Event", "Logon/Logoff", "Object Access", "Privilege Use", "Detailed Tracking",
        "Policy Change", "Account Management", "Account Logon"})
    EXPECT_TRUE(categories.count(name)) << name;
}

// Every placeholder of a record's message has its insertion string; some descriptions quote error
// numbers for the page to explain; a few records have no message text.
TEST_F(DefaultMachine, DescriptionsQuoteErrorNumbersAndSomeFallBack) {
  std::size_t quotingErrors = 0, withoutText = 0;
  for (const LogRecords& log : *logs_) {
    for (const EventRecord& record : log.records) {
      const auto source = messages_->find(lower(record.sourceName));
      // Messages are looked up by the low 16 bits of the event id; for example, 0x00010005 looks
      // up id 5. A source or id without text counts as a fallback.
      const std::uint16_t id = static_cast<std::uint16_t>(record.eventId & 0xFFFF);
      if (source == messages_->end() || !source->second.count(id)) {
        ++withoutText;
        continue;
      }
      const std::string& message = source->second.at(id);
      // Formatting with as many plain "x" strings as the record has leaves a "%digit" only where
      // the message has a placeholder beyond the record's strings.
      const std::vector<std::string> plain(record.strings.size(), "x");
      EXPECT_FALSE(quotesNumber(formatEventMessage(message, plain)))
          << log.name << " record " << record.recordNumber << " lacks an insertion string";
      // Formatting with the real strings can leave a "%digit" only if an insertion string quotes
      // one, and each such record is counted.
      quotingErrors += quotesNumber(formatEventMessage(message, record.strings)) ? 1 : 0;
    }
  }
  // At least three records must quote a number and at least one must lack message text, so both
  // paths of the event-log page are exercised.
  EXPECT_GE(quotingErrors, 3u);
  EXPECT_GE(withoutText, 1u);
}

}  // namespace
}  // namespace platform::sim
