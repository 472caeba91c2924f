/*
 * Checks the settings file: writeSavedSettings and writeCloseSettings each write their own
 * sections in a fixed order with CRLF lines and leave other sections and keys in place, while
 * readSettings fills a Settings from the file, stops at a value that is not a valid integer (font
 * styles excepted) and still places the snapshot window and the console afterwards. Each fixture
 * test works in its own temporary folder and writes settings.ini there before reading. Further
 * tests cover the size limit, unreadable and read-only files, random bytes, colour names and
 * codes, and the refresh timer period.
 */
#include "corvane/base/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "common/ini_document.h"
#include "support/temp_folder.h"

namespace corvane {
namespace {

using testing::TempFolder;

// The main window's bounds as they are now, given to every read; the snapshot window is centred on
// them, not on the bounds the file holds. Fields run top, left, width, height.
const WindowBounds MainNow{50, 50, 900, 640};

// Binary mode keeps the CRLF line ends, so the expected texts compare byte for byte.
std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// readFrom writes settings.ini in the fresh folder and reads file, so the tests rely on
// settingsFilePath naming that file there.
class SettingsFileTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::filesystem::path file = settingsFilePath(folder.path());

  void writeFile(const std::string& text) { folder.write("settings.ini", text); }

  // The settings read from a file of these lines.
  Settings readFrom(const std::string& text, ReadOutcome* outcome = nullptr) {
    writeFile(text);
    Settings settings;
    // Reads into default Settings, so keys the file lacks or that the reading never reaches keep
    // their initial values.
    const ReadOutcome result = readSettings(file, settings, MainNow);
    if (outcome != nullptr) {
      *outcome = result;
    }
    return settings;
  }
};

// Every variable away from its initial value, as the dialog and the windows could leave them.
Settings changedSettings() {
  Settings s;
  // Each colour gets a distinct red part, 0, 10, 20 and so on, so a colour read into the wrong
  // slot shows up.
  for (std::size_t i = 0; i < s.Colors.size(); ++i) {
    s.Colors[i] = rgbColor(static_cast<int>(i) * 10, 1, 2);
  }
  s.Colors[FilterPanelBk] = SystemColorBase + 25;  // a system colour without a name
  s.Colors[WindowBk] = clNone;
  s.AutoRefreshEnabled = 1;
  s.AutoRefreshInterval = 77;
  s.AutoRefreshEventLog = true;
  s.CustomPanel = true;
  s.ShowWarnings = false;
  s.Main = {11, 12, 1013, 714};
  s.MainState = MainStateMaximized;
  s.Panel4Height = 210;
  s.Panel2Width = 333;
  // Widths and orders that differ from the defaults, so both lists must really be read back.
  s.ServListColumns = {{301, 121, 81, 81, 101, 301, 101}, {6, 5, 4, 3, 2, 1, 0}};
  s.EventLogColumns = {{111, 141, 151, 141, 61, 61, 61, 101, 101, 101},
                       {1, 0, 2, 3, 4, 5, 6, 7, 9, 8}};
  s.SnapShotColumns = {{304, 122, 82, 83}, {0, 3, 1, 2}};
  s.Console = {-20, 30, 420, 310};
  s.FontName = "Courier New";
  s.FontSize = 12;
  s.FontBold = true;
  s.FontItalic = true;
  s.FontUnderline = true;
  s.FontStrikeOut = true;
  s.SaveSettings = true;  // else the reader centres the console
  s.AutoHide = false;     // else LastState is not read
  s.LastState = true;
  // Top and left are not both 0, so the reader keeps these bounds instead of centring them on
  // MainNow.
  s.RecForm = {5, 6, 607, 408};
  s.ApplyOnlyDifferences = false;
  s.FullTree = false;
  s.ActivePage = 2;
  s.ServiceList = 4;
  s.EventList = 3;
  return s;
}

// Neither writer covers every key alone: only the close writes LastState, the column sections and
// the page state, and only the save writes the colours.
TEST_F(SettingsFileTest, EveryKeyWrittenBySaveAndCloseReadsBack) {
  const Settings written = changedSettings();
  writeSavedSettings(file, written);
  writeCloseSettings(file, written);

  Settings read;
  ASSERT_TRUE(readSettings(file, read, MainNow).ok());
  EXPECT_EQ(read, written);
}

TEST_F(SettingsFileTest, SaveAndCloseWriteTheirOwnKeysInOrder) {
  Settings settings;
  // rgbColor puts red in the low byte: (255, 0, 0) is 0x000000FF, written by its name clRed, and
  // (0, 128, 255) is written as $00FF8000.
  settings.Colors[ServicesListtext] = rgbColor(255, 0, 0);
  settings.Colors[Descriptiontext] = rgbColor(0, 128, 255);
  writeSavedSettings(file, settings);
  // Each section ends with an empty line; the save writes no LastState, no columns and no page
  // state.
  EXPECT_EQ(fileText(file),
            "[Colors]\r\nServicesListtext=clRed\r\nDescriptiontext=$00FF8000\r\n"
            "Pathtext=clWhite\r\nDependenciestext=clYellow\r\nFilterPaneltext=clBlack\r\n"
            "Grouptext=clAqua\r\nServicesListBk=clBlack\r\nDescriptionBk=clBlack\r\n"
            "PathBk=clBlack\r\nDependenciesBk=clBlack\r\nFilterPanelBk=clBtnFace\r\n"
            "GroupBk=clBlack\r\nWindowBk=clBtnFace\r\n\r\n"
            "[AutoRefresh]\r\nAutoRefreshEnabled=0\r\nAutoRefreshEventLog=0\r\n"
            "AutoRefreshInterval=30\r\nCustomPanel=0\r\n\r\n"
            "[Miscellaneous]\r\nShowWarnings=1\r\n\r\n"
            "[Console]\r\nMainTop=0\r\nMainLeft=0\r\nMainWidth=400\r\nMainHeight=300\r\n"
            "FontName=Tahoma\r\nFontSize=8\r\nFontBold=0\r\nFontItalic=0\r\nFontUnderline=0\r\n"
            "FontStrikeOut=0\r\nSaveSettings=1\r\nAutoHide=1\r\n\r\n"
            "[RecForm]\r\nMainTop=0\r\nMainLeft=0\r\nMainWidth=600\r\nMainHeight=420\r\n"
            "ApplyOnlyDifferences=1\r\n\r\n"
            "[Operation]\r\nFullTree=1\r\n\r\n"
            "[WindowStyle]\r\nMainTop=50\r\nMainLeft=50\r\nMainWidth=900\r\nMainHeight=640\r\n"
            "MainState=0\r\nPanel4Height=160\r\nPanel2Width=382\r\n\r\n");

  // The close adds the column sections and the page state at the end and keeps the rest.
  const std::string saved = fileText(file);
  // SaveSettings off and new console bounds: the close must leave the stored bounds and the stored
  // SaveSettings=1 as they were.
  settings.SaveSettings = false;
  settings.Console = {1, 2, 3, 4};
  writeCloseSettings(file, settings);
  const std::string closed = fileText(file);
  // Only LastState joins the sections that were there; SaveSettings off leaves the console's
  // bounds alone.
  std::string expectedHead = saved;
  // 12 is the length of "AutoHide=1\r\n"; LastState goes right after it, inside [Console].
  expectedHead.replace(expectedHead.find("AutoHide=1\r\n"), 12, "AutoHide=1\r\nLastState=0\r\n");
  EXPECT_EQ(closed.substr(0, closed.find("[ServListColumns]")), expectedHead);
  const std::string tail = closed.substr(closed.find("[ServListColumns]"));
  // The defaults: each column section ends with an identity order under its own prefix, s_, e_ or
  // k_, and the page state holds 0, 1, 1.
  EXPECT_EQ(tail,
            "[ServListColumns]\r\nColumn0=300\r\nColumn1=120\r\nColumn2=80\r\nColumn3=80\r\n"
            "Column4=100\r\nColumn5=300\r\nColumn6=100\r\ns_0=0\r\ns_1=1\r\ns_2=2\r\ns_3=3\r\n"
            "s_4=4\r\ns_5=5\r\ns_6=6\r\n\r\n"
            "[EventLogColumns]\r\nColumn0=110\r\nColumn1=140\r\nColumn2=150\r\nColumn3=140\r\n"
            "Column4=60\r\nColumn5=60\r\nColumn6=60\r\nColumn7=100\r\nColumn8=100\r\n"
            "Column9=100\r\ne_0=0\r\ne_1=1\r\ne_2=2\r\ne_3=3\r\ne_4=4\r\ne_5=5\r\ne_6=6\r\n"
            "e_7=7\r\ne_8=8\r\ne_9=9\r\n\r\n"
            "[SnapShotColumns]\r\nColumn0=303\r\nColumn1=120\r\nColumn2=80\r\nColumn3=80\r\n"
            "k_0=0\r\nk_1=1\r\nk_2=2\r\nk_3=3\r\n\r\n"
            "[PageControlState]\r\nActivePage=0\r\nServiceList=1\r\nEventList=1\r\n\r\n");
}

// A missing file is no error, and reading does not create it.
TEST_F(SettingsFileTest, AMissingFileLeavesEveryDefault) {
  Settings settings;
  ASSERT_TRUE(readSettings(file, settings, MainNow).ok());
  Settings expected;
  // The snapshot window is centred on the main window: 50 + (640 - 420) / 2, 50 + (900 - 600) / 2.
  expected.RecForm = {160, 200, 600, 420};
  EXPECT_EQ(settings, expected);
  EXPECT_EQ(settings.Colors[ServicesListtext], rgbColor(255, 255, 255));
  EXPECT_EQ(settings.Colors[ServicesListBk], rgbColor(0, 0, 0));
  EXPECT_EQ(settings.Main, (WindowBounds{50, 50, 900, 640}));
  EXPECT_EQ(settings.Console, (WindowBounds{0, 0, 400, 300}));
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SettingsFileTest, ValuesThatAreNotWhatTheKeyHolds) {
  struct Case {
    const char* what;
    std::string file;
    std::string error;
    std::function<void(const Settings&)> check;
  };
  // Each case gives the file text (LF line ends are read like CRLF), the expected error, empty
  // when the read succeeds, and an optional check of what was read.
  const Settings initial;
  const std::vector<Case> cases = {
      {"colour name", "[Colors]\nServicesListtext=clRed\n", "",
       [](const Settings& s) { EXPECT_EQ(s.Colors[ServicesListtext], 0x000000FFu); }},
      {"colour in hexadecimal", "[Colors]\nServicesListtext=$000000FF\n", "",
       [](const Settings& s) { EXPECT_EQ(s.Colors[ServicesListtext], 0x000000FFu); }},
      {"colour in decimal", "[Colors]\nServicesListtext=255\n", "",
       [](const Settings& s) { EXPECT_EQ(s.Colors[ServicesListtext], 0x000000FFu); }},
      {"colour name in any case", "[colors]\nservicesListBk=clbtnface\n", "",
       [](const Settings& s) { EXPECT_EQ(s.Colors[ServicesListBk], 0x8000000Fu); }},
      {"system colour without a name", "[Colors]\nPathBk=$80000019\n", "",
       [](const Settings& s) { EXPECT_EQ(s.Colors[PathBk], 0x80000019u); }},
      {"colour that is no colour stops the reading",
       "[Colors]\nDescriptiontext=clBlue\nServicesListtext=red\nPathtext=clRed\n"
       "[AutoRefresh]\nAutoRefreshInterval=45\n",
       "'red' is not a valid integer value",
       [&initial](const Settings& s) {
         EXPECT_EQ(s.Colors[Descriptiontext], initial.Colors[Descriptiontext])
             << "ServicesListtext comes first";
         EXPECT_EQ(s.Colors[Pathtext], initial.Colors[Pathtext]);
         // Nothing after the failure is applied: the later [AutoRefresh] section leaves the
         // interval at 30.
         EXPECT_EQ(s.AutoRefreshInterval, 30);
       }},
      {"integer holding text",
       "[AutoRefresh]\nAutoRefreshEnabled=1\nAutoRefreshInterval=often\nCustomPanel=1\n",
       "'often' is not a valid integer value",
       [](const Settings& s) {
         // Keys read before the bad one keep their file values; those after it keep their
         // defaults.
         EXPECT_EQ(s.AutoRefreshEnabled, 1);
         EXPECT_EQ(s.AutoRefreshInterval, 30);
         EXPECT_FALSE(s.CustomPanel);
       }},
      {"empty value", "[Miscellaneous]\nShowWarnings=\n", "'' is not a valid integer value",
       [](const Settings& s) { EXPECT_TRUE(s.ShowWarnings); }},
      {"number too large for an integer", "[WindowStyle]\nMainTop=99999999999\n",
       "'99999999999' is not a valid integer value", nullptr},
      {"hexadecimal integer", "[AutoRefresh]\nAutoRefreshInterval=0x3C\nAutoRefreshEnabled=$1\n",
       "",
       [](const Settings& s) {
         // Both 0x and $ introduce hexadecimal: 0x3C is 60.
         EXPECT_EQ(s.AutoRefreshInterval, 60);
         EXPECT_EQ(s.AutoRefreshEnabled, 1);
       }},
      {"flag other than 0 is on", "[AutoRefresh]\nAutoRefreshEventLog=-7\n", "",
       [](const Settings& s) { EXPECT_TRUE(s.AutoRefreshEventLog); }},
      {"font style that is not a number keeps its value and goes on",
       "[Console]\nFontBold=yes\nFontItalic=2\nFontUnderline=\nSaveSettings=0\n", "",
       [](const Settings& s) {
         // A style that is no number, or empty, raises no error and keeps false; 2 counts as on;
         // the reading goes on to SaveSettings.
         EXPECT_FALSE(s.FontBold);
         EXPECT_TRUE(s.FontItalic);
         EXPECT_FALSE(s.FontUnderline);
         EXPECT_FALSE(s.SaveSettings);
       }},
      {"window sizes no window can have keep their values",
       "[WindowStyle]\nMainWidth=99999\nMainHeight=-1\nMainTop=-5\nPanel4Height=100000\n"
       "[Console]\nFontSize=0\nMainLeft=40000\n",
       "",
       [](const Settings& s) {
         // Out-of-range values are dropped without an error: width 99999, height -1, Panel4Height
         // 100000, font size 0 and console left 40000 keep their values, while a top of -5 is
         // taken.
         EXPECT_EQ(s.Main, (WindowBounds{-5, 50, 900, 640}));
         EXPECT_EQ(s.Panel4Height, 160);
         EXPECT_EQ(s.FontSize, 8);
         EXPECT_EQ(s.Console.Left, 0);
       }},
      {"interval 0 is kept: the timer then never fires", "[AutoRefresh]\nAutoRefreshInterval=0\n",
       "", [](const Settings& s) { EXPECT_EQ(s.AutoRefreshInterval, 0); }},
      {"LastState is ignored under AutoHide", "[Console]\nAutoHide=1\nLastState=1\n", "",
       [](const Settings& s) { EXPECT_FALSE(s.LastState); }},
      {"LastState is read without AutoHide", "[Console]\nAutoHide=0\nLastState=1\n", "",
       [](const Settings& s) { EXPECT_TRUE(s.LastState); }},
      {"a bad LastState under AutoHide is not read", "[Console]\nAutoHide=1\nLastState=x\n", "",
       nullptr},
      {"filters are read only with CustomPanel",
       "[AutoRefresh]\nCustomPanel=0\n[PageControlState]\nActivePage=1\nServiceList=3\n"
       "EventList=bad\n",
       "",
       [](const Settings& s) {
         // With CustomPanel off only ActivePage is read, so the bad EventList is never parsed and
         // raises no error.
         EXPECT_EQ(s.ActivePage, 1);
         EXPECT_EQ(s.ServiceList, 1);
         EXPECT_EQ(s.EventList, 1);
       }},
      {"filter codes are kept as they are",
       "[AutoRefresh]\nCustomPanel=1\n[PageControlState]\nActivePage=5\nServiceList=7\n"
       "EventList=2\n",
       "",
       [](const Settings& s) {
         // No range check here: 5, 7 and 2 are stored as written.
         EXPECT_EQ(s.ActivePage, 5);
         EXPECT_EQ(s.ServiceList, 7);
         EXPECT_EQ(s.EventList, 2);
       }},
      {"a huge value is quoted cut short",
       "[Colors]\nServicesListtext=" + std::string(5000, 'x') + "\n",
       "'" + std::string(200, 'x') + "...' is not a valid integer value", nullptr},
      {"the last of repeated keys and sections wins",
       "[Operation]\nFullTree=0\n[Operation]\nFullTree=1\nfulltree=0\n", "",
       [](const Settings& s) { EXPECT_FALSE(s.FullTree); }},
  };
  // The error quotes only the first 200 characters of a huge value, followed by "..."; for
  // repeated keys and sections the later one wins, names matching in any case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadOutcome outcome;
    const Settings settings = readFrom(c.file, &outcome);
    EXPECT_EQ(outcome.error, c.error);
    if (c.check) {
      c.check(settings);
    }
  }
}

