/*
 * Reads whole files under a size limit and replaces files all at once. writeFileAtomically rejects
 * folders, special files, unwritable files and missing parent folders. It then hands the bytes to
 * the platform's writeAndReplace, which creates a uniquely named temporary beside the target,
 * writes and flushes it, and renames it over the target. Each failure closes and deletes the
 * temporary and then throws a FileError through failWrite. readFile collects what readFileInPieces
 * streams in 64 KiB blocks, checking the limit before opening and again while reading.
 */
#include "common/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace common {

namespace fs = std::filesystem;

namespace {

// Builds FileError's message, e.g. Cannot write "a.txt": it is a folder.
std::string describe(const char* action, const fs::path& path, const std::string& reason) {
  return std::string(action) + " \"" + pathText(path) + "\": " + reason;
}

[[noreturn]] void failWrite(const fs::path& path, const std::string& reason) {
  throw FileError(FileError::Kind::WriteFailed, path, reason);
}

// The system's message for an error number, used for both errno and GetLastError codes.
std::string systemReason(int code) {
  return std::system_category().message(code);
}

// A name beside the target that no other file has yet; the caller creates it exclusively and
// asks again when it lost a race.
fs::path temporaryNameBeside(const fs::path& target, unsigned attempt) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char hexDigits[] = "0123456789abcdef";
  std::string suffix = ".";
  // XOR with the attempt number makes each retry differ even if the generator repeats a draw.
  std::uint64_t bits = random() ^ attempt;
  // Twelve hex digits use the low 48 bits, low nibble first; with ".tmp" the suffix is 17
  // characters long.
  for (int i = 0; i < 12; ++i) {
    suffix += hexDigits[bits & 0xF];
    bits >>= 4;
  }
  suffix += ".tmp";
  // Keep the name well inside the usual 255-character limit of one path component.
  fs::path::string_type stem = target.filename().native().substr(0, 120);
  fs::path name = fs::path(stem);
  name += suffix;
  return target.parent_path() / name;
}

// After this many name collisions the last creation error is reported.
constexpr unsigned kCreateAttempts = 16;

#ifdef _WIN32
constexpr int kAccessDenied = ERROR_ACCESS_DENIED;
#else
constexpr int kAccessDenied = EACCES;
#endif

// The existing file may not be written: it has no write permission for anyone (the platform's
// read-only attribute), which holds for the superuser too, or this process may not write it.
bool mayNotBeWritten([[maybe_unused]] const fs::path& path, const fs::file_status& status) {
  using fs::perms;
  if ((status.permissions() & (perms::owner_write | perms::group_write | perms::others_write)) ==
      perms::none) {
    return true;
  }
#ifdef _WIN32
  return false;
#else
  return ::access(path.c_str(), W_OK) != 0;
#endif
}

#ifdef _WIN32

void writeAndReplace(const fs::path& target, std::string_view bytes) {
  fs::path temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  // The loop repeats only while the chosen name was already taken; any other creation error ends
  // it at once.
  for (unsigned attempt = 0; attempt < kCreateAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = temporaryNameBeside(target, attempt);
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
      break;
    }
  }
  if (file == INVALID_HANDLE_VALUE) {
    failWrite(target, systemReason(static_cast<int>(GetLastError())));
  }
  // failWrite never returns, so each discard call ends the function after closing and deleting the
  // temporary.
  auto discard = [&](DWORD error) {
    CloseHandle(file);
    DeleteFileW(temporary.c_str());
    failWrite(target, systemReason(static_cast<int>(error)));
  };
  while (!bytes.empty()) {
    // WriteFile takes a DWORD count, so large buffers go in chunks of at most 1 GiB; a short write
    // leaves the rest for the next round.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
      discard(GetLastError());
    }
    bytes.remove_prefix(written);
  }
  if (!FlushFileBuffers(file)) {
    discard(GetLastError());
  }
  if (!CloseHandle(file)) {
    // The error is saved first because DeleteFileW may overwrite it.
    const DWORD error = GetLastError();
    DeleteFileW(temporary.c_str());
    failWrite(target, systemReason(static_cast<int>(error)));
  }
  // REPLACE_EXISTING lets the move replace the target, and WRITE_THROUGH returns only once the
  // move has reached the disk.
  if (!MoveFileExW(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    DeleteFileW(temporary.c_str());
    failWrite(target, systemReason(static_cast<int>(error)));
  }
}

#else

