/*
 * Takes an exclusive flock on a descriptor opened on the folder itself, beneath a recursive mutex,
 * so nested lock calls in one thread only count depth and only the outermost pair takes and
 * releases the flock. Also reads a file's identity and write time.
 */
#include "platform/sim/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::sim {

FolderLock::FolderLock(const std::filesystem::path& folder)
    : descriptor_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

FolderLock::~FolderLock() {
  if (descriptor_ >= 0)
    ::close(descriptor_);
}

void FolderLock::lock() {
  mutex_.lock();
  if (depth_++ > 0 || descriptor_ < 0)
    return;
  // Retried only when a signal interrupts the wait.
  while (::flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

void FolderLock::unlock() {
  // The flock is released before the mutex, so no other thread of this process can lock in
  // between.
  if (--depth_ == 0 && descriptor_ >= 0)
    ::flock(descriptor_, LOCK_UN);
  mutex_.unlock();
}

std::optional<FileStamp> fileStampOf(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0)
    return std::nullopt;
  return FileStamp{
      static_cast<unsigned long long>(status.st_dev),
      static_cast<unsigned long long>(status.st_ino), static_cast<long long>(status.st_size),
      static_cast<long long>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

}  // namespace platform::sim
