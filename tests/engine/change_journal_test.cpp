// The change journal's file: its lines, escapes, bound and what it does with bad input.
#include "corvane/engine/change_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace corvane::testing {
namespace {

// Every record built here shares one timestamp. JournalLine writes it as "2007-03-05 09:05:03", so
// the trailing zero field never shows in the line, yet the record still reads back equal.
ChangeRecord Record(const std::string& name, ChangeKind kind = ChangeKind::StartType,
                    const std::string& was = "manual", const std::string& became = "automatic",
                    const std::string& extra = {}) {
  return {{2007, 3, 5, 9, 5, 3, 0}, name, name + " display", kind, was, became, extra};
}

// Keeps the file order of the records, so tests can compare which records a read returned and in
// what order.
std::vector<std::string> NamesOf(const std::vector<ChangeRecord>& records) {
  std::vector<std::string> names;
  for (const ChangeRecord& record : records)
    names.push_back(record.serviceName);
  return names;
}

// There are seven fields and six tabs, with the date zero-padded. Each backslash in a field is
// doubled, so a literal backslash cannot be read as the start of an escape.
TEST(JournalLine, WritesTheFieldsTabSeparated) {
  EXPECT_EQ(JournalLine(Record("Alpha", ChangeKind::Uninstall, "installed", "uninstalled",
                               "C:\\Corvane\\registry entries\\Alpha.reg")),
            "2007-03-05 09:05:03\tAlpha\tAlpha display\tuninstall\tinstalled\tuninstalled\t"
            "C:\\\\Corvane\\\\registry entries\\\\Alpha.reg");
}

// These records hold raw tabs, CR and LF, a literal backslash followed by t, non-ASCII UTF-8,
// empty fields and an extra field. Escaping must leave no raw line break and exactly six raw tabs,
// and parsing must undo every escape exactly.
TEST(JournalLine, EveryRecordReadsBackAsItWasWrittenOnOneLine) {
  const ChangeRecord records[] = {
      Record("Alpha"),
      Record("tab\there", ChangeKind::Start, "stopped", "running"),
      Record("line\nfeed\r\nand return", ChangeKind::Stop, "running", "stopped"),
      Record("back\\slash\\t not a tab\\", ChangeKind::Pause, "running", "paused"),
      Record("J\u00FCrgen's \u670D\u52A1", ChangeKind::Continue, "paused", "running"),
      Record("Empty", ChangeKind::Restart, "", "", ""),
      Record("Gone", ChangeKind::Uninstall, "installed", "uninstalled", "a\tb\\c.reg"),
      Record("Back", ChangeKind::Reinstall, "uninstalled", "installed", "x.reg"),
  };
  for (const ChangeRecord& record : records) {
    const std::string line = JournalLine(record);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 6) << line;
    EXPECT_EQ(ParseJournalLine(line), record) << line;
  }
}

// Each line breaks one rule: it is empty, has six fields, has eight fields, contains an unknown
// escape \x, ends in a lone backslash, has an unknown kind word, has an empty key name, has month
// 13, has hour 24, uses a T between date and time, has a two-digit year, or has a sign in the
// seconds.
TEST(ParseJournalLine, RefusesWhatIsNotARecord) {
  const char* const lines[] = {
      "",
      "2007-03-05 09:05:03\tAlpha\tAlpha display\tstart type\tmanual\tautomatic",
      "2007-03-05 09:05:03\tAlpha\tAlpha display\tstart type\tmanual\tautomatic\t\textra",
      "2007-03-05 09:05:03\tAlpha\tAlpha display\tstart type\tmanual\tautomatic\tbad \\x escape",
      "2007-03-05 09:05:03\tAlpha\tAlpha display\tstart type\tmanual\tautomatic\tends in \\",
      "2007-03-05 09:05:03\tAlpha\tAlpha display\texplode\tmanual\tautomatic\t",
      "2007-03-05 09:05:03\t\tno key name\tstart type\tmanual\tautomatic\t",
      "2007-13-05 09:05:03\tAlpha\tAlpha display\tstart type\tmanual\tautomatic\t",
      "2007-03-05 24:05:03\tAlpha\tAlpha display\tstart type\tmanual\tautomatic\t",
      "2007-03-05T09:05:03\tAlpha\tAlpha display\tstart type\tmanual\tautomatic\t",
      "07-03-05 09:05:03\tAlpha\tAlpha display\tstart type\tmanual\tautomatic\t",
      "2007-03-05 09:05:+3\tAlpha\tAlpha display\tstart type\tmanual\tautomatic\t",
  };
  for (const char* line : lines) {
    EXPECT_FALSE(ParseJournalLine(line)) << line;
  }
  // The key name alone is JournalMaxLineBytes long, so the whole line goes over the bound even
  // though every field is well formed.
  const std::string tooLong = JournalLine(Record(std::string(JournalMaxLineBytes, 'x')));
  EXPECT_FALSE(ParseJournalLine(tooLong));
}

