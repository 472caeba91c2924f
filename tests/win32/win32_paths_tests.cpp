// Files in folders whose names hold letters outside ASCII: the program's paths are UTF-8 texts,
// and every file they name is the one the wide-character system calls see.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "common/atomic_file.h"
#include "corvane/base/file_paths.h"
#include "corvane/base/settings.h"
#include "corvane/snapshot/snapshot_file.h"
#include "platform/win32/wide_text.h"
#include "win32_test_support.h"

namespace {

using platform::win32::narrow;

bool fileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

class Win32NonAsciiFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temporary[MAX_PATH];
    const DWORD chars = GetTempPathW(MAX_PATH, temporary);
    folder_ = std::wstring(temporary, chars) + L"J\u00FCrgen " +
              platform::win32::widen(win32_test::uniqueName("corvane"));
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    installDir_ = narrow(folder_);
    ASSERT_NE(installDir_.find("J\xC3\xBCrgen"), std::string::npos);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(folder_), ignored);
  }

  std::wstring folder_;
  std::string installDir_;  // UTF-8, as the program holds it
};

TEST_F(Win32NonAsciiFolder, SettingsFileIsWrittenAndReadWhereItsPathSays) {
  corvane::Settings written;
  written.FontName = "Courier New";
  corvane::writeSavedSettings(corvane::settingsFilePath(installDir_), written);
  EXPECT_TRUE(fileExists(folder_ + L"\\settings.ini"));

  corvane::Settings read;
  EXPECT_TRUE(corvane::readSettings(corvane::settingsFilePath(installDir_), read, {}).ok());
  EXPECT_EQ(read.FontName, "Courier New");
  EXPECT_EQ(common::pathText(corvane::settingsFilePath(installDir_)),
            installDir_ + "\\settings.ini");
}

TEST_F(Win32NonAsciiFolder, SnapshotFileFromTheDialogsTextIsWrittenAndReadThere) {
  const std::string file = installDir_ + "\\M\xC3\xBCller.snapshot";  // as the dialog returns it
  corvane::WriteSnapshotFile(corvane::pathOf(file), true, false,
                             {{"Alerter", "Alerter", "manual", "stopped"}});
  EXPECT_TRUE(fileExists(folder_ + L"\\M\u00FCller.snapshot"));
  const corvane::SnapshotReading reading = corvane::ReadSnapshotFile(corvane::pathOf(file));
  EXPECT_FALSE(reading.error) << *reading.error;
  ASSERT_EQ(reading.Entries.size(), 2u);  // the options section, then the entry
  EXPECT_EQ(reading.Entries[1].Name, "Alerter");
  EXPECT_EQ(corvane::textOf(corvane::pathOf(file).filename()), "M\xC3\xBCller.snapshot");
  // A failure names the file as the program shows texts: in UTF-8.
  const std::string missing = installDir_ + "\\absent.snapshot";
  EXPECT_EQ(*corvane::ReadSnapshotFile(corvane::pathOf(missing)).error,
            "The file \"" + missing + "\" does not exist.");
}

}  // namespace
