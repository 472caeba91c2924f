/*
 * Tests saving one service's description section into the description files, one file per kind of
 * system, through SaveDescription and DoSave. The fixture writes the four Shipped files where
 * program.ExtraDescFiles points. It makes XP the running system, so the fourth file is the one
 * reloaded into program.ExtraDescriptions after a save, and seeds that list with 'stale' so a test
 * can see whether a reload happened. ScriptedDialogs records each box shown and answers from its
 * script. Problems with a file are reported in a box and the save still returns true, while a text
 * that would open another section makes it return false and write nothing.
 */
#include "corvane/editors/description_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "corvane/catalogue/extra_descriptions_file.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

using corvane::testing::TempFolder;

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::AskedDialog;
using testing::ScriptedDialogs;

// Index k is the file at program.ExtraDescFiles[k]. The second file lacks Messenger and the third
// lacks Alerter. The fourth has a comment line, a lower-case header and a blank line before its
// text.
const char* const Shipped[4] = {
    "[Alerter]\r\nOther systems.\r\n\r\n[Messenger]\r\nm\r\n\r\n[iniend]\r\n",
    "[Alerter]\r\nWindows 2000.\r\n\r\n[iniend]\r\n",
    "[Messenger]\r\nm 2003\r\n\r\n[iniend]\r\n",
    "; notes\r\n[alerter]\r\n\r\nWindows XP.\r\n\r\n[Messenger]\r\nm XP\r\n[iniend]\r\n",
};

// The running system is XP: its file is the fourth.
class DescriptionSave : public ::testing::Test {
 protected:
  DescriptionSave() {
    program.InstallDir = folder.path();
    // The file paths are built from InstallDir, so InstallDir is set first.
    FillExtraDescFiles(program);
    program.OsKind = OsKindWindowsXP;
    fs::create_directories(folder / "descriptions");
    for (std::size_t k = 0; k < 4; ++k) {
      TempFolder::writeFile(path(k), Shipped[k]);
    }
    program.ExtraDescriptions.Lines = {"stale"};
  }

  fs::path path(std::size_t k) const { return fs::path(program.ExtraDescFiles[k]); }
  std::string contents(std::size_t k) const { return TempFolder::readFile(path(k)); }
  // Every save here is for the Alerter section; fileIndex picks the file when saveAll is false.
  bool save(const std::string& text, bool saveAll, int fileIndex) {
    return SaveDescription(program, dialogs, "Alerter", text, saveAll, fileIndex);
  }

  TempFolder folder;
  ProgramState program;
  ScriptedDialogs dialogs;
};

TEST_F(DescriptionSave, IntoOneFileLeavesTheOthersAndReloadsTheRunningSystemsFile) {
  // The newline in the text becomes CRLF, and the new section ends with one blank line.
  EXPECT_TRUE(save("New 2000 text.\nSecond line.", false, 1));
  EXPECT_EQ(contents(1), "[Alerter]\r\nNew 2000 text.\r\nSecond line.\r\n\r\n[iniend]\r\n");
  for (const std::size_t untouched : {0, 2, 3}) {
    EXPECT_EQ(contents(untouched), Shipped[untouched]);
  }
  EXPECT_TRUE(dialogs.asked.empty());
  // Reloaded from the XP file, which was not changed.
  EXPECT_EQ(program.ExtraDescriptions.Lines.at(3), "Windows XP.");

  // The lower-case [alerter] header is matched and kept as written. The blank line that stood
  // before the old text goes, so the section becomes header, text, then a blank line.
  EXPECT_TRUE(save("XP now.", false, 3));
  EXPECT_EQ(contents(3),
            "; notes\r\n[alerter]\r\nXP now.\r\n\r\n[Messenger]\r\nm XP\r\n[iniend]\r\n");
  EXPECT_EQ(program.ExtraDescriptions.Lines,
            (std::vector<std::string>{"; notes", "[alerter]", "XP now.", "", "[Messenger]", "m XP",
                                      "[iniend]"}));
}

