/*
 * Tests fillEventList against three logs written by the EventLogTest fixture: Application from
 * record 10, Security from 500 and System from 1000, each record at its own time on one day. A
 * full fill replaces the rows and sorts them. A quick fill adds only records above each log's
 * HighestListedRecord, putting each on top as it is read. Hooks let a test stop the fill, watch
 * its progress and run code where messages would be processed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "corvane/eventlog/event_list.h"
#include "event_log_fixture.h"

namespace corvane::testing {
namespace {

// A record at a given time and source; every other field keeps RecordSpec's default.
RecordSpec at(const std::string& time, const std::string& source = "Service Control Manager") {
  RecordSpec record;
  record.time = time;
  record.source = source;
  return record;
}

class EventFillTest : public EventLogTest {
 protected:
  EventFillTest() : list(clock, sortColumn, state.EventSortFlag) {
    writeLog("Application", 10,
             {at("2006-12-11 08:00:00", "MsiInstaller"), at("2006-12-11 09:00:00", "Userenv")});
    writeLog("Security", 500, {at("2006-12-11 08:30:00", "Security")});
    writeLog("System", 1000,
             {at("2006-12-11 07:00:00", "EventLog"), at("2006-12-11 10:00:00", "Tcpip"),
              at("2006-12-11 11:00:00", "Dhcp")});
    EXPECT_TRUE(reactivate());
  }

  // Every fill uses the same list, state and hooks, so earlier fills set the starting point of
  // later ones.
  EventRowsRead fill(EventFilter filter, bool full) {
    return fillEventList(list, *components, filter, full, state, hooks);
  }
  // "EvSrc:Number" of every row, top to bottom.
  std::vector<std::string> shown() const {
    std::vector<std::string> rows;
    for (const EventRow& row : list.rows()) {
      rows.push_back(std::string(row.evSrc) + ":" + std::to_string(row.recordNumber));
    }
    return rows;
  }

  EventFillHooks hooks;
  EventList list;
};

using Rows = std::vector<std::string>;

TEST_F(EventFillTest, AFullFillOfAllListsTheThreeLogsNewestFirst) {
  const EventRowsRead read = fill(EventFilter::All, true);
  // reserve is the total record count of the filled logs: 2 + 1 + 3.
  EXPECT_EQ(read.reserve, 6u);
  EXPECT_FALSE(state.EventListNeverFilled);
  EXPECT_EQ(shown(), (Rows{"System:1002", "System:1001", "Application:11", "Security:500",
                           "Application:10", "System:1000"}));
  // The array holds Application, Security and System in that order, each the highest number listed
  // from that log.
  EXPECT_EQ(state.HighestListedRecord, (std::array<std::uint32_t, 3>{11, 500, 1002}));
  // The index counts from the oldest record of its own log.
  EXPECT_EQ(list.rows()[0].index, 2u);
  EXPECT_EQ(list.rows()[3].index, 0u);
}

TEST_F(EventFillTest, AFilterListsOnlyItsLogAndResetsTheOthersHighestRecord) {
  fill(EventFilter::All, true);
  // The Security filter drops the rows of the first fill and zeroes the other two logs' entries.
  fill(EventFilter::Security, true);
  EXPECT_EQ(shown(), (Rows{"Security:500"}));
  EXPECT_EQ(state.HighestListedRecord, (std::array<std::uint32_t, 3>{0, 500, 0}));
}

TEST_F(EventFillTest, AQuickFillPutsTheNewRecordsOnTopNewestFirstWithoutSorting) {
  fill(EventFilter::Application, true);
  list.columnClick(1);  // oldest first: a quick fill does not sort again
  EXPECT_EQ(shown(), (Rows{"Application:10", "Application:11"}));

  // The log is rewritten with the same first number and two more records, 12 and 13.
  writeLog("Application", 10,
           {at("2006-12-11 08:00:00", "MsiInstaller"), at("2006-12-11 09:00:00", "Userenv"),
            at("2006-12-11 12:00:00", "Winlogon"), at("2006-12-11 12:01:00", "LoadPerf")});
  ASSERT_TRUE(reactivate());
  const EventRowsRead read = fill(EventFilter::Application, false);
  // reserve counts all four records of the log, not only the two new ones.
  EXPECT_EQ(read.reserve, 4u);
  // Record 12 is read first and 13 then goes above it; the old rows keep the oldest-first order
  // the click gave them.
  EXPECT_EQ(shown(),
            (Rows{"Application:13", "Application:12", "Application:10", "Application:11"}));
  EXPECT_EQ(list.text(list.rows()[0], 2), "LoadPerf");
  EXPECT_EQ(list.text(list.rows()[0], EventEvSrcColumn), "Application");
  EXPECT_EQ(state.HighestListedRecord[0], 13u);

  fill(EventFilter::Application, false);  // nothing new
  // No record lies above 13, so no row is added and none is duplicated.
  EXPECT_EQ(list.rows().size(), 4u);
}

TEST_F(EventFillTest, AQuickFillOfAllStacksEachLogsNewRecordsAboveTheEarlierLogs) {
  fill(EventFilter::All, true);
  writeLog("Application", 10,
           {at("2006-12-11 08:00:00"), at("2006-12-11 09:00:00"), at("2006-12-11 13:00:00")});
  writeLog("System", 1000,
           {at("2006-12-11 07:00:00"), at("2006-12-11 10:00:00"), at("2006-12-11 11:00:00"),
            at("2006-12-11 12:30:00")});
  ASSERT_TRUE(reactivate());
  fill(EventFilter::All, false);
  // Each record went to the top as it was read: System's after Application's.
  const Rows rows = shown();
  // Six rows from the full fill plus one new record from each of two logs.
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(Rows(rows.begin(), rows.begin() + 3),
            (Rows{"System:1003", "Application:12", "System:1002"}));
}

TEST_F(EventFillTest, ClosingStopsTheFillBeforeTheNextRecord) {
  int asked = 0;
  // asked becomes 1, 2, 3, so the hook turns true on its third call, after the two Application
  // records have been read.
  hooks.closing = [&] { return ++asked > 2; };
  const EventRowsRead read = fill(EventFilter::All, true);
  EXPECT_TRUE(read.stoppedByClosing);
  EXPECT_EQ(shown(), (Rows{"Application:10", "Application:11"}));  // not sorted either
}

TEST_F(EventFillTest, ProgressRunsFromZeroToAHundredForEachLog) {
  std::vector<double> progress;
  hooks.progress = [&](double percent) { progress.push_back(percent); };
  // One value per record. The values match position / (count - 1) * 100 counting from 0, so
  // System's three give 0, 50 and 100.
  fill(EventFilter::All, true);
  // Application 0, 100; Security's single record is done with it; System 0, 50, 100.
  EXPECT_EQ(progress, (std::vector<double>{0, 100, 100, 0, 50, 100}));
}

TEST_F(EventFillTest, LogsLeftClosedByAFailedReactivationListNothing) {
  // Without Security's file, reactivation fails partway and leaves EventLogsOpen false.
  std::filesystem::remove(logsFolder() / "Security.ini");
  EXPECT_FALSE(reactivate());
  EXPECT_FALSE(state.EventLogsOpen);
  // The fill still lists the log that did open, sorted newest first as a full fill is.
  fill(EventFilter::All, true);
  // Application opened before Security failed; System was never reached.
  EXPECT_EQ(shown(), (Rows{"Application:11", "Application:10"}));
}

// A long fill lets messages run every few thousand records and between the steps of its final
// sort, and the list keeps its old rows until the fill ends.
TEST_F(EventFillTest, ALongFillLetsMessagesRunWhileReadingAndSorting) {
  fill(EventFilter::Application, true);
  std::vector<RecordSpec> many;
  // i is split into hours, minutes and seconds, so each record is one second after the one before
  // and the last written is the newest.
  for (std::uint32_t i = 0; i < 2 * RecordsBetweenMessages + 10; ++i) {
    char time[32];
    std::snprintf(time, sizeof time, "2006-12-11 %02u:%02u:%02u", i / 3600 % 24, i / 60 % 60,
                  i % 60);
    many.push_back(at(time));
  }
  writeLog("System", 1, many);
  ASSERT_TRUE(reactivate());
  // read counts progress calls, one per record, so a messages call before all records are read
  // counts as reading and any later one as sorting.
  std::size_t read = 0, whileReading = 0, whileSorting = 0;
  hooks.progress = [&](double) { ++read; };
  hooks.messages = [&] {
    EXPECT_EQ(list.rows().size(), 2u);
    ++(read < many.size() ? whileReading : whileSorting);
  };
  fill(EventFilter::System, true);
  // With 2 * RecordsBetweenMessages + 10 records, messages run after each of the two full batches
  // and not for the last ten.
  EXPECT_EQ(whileReading, 2u);
  EXPECT_GE(whileSorting, 2u);  // the keys, then every step of the sort
  ASSERT_EQ(list.rows().size(), many.size());
  // Records are numbered from 1, so the last and newest is many.size().
  EXPECT_EQ(list.rows()[0].recordNumber, many.size());  // newest first
}

}  // namespace
}  // namespace corvane::testing
