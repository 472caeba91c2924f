/*
 * Tests SimEventLogs, which keeps each log in its own .ini file in an event log folder and looks
 * up message texts in messages.ini. A log is parsed only when it is opened, giving an EventLog
 * handle with count, records, descriptions built by formatEventMessage, and clear. Clears, and
 * writes made through SimEventLogs, show in every handle already open on that log and are saved to
 * its file. A log that fails to parse makes open fail with 1500 and sends one report, naming file
 * and line, to the optional problem callback. A broken messages.ini instead makes construction
 * throw MachineFileError.
 */
#include "platform/sim/sim_event_logs.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/sim/sim_machine_error.h"
#include "platform/types.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

using corvane::testing::FileSizeLimit;
using corvane::testing::TempFolder;

using namespace platform;
using namespace platform::sim;

namespace {

// Three records, 397 to 399, with NextRecord at 412, above the last record. Clearing keeps 412,
// yet a write after 399 is numbered 400, so NextRecord only numbers the first record of an empty
// log. Record 397 has no Category, 398 has a Category with no name and no User, and 399 has no
// insertion strings.
constexpr const char* kSystemLog =
    "[Log]\r\n"
    "NextRecord=412\r\n"
    "\r\n"
    "[397]\r\n"
    "Type=4\r\n"
    "Time=2006-12-11 08:02:14\r\n"
    "Source=Service Control Manager\r\n"
    "EventID=1073748860\r\n"
    "User=NT AUTHORITY\\SYSTEM\r\n"
    "Computer=XPSP2-LAB\r\n"
    "String1=Telephony\r\n"
    "String2=running\r\n"
    "\r\n"
    "[398]\r\n"
    "Type=1\r\n"
    "Time=2006-12-11 08:03:00\r\n"
    "Source=Tcpip\r\n"
    "Category=3\r\n"
    "EventID=4199\r\n"
    "Computer=XPSP2-LAB\r\n"
    "String1=10.0.0.7\r\n"
    "String2=%1 stays\r\n"
    "\r\n"
    "[399]\r\n"
    "Type=2\r\n"
    "Time=2006-12-11 09:00:00\r\n"
    "Source=Dhcp\r\n"
    "Category=2\r\n"
    "CategoryName=Lease\r\n"
    "EventID=1002\r\n"
    "Computer=XPSP2-LAB\r\n";

// Section names are source names, and keys are the low 16 bits of an event identifier in decimal.
// The [dhcp] section is found for the source Dhcp regardless of letter case. The 7036 text
// exercises %n, %% and an insertion string past the last one given.
constexpr const char* kMessages =
    "[Service Control Manager]\r\n"
    "7036=The %1 service entered the %2 state.%nDone: 100%% %3\r\n"
    "[dhcp]\r\n"
    "1002=Lease lost.\r\n";

class SimEventLogsTest : public ::testing::Test {
 protected:
  // The eventlogs subfolder holds three files: System with records, Application with none, and the
  // messages file.
  void SetUp() override {
    std::filesystem::create_directories(logsFolder());
    TempFolder::writeFile(logsFolder() / "System.ini", kSystemLog);
    TempFolder::writeFile(logsFolder() / "Application.ini", "[Log]\r\nNextRecord=1\r\n");
    TempFolder::writeFile(logsFolder() / "messages.ini", kMessages);
  }
  std::filesystem::path logsFolder() const { return folder / "eventlogs"; }

  std::unique_ptr<EventLog> open(SimEventLogs& logs, const std::string& name) {
    // Seeded with 99 so that the check proves a successful open sets the error to 0.
    std::uint32_t error = 99;
    auto log = logs.open(name, error);
    EXPECT_EQ(error, 0u) << name;
    return log;
  }