TEST_F(DescriptionSave, IntoAllGivesEveryFileTheSameSectionBesideItsOwnEntries) {
  // With saveAll every file is written and fileIndex 0 picks nothing. The third file, which had no
  // Alerter section, gets one added just before [iniend].
  EXPECT_TRUE(save("Everywhere.", true, 0));
  EXPECT_EQ(contents(0), "[Alerter]\r\nEverywhere.\r\n\r\n[Messenger]\r\nm\r\n\r\n[iniend]\r\n");
  EXPECT_EQ(contents(1), "[Alerter]\r\nEverywhere.\r\n\r\n[iniend]\r\n");
  EXPECT_EQ(contents(2),
            "[Messenger]\r\nm 2003\r\n\r\n[Alerter]\r\nEverywhere.\r\n\r\n[iniend]\r\n");
  EXPECT_EQ(contents(3),
            "; notes\r\n[alerter]\r\nEverywhere.\r\n\r\n[Messenger]\r\nm XP\r\n[iniend]\r\n");
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(program.ExtraDescriptions.indexOf("[ALERTER]"), 1);
}

TEST_F(DescriptionSave, AnEmptyTextRemovesTheSectionFromEveryFile) {
  // Removal takes the header, its text and its trailing blank line. The third file has no such
  // section and stays byte for byte as shipped.
  EXPECT_TRUE(save("", true, 0));
  EXPECT_EQ(contents(0), "[Messenger]\r\nm\r\n\r\n[iniend]\r\n");
  EXPECT_EQ(contents(1), "[iniend]\r\n");
  EXPECT_EQ(contents(2), Shipped[2]);
  EXPECT_EQ(contents(3), "; notes\r\n[Messenger]\r\nm XP\r\n[iniend]\r\n");
}

TEST_F(DescriptionSave, OtherLinesKeepTheirBytesAndGetCrLf) {
  // The explicit length keeps the zero byte, and everything after it, in the string.
  const std::string binary("bytes \x01\x02\x00\xff\xfe end", 16);
  // A bare LF, a lone CR and a missing final line end are each read as line breaks. Every line is
  // written back ending in CRLF with its bytes unchanged.
  TempFolder::writeFile(path(0), "[Alerter]\nold\n[Binary]\n" + binary + "\rcaf\xe9\n[iniend]");
  EXPECT_TRUE(save("new", false, 0));
  EXPECT_EQ(contents(0),
            "[Alerter]\r\nnew\r\n\r\n[Binary]\r\n" + binary + "\r\ncaf\xe9\r\n[iniend]\r\n");
}

// A missing file is reported in one box whose text starts with the path and 'on load :' followed
// by a reason. The file is then created holding only the new section and [iniend].
TEST_F(DescriptionSave, AMissingFileIsReportedThenCreatedWithTheSectionAlone) {
  fs::remove(path(2));
  EXPECT_TRUE(save("Fresh.", false, 2));
  ASSERT_EQ(dialogs.asked.size(), 1u);
  const AskedDialog& box = dialogs.asked[0];
  EXPECT_EQ(box.caption, "error");
  EXPECT_EQ(box.icon, DialogIcon::Error);
  EXPECT_EQ(box.buttons, DialogButtons::Ok);
  const std::string lead = program.ExtraDescFiles[2] + "\non load :\n";
  EXPECT_EQ(box.text.substr(0, lead.size()), lead);
  EXPECT_GT(box.text.size(), lead.size());
  EXPECT_EQ(contents(2), "[Alerter]\r\nFresh.\r\n\r\n[iniend]\r\n");
}

TEST_F(DescriptionSave, AMissingDescriptionsFolderIsCreated) {
  // With the folder gone, each of the four files fails to load and is reported, then the folder
  // and the files are made.
  fs::remove_all(folder / "descriptions");
  EXPECT_TRUE(save("Fresh.", true, 0));
  EXPECT_EQ(dialogs.asked.size(), 4u);  // one "on load" box per file
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(contents(k), "[Alerter]\r\nFresh.\r\n\r\n[iniend]\r\n");
  }
  EXPECT_EQ(program.ExtraDescriptions.indexOf("[Alerter]"), 0);
}

