/*
 * Checks common::writeFileAtomically and common::readFile inside a TempFolder. Writes replace the
 * target whole, leave no extra file behind, keep the old permissions, and refuse a read-only
 * target with the platform's access-denied message. A failed write leaves the target and folder as
 * they were. readFile returns the exact bytes or throws a FileError giving a kind and the path,
 * and it enforces its byte limit even when the reported size is 0.
 */
#include "common/atomic_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "support/temp_folder.h"

using corvane::testing::TempFolder;

namespace {

using common::FileError;

#ifdef _WIN32
// The Windows system error code for access denied; elsewhere errno's EACCES. Both are turned into
// text through std::system_category.
constexpr int AccessDeniedError = 5;
#else
constexpr int AccessDeniedError = EACCES;
#endif

class AtomicFile : public ::testing::Test {
 protected:
  TempFolder folder;
};

TEST_F(AtomicFile, ReplacesTheTargetAndLeavesNoTemporaryFile) {
  const auto target = folder / "a.ini";
  // The explicit length of 7 keeps the NUL and 0xff bytes, which a plain C string would cut at the
  // NUL.
  common::writeFileAtomically(target, std::string("first\0\xff", 7));
  EXPECT_EQ(TempFolder::readFile(target), std::string("first\0\xff", 7));
  common::writeFileAtomically(target, "second");
  EXPECT_EQ(TempFolder::readFile(target), "second");
  common::writeFileAtomically(target, "");
  EXPECT_EQ(TempFolder::readFile(target), "");
  // After three replacements the folder still holds one entry, so no temporary file remains.
  EXPECT_EQ(folder.entryCount(), 1u);
}

TEST_F(AtomicFile, KeepsThePermissionsOfTheReplacedFile) {
  const auto target = folder / "a.ini";
  TempFolder::writeFile(target, "old");
  using std::filesystem::perms;
  // Owner read and write plus group read; the replacement must end up with the same mode.
  std::filesystem::permissions(target, perms::owner_read | perms::owner_write | perms::group_read);
  common::writeFileAtomically(target, "new");
  EXPECT_EQ(std::filesystem::status(target).permissions(),
            perms::owner_read | perms::owner_write | perms::group_read);
}

// A read-only target is not replaced, whoever writes (root included): the write fails with the
// platform's access-denied error, as the platform's own replace does.
TEST_F(AtomicFile, AReadOnlyTargetIsNotReplaced) {
  const auto target = folder / "settings.ini";
  TempFolder::writeFile(target, "old content");
  using std::filesystem::perms;
  const perms readOnly = perms::owner_read | perms::group_read | perms::others_read;
  std::filesystem::permissions(target, readOnly);
  try {
    common::writeFileAtomically(target, "new content");
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.kind(), FileError::Kind::WriteFailed);
    EXPECT_EQ(std::string(error.what()), "Cannot write \"" + target.string() + "\": " +
                                             std::system_category().message(AccessDeniedError));
  }
  // After the refusal, content, mode and entry count are all unchanged.
  EXPECT_EQ(TempFolder::readFile(target), "old content");
  EXPECT_EQ(std::filesystem::status(target).permissions(), readOnly);
  EXPECT_EQ(folder.entryCount(), 1u);
}

TEST_F(AtomicFile, FailureLeavesTheTargetAndTheFolderAsTheyWere) {
  struct Case {
    const char* name;
    std::filesystem::path target;
  };
  const auto existing = folder / "keep.ini";
  TempFolder::writeFile(existing, "old content");
  // A non-empty folder named like a file serves as an impossible target.
  std::filesystem::create_directory(folder / "folder.ini");
  TempFolder::writeFile(folder / "folder.ini" / "inside", "x");
  const Case cases[] = {
      {"folder missing", folder / "missing" / "a.ini"},
      {"target is a folder", folder / "folder.ini"},
      {"parent is a file", existing / "a.ini"},
  };
  for (const Case& c : cases) {
    try {
      common::writeFileAtomically(c.target, "new content");
      ADD_FAILURE() << c.name << ": no error";
    } catch (const FileError& error) {
      EXPECT_EQ(error.kind(), FileError::Kind::WriteFailed) << c.name;
      // The error names the target that was asked for, not any temporary file.
      EXPECT_EQ(error.path(), c.target) << c.name;
      EXPECT_NE(std::string(error.what()).find(c.target.string()), std::string::npos) << c.name;
    }
  }
  EXPECT_EQ(TempFolder::readFile(existing), "old content");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "folder.ini"));
  EXPECT_EQ(TempFolder::readFile(folder / "folder.ini" / "inside"), "x");
  // Two entries, keep.ini and folder.ini, so no failed write left anything behind, not even a
  // "missing" folder.
  EXPECT_EQ(folder.entryCount(), 2u);
}

TEST_F(AtomicFile, ReadFileGivesTheBytesOrSaysWhatIsWrong) {
  const auto file = folder / "f.bin";
  const std::string bytes("a\0b\r\n\xfe", 6);
  TempFolder::writeFile(file, bytes);
  // A limit equal to the size (6) is allowed, while 5 below gives TooLarge.
  EXPECT_EQ(common::readFile(file, 6), bytes);

  struct Case {
    std::filesystem::path path;
    std::uintmax_t limit;
    FileError::Kind kind;
  };
  // A missing parent folder is also Missing, not NotRegularFile.
  const Case cases[] = {
      {folder / "none", 100, FileError::Kind::Missing},
      {folder / "none" / "deeper", 100, FileError::Kind::Missing},
      {folder.path(), 100, FileError::Kind::NotRegularFile},
      {file, 5, FileError::Kind::TooLarge},
  };
  for (const Case& c : cases) {
    try {
      common::readFile(c.path, c.limit);
      ADD_FAILURE() << c.path << ": no error";
    } catch (const FileError& error) {
      EXPECT_EQ(error.kind(), c.kind) << c.path;
      EXPECT_NE(std::string(error.what()).find(c.path.string()), std::string::npos);
    }
  }
}

TEST_F(AtomicFile, ReadFileStopsAtTheLimitWhenTheSizeIsNotKnownInAdvance) {
  // A file of the process file system reports the size 0 but has content.
  const std::filesystem::path status = "/proc/self/status";
  if (!std::filesystem::exists(status)) {
    GTEST_SKIP() << "no process file system";
  }
  try {
    common::readFile(status, 16);
    ADD_FAILURE() << "read past the limit";
  } catch (const FileError& error) {
    EXPECT_EQ(error.kind(), FileError::Kind::TooLarge);
  }
  // With a 1 MiB limit the same file reads fully, so the earlier failure came from its content
  // passing 16 bytes.
  EXPECT_NE(common::readFile(status, 1 << 20).find("Name:"), std::string::npos);
}

}  // namespace