void writeAndReplace(const fs::path& target, std::string_view bytes) {
  fs::path temporary;
  int fd = -1;
  for (unsigned attempt = 0; attempt < kCreateAttempts && fd < 0; ++attempt) {
    temporary = temporaryNameBeside(target, attempt);
    // O_EXCL fails when the name exists, so two writers never share a temporary; 0666 is reduced
    // by the umask.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) {
      break;
    }
  }
  if (fd < 0) {
    failWrite(target, systemReason(errno));
  }
  auto discard = [&](int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    failWrite(target, systemReason(error));
  };
  // A replaced file keeps its permissions.
  struct stat existing {};
  // This only happens when the target exists; the mask keeps the permission, set-id and sticky
  // bits and drops the file-type bits.
  if (::stat(target.c_str(), &existing) == 0 && ::fchmod(fd, existing.st_mode & 07777) != 0) {
    discard(errno);
  }
  while (!bytes.empty()) {
    // write may take fewer bytes than asked, so the loop continues with the rest; EINTR just
    // retries.
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      discard(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  // Syncing before the rename keeps the target from ever naming content that is not yet on disk.
  if (::fsync(fd) != 0) {
    discard(errno);
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    failWrite(target, systemReason(error));
  }
  // The temporary is in the target's folder, so the rename stays within one file system and
  // replaces the target in one step.
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    failWrite(target, systemReason(error));
  }
  // Make the rename itself durable; the new content is in place either way.
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // Failing to open or sync the folder is ignored.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
}

#endif

}  // namespace

// string() can throw on Windows for names the narrow code page cannot hold; the UTF-8 form is then
// copied byte for byte.
std::string pathText(const fs::path& path) {
  try {
    return path.string();
  } catch (const std::exception&) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
  }
}

FileError::FileError(Kind kind, const fs::path& path, const std::string& reason)
    : std::runtime_error(
          describe(kind == Kind::WriteFailed ? "Cannot write" : "Cannot read", path, reason)),
      kind_(kind),
      path_(path) {}

void writeFileAtomically(const fs::path& path, std::string_view bytes) {
  std::error_code error;
  // The error code is not read here; a status that cannot be read counts as missing, and the later
  // write reports the real failure.
  const fs::file_status status = fs::status(path, error);
  if (fs::is_directory(status)) {
    failWrite(path, "it is a folder");
  }
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    failWrite(path, "it is not a regular file");
  }
  // The rename would replace a read-only file; the platform refuses to.
  if (fs::exists(status) && mayNotBeWritten(path, status)) {
    failWrite(path, systemReason(kAccessDenied));
  }
  const fs::path folder = path.parent_path();
  if (!folder.empty() && !fs::is_directory(folder, error)) {
    const bool exists = fs::exists(folder, error);
    failWrite(path,
              "\"" + pathText(folder) + (exists ? "\" is not a folder" : "\" does not exist"));
  }
  writeAndReplace(path, bytes);
}

void readFileInPieces(const fs::path& path, std::uintmax_t maxBytes,
                      const std::function<void(std::string_view)>& piece) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // This is tested before error, because a missing file also sets error and must be reported as
  // Missing.
  if (status.type() == fs::file_type::not_found) {
    throw FileError(FileError::Kind::Missing, path, "the file does not exist");
  }
  if (error) {
    throw FileError(FileError::Kind::ReadFailed, path, error.message());
  }
  if (fs::is_directory(status)) {
    throw FileError(FileError::Kind::NotRegularFile, path, "it is a folder");
  }
  if (!fs::is_regular_file(status)) {
    throw FileError(FileError::Kind::NotRegularFile, path, "it is not a regular file");
  }
  const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
  // If the size cannot be read, this early check is skipped; the loop below still enforces the
  // limit.
  const std::uintmax_t size = fs::file_size(path, error);
  if (!error && size > maxBytes) {
    throw FileError(FileError::Kind::TooLarge, path, tooLarge);
  }
  // Cleared so that a failed open with no errno gets the plain message, not an old code.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int code = errno;
    throw FileError(FileError::Kind::ReadFailed, path,
                    code != 0 ? systemReason(code) : std::string("it cannot be opened"));
  }
  // The file may have grown since its size was read: never take more than the limit allows.
  std::vector<char> buffer(65536);
  std::uintmax_t read = 0;
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto count = static_cast<std::size_t>(in.gcount());
    read += count;
    // Checked before piece is called, so no byte beyond maxBytes is handed on: with a limit of
    // 70000 and a 100000-byte file, only the first 65536 bytes are passed before the throw.
    if (read > maxBytes) {
      throw FileError(FileError::Kind::TooLarge, path, tooLarge);
    }
    if (count > 0) {
      piece(std::string_view(buffer.data(), count));
    }
  }
  // Reaching the end sets eofbit and failbit, not badbit, so only a real read error throws here.
  if (in.bad()) {
    throw FileError(FileError::Kind::ReadFailed, path, "the file could not be read to its end");
  }
}

std::string readFile(const fs::path& path, std::uintmax_t maxBytes) {
  std::string bytes;
  std::error_code error;
  // Reserving only within the limit avoids a large allocation for a file that will be refused
  // anyway.
  const std::uintmax_t size = fs::file_size(path, error);
  if (!error && size <= maxBytes) {
    bytes.reserve(static_cast<std::size_t>(size));
  }
  readFileInPieces(path, maxBytes, [&](std::string_view piece) { bytes.append(piece); });
  return bytes;
}

}  // namespace common