  TempFolder folder;
};

TEST_F(SimEventLogsTest, RecordsCarryEveryFieldOfTheFile) {
  SimEventLogs logs(logsFolder());
  // Log names match in any letter case: "system" opens System.ini.
  auto system = open(logs, "system");
  ASSERT_TRUE(system);
  EXPECT_EQ(system->count(), 3u);
  EXPECT_EQ(system->oldestRecordNumber(), 397u);

  const auto first = system->record(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->recordNumber, 397u);
  // The Time text is read as UTC and counted in seconds since the Unix epoch.
  EXPECT_EQ(first->timeGenerated, 1165824134);
  EXPECT_EQ(first->eventId, 1073748860u);
  EXPECT_EQ(first->eventType, 4u);
  EXPECT_EQ(first->category, 0u);
  // With no Category the number is 0 and the name is "None". A number without a CategoryName reads
  // as that number in parentheses, as record 398 shows below.
  EXPECT_EQ(first->categoryName, "None");
  EXPECT_EQ(first->sourceName, "Service Control Manager");
  EXPECT_EQ(first->userName, "NT AUTHORITY\\SYSTEM");
  EXPECT_EQ(first->computerName, "XPSP2-LAB");
  EXPECT_EQ(first->strings, (std::vector<std::string>{"Telephony", "running"}));

  EXPECT_EQ(system->record(1)->categoryName, "(3)");
  EXPECT_TRUE(system->record(1)->userName.empty());
  EXPECT_EQ(system->record(2)->categoryName, "Lease");
  // Index 3 is past the three records, so both record and description return nothing rather than
  // failing.
  EXPECT_FALSE(system->record(3));
  EXPECT_FALSE(system->description(3));

  auto application = open(logs, "Application");
  EXPECT_EQ(application->count(), 0u);
  EXPECT_FALSE(application->record(0));
}

TEST_F(SimEventLogsTest, DescriptionsInsertStringsVerbatimOrFallBack) {
  SimEventLogs logs(logsFolder());
  auto system = open(logs, "System");
  // The identifier's low 16 bits find the message; a missing insertion string stays as written.
  EXPECT_EQ(*system->description(0),
            "The Telephony service entered the running state.\r\nDone: 100% %3");
  // No message for Tcpip: the fallback names identifier and source and lists the strings; an
  // insertion string holding "%1" is not expanded.
  EXPECT_EQ(*system->description(1),
            "The description for Event ID ( 4199 ) in Source ( Tcpip ) cannot be found."
            "\r\n10.0.0.7\r\n%1 stays");
  EXPECT_EQ(*system->description(2), "Lease lost.");  // source names in any letter case
}

TEST(FormatEventMessage, InsertionStringsAndEscapes) {
  const std::vector<std::string> strings = {"a", "b", "c", "d", "e", "f",
                                            "g", "h", "i", "j", "k", "l"};
  struct Case {
    const char* message;
    const char* expected;
  };
  // "%12x" shows that two digits are taken as the number, and "%123" that a third digit is plain
  // text. A number with no string, such as %99, an unknown escape and a trailing percent all stay
  // as written.
  const Case cases[] = {
      {"%1%2", "ab"},     {"%12x", "lx"}, {"%123", "l3"}, {"%%1", "%1"},    {"50%", "50%"},
      {"x%ny", "x\r\ny"}, {"%q", "%q"},   {"%99", "%99"}, {"%10%11", "jk"}, {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatEventMessage(c.message, strings), c.expected) << c.message;
}

TEST_F(SimEventLogsTest, UnknownLogFailsWithFileNotFound) {
  SimEventLogs logs(logsFolder());
  std::uint32_t error = 0;
  EXPECT_FALSE(logs.open("Security", error));  // this computer has no Security.ini
  EXPECT_EQ(error, err::FileNotFound);
  // messages.ini sits in the same folder but does not open as a log.
  EXPECT_FALSE(logs.open("messages", error));
  EXPECT_EQ(error, err::FileNotFound);
}

TEST_F(SimEventLogsTest, ClearEmptiesTheLogForEveryHandleAndPersists) {
  {
    SimEventLogs logs(logsFolder());
    auto reader = open(logs, "System");
    // Two handles on one log: a clear through one must show in the other, and an empty log reports
    // 0 as its oldest record number.
    auto clearer = open(logs, "System");
    std::uint32_t error = 99;
    ASSERT_TRUE(clearer->clear(error));
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(reader->count(), 0u);
    EXPECT_EQ(reader->oldestRecordNumber(), 0u);
  }
  SimEventLogs reopened(logsFolder());
  EXPECT_EQ(open(reopened, "System")->count(), 0u);
  const EventLogFile file =
      parseEventLogFile(TempFolder::readFile(logsFolder() / "System.ini"), "System.ini");
  // The cleared file still carries NextRecord 412, so numbering resumes where it was.
  EXPECT_EQ(file.nextRecord, 412u);
  // The temp folder holds only the eventlogs folder, and the count of three below is System.ini,
  // Application.ini and messages.ini.
  EXPECT_EQ(folder.entryCount(), 1u);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(logsFolder()))
    ++files;
  EXPECT_EQ(files, 3u);  // no temporary file left behind
}

TEST_F(SimEventLogsTest, FailedClearKeepsRecordsAndTheOldFile) {
  SimEventLogs logs(logsFolder());
  auto system = open(logs, "System");
  std::uint32_t error = 0;
  {
    // While this limit object is alive the clear is expected to fail. Afterwards the handle must
    // still hold its three records and the file must equal kSystemLog, so a failed clear changes
    // neither memory nor disk.
    FileSizeLimit limit(10);
    EXPECT_FALSE(system->clear(error));
  }
  EXPECT_NE(error, 0u);
  EXPECT_EQ(system->count(), 3u);
  EXPECT_EQ(TempFolder::readFile(logsFolder() / "System.ini"), kSystemLog);
}

// A log is read when it is opened: one that does not load fails its opening with 1500, and the
// report names the file and the line at fault.
TEST_F(SimEventLogsTest, MalformedFilesNameFileAndLine) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  const std::string head = "[Log]\nNextRecord=5\n[3]\nType=4\nSource=S\nEventID=1\n";
  const std::vector<Case> cases = {
      {"bad time", head + "Time=2006-13-01 00:00:00\n", "/eventlogs/System.ini, line 7: Time"},
      {"unknown key", head + "Time=2006-12-01 00:00:00\nColour=red\n",
       "/eventlogs/System.ini, line 8: unknown key \"Colour\""},
      {"gap in numbers", head + "Time=2006-12-01 00:00:00\n[5]\n",
       "/eventlogs/System.ini, line 8: record 5 does not follow record 3"},
      {"no number", "[Log]\n[first]\n", "/eventlogs/System.ini, line 2: section [first]"},
      {"plain line", "[Log]\nNextRecord\n", "/eventlogs/System.ini, line 2: \"NextRecord\" is not"},
      {"next record too low",
       "[Log]\nNextRecord=2\n[3]\nType=4\nSource=S\nEventID=1\nTime=2006-12-01 00:00:00\n",
       "/eventlogs/System.ini, line 2: NextRecord 2 is not above the last record 3"},
      {"missing source", "[7]\nTime=2006-12-01 00:00:00\nEventID=1\n",
       "/eventlogs/System.ini, line 1: record 7 has no Source"},
      {"binary", std::string("[Log]\nNext\0Record=1\n", 20),
       "/eventlogs/System.ini, line 2: binary data"},
  };
  for (const Case& c : cases) {
    TempFolder::writeFile(logsFolder() / "System.ini", c.text);
    std::vector<std::string> reports;
    // Built anew for each case, so the single report and the 1500 come from this file alone.
    // Application must still open, so one broken log does not block another.
    SimEventLogs logs(logsFolder(),
                      [&](const std::string& problem) { reports.push_back(problem); });
    std::uint32_t error = 0;
    EXPECT_EQ(logs.open("System", error), nullptr) << c.what;
    EXPECT_EQ(error, 1500u) << c.what;
    ASSERT_EQ(reports.size(), 1u) << c.what;
    EXPECT_NE(reports[0].find(c.message), std::string::npos) << c.what << ": " << reports[0];
    EXPECT_TRUE(open(logs, "Application")) << c.what;
  }
  TempFolder::writeFile(logsFolder() / "System.ini", kSystemLog);
  // A message key that is not a number breaks messages.ini, which is read when the logs are
  // constructed, so the constructor itself throws.
  TempFolder::writeFile(logsFolder() / "messages.ini", "[Dhcp]\nlease=Lost\n");
  EXPECT_THROW(SimEventLogs logs(logsFolder()), MachineFileError);
}

