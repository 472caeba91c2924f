#include "platform/sim/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "support/temp_folder.h"

using corvane::testing::TempFolder;
using platform::sim::FolderLock;

namespace {

// Whether another open of the folder (another program) could take the lock now.
bool freeForAnother(const TempFolder& folder) {
  const int descriptor = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
  const bool taken = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
  ::close(descriptor);
  return taken;
}

// Held, the folder is closed to others until the outermost hold of this process is released.
TEST(FolderLockTest, HeldAgainstOthersUntilTheOutermostRelease) {
  TempFolder folder;
  FolderLock lock(folder.path());
  EXPECT_TRUE(freeForAnother(folder));
  lock.lock();
  EXPECT_FALSE(freeForAnother(folder));
  lock.lock();
  lock.unlock();
  EXPECT_FALSE(freeForAnother(folder));
  lock.unlock();
  EXPECT_TRUE(freeForAnother(folder));
}

}  // namespace