TEST_F(SettingsFileTest, AFailureStopsTheReadingButNotThePlacements) {
  ReadOutcome outcome;
  const Settings settings = readFrom(
      "[WindowStyle]\nMainTop=100\nMainLeft=100\nMainWidth=1000\nMainHeight=700\n"
      "[ServListColumns]\nColumn0=250\nColumn1=wide\nColumn2=90\n"
      "[Console]\nSaveSettings=0\nMainWidth=500\n",
      &outcome);
  // [WindowStyle] before the failure is taken, Column0 is 250, Column2 keeps its default 80, and
  // [Console] after it is never read.
  EXPECT_EQ(outcome.error, "'wide' is not a valid integer value");
  EXPECT_EQ(settings.Main, (WindowBounds{100, 100, 1000, 700}));
  EXPECT_EQ(settings.ServListColumns.Widths[0], 250);
  EXPECT_EQ(settings.ServListColumns.Widths[2], 80);
  // SaveSettings stayed on: the console keeps its bounds; the snapshot window is centred.
  EXPECT_TRUE(settings.SaveSettings);
  EXPECT_EQ(settings.Console, (WindowBounds{0, 0, 400, 300}));
  // Centred on MainNow, not on the 1000 by 700 the file gave.
  EXPECT_EQ(settings.RecForm, (WindowBounds{160, 200, 600, 420}));
}

