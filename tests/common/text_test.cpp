/*
 * Checks the text helpers: ASCII-only case folding, hashing and comparison, trimming, splitting,
 * strict number parsing, substring search and the ordering of service names.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST(Text, CaseRulesChangeOnlyAsciiLetters) {
  // Only A to Z change; '@', '[', '`' and '{' sit just outside the letter ranges, and the bytes
  // above 127 pass through untouched.
  EXPECT_EQ(common::toLowerAscii("StartupType AZ@[`{\xc4\xe4"), "startuptype az@[`{\xc4\xe4");
  EXPECT_TRUE(common::equalsIgnoreCase("RpcSs", "RPCSS"));
  EXPECT_FALSE(common::equalsIgnoreCase("RpcSs", "RpcS"));
  EXPECT_FALSE(common::equalsIgnoreCase("\xc4", "\xe4"));
  // '@' and '`' differ by 32, like 'A' and 'a', yet they are not letters, so they do not match.
  EXPECT_FALSE(common::equalsIgnoreCase("@", "`"));
  // Names equal without regard to case hash alike, whatever the case of each letter.
  EXPECT_EQ(common::hashIgnoringCase("RpcSs"), common::hashIgnoringCase("rPCsS"));
  EXPECT_EQ(common::hashIgnoringCase("Group 03"), common::hashIgnoringCase("GROUP 03"));
}

TEST(Text, TrimStripsBlanksAndControlCharactersOnly) {
  // The s suffix keeps the embedded \0 in the string; the control bytes at both ends go, while the
  // space between a and b stays.
  EXPECT_EQ(common::trim(" \t\r\n\x01\x7f a b \0\x1f"s), "a b");
  EXPECT_EQ(common::trim("\xa0x\xa0"), "\xa0x\xa0");  // 8-bit bytes are text
  EXPECT_EQ(common::trim(" \t "), "");
  EXPECT_EQ(common::trim(""), "");
}

TEST(Text, SplitKeepsEmptyPieces) {
  using Pieces = std::vector<std::string_view>;
  EXPECT_EQ(common::split("stop,pause", ','), (Pieces{"stop", "pause"}));
  // Three separators give four pieces, the empty ones included, and an empty text still gives one
  // empty piece.
  EXPECT_EQ(common::split(",a,,", ','), (Pieces{"", "a", "", ""}));
  EXPECT_EQ(common::split("", ','), (Pieces{""}));
}

TEST(Text, ParseDecimalAcceptsOnlyWholeNumbers) {
  // The accepted range is exactly that of int64: "-9223372036854775808" fits while the same digits
  // without the minus do not. A sign and leading zeros are accepted; blanks, prefixes and trailing
  // characters are not.
  const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
      {"0", 0},
      {"412", 412},
      {"-5", -5},
      {"+7", 7},
      {"007", 7},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"12a", std::nullopt},
      {"1.5", std::nullopt},
      {"$10", std::nullopt},
      {"0x10", std::nullopt},
      {"1\0"s, std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(common::parseDecimal(text), expected) << '"' << text << '"';
  }
}

TEST(Text, ParseIntegerTakesDecimalOrHexadecimal) {
  // The sign goes before the $ or 0x prefix, and hex is read as a signed value, so $80000000
  // (2147483648) is one past INT32_MAX and fails.
  const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases = {
      {"30", 30},
      {"-1", -1},
      {"$1F", 31},
      {"$ff", 255},
      {"0x10", 16},
      {"0X10", 16},
      {"-$10", -16},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"$80000000", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"$G", std::nullopt},
      {"1e3", std::nullopt},
      {"true", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(common::parseInteger(text), expected) << '"' << text << '"';
  }
}

TEST(Text, ContainsIgnoreCaseFindsAPartAnywhere) {
  struct Case {
    const char* text;
    const char* part;
    bool found;
  };
  // An empty part is found in every text, even an empty one; a part longer than the text never is.
  for (const Case& c : {Case{"Print Spooler", "spool", true},
                        Case{"Print Spooler", "SPOOLER", true}, Case{"Print Spooler", "t S", true},
                        Case{"Print Spooler", "spools", false}, Case{"abc", "", true},
                        Case{"", "", true}, Case{"", "a", false}, Case{"ab", "abc", false}}) {
    EXPECT_EQ(common::containsIgnoreCase(c.text, c.part), c.found) << c.text << " / " << c.part;
  }
}

TEST(CompareServTextTest, CaseDecidesOnlyBetweenOtherwiseEqualTexts) {
  // Case is ignored first, so "alerter" sorts before "Browser". Only texts that are equal without
  // case are then ordered by case, with lowercase first.
  EXPECT_LT(common::compareServText("alerter", "Browser"), 0);
  EXPECT_LT(common::compareServText("abc", "ABC"), 0);
  EXPECT_GT(common::compareServText("ABC", "abc"), 0);
  EXPECT_LT(common::compareServText("ABC", "abd"), 0);
  EXPECT_LT(common::compareServText("abc", "abcd"), 0);
  EXPECT_EQ(common::compareServText("Same", "Same"), 0);
  EXPECT_NE(common::compareServText("Dhcp", "DHCP"), 0);
}

}  // namespace