// The returned numbers are the platform's start type values: boot 0, manual 3, disabled 4.
// Matching is case-sensitive, and an unknown or empty word gives no value at all.
TEST(StartTypeOfWord, ReadsTheWordsOfTheFiveStartTypes) {
  EXPECT_EQ(StartTypeOfWord("boot"), 0u);
  EXPECT_EQ(StartTypeOfWord("manual"), 3u);
  EXPECT_EQ(StartTypeOfWord("disabled"), 4u);
  EXPECT_FALSE(StartTypeOfWord("Manual"));
  EXPECT_FALSE(StartTypeOfWord("unknown"));
  EXPECT_FALSE(StartTypeOfWord(""));
}

// Each test gets its own empty temporary folder. file() names the journal inside it, which does
// not exist until something writes it.
class JournalFileTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return folder / JournalFileName; }
  TempFolder folder;
};

// A missing file reads as empty instead of failing. Appends create the file and add LF-terminated
// lines in call order.
TEST_F(JournalFileTest, AMissingFileReadsEmptyAndTheFirstAppendCreatesIt) {
  EXPECT_TRUE(ReadJournal(file()).empty());
  ASSERT_TRUE(AppendToJournal(file(), Record("Alpha")));
  ASSERT_TRUE(AppendToJournal(file(), Record("Beta")));
  EXPECT_EQ(ReadJournal(file()), (std::vector<ChangeRecord>{Record("Alpha"), Record("Beta")}));
  EXPECT_EQ(TempFolder::readFile(file()),
            JournalLine(Record("Alpha")) + "\n" + JournalLine(Record("Beta")) + "\n");
}

// The file holds garbage, a record ending in CRLF, an empty line, a binary line, and a last record
// with no newline. Both records are still read. The next append rewrites the file with only the
// records that parsed, so the bad lines disappear and every line ends in LF.
TEST_F(JournalFileTest, BadLinesAreSkippedAndDroppedByTheNextAppend) {
  TempFolder::writeFile(file(), "garbage\n" + JournalLine(Record("Alpha")) +
                                    "\r\n\n\x01\xFF\t\t\n" + JournalLine(Record("Beta")));
  EXPECT_EQ(NamesOf(ReadJournal(file())), (std::vector<std::string>{"Alpha", "Beta"}));
  ASSERT_TRUE(AppendToJournal(file(), Record("Gamma")));
  EXPECT_EQ(TempFolder::readFile(file()), JournalLine(Record("Alpha")) + "\n" +
                                              JournalLine(Record("Beta")) + "\n" +
                                              JournalLine(Record("Gamma")) + "\n");
}

