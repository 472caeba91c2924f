/*
 * Checks csvField, which quotes a field only when it holds a comma, a quote, LF or CR and doubles
 * any quotes inside. It also checks csvDocument, which puts the UTF-8 byte order mark first and
 * ends every record with CR LF; an empty document is the mark alone.
 */
#include "common/csv.h"

#include <gtest/gtest.h>

#include <string>

namespace common {
namespace {

TEST(CsvTest, FieldsAreQuotedOnlyWhenTheyMustBe) {
  struct Case {
    std::string text, field;
  };
  // Spaces and dashes alone do not force quotes, and an empty field stays empty.
  for (const Case& c : {Case{"plain", "plain"}, Case{"", ""}, Case{" - none - ", " - none - "},
                        Case{"a,b", "\"a,b\""}, Case{"say \"hi\"", "\"say \"\"hi\"\"\""},
                        Case{"two\nlines", "\"two\nlines\""}, Case{"cr\r", "\"cr\r\""}}) {
    EXPECT_EQ(csvField(c.text), c.field) << c.text;
  }
}

TEST(CsvTest, ADocumentStartsWithTheByteOrderMarkAndEndsEachRecordWithCrLf) {
  // The empty first field makes the last record begin with a bare comma.
  EXPECT_EQ(csvDocument({{"Name", "Note"}, {"Dhcp", "a, b"}, {"", "x\"y"}}),
            "\xEF\xBB\xBFName,Note\r\nDhcp,\"a, b\"\r\n,\"x\"\"y\"\r\n");
  EXPECT_EQ(csvDocument({}), "\xEF\xBB\xBF");
}

}  // namespace
}  // namespace common
