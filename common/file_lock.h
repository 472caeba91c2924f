// An exclusive lock between programs, on a lock file beside what it guards, held for the length of
// a short read-modify-write. Two objects of one program on the same file exclude each other too.
#pragma once

#include <filesystem>

namespace common {

class ExclusiveFileLock {
 public:
  // Waits until the lock is free. Without a lock file that can be opened it holds nothing, and
  // the caller goes on unguarded rather than failing.
  explicit ExclusiveFileLock(const std::filesystem::path& lockFile);
  ~ExclusiveFileLock();
  ExclusiveFileLock(const ExclusiveFileLock&) = delete;
  ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

  bool held() const;

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int descriptor_ = -1;
#endif
};

}  // namespace common