TEST_F(DescriptionSave, AFileThatCannotBeReadIsReportedAndLeftAsItIs) {
  // A folder where the file should be, and a file too large to load.
  fs::remove(path(0));
  // Path(0) becomes a folder and path(1) is grown to 17 MiB, the added bytes being zeros, so
  // neither file can be loaded.
  fs::create_directories(path(0));
  fs::resize_file(path(1), 17 * 1024 * 1024);
  // Both saves still return true, and each file gets one 'on load' box and is not written.
  EXPECT_TRUE(save("Lost?", false, 0));
  EXPECT_TRUE(save("Lost?", false, 1));
  ASSERT_EQ(dialogs.asked.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(dialogs.asked[k].caption, "error");
    EXPECT_EQ(dialogs.asked[k].buttons, DialogButtons::Ok);
    EXPECT_EQ(dialogs.asked[k].text.rfind(program.ExtraDescFiles[k] + "\non load :\n", 0), 0u);
  }
  EXPECT_TRUE(fs::is_directory(path(0)));
  EXPECT_EQ(fs::file_size(path(1)), 17u * 1024 * 1024);
  const std::string shipped = Shipped[1];
  EXPECT_EQ(TempFolder::readFile(path(1)).substr(0, shipped.size()), shipped);
}

TEST_F(DescriptionSave, AReadOnlyFileAsksRetryOrIgnoreAndStaysAsItWas) {
  fs::permissions(path(3), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Two Retries then Ignore: the write is tried three times, and each failure is shown with Retry
  // and Ignore buttons.
  dialogs.answers = {DialogResult::Retry, DialogResult::Retry, DialogResult::Ignore};
  EXPECT_TRUE(save("Refused.", false, 3));
  ASSERT_EQ(dialogs.asked.size(), 3u);
  const std::string lead =
      "When saving file: " + program.ExtraDescFiles[3] + "\nerror encountered:\n";
  for (const AskedDialog& box : dialogs.asked) {
    EXPECT_EQ(box.text.rfind(lead, 0), 0u);
    EXPECT_GT(box.text.size(), lead.size());
    EXPECT_EQ(box.caption, "error");
    EXPECT_EQ(box.icon, DialogIcon::Error);
    EXPECT_EQ(box.buttons, DialogButtons::RetryIgnore);
  }
  EXPECT_EQ(contents(3), Shipped[3]);
  // Nothing temporary is left beside the file.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder / "descriptions")) {
    ++entries;
  }
  EXPECT_EQ(entries, 4u);
  // The reload still gives the XP file as it was.
  EXPECT_EQ(program.ExtraDescriptions.Lines.at(3), "Windows XP.");
}

// Answers Retry after making the file writable again.
class FixingDialogs : public ScriptedDialogs {
 public:
  std::function<void()> fix;
  // Records the box as the base class does, makes the file writable, then answers Retry so the
  // next write succeeds. fix must be set before the first box, since calling an empty
  // std::function throws.
  DialogResult messageBox(const std::string& text, const std::string& caption, DialogIcon icon,
                          DialogButtons buttons, BoxOwner owner = BoxOwner::MainWindow) override {
    ScriptedDialogs::messageBox(text, caption, icon, buttons, owner);
    fix();
    return DialogResult::Retry;
  }
};

TEST_F(DescriptionSave, RetryWritesAgain) {
  fs::permissions(path(0), fs::perms::owner_read);
  FixingDialogs fixing;
  fixing.fix = [this] { fs::permissions(path(0), fs::perms::owner_read | fs::perms::owner_write); };
  // DoSave is called directly with the file path: one box is shown, then the retried write lands.
  DoSave(program.ExtraDescFiles[0], "Alerter", "After retry.", fixing);
  EXPECT_EQ(fixing.asked.size(), 1u);
  EXPECT_EQ(contents(0), "[Alerter]\r\nAfter retry.\r\n\r\n[Messenger]\r\nm\r\n\r\n[iniend]\r\n");
}

TEST_F(DescriptionSave, ATextThatWouldBeginAnotherSectionIsNotSaved) {
  // The second line of the text is a section header, so saving is refused. The save returns false,
  // shows one box quoting that line, changes no file and does no reload, as 'stale' shows.
  EXPECT_FALSE(save("Mine.\n[Messenger]\nTaken over.", true, 0));
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].caption, "error");
  EXPECT_NE(dialogs.asked[0].text.find("\"[Messenger]\""), std::string::npos);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(contents(k), Shipped[k]);
  }
  EXPECT_EQ(program.ExtraDescriptions.Lines, std::vector<std::string>{"stale"});
}

}  // namespace
}  // namespace corvane
