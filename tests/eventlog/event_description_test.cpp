/*
 * Checks how an event's description text becomes the lines of the details pane.
 * eventExplanationLines looks up each percent sign followed by digits in the simulated message
 * table. eventDescriptionLines puts a heading, a blank line, the text's lines and then those
 * explanations. describeEventRow does the same for a listed row after finding its record again.
 * The row tests build a System log through the EventLogTest fixture, then reactivate the logs and
 * fill the list before describing, because a row exists only after a fill.
 */
#include "corvane/eventlog/event_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/eventlog/event_list.h"
#include "event_log_fixture.h"

namespace corvane::testing {
namespace {

using Lines = std::vector<std::string>;

// The system's text for a number as the pane shows it: without its last character.
std::string shownText(std::uint32_t number) {
  // A table of its own is built here, so the expected text matches the tested one only while every
  // MessageTable gives the same text for a number.
  platform::sim::MessageTable table;
  std::string text = table.messageText(number);
  // Only one character goes, so a text ending in a line break still ends in its carriage return
  // here.
  text.pop_back();
  return text;
}

TEST(EventExplanations, EveryPercentWithDigitsIsExplainedInOrder) {
  platform::sim::MessageTable messages;
  struct Case {
    const char* text;
    Lines lines;
  };
  // At most four digits are read after a percent sign, so "%12345" is looked up as 1234. A leading
  // zero stays in the quoted key while 123 is looked up. A percent sign with no digit after it, or
  // a number the table has no text for, gives no line.
  const Case cases[] = {
      {"The service failed: %1058\r\n", {"\"%1058\" = " + shownText(1058)}},
      {"five digits %12345 explain four", {"\"%1234\" = " + shownText(1234)}},
      {"%2 then %5", {"\"%2\" = " + shownText(2), "\"%5\" = " + shownText(5)}},
      {"at the very end %", {}},
      {"before a letter %n and %%", {}},
      {"a number the system lacks %9999", {}},
      {"%0123", {"\"%0123\" = " + shownText(123)}},
  };
  // SCOPED_TRACE tags any failure with the case's text, since all cases share one assertion.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    EXPECT_EQ(eventExplanationLines(test.text, messages), test.lines);
  }
  // The text keeps the carriage return of the system's line break.
  EXPECT_EQ(shownText(1058).back(), '\r');
}

// The text's lines follow the heading and a blank line, and the empty line between the two
// sentences does not appear. A blank line follows the text in both cases, even when no number is
// explained.
TEST(EventDescriptionLines, LinesThenAnEmptyLineThenTheExplanations) {
  platform::sim::MessageTable messages;
  EXPECT_EQ(eventDescriptionLines(
                "The Alerter service failed.\r\n\r\nThe service failed: %1058\r\n", messages),
            (Lines{"Event description:", "", "The Alerter service failed.",
                   "The service failed: %1058", "", "\"%1058\" = " + shownText(1058)}));
  // The last line counts without a line break after it; a lone line feed breaks too.
  EXPECT_EQ(eventDescriptionLines("first\nsecond\rthird", messages),
            (Lines{"Event description:", "", "first", "second", "third", ""}));
}

// Without any line break the text stays one line as given, and its %1058 is not explained; an
// empty text still yields an empty third line.
TEST(EventDescriptionLines, ATextWithoutLineBreaksIsOneBlockWithoutExplanations) {
  platform::sim::MessageTable messages;
  EXPECT_EQ(eventDescriptionLines("Lease lost: %1058", messages),
            (Lines{"Event description:", "", "Lease lost: %1058"}));
  EXPECT_EQ(eventDescriptionLines("", messages), (Lines{"Event description:", "", ""}));
}

// Writes a message file whose 7000 text has two insertions and a %n break, then a System log whose
// first number is 40, so the failed start is record 40 and the Tcpip record 41. Application and
// Security are empty, and the list is filled with the System filter.
class DescribeRowTest : public EventLogTest {
 protected:
  DescribeRowTest() : list(clock, sortColumn, state.EventSortFlag) {
    writeMessages(
        "[Service Control Manager]\r\n"
        "7000=The %1 service failed to start due to the following error: %n%2\r\n");
    RecordSpec failed;
    failed.eventId = 3221232472u;  // 0xC0001B58: 7000
    failed.type = 1;
    failed.strings = {"Alerter", "%%1058"};
    RecordSpec unknown;
    unknown.source = "Tcpip";
    unknown.eventId = 4199;
    unknown.strings = {"10.0.0.7"};
    writeLog("System", 40, {failed, unknown});
    writeLog("Application", 1, {});
    writeLog("Security", 1, {});
    EXPECT_TRUE(reactivate());
    EventFillHooks none;
    fillEventList(list, *components, EventFilter::System, true, state, none);
  }
  // Searches by record number and throws rather than falling off the end, so a missing row fails
  // the test.
  const EventRow& rowNumbered(std::uint32_t number) const {
    for (const EventRow& row : list.rows()) {
      if (row.recordNumber == number)
        return row;
    }
    throw std::logic_error("no such row");
  }

  EventList list;
};

TEST_F(DescribeRowTest, TheRowsRecordGivesTheGroupAndTheLines) {
  // %1 takes Alerter, %n splits the line after "error: " and %2 is inserted as "%%1058". The
  // explanation still finds %1058 inside it, though a bare "%%" explains nothing.
  const EventDetails details = describeEventRow(*components, rowNumbered(40), messages);
  EXPECT_EQ(details.group, "Service Control Manager");
  EXPECT_EQ(details.lines,
            (Lines{"Event description:", "",
                   "The Alerter service failed to start due to the following error: ", "%%1058", "",
                   "\"%1058\" = " + shownText(1058)}));
}

// With no message for Tcpip's 4199, the identifier and source are named, and each insertion string
// follows on its own line.
TEST_F(DescribeRowTest, ASourceWithoutAMessageNamesTheIdentifier) {
  const EventDetails details = describeEventRow(*components, rowNumbered(41), messages);
  EXPECT_EQ(details.lines,
            (Lines{"Event description:", "",
                   "The description for Event ID ( 4199 ) in Source ( Tcpip ) cannot be found.",
                   "10.0.0.7", ""}));
}

TEST_F(DescribeRowTest, ARecordGoneSinceTheFillRaisesInsteadOfShowingAnother) {
  const EventRow second = rowNumbered(41);
  // Cleared, then a new record at the same index: it is not the row's record.
  components->all[2].Clear();
  // Row 41 stood at index 1, since its log began at 40. This log begins at 42, so index 1 now
  // holds record 43 and the number mismatch raises.
  writeLog("System", 42, {RecordSpec{}, RecordSpec{}});
  ASSERT_TRUE(reactivate());
  EXPECT_THROW(describeEventRow(*components, second, messages), EventLogError);
  // With no records left, index 1 holds nothing, which raises too.
  writeLog("System", 42, {});
  ASSERT_TRUE(reactivate());
  EXPECT_THROW(describeEventRow(*components, second, messages), EventLogError);
  EventRow foreign = second;
  foreign.evSrc = "system";  // compared exactly
  EXPECT_THROW(describeEventRow(*components, foreign, messages), EventLogError);
}

}  // namespace
}  // namespace corvane::testing