// The computer reads no log before it is opened, so a huge or broken log does not keep it from
// opening; a log that failed is read again only once its file has changed, and reported once.
TEST_F(SimEventLogsTest, LogsAreReadWhenOpenedAndAFailedOneOnlyOnceItChanged) {
  const std::filesystem::path system = logsFolder() / "System.ini";
  TempFolder::writeFile(system, "[Log]\r\n[first]\r\n");
  std::vector<std::string> reports;
  SimEventLogs logs(logsFolder(), [&](const std::string& problem) { reports.push_back(problem); });
  // Construction reads no log, so the broken System.ini is not reported yet.
  EXPECT_TRUE(reports.empty());
  std::uint32_t error = 0;
  EXPECT_EQ(logs.open("System", error), nullptr);
  // Opening the unchanged broken file again fails again, without a second report.
  EXPECT_EQ(logs.open("System", error), nullptr);
  EXPECT_EQ(error, 1500u);
  EXPECT_EQ(reports.size(), 1u);

  // Larger than a log may be: refused without reading it.
  std::filesystem::resize_file(system, 300u * 1024 * 1024);
  EXPECT_EQ(logs.open("System", error), nullptr);
  EXPECT_EQ(error, 1500u);
  // Because the file changed, the refusal by size counts as a new problem and makes the second
  // report.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[1].find("larger than"), std::string::npos) << reports[1];

  // Once valid text is back the log opens, and nothing new is reported.
  TempFolder::writeFile(system, kSystemLog);
  EXPECT_EQ(open(logs, "System")->count(), 3u);
  EXPECT_EQ(reports.size(), 2u);
}

