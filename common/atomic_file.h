// Reading whole files and replacing files in one piece.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace common {

class FileError : public std::runtime_error {
 public:
  enum class Kind { Missing, NotRegularFile, TooLarge, ReadFailed, WriteFailed };
  FileError(Kind kind, const std::filesystem::path& path, const std::string& reason);
  Kind kind() const { return kind_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  Kind kind_;
  std::filesystem::path path_;
};

// The path as a text for messages; never throws.
std::string pathText(const std::filesystem::path& path);

// Writes the bytes to a new file beside the target, forces them to the disk and renames the new
// file over the target. On failure the target is as it was, the new file is removed, and a
// FileError (WriteFailed) says why. A target that may not be written (read-only, even for the
// superuser) fails with the platform's access-denied error, as the platform's replace does.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The whole content of a regular file. Throws FileError: Missing when nothing is at the path,
// NotRegularFile for a folder or device, TooLarge past maxBytes, ReadFailed otherwise.
std::string readFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

// The content of a regular file handed to `piece` in order, a piece at a time, so that the file
// is never held whole; throws as readFile does (TooLarge possibly after some pieces).
void readFileInPieces(const std::filesystem::path& path, std::uintmax_t maxBytes,
                      const std::function<void(std::string_view)>& piece);

}  // namespace common