// Corvane and corvanectl may append at the same moment: no record is lost.
TEST_F(JournalFileTest, AppendsAtTheSameTimeKeepEveryRecord) {
  // Four writers append 25 records each, 100 in all, through separate calls that race on the same
  // file.
  constexpr int kWriters = 4;
  constexpr int kRecordsEach = 25;
  std::vector<std::thread> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    writers.emplace_back([this, writer] {
      for (int record = 0; record < kRecordsEach; ++record)
        EXPECT_TRUE(AppendToJournal(
            file(), Record("W" + std::to_string(writer) + "R" + std::to_string(record))));
    });
  }
  for (std::thread& writer : writers)
    writer.join();
  std::vector<std::string> names = NamesOf(ReadJournal(file()));
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kWriters * kRecordsEach));
  // Each writer's records in the order it wrote them.
  for (int writer = 0; writer < kWriters; ++writer) {
    // For each writer, keeps only the names starting with its "W<n>R" prefix (rfind at 0 tests for
    // a prefix). Their numbers must then run 0, 1, 2 and so on, with none skipped or reordered.
    int next = 0;
    for (const std::string& name : names)
      if (name.rfind("W" + std::to_string(writer) + "R", 0) == 0)
        EXPECT_EQ(name, "W" + std::to_string(writer) + "R" + std::to_string(next++));
  }
}

// The third argument bounds the record count. After A through E with a bound of 3, only the newest
// three, C, D and E, remain.
TEST_F(JournalFileTest, KeepsTheNewestRecordsWithinTheBound) {
  for (const char* name : {"A", "B", "C", "D", "E"})
    ASSERT_TRUE(AppendToJournal(file(), Record(name), 3));
  EXPECT_EQ(NamesOf(ReadJournal(file())), (std::vector<std::string>{"C", "D", "E"}));

  // Reading alone never gives more than the journal keeps.
  std::string many;
  // With N as JournalMaxRecords, the file holds S0 through S(N+4). Reading keeps the last N, so
  // the first five are dropped, leaving S5 first and S(N+4) last.
  for (std::size_t i = 0; i < JournalMaxRecords + 5; ++i)
    many += JournalLine(Record("S" + std::to_string(i))) + "\n";
  TempFolder::writeFile(file(), many);
  const std::vector<ChangeRecord> records = ReadJournal(file());
  ASSERT_EQ(records.size(), JournalMaxRecords);
  EXPECT_EQ(records.front().serviceName, "S5");
  EXPECT_EQ(records.back().serviceName, "S" + std::to_string(JournalMaxRecords + 4));
}

// The 'x' run is longer than JournalMaxReadBytes, so only the tail is read and the run is never
// parsed. The append that follows rewrites the file with just the three records, which brings it
// under 1000 bytes.
TEST_F(JournalFileTest, AHugeFileIsReadFromItsEnd) {
  std::string bytes(JournalMaxReadBytes + 100, 'x');
  bytes += "\n" + JournalLine(Record("Alpha")) + "\n" + JournalLine(Record("Beta")) + "\n";
  TempFolder::writeFile(file(), bytes);
  EXPECT_EQ(NamesOf(ReadJournal(file())), (std::vector<std::string>{"Alpha", "Beta"}));
  ASSERT_TRUE(AppendToJournal(file(), Record("Gamma")));
  EXPECT_EQ(NamesOf(ReadJournal(file())), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_LT(std::filesystem::file_size(file()), 1000u);
}

// With a directory at the journal's path, reading gives nothing and appending returns false. The
// directory survives, and a missing parent folder is not created either.
TEST_F(JournalFileTest, AJournalThatCannotBeReadOrWrittenNeitherThrowsNorLosesData) {
  // A folder where the file should be.
  std::filesystem::create_directories(file());
  EXPECT_TRUE(ReadJournal(file()).empty());
  EXPECT_FALSE(AppendToJournal(file(), Record("Alpha")));
  EXPECT_TRUE(std::filesystem::is_directory(file()));
  // A program folder that is not there.
  EXPECT_FALSE(AppendToJournal(folder / "missing" / JournalFileName, Record("Alpha")));
}

}  // namespace
}  // namespace corvane::testing