// Record after record, every insertion string lands with its own record, gaps read as empty
// strings, and the names repeated between records keep their own texts.
TEST_F(SimEventLogsTest, EveryRecordKeepsItsOwnStringsAndNames) {
  const auto record = [](int number, const std::string& source, const std::string& user,
                         const std::string& strings) {
    return "[" + std::to_string(number) + "]\nType=4\nTime=2006-12-01 00:00:00\nSource=" + source +
           "\nEventID=1\n" + (user.empty() ? "" : "User=" + user + "\n") + strings;
  };
  // No [Log] section is needed. Records 1 and 3 share source A but have different users, while 2
  // and 4 share both source B and user.
  const EventLogFile file =
      parseEventLogFile(record(1, "A", "", "String1=a\nString3=c\n") + record(2, "B", "X\\u", "") +
                            record(3, "A", "Y\\v", "String2=bb\n") + record(4, "B", "X\\u", ""),
                        "System.ini");
  struct Expected {
    std::string source, user;
    std::vector<std::string> strings;
  };
  const std::vector<Expected> expected = {
      {"A", "", {"a", "", "c"}}, {"B", "X\\u", {}}, {"A", "Y\\v", {"", "bb"}}, {"B", "X\\u", {}}};
  ASSERT_EQ(file.records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const EventRecord read = file.records.record(i);
    EXPECT_EQ(read.recordNumber, i + 1);
    EXPECT_EQ(read.sourceName, expected[i].source) << i;
    EXPECT_EQ(read.userName, expected[i].user) << i;
    EXPECT_EQ(read.strings, expected[i].strings) << i;
  }
}