TEST_F(SettingsFileTest, PlacementOfTheSnapshotWindowAndTheConsole) {
  struct Case {
    const char* what;
    std::string file;
    WindowBounds recForm;
    WindowBounds console;
  };
  // First case: top 50 + (640 - 201) / 2 = 50 + 219 and left 50 + (900 - 301) / 2 = 50 + 299, the
  // division dropping the half. A nonzero top or left alone keeps the stored position.
  const std::vector<Case> cases = {
      {"top and left 0 centre the snapshot window on the main window as it is now",
       "[RecForm]\nMainWidth=301\nMainHeight=201\n",
       {50 + 219, 50 + 299, 301, 201},
       {0, 0, 400, 300}},
      {"top 0 and left 10 are kept",
       "[RecForm]\nMainTop=0\nMainLeft=10\n",
       {0, 10, 600, 420},
       {0, 0, 400, 300}},
      {"without SaveSettings the console is centred on the stored main bounds",
       "[WindowStyle]\nMainTop=10\nMainLeft=20\nMainWidth=901\nMainHeight=641\n"
       "[Console]\nSaveSettings=0\nMainTop=1\nMainLeft=2\nMainWidth=3\nMainHeight=4\n"
       "[RecForm]\nMainTop=1\n",
       {1, 0, 600, 420},
       {10 + 170, 20 + 250, 400, 300}},
      {"a main window smaller than the console gives halves truncated towards zero",
       "[WindowStyle]\nMainTop=0\nMainLeft=0\nMainWidth=399\nMainHeight=299\n"
       "[Console]\nSaveSettings=0\n[RecForm]\nMainTop=1\n",
       {1, 0, 600, 420},
       {0, 0, 400, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Settings settings = readFrom(c.file);
    EXPECT_EQ(settings.RecForm, c.recForm);
    // Without SaveSettings the console's stored values are ignored: 10 + (641 - 300) / 2 = 10 +
    // 170 and 20 + (901 - 400) / 2 = 20 + 250; with a smaller main window (299 - 300) / 2 and (399
    // - 400) / 2 are both 0, so it sits at 0, 0.
    EXPECT_EQ(settings.Console, c.console);
  }
}

TEST_F(SettingsFileTest, WritersKeepWhatIsNotTheirs) {
  writeFile(
      "; Lorvin and a hand-written key\r\n[LorvinStyle]\r\nMainTop=7\r\nMainLeft=8\r\n"
      "MainWidth=640\r\nMainHeight=480\r\n\r\n[Colors]\r\nServicesListtext=clRed\r\n"
      "Mine=1\r\n\r\n[WindowStyle]\r\nMainTop=1\r\n\r\n");
  Settings settings;
  settings.Main = {3, 4, 905, 645};
  writeCloseSettings(file, settings);
  const std::string closed = fileText(file);
  // Position 0 means the written file begins at [LorvinStyle], dropping the leading ';' line; the
  // foreign section, the foreign key and clRed, which the close does not write, stay, and
  // [WindowStyle] gets MainTop=3 and MainLeft=4.
  EXPECT_EQ(closed.find("[LorvinStyle]\r\nMainTop=7\r\nMainLeft=8\r\nMainWidth=640\r\n"
                        "MainHeight=480\r\n\r\n[Colors]\r\nServicesListtext=clRed\r\nMine=1\r\n"
                        "\r\n[WindowStyle]\r\nMainTop=3\r\nMainLeft=4\r\n"),
            0u)
      << closed;

  // The save then rewrites its own keys, clWhite among them, keeps Mine and the close's
  // [PageControlState], and leaves LorvinStyle as the first section.
  writeSavedSettings(file, settings);
  const common::IniDocument document = common::IniDocument::open(file);
  EXPECT_EQ(document.readString("LorvinStyle", "MainHeight", ""), "480");
  EXPECT_EQ(document.readString("Colors", "Mine", ""), "1");
  EXPECT_EQ(document.readString("Colors", "ServicesListtext", ""), "clWhite");
  EXPECT_EQ(document.readString("PageControlState", "ActivePage", ""), "0");
  EXPECT_EQ(document.sectionNames().front(), "LorvinStyle");
}

TEST_F(SettingsFileTest, DefaultsDeleteTheWholeFile) {
  writeFile("[LorvinStyle]\r\nMainTop=7\r\n\r\n[Colors]\r\nServicesListtext=clRed\r\n");
  // The whole file goes, foreign sections included, and a read afterwards gives the initial
  // colours.
  EXPECT_TRUE(deleteSettingsFile(file));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(deleteSettingsFile(file)) << "nothing to delete is no failure";

  Settings settings;
  ASSERT_TRUE(readSettings(file, settings, MainNow).ok());
  EXPECT_EQ(settings.Colors, Settings::initialColors());
}

// A read-only settings file is not replaced: the writers fail, whoever runs them.
TEST_F(SettingsFileTest, AReadOnlyFileIsNotReplaced) {
  writeFile("[Colors]\r\nServicesListtext=clRed\r\n");
  using std::filesystem::perms;
  // Read access only, for owner, group and others; both writers must throw IniError and leave the
  // text as it was.
  std::filesystem::permissions(file, perms::owner_read | perms::group_read | perms::others_read);
  EXPECT_THROW(writeSavedSettings(file, changedSettings()), common::IniError);
  EXPECT_THROW(writeCloseSettings(file, changedSettings()), common::IniError);
  EXPECT_EQ(fileText(file), "[Colors]\r\nServicesListtext=clRed\r\n");
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadKeepsEveryValueAndIsNotOverwritten) {
  // A folder stands where the file should be: the read fails with an error naming settings.ini and
  // changes nothing but the placement.
  std::filesystem::create_directories(file);
  Settings settings = changedSettings();
  // Top and left 0, so even the failed read centres the snapshot window on MainNow, giving 160,
  // 200.
  settings.RecForm = {0, 0, 600, 420};
  const ReadOutcome outcome = readSettings(file, settings, MainNow);
  EXPECT_FALSE(outcome.ok());
  EXPECT_NE(outcome.error.find("settings.ini"), std::string::npos) << outcome.error;
  Settings expected = changedSettings();
  expected.RecForm = {160, 200, 600, 420};
  EXPECT_EQ(settings, expected);

  EXPECT_THROW(writeSavedSettings(file, settings), common::IniError);
  EXPECT_THROW(writeCloseSettings(file, settings), common::IniError);
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

// A settings file is small: one past the limit is refused before it is read, with a clear message,
// and the writers leave it as it is. One at the limit is read.
TEST_F(SettingsFileTest, AFileOverTheLimitIsRefusedUnread) {
  writeFile("[Colors]\r\nServicesListtext=clRed\r\n");
  // One byte over the limit; resize_file pads the text with zero bytes.
  std::filesystem::resize_file(file, MaxSettingsFileBytes + 1);
  const std::string message =
      "The file \"" + file.string() + "\" is too large for a settings file (more than 4096 KB).";
  Settings settings;
  EXPECT_EQ(readSettings(file, settings, MainNow).error, message);
  EXPECT_EQ(settings.Colors, Settings::initialColors());
  // Each writer must throw an IniError carrying the reader's message, and the file must keep its
  // size.
  for (const auto& write : {writeSavedSettings, writeCloseSettings}) {
    try {
      write(file, settings);
      ADD_FAILURE() << "written";
    } catch (const common::IniError& failure) {
      EXPECT_EQ(std::string(failure.what()), message);
    }
  }
  EXPECT_EQ(std::filesystem::file_size(file), MaxSettingsFileBytes + 1);

  // Exactly at the limit the padded file reads without error and clRed is taken.
  std::filesystem::resize_file(file, MaxSettingsFileBytes);
  EXPECT_TRUE(readSettings(file, settings, MainNow).ok());
  EXPECT_EQ(settings.Colors[ServicesListtext], rgbColor(255, 0, 0));
}

TEST_F(SettingsFileTest, BinaryGarbageNeverCrashesAndTheWritersStillWork) {
  // A fixed seed gives every run the same bytes.
  std::mt19937 random(7);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    std::string bytes;
    for (int i = 0; i < 4000; ++i) {
      const char pieces[] = {'[', ']', '=', '\r', '\n', ';', '$', 'x', '\0', '\x80'};
      // About a third of the bytes come from pieces that open sections, split keys, start comments
      // and break lines, so the parser meets structure and not only noise.
      bytes +=
          random() % 3 == 0 ? pieces[random() % sizeof pieces] : static_cast<char>(random() % 256);
    }
    // Known sections with binary values.
    bytes += "\n[Colors]\nServicesListtext=\x01\xff\n";
    Settings settings;
    writeFile(bytes);
    const ReadOutcome outcome = readSettings(file, settings, MainNow);
    // The binary ServicesListtext value cannot be read, so the read fails and that colour keeps
    // its initial value.
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(settings.Colors[ServicesListtext], Settings::initialColors()[ServicesListtext]);
    // Both writers must replace the garbage with a file that then reads without error.
    writeCloseSettings(file, settings);
    writeSavedSettings(file, settings);
    Settings again;
    EXPECT_TRUE(readSettings(file, again, MainNow).ok());
  }
}

TEST(SettingsColors, NamesAndCodes) {
  // Every named colour reads by its name and survives a write and a read back.
  for (const NamedColor& named : ColorNames) {
    SCOPED_TRACE(named.name);
    EXPECT_EQ(colorFromString(named.name), named.code);
    EXPECT_EQ(colorFromString(colorToString(named.code)), named.code);
  }
  struct Case {
    ColorCode code;
    const char* text;
  };
  // Codes with a name are written by it, the rest as $ and eight hexadecimal digits, 0x80000019
  // among them.
  const Case cases[] = {
      {0x000000FF, "clRed"},        {0x00FF8000, "$00FF8000"}, {0x8000000F, "clBtnFace"},
      {0x80000019, "$80000019"},    {clNone, "clNone"},        {clDefault, "clDefault"},
      {0x00C0DCC0, "clMoneyGreen"}, {0x80000005, "clWindow"},  {0xFFFFFFFF, "$FFFFFFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(colorToString(c.code), c.text);
  }
  // Decimal -1 wraps to 0xFFFFFFFF and 0x is taken as hexadecimal; a value over 32 bits, a word
  // and the empty string give nullopt.
  EXPECT_EQ(colorFromString("-1"), 0xFFFFFFFFu);
  EXPECT_EQ(colorFromString("0x80000000"), 0x80000000u);
  EXPECT_EQ(colorFromString("$100000000"), std::nullopt);
  EXPECT_EQ(colorFromString("red"), std::nullopt);
  EXPECT_EQ(colorFromString(""), std::nullopt);
}

TEST(SettingsTimer, PeriodOfTheAutoRefreshTimer) {
  // Seconds become milliseconds; 0 and negative intervals give 0, and INT_MAX stays INT_MAX
  // instead of overflowing.
  EXPECT_EQ(autoRefreshPeriodMs(30), 30000);
  EXPECT_EQ(autoRefreshPeriodMs(0), 0);
  EXPECT_EQ(autoRefreshPeriodMs(-5), 0);
  EXPECT_EQ(autoRefreshPeriodMs(INT_MAX), INT_MAX);
  EXPECT_EQ(filterCode({false, false, true, false}), 3);
  EXPECT_EQ(filterCode({false, false, false, false}), 0);
}

}  // namespace
}  // namespace corvane
