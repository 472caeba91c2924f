/*
 * Checks composeServiceDetails, which turns a ServiceRecord and the lines of an extra-descriptions
 * file into the text of the description pane. Alongside the text it returns the bold byte ranges,
 * a fail-colour flag and copies of the executable path and group. entry builds the input record,
 * and boldTexts turns each bold range back into the text it covers so that the ranges can be
 * compared as strings. The cases cover finding a service's section, bolding notes, the
 * failed-entry colour and cutting an oversized registry description at MaxShownDescriptionBytes
 * with the DescriptionCut marker.
 */
#include "corvane/catalogue/service_details.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/catalogue/extra_descriptions.h"

namespace corvane {
namespace {

// Fills only the fields composeServiceDetails reads here. A FailMark of 0, the default, gives no
// fail colour. The fixed path and group are what the executable-and-group case compares against.
ServiceRecord entry(const std::string& display, const std::string& description, int failMark = 0) {
  ServiceRecord r;
  r.DisplayName = display;
  r.DescriptionText = description;
  r.FailMark = failMark;
  // The doubled backslashes are C++ escapes, so the stored path has single ones.
  r.ExecutablePath = "C:\\WINDOWS\\System32\\svchost.exe -k netsvcs";
  r.GroupText = "NetworkProvider";
  return r;
}

// The bold stretches as the texts they cover.
std::vector<std::string> boldTexts(const ServiceDetails& details) {
  std::vector<std::string> texts;
  for (const TextRange& range : details.Bold) {
    // Each range holds a byte offset and a length into Text, so substr gives exactly the bolded
    // characters.
    texts.push_back(details.Text.substr(range.start, range.length));
  }
  return texts;
}

TEST(ServiceDetailsTest, PanelTextFromTheRegistryAndTheExtraDescriptions) {
  // A bracketed line is a header naming a service by its display name, matched whatever the letter
  // case. The section's text runs to the next header, and the last section runs to the end of the
  // file when no [iniend] line closes it.
  const std::vector<std::string> file = {
      "lines before the first header are ignored",
      "[ALERTER]",
      "",
      "line A",
      "",
      "line B",
      "[Messenger]",
      "text of Messenger",
      "[Empty Section]",
      "[Last Without End]",
      "last text",
      "",
      "still last text",
  };
  struct Case {
    const char* what;
    std::string display;
    std::string description;
    std::string panel;
  };
  // Worked example: "Alerter" matches "[ALERTER]". The empty line right after the header is
  // dropped, and "line A", "", "line B" become "line A\n\nline B" under the second heading. In the
  // last case "line A" finds nothing, because only header lines name services.
  const Case cases[] = {
      {"no section: the registry description alone", "Browser", "Keeps the list.",
       "Description:\nKeeps the list."},
      {"a registry description over several lines", "Browser", "one\r\ntwo\rthree\nfour",
       "Description:\none\ntwo\nthree\nfour"},
      {"header in other letter case; empty lines after the header dropped, inner ones kept",
       "Alerter", "Sends alerts.",
       "Description:\nSends alerts.\n\nAdditional description:\nline A\n\nline B"},
      {"a description ending in a line break gets no second empty line", "Alerter",
       "Sends alerts.\r\n",
       "Description:\nSends alerts.\n\nAdditional description:\nline A\n\nline B"},
      {"an empty registry description", "Messenger", "",
       "Description:\n\nAdditional description:\ntext of Messenger"},
      {"a header followed by a header", "Empty Section", "x",
       "Description:\nx\n\nAdditional description:"},
      {"the last section without [iniend] runs to the end", "Last Without End", "x",
       "Description:\nx\n\nAdditional description:\nlast text\n\nstill last text"},
      {"a header line inside a section is never a service's text", "line A", "x",
       "Description:\nx"},
  };
  for (const Case& c : cases) {
    const ServiceDetails details = composeServiceDetails(entry(c.display, c.description), file);
    EXPECT_EQ(details.Text, c.panel) << c.what;
    const std::vector<std::string> bold = boldTexts(details);
    // The "Description:" heading is always the first bold range.
    ASSERT_FALSE(bold.empty()) << c.what;
    EXPECT_EQ(bold[0], "Description:") << c.what;
    // Whether a section was found is read off the expected text, so the bold count is 2 when the
    // second heading appears and 1 otherwise.
    const bool additional = c.panel.find("Additional description:") != std::string::npos;
    EXPECT_EQ(bold.size(), additional ? 2u : 1u) << c.what;
    if (additional) {
      EXPECT_EQ(bold[1], "Additional description:") << c.what;
    }
  }
}

TEST(ServiceDetailsTest, FirstNoteAndFirstTakeNoteAreBold) {
  // Within one section only the first "Note:" and the first "Take Note:" get bold ranges; "Note:
  // three" gets none.
  const std::vector<std::string> file = {"[Spooler]", "Note: one", "Take Note: two", "Note: three",
                                         "[iniend]"};
  const ServiceDetails details =
      composeServiceDetails(entry("Print Spooler", "note: lower case is not matched"), file);
  // "Print Spooler" does not match the header "[Spooler]", so only the registry text is shown, and
  // it shown unchanged.
  EXPECT_EQ(details.Text, "Description:\nnote: lower case is not matched");

  const ServiceDetails spooler = composeServiceDetails(entry("Spooler", "Spools."), file);
  // There are four ranges: the two headings, then the first "Note:" and then "Take Note:".
  ASSERT_EQ(spooler.Bold.size(), 4u);
  const std::size_t firstNote = spooler.Text.find("Note: one");
  EXPECT_EQ(spooler.Bold[2].start, firstNote);
  // A length of 5 covers "Note:" alone, not the rest of its line.
  EXPECT_EQ(spooler.Bold[2].length, 5u);
  EXPECT_EQ(spooler.Text.substr(spooler.Bold[3].start, spooler.Bold[3].length), "Take Note:");
  EXPECT_EQ(spooler.Bold[3].start, spooler.Text.find("Take Note:"));
}

TEST(ServiceDetailsTest, AFailedEntryIsRedWithItsMarkerEvenWithAnAdditionalDescription) {
  const std::vector<std::string> file = {"[Broken]", "extra", "[iniend]"};
  // A FailMark of -1 with the error text sets FailColour, and the matching section is still
  // appended under its heading.
  const ServiceDetails details =
      composeServiceDetails(entry("Broken", " - error querying service config - ", -1), file);
  EXPECT_TRUE(details.FailColour);
  EXPECT_EQ(details.Text,
            "Description:\n - error querying service config - \n\nAdditional description:\nextra");
  // The default FailMark of 0 leaves FailColour false with the same file.
  EXPECT_FALSE(composeServiceDetails(entry("Fine", "ok"), file).FailColour);
}

// A registry description is capped as the additional description is, so that a huge one without
// spaces cannot hold up the pane; the pane says that the rest is left out.
TEST(ServiceDetailsTest, AHugeRegistryDescriptionIsCutAtTheLimit) {
  const std::vector<std::string> file = {"[Huge]", "extra", "[iniend]"};
  struct Case {
    const char* what;
    std::string description;
  };
  // There are two shapes of oversized text. One is a 1 MiB run with no break at all. The other is
  // MaxShownDescriptionBytes/8 lines of "line...\r\n", 9 bytes each in the input but 8 once the CR
  // LF becomes "\n", plus a tail that goes past the limit.
  const std::vector<Case> cases = {
      {"one line without spaces", std::string(1024 * 1024, 'x')},
      {"many lines",
       [] {
         std::string text;
         for (std::size_t i = 0; i < MaxShownDescriptionBytes / 8; ++i)
           text += "line...\r\n";
         return text + "over the limit";
       }()},
  };
  for (const Case& c : cases) {
    const ServiceDetails details = composeServiceDetails(entry("Huge", c.description), file);
    const std::string heading = "Description:\n";
    // The cut text ends with the marker on a line of its own, followed by the usual additional
    // section.
    const std::string tail =
        "\n" + std::string(DescriptionCut) + "\n\nAdditional description:\nextra";
    ASSERT_GT(details.Text.size(), heading.size() + tail.size()) << c.what;
    EXPECT_EQ(details.Text.substr(0, heading.size()), heading) << c.what;
    EXPECT_EQ(details.Text.substr(details.Text.size() - tail.size()), tail) << c.what;
    // shown is the number of description bytes kept. It must not exceed the limit and may fall up
    // to 10 bytes short of it.
    const std::size_t shown = details.Text.size() - heading.size() - tail.size();
    EXPECT_LE(shown, MaxShownDescriptionBytes) << c.what;
    EXPECT_GE(shown, MaxShownDescriptionBytes - 10) << c.what;
  }
}

TEST(ServiceDetailsTest, ExecutableAndGroupComeFromTheEntry) {
  // A file of one empty line has no section, so only the record's own fields reach Executable and
  // Group.
  const ServiceDetails details = composeServiceDetails(entry("Alerter", "x"), {""});
  EXPECT_EQ(details.Executable, "C:\\WINDOWS\\System32\\svchost.exe -k netsvcs");
  EXPECT_EQ(details.Group, "NetworkProvider");
}

TEST(ServiceDetailsTest, ANoteInsideAMultiByteTextIsFoundAtItsByteOffset) {
  // The header matches the multi-byte display name byte for byte. Bold[2] comes after the two
  // headings, and its start is a byte offset, not a character count.
  const std::vector<std::string> file = {"[Café]", "Ünïcode first. Note: here", "[iniend]"};
  const ServiceDetails details = composeServiceDetails(entry("Café", "é"), file);
  ASSERT_EQ(details.Bold.size(), 3u);
  EXPECT_EQ(details.Text.substr(details.Bold[2].start, details.Bold[2].length), "Note:");
}

}  // namespace
}  // namespace corvane