// Record numbers are 32-bit and 0 is none: after 4294967295 comes 1, as on the platform.
TEST_F(SimEventLogsTest, RecordNumbersWrapFromTheLastToOne) {
  const auto record = [](const std::string& number) {
    return "[" + number + "]\nType=4\nTime=2006-12-01 00:00:00\nSource=S\nEventID=1\n";
  };
  struct Case {
    const char* what;
    std::string text;
    std::uint32_t nextRecord;
  };
  const std::vector<Case> cases = {
      {"last record, no NextRecord", record("4294967295"), 1},
      {"last record, NextRecord after it", "[Log]\nNextRecord=1\n" + record("4294967295"), 1},
      {"records across the wrap", record("4294967294") + record("4294967295") + record("1"), 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseEventLogFile(c.text, "System.ini").nextRecord, c.nextRecord) << c.what;

    // Clearing keeps the next number, and the computer opens again.
    TempFolder::writeFile(logsFolder() / "System.ini", c.text);
    {
      SimEventLogs logs(logsFolder());
      std::uint32_t error = 99;
      ASSERT_TRUE(open(logs, "System")->clear(error)) << c.what;
    }
    SimEventLogs reopened(logsFolder());
    EXPECT_EQ(open(reopened, "System")->count(), 0u) << c.what;
    EXPECT_EQ(parseEventLogFile(TempFolder::readFile(logsFolder() / "System.ini"), "System.ini")
                  .nextRecord,
              c.nextRecord)
        << c.what;
  }
  // A record numbered 0 after the last number, and a NextRecord equal to the last record, are both
  // rejected as malformed.
  EXPECT_THROW(parseEventLogFile(record("4294967295") + record("0"), "System.ini"),
               MachineFileError);
  EXPECT_THROW(
      parseEventLogFile("[Log]\nNextRecord=4294967295\n" + record("4294967295"), "System.ini"),
      MachineFileError);
}

// Opening a log reads it as it is now: records another program added since the computer was
// opened appear, a file that no longer reads cannot be opened, a removed one is no log.
TEST_F(SimEventLogsTest, OpeningReadsALogThatChangedOnDiskAgain) {
  SimEventLogs logs(logsFolder());
  EXPECT_EQ(open(logs, "System")->count(), 3u);

  // Record 400 is appended on disk after the logs were constructed. The next open must see it and
  // describe it with the Dhcp message.
  TempFolder::writeFile(logsFolder() / "System.ini",
                        std::string(kSystemLog) +
                            "\r\n[400]\r\nType=4\r\nTime=2006-12-11 10:00:00\r\nSource=Dhcp\r\n"
                            "EventID=1002\r\n");
  auto grown = open(logs, "System");
  ASSERT_EQ(grown->count(), 4u);
  EXPECT_EQ(grown->record(3)->recordNumber, 400u);
  EXPECT_EQ(*grown->description(3), "Lease lost.");

  struct Case {
    const char* what;
    std::optional<std::string> text;  // nothing: the file is removed
    std::uint32_t error;
  };
  const std::vector<Case> cases = {
      {"unreadable", std::string("[Log]\nNextRecord=none\n"), 1500},
      {"removed", std::nullopt, err::FileNotFound},
  };
  for (const Case& c : cases) {
    if (c.text)
      TempFolder::writeFile(logsFolder() / "System.ini", *c.text);
    else
      std::filesystem::remove(logsFolder() / "System.ini");
    std::uint32_t error = 0;
    EXPECT_EQ(logs.open("System", error), nullptr) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
  // A file written again at the removed path opens as an empty log.
  TempFolder::writeFile(logsFolder() / "System.ini", "[Log]\r\nNextRecord=7\r\n");
  EXPECT_EQ(open(logs, "System")->count(), 0u);
}

}  // namespace

namespace {

// recordNumber is left unset, since write assigns it. The identifier's low 16 bits are 0x1B7C,
// which is 7036, so the description comes from the Service Control Manager 7036 message.
EventRecord newRecord(const std::string& text) {
  EventRecord record;
  record.timeGenerated = 1'165'881'600;
  record.eventId = 0x40001B7C;
  record.eventType = 4;
  record.categoryName = "None";
  record.sourceName = "Service Control Manager";
  record.computerName = "XPSP2-LAB";
  record.strings = {text, "running"};
  return record;
}

// The numbers and first insertion strings of a log as a computer opened now reads it.
std::vector<std::string> logAsRead(const std::filesystem::path& folder) {
  // A fresh SimEventLogs reads the file as it is now on disk, and any report fails the test. A log
  // that does not open gives an empty list.
  SimEventLogs reader(folder, [](const std::string& problem) { ADD_FAILURE() << problem; });
  std::uint32_t error = 0;
  auto log = reader.open("System", error);
  std::vector<std::string> records;
  for (std::uint32_t i = 0; log && i < log->count(); ++i) {
    const EventRecord record = *log->record(i);
    records.push_back(std::to_string(record.recordNumber) + ":" +
                      (record.strings.empty() ? "" : record.strings[0]));
  }
  return records;
}

}  // namespace

