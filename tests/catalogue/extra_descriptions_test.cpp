/*
 * Section header lines are found by display name, the lines after a header are gathered up to the
 * next header within a byte limit, and each line is turned into UTF-8 for display. These tests
 * check each of those steps on its own, with plain, single-byte and malformed input.
 */
#include "corvane/catalogue/extra_descriptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

TEST(ExtraDescriptionsTest, HeaderLines) {
  struct Case {
    std::string line;
    bool header;
  };
  // A header must start with '[' and end with ']', with nothing outside the brackets. An empty
  // name between them still counts.
  const Case cases[] = {{"[Alerter]", true},   {"[]", true},          {"[iniend]", true},
                        {"[", false},          {"]", false},          {"", false},
                        {" [Alerter]", false}, {"[Alerter] ", false}, {"text [x]", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(isHeaderLine(c.line), c.header) << '"' << c.line << '"';
  }
}

TEST(ExtraDescriptionsTest, TheHeaderIsFoundByDisplayNameWithoutRegardToCase) {
  // The first line has no brackets, and the second is not a header because of its trailing space.
  // The case-blind match at index 2 is therefore found before the exact match at index 3.
  const std::vector<std::string> lines = {"Alerter", "[Computer Browser] ", "[computer BROWSER]",
                                          "[Computer Browser]"};
  EXPECT_EQ(findExtraDescriptionHeader(lines, "Computer Browser"), 2);
  EXPECT_EQ(findExtraDescriptionHeader(lines, "Alerter"), -1);
  // An empty file gives -1, the same as a name that is absent.
  EXPECT_EQ(findExtraDescriptionHeader({}, "Alerter"), -1);
}

TEST(ExtraDescriptionsTest, AHeaderInTheWesternCodePageMatchesTheDisplayName) {
  // "[Café]" saved in code page 1252.
  const std::vector<std::string> lines = {"[Caf\xE9]", "text"};
  // A header saved in the single-byte code page still matches the UTF-8 display name, and its
  // ASCII letters match in either case.
  EXPECT_EQ(findExtraDescriptionHeader(lines, "Café"), 0);
  EXPECT_EQ(findExtraDescriptionHeader(lines, "CAFé"), 0);
}

TEST(ExtraDescriptionsTest, DisplayLines) {
  struct Case {
    const char* what;
    std::string line;
    std::string shown;
  };
  // A line that is valid UTF-8 is kept as it is; otherwise the whole line is read as code page
  // 1252. Tab is kept, while other control bytes and bytes with no 1252 character are replaced.
  const Case cases[] = {
      {"plain text", "Plain text\twith a tab", "Plain text\twith a tab"},
      {"valid UTF-8 stays", "Ünïcödé €", "Ünïcödé €"},
      {"code page 1252", "Caf\xE9 \x80 \x93quoted\x94", "Café € “quoted”"},
      {"bytes 1252 has no character for", "a\x81z", "a\xEF\xBF\xBDz"},
      {"NUL and other control characters", std::string("a\0b\x01\x7F", 5),
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a truncated UTF-8 sequence makes the line 1252", "\xC3", "Ã"},
      {"an overlong form is not UTF-8", "\xC0\xAF", "À¯"},
      {"an encoded surrogate is not UTF-8", "\xED\xA0\x80", "í\xC2\xA0\xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(displayLine(c.line), c.shown) << c.what;
  }
}

TEST(ExtraDescriptionsTest, SectionTextRunsToTheNextHeaderOrTheEnd) {
  // Blank lines right after the header are dropped, while blank lines inside and at the end are
  // kept. A section of only blank lines gives nothing.
  const std::vector<std::string> lines = {"[A]", "", "", "a1", "", "a2", "[B]", "b1", ""};
  EXPECT_EQ(extraDescriptionText(lines, 0), (std::vector<std::string>{"a1", "", "a2"}));
  EXPECT_EQ(extraDescriptionText(lines, 6), (std::vector<std::string>{"b1", ""}));
  EXPECT_TRUE(extraDescriptionText({"[A]", "", ""}, 0).empty());
}

TEST(ExtraDescriptionsTest, AHugeSectionIsCutAtTheLimitOnACharacterBoundary) {
  // One enormous line, as a binary file without line breaks gives, of two-byte characters.
  std::string huge;
  // MaxShownDescriptionBytes two-byte characters make one line of twice the limit.
  for (std::size_t i = 0; i < MaxShownDescriptionBytes; ++i) {
    huge += "é";
  }
  const std::vector<std::string> text = extraDescriptionText({"[A]", "short", huge, "after"}, 0);
  ASSERT_EQ(text.size(), 3u);
  EXPECT_EQ(text[0], "short");
  // The kept text, with one newline between its two lines, fits the limit. An even byte count
  // shows that the cut fell between characters.
  EXPECT_LE(text[0].size() + 1 + text[1].size(), MaxShownDescriptionBytes);
  EXPECT_EQ(text[1].size() % 2, 0u) << "a character was split";
  EXPECT_EQ(text[2], DescriptionCut);

  // Many lines that together pass the limit.
  std::vector<std::string> many = {"[A]"};
  // limit/10 lines of nine bytes each cost ten bytes with their line break, which fills the limit
  // before the last line is reached.
  many.insert(many.end(), MaxShownDescriptionBytes / 10, std::string(9, 'x'));
  many.push_back("over the limit");
  const std::vector<std::string> cut = extraDescriptionText(many, 0);
  EXPECT_EQ(cut.back(), DescriptionCut);
  std::size_t bytes = 0;
  for (std::size_t i = 0; i + 1 < cut.size(); ++i) {
    bytes += cut[i].size() + 1;
  }
  // Each kept line adds its bytes plus one, so the final line's break is counted too. That is why
  // the bound allows one byte over the limit.
  EXPECT_LE(bytes, MaxShownDescriptionBytes + 1);
}

}  // namespace
}  // namespace corvane
