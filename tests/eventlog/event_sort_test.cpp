/*
 * Tests how EventList orders its rows. Clicking the current sort column flips that column's flag.
 * Clicking another makes it the sort column with its own flag unchanged, and columnClick reports
 * where each row moved. With the flag set, numbers and times sort largest first and texts ascend
 * ignoring case. A last test with 600 varied rows checks every column against a stable sort by
 * list.compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "corvane/eventlog/event_list.h"

namespace corvane {
namespace {

// A record as a row shows it; the row's type by its caption.
EventItem record(const std::string& type, std::int64_t time, std::string source,
                 std::uint32_t index, std::uint32_t number, std::uint32_t id) {
  EventItem item;
  // Any caption but Error or Warning gives type 4.
  item.eventType = type == "Error" ? 1 : type == "Warning" ? 2 : 4;
  item.timeGenerated = time;
  item.sourceName = std::move(source);
  item.categoryName = "None";
  item.index = index;
  item.recordNumber = number;
  item.eventId = id;
  item.computerName = "LAB";
  return item;
}

class EventSortTest : public ::testing::Test {
 protected:
  // Every flag starts set and Date Time is the sort column, so the initial sort puts the newest
  // time first.
  EventSortTest() : list(clock, sortColumn, flags) {
    EventTexts texts;
    std::vector<EventRow> rows = {
        makeEventRow(record("Warning", 300, "tcpip", 0, 7, 20), "System", texts),
        makeEventRow(record("Error", 100, "Dhcp", 1, 8, 100), "Application", texts),
        makeEventRow(record("Information", 200, "browser", 2, 30, 3), "Security", texts),
        makeEventRow(record("Error", 400, "Tcpip", 3, 9, 1000), "System", texts)};
    // The display order lists the rows as given before sort() is called.
    list.assign(std::move(rows), std::move(texts), {0, 1, 2, 3});
    list.sort();
  }
  // The column's texts, top to bottom; Date Time as the seconds of the time.
  std::vector<std::string> column(int which) const {
    std::vector<std::string> texts;
    for (const EventRow& shown : list.rows()) {
      // Date Time shows as a formatted date, so the raw seconds are collected instead.
      texts.push_back(which == EventDateTimeColumn ? std::to_string(shown.timeGenerated)
                                                   : list.text(shown, which));
    }
    return texts;
  }

  platform::VirtualClock clock;
  int sortColumn = 1;
  std::array<bool, EventColumnCount> flags{true, true, true, true, true,
                                           true, true, true, true, true};
  EventList list;
};

using Texts = std::vector<std::string>;

TEST_F(EventSortTest, TheInitialOrderIsNewestFirstAndAClickOnDateTimeTurnsIt) {
  EXPECT_EQ(column(1), (Texts{"400", "300", "200", "100"}));
  // Date Time is already the sort column, so the click flips its flag and the order reverses.
  list.columnClick(1);
  EXPECT_FALSE(list.sortFlag(1));
  EXPECT_EQ(column(1), (Texts{"100", "200", "300", "400"}));
}

TEST_F(EventSortTest, NumbersCompareAsIntegersLargestFirstAndASecondClickReverses) {
  list.columnClick(6);  // ID: 1000 > 100 > 20 > 3, not as texts
  EXPECT_EQ(column(6), (Texts{"1000", "100", "20", "3"}));
  list.columnClick(6);
  EXPECT_EQ(column(6), (Texts{"3", "20", "100", "1000"}));
  list.columnClick(5);  // Number keeps its own flag, set
  EXPECT_EQ(column(5), (Texts{"30", "9", "8", "7"}));
  list.columnClick(4);
  EXPECT_EQ(column(4), (Texts{"3", "2", "1", "0"}));
}

TEST_F(EventSortTest, TextsSortAscendingWithCaseDecidingOnlyBetweenAlikeTexts) {
  list.columnClick(2);
  // Case is ignored first, so browser comes before Dhcp. Only tcpip and Tcpip, alike but for case,
  // are ordered by it, lowercase first.
  EXPECT_EQ(column(2), (Texts{"browser", "Dhcp", "tcpip", "Tcpip"}));
  list.columnClick(2);
  // The second click reverses the whole order, the case tie-break included.
  EXPECT_EQ(column(2), (Texts{"Tcpip", "tcpip", "Dhcp", "browser"}));
  list.columnClick(0);
  // Types sort by their caption text, and column 9 by the log name.
  EXPECT_EQ(column(0), (Texts{"Error", "Error", "Information", "Warning"}));
  list.columnClick(9);
  EXPECT_EQ(column(9), (Texts{"Application", "Security", "System", "System"}));
}

TEST_F(EventSortTest, AnotherColumnKeepsItsFlagAndTheOldColumnKeepsItsTurnedOne) {
  list.columnClick(1);  // Date Time: oldest first
  list.columnClick(5);
  list.columnClick(1);  // back to Date Time: not turned again
  EXPECT_FALSE(list.sortFlag(1));
  EXPECT_EQ(column(1), (Texts{"100", "200", "300", "400"}));
}

TEST_F(EventSortTest, ASortTellsWhereEveryRowWent) {
  const std::vector<std::size_t> moved = list.columnClick(1);
  // Before: 400 300 200 100; after: 100 200 300 400.
  EXPECT_EQ(moved, (std::vector<std::size_t>{3, 2, 1, 0}));
  // EventColumnCount is past the last column, so nothing moves and the sort column stays Date
  // Time.
  const std::vector<std::size_t> unmoved = list.columnClick(EventColumnCount);
  EXPECT_EQ(unmoved, (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(list.sortColumn(), 1);
}

// Every column in both directions orders the rows as a stable sort by EventLogCompare would, from
// whatever order they stood in: many rows alike in the sort column, texts that differ only in
// case, times before 1970.
TEST(EventSortOrder, EveryColumnAndDirectionSortsAsTheComparisonStably) {
  // Sources and users differ only in case, and times run from five days before 1970 to seven days
  // after. eventId (i % 5) * 0x10001 gives raw identifiers that differ above 16 bits while the
  // shown id is i % 5.
  const std::vector<std::string> sources = {"tcpip", "Tcpip", "Dhcp", "browser", "TCPIP", "b"};
  const std::vector<std::string> users = {"", "LAB\\ann", "LAB\\Ann", "N/A"};
  const char* const logs[] = {"System", "Application", "Security"};
  const std::uint16_t types[] = {0, 1, 2, 4, 8, 16, 7};
  EventTexts texts;
  std::vector<EventRow> rows;
  for (std::uint32_t i = 0; i < 600; ++i) {
    EventItem item;
    item.eventType = types[i % 7];
    item.timeGenerated = static_cast<std::int64_t>(i % 13) * 86400 - 5 * 86400;
    item.sourceName = sources[i % sources.size()];
    item.category = static_cast<std::uint16_t>(i % 3);
    item.categoryName = i % 3 == 0 ? "None" : "Logon";
    item.index = i % 17;
    item.recordNumber = i + 1;
    item.eventId = (i % 5) * 0x10001u;
    item.userName = users[i % users.size()];
    item.computerName = i % 2 ? "LAB" : "lab";
    rows.push_back(makeEventRow(item, logs[i % 3], texts));
  }
  platform::VirtualClock clock;
  int sortColumn = 1;
  std::array<bool, EventColumnCount> flags{};
  flags.fill(true);
  EventList list(clock, sortColumn, flags);
  std::vector<std::uint32_t> order(rows.size());
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  list.assign(std::move(rows), std::move(texts), std::move(order));
  const auto numbers = [](const auto& shown) {
    std::vector<std::uint32_t> recordNumbers;
    for (const EventRow& row : shown) {
      recordNumbers.push_back(row.recordNumber);
    }
    return recordNumbers;
  };
  // Each column is first clicked once as a new sort column, then 9 twice in a row to flip its
  // flag, then the rest in another order. Each sort starts from the order the previous click left.
  for (const int column : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 3, 1, 0, 5, 2, 8, 7, 6, 4}) {
    // The rows are copied before the click, since list.rows() shows the new order afterwards.
    std::vector<EventRow> previous;
    for (const EventRow& row : list.rows()) {
      previous.push_back(row);
    }
    const std::vector<std::size_t> moved = list.columnClick(column);
    std::vector<EventRow> expected = previous;
    // compare applies the sort column and flag set by this click, and stable_sort keeps equal rows
    // in their previous order, which the list's own sort must match.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const EventRow& a, const EventRow& b) { return list.compare(a, b) < 0; });
    ASSERT_EQ(numbers(list.rows()), numbers(expected))
        << "column " << column << ", flag " << list.sortFlag(column);
    // The row that stood at r stands at moved[r].
    for (std::size_t r = 0; r < previous.size(); ++r) {
      ASSERT_EQ(list.rows()[moved[r]].recordNumber, previous[r].recordNumber)
          << "column " << column;
    }
  }
}

}  // namespace
}  // namespace corvane