// A written record follows the last record (NextRecord numbers the first of an empty log), is
// kept with every field, seen by the logs opened before, and in the file for the next reader.
TEST_F(SimEventLogsTest, WrittenRecordsContinueTheNumbersAndReachTheFile) {
  SimEventLogs logs(logsFolder());
  auto opened = open(logs, "System");
  // Written by log name through SimEventLogs, in any letter case, not through the handle.
  ASSERT_TRUE(logs.write("system", newRecord("Telephony")));
  ASSERT_TRUE(logs.write("System", newRecord("Line\nbreak")));
  // The handle opened before the writes sees both of them, as records 400 and 401.
  EXPECT_EQ(opened->count(), 5u);
  const EventRecord written = *opened->record(3);
  EXPECT_EQ(written.recordNumber, 400u);
  EXPECT_EQ(written.timeGenerated, 1'165'881'600);
  EXPECT_EQ(written.computerName, "XPSP2-LAB");
  EXPECT_EQ(*opened->description(3),
            "The Telephony service entered the running state.\r\nDone: 100% %3");
  // Record 399 has no strings and reads as "399:". The newline in the last written string reads
  // back from the file as a space.
  EXPECT_EQ(logAsRead(logsFolder()),
            (std::vector<std::string>{"397:Telephony", "398:10.0.0.7", "399:", "400:Telephony",
                                      "401:Line break"}));
  EXPECT_FALSE(logs.write("Security", newRecord("no such log")));

  std::uint32_t error = 0;
  ASSERT_TRUE(opened->clear(error));
  ASSERT_TRUE(logs.write("System", newRecord("after the clear")));
  // After the clear the next record is 402, following 401 rather than the file's original 412.
  EXPECT_EQ(logAsRead(logsFolder()), (std::vector<std::string>{"402:after the clear"}));
}

// Past MaxSize the oldest records are overwritten: the oldest number moves, as it does for the
// computer writing and for one that reads the file afterwards.
TEST_F(SimEventLogsTest, AFullLogOverwritesItsOldestRecords) {
  // The strings S0 to S9 all have the same length, so every record written here has this size and
  // MaxSize holds exactly three of them.
  const std::uint32_t recordBytes = eventRecordBytes(newRecord("S7"));
  TempFolder::writeFile(logsFolder() / "System.ini",
                        "[Log]\nNextRecord=1\nMaxSize=" + std::to_string(3 * recordBytes) + "\n");
  SimEventLogs logs(logsFolder());
  auto opened = open(logs, "System");
  for (int i = 1; i <= 10; ++i)
    ASSERT_TRUE(logs.write("System", newRecord("S" + std::to_string(i % 10))));
  EXPECT_EQ(opened->count(), 3u);
  // Ten writes into room for three keep records 8 to 10; the tenth string is "S0" because of i %
  // 10.
  EXPECT_EQ(opened->oldestRecordNumber(), 8u);
  EXPECT_EQ(opened->record(0)->strings[0], "S8");
  const std::vector<std::string> newest = {"8:S8", "9:S9", "10:S0"};
  EXPECT_EQ(logAsRead(logsFolder()), newest);
  // The file does not grow with the records overwritten.
  EXPECT_LT(std::filesystem::file_size(logsFolder() / "System.ini"), 10 * recordBytes);

  // A smaller maximum written by hand takes effect when the file is read.
  EventRecord small;
  small.sourceName = "S";
  small.strings = {"a"};
  // MaxSize fits one record of this shape, so of records 5 and 6 only the newer one survives
  // reading.
  TempFolder::writeFile(logsFolder() / "System.ini",
                        "[Log]\nMaxSize=" + std::to_string(eventRecordBytes(small)) + "\n" +
                            "[5]\nTime=2006-12-01 00:00:00\nSource=S\nEventID=1\nString1=a\n" +
                            "[6]\nTime=2006-12-01 00:00:00\nSource=S\nEventID=1\nString1=b\n");
  EXPECT_EQ(logAsRead(logsFolder()), (std::vector<std::string>{"6:b"}));
}
