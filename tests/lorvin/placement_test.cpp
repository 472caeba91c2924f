/*
 * Checks how the four main-window placement keys of the LorvinStyle section are read from and
 * written to an INI settings file. ReadPlacement takes a parsed IniDocument and a fallback
 * placement, and every case here passes Current as that fallback. ReadPlacementFile and
 * WritePlacementFile take a path. The write tests check the result both as raw bytes and through
 * the reader.
 */
#include "lorvin/lorvin_placement.h"

#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "support/temp_folder.h"

namespace lorvin {
namespace {

using corvane::testing::TempFolder;

// Each of the four fields differs from every number in the cases, so a field that was not read
// shows as its own value. The field order is left, top, width, height: the first case has
// MainLeft=10 and MainTop=20 and expects {10, 20, 800, 600}.
const Placement Current{307, 223, 710, 494};

TEST(LorvinPlacement, ReadsEachKeyFallingBackToTheCurrentValue) {
  struct Case {
    const char* name;
    const char* text;
    Placement expected;
  };
  // Section and key names match without regard to case, and spaces around '=' are allowed. A value
  // that is not wholly a number ("high", empty, "12px") leaves its field at Current. A '$' prefix
  // reads as hexadecimal, so $10 gives a top of 16. When the section appears twice, the later key
  // wins.
  const Case cases[] = {
      {"all four",
       "[LorvinStyle]\r\nMainTop=20\r\nMainLeft=10\r\nMainWidth=800\r\nMainHeight=600\r\n",
       {10, 20, 800, 600}},
      {"missing section", "[Other]\r\nMainTop=20\r\n", Current},
      {"some keys", "[lorvinstyle]\r\nmainwidth = 900\r\n", {307, 223, 900, 494}},
      {"not a number", "[LorvinStyle]\r\nMainTop=high\r\nMainLeft=\r\nMainWidth=12px\r\n", Current},
      {"hexadecimal and negative",
       "[LorvinStyle]\r\nMainTop=$10\r\nMainLeft=-8\r\n",
       {-8, 16, 710, 494}},
      {"last occurrence wins",
       "[LorvinStyle]\r\nMainTop=1\r\n[LorvinStyle]\r\nMainTop=2\r\n",
       {307, 2, 710, 494}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadPlacement(common::IniDocument::parse(c.text), Current), c.expected);
  }
}

TEST(LorvinPlacement, UnreadableFilesGiveTheCurrentPlacement) {
  TempFolder folder;
  EXPECT_EQ(ReadPlacementFile(folder.path("missing.ini"), Current), Current);
  EXPECT_EQ(ReadPlacementFile(folder.path(), Current), Current);  // a folder
  // Bytes that do not parse as text must fall back to Current just as a missing file or a folder
  // does.
  const std::string binary = folder.write("binary.ini", std::string("\0\xff[\x01=\n", 6));
  EXPECT_EQ(ReadPlacementFile(binary, Current), Current);
}

TEST(LorvinPlacement, WritingKeepsEverythingElseOfTheFile) {
  TempFolder folder;
  const std::string file = folder.write("settings.ini",
                                        "[Main]\r\nTop=5\r\n[LorvinStyle]\r\nMainLeft=1\r\nOther="
                                        "keep\r\n[Console]\r\nFont=Tahoma\r\n");
  // The existing MainLeft is replaced where it stands, the three missing keys are added after
  // Other in the order top, width, height, and each section ends up followed by one blank line.
  WritePlacementFile(file, {10, 20, 800, 600});
  EXPECT_EQ(common::readFile(file, 1 << 20),
            "[Main]\r\nTop=5\r\n\r\n"
            "[LorvinStyle]\r\nMainLeft=10\r\nOther=keep\r\nMainTop=20\r\nMainWidth=800\r\n"
            "MainHeight=600\r\n\r\n"
            "[Console]\r\nFont=Tahoma\r\n\r\n");
  EXPECT_EQ(ReadPlacementFile(file, Current), (Placement{10, 20, 800, 600}));
}

TEST(LorvinPlacement, WritingStartsFromTheFileAsItIsNow) {
  TempFolder folder;
  const std::string file = folder.path("settings.ini");
  WritePlacementFile(file, {1, 2, 3, 4});
  // Corvane writes its own keys meanwhile; the next write of Lorvin keeps them.
  common::IniDocument::modifyFile(
      file, [](common::IniDocument& settings) { settings.writeString("Main", "Width", "898"); });
  // The second write reads the file afresh, so the Main Width key added between the writes
  // survives. LorvinStyle still holds exactly four keys and has no duplicates.
  WritePlacementFile(file, {5, 6, 7, 8});
  const common::IniDocument settings = common::IniDocument::open(file);
  EXPECT_EQ(settings.readString("Main", "Width", ""), "898");
  EXPECT_EQ(settings.readString("LorvinStyle", "MainLeft", ""), "5");
  EXPECT_EQ(settings.keyNames("LorvinStyle").size(), 4u);
}

TEST(LorvinPlacement, AFileThatCannotBeWrittenIsLeftAsItWas) {
  TempFolder folder;
  const std::string settingsFolder = folder.path("settings.ini");
  std::filesystem::create_directories(settingsFolder);
  // The path names a folder, so the write throws IniError, and the folder must still be there
  // afterwards.
  EXPECT_THROW(WritePlacementFile(settingsFolder, Current), common::IniError);
  EXPECT_TRUE(std::filesystem::is_directory(settingsFolder));
}

}  // namespace
}  // namespace lorvin
