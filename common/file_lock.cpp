/*
 * Takes an exclusive whole-file lock in the constructor and drops it in the destructor, using
 * LockFileEx on Windows and flock elsewhere; held() reports whether the lock was taken.
 */
#include "common/file_lock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace common {

#ifdef _WIN32

ExclusiveFileLock::ExclusiveFileLock(const std::filesystem::path& lockFile) {
  const HANDLE file = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return;
  OVERLAPPED whole{};
  // An offset of 0 with a MAXDWORD,MAXDWORD length covers the whole file; without
  // LOCKFILE_FAIL_IMMEDIATELY the call waits.
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    CloseHandle(file);
    return;
  }
  // The handle is stored only on success, so held() and the destructor see nullptr after any
  // failure.
  handle_ = file;
}

ExclusiveFileLock::~ExclusiveFileLock() {
  if (handle_ == nullptr)
    return;
  OVERLAPPED whole{};
  UnlockFileEx(handle_, 0, MAXDWORD, MAXDWORD, &whole);
  CloseHandle(handle_);
}

bool ExclusiveFileLock::held() const {
  return handle_ != nullptr;
}

#else

ExclusiveFileLock::ExclusiveFileLock(const std::filesystem::path& lockFile) {
  // The file is created when missing and is never deleted, so every later locker opens the same
  // file.
  const int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor < 0)
    return;
  int locked = 0;
  // A signal can interrupt the blocking wait, so flock is called again.
  do {
    locked = ::flock(descriptor, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    ::close(descriptor);
    return;
  }
  descriptor_ = descriptor;
}

ExclusiveFileLock::~ExclusiveFileLock() {
  if (descriptor_ >= 0)
    ::close(descriptor_);  // releases the lock
}

bool ExclusiveFileLock::held() const {
  return descriptor_ >= 0;
}

#endif

}  // namespace common
