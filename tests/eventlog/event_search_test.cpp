/*
 * Tests listedEventRows, which marks for each row whether the search text occurs in its source,
 * user or description lines, and gives up when its continue callback returns false. The fixture
 * fills the list with numbered records and describes each by its record number alone.
 */
#include "corvane/eventlog/event_search.h"

#include <gtest/gtest.h>

#include <numeric>

namespace corvane {
namespace {

EventItem record(std::string source, std::string user, std::uint32_t number) {
  EventItem item;
  item.eventType = 4;
  item.sourceName = std::move(source);
  item.userName = std::move(user);
  item.categoryName = "None";
  item.recordNumber = number;
  item.computerName = "LAB";
  return item;
}

class EventSearchTest : public ::testing::Test {
 protected:
  EventSearchTest() : list(clock, sortColumn, flags) {}
  // `count` rows of the source "Source<n>"; every tenth by the user "ADMIN".
  void fill(std::uint32_t count) {
    EventTexts texts;
    std::vector<EventRow> rows;
    for (std::uint32_t n = 0; n < count; ++n) {
      rows.push_back(makeEventRow(
          record("Source" + std::to_string(n), n % 10 == 0 ? "ADMIN" : "", n), "System", texts));
    }
    // The display order is the rows in the order they were made.
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    list.assign(std::move(rows), std::move(texts), std::move(order));
  }
  // The description names the record number.
  static std::vector<std::string> describe(const EventRow& row) {
    return {"Record number " + std::to_string(row.recordNumber) + "."};
  }

  platform::VirtualClock clock;
  int sortColumn = 1;
  std::array<bool, EventColumnCount> flags{};
  EventList list;
};

TEST_F(EventSearchTest, SourceUserAndDescriptionAreSearchedWithoutRegardToCase) {
  fill(12);
  // listedEventRows gives one flag per row, and the true ones are the matches.
  const auto count = [&](const char* text) {
    const auto listed = listedEventRows(list, text, describe, [] { return true; });
    return std::count(listed->begin(), listed->end(), true);
  };
  EXPECT_EQ(count(""), 12);
  EXPECT_EQ(count("source1"), 3);  // Source1, Source10, Source11
  EXPECT_EQ(count("admin"), 2);    // records 0 and 10
  // The description is matched whatever its case, and only record 7's ends in "7.".
  EXPECT_EQ(count("NUMBER 7."), 1);
  EXPECT_EQ(count("nothing"), 0);
}

TEST_F(EventSearchTest, ANewerSearchStopsTheOneThatLetsMessagesRun) {
  // Three batches of RowsBetweenSearchMessages rows let the callback be asked more than once.
  fill(3 * RowsBetweenSearchMessages);
  int asked = 0;
  // The callback is true once and false on its second call; the search stops there and returns
  // nothing.
  EXPECT_FALSE(listedEventRows(list, "x", describe, [&] { return ++asked < 2; }));
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(listedEventRows(list, "x", describe, [] { return true; }));
}

}  // namespace
}  // namespace corvane
