// The machine folder held by one process for a short read-modify-write of its files: an exclusive
// flock on the folder itself. Re-entrant within the process (one thread at a time), so a change
// that writes several files holds it once; another process, or another machine object on the
// same folder, waits until it is released.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>

namespace platform::sim {

class FolderLock {
 public:
  // Without a folder that can be opened the lock holds only within the process.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  void lock();
  void unlock();

 private:
  std::recursive_mutex mutex_;
  int depth_ = 0;
  int descriptor_ = -1;
};

// What tells a file's versions apart: a file replaced by renaming has a new inode, one written in
// place a new size or time of writing.
struct FileStamp {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  long long size = 0;
  long long writtenNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// Nothing when nothing is at the path.
std::optional<FileStamp> fileStampOf(const std::filesystem::path& path);

}  // namespace platform::sim
