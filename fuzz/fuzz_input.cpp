/*
 * Splits fuzz input at zero bytes and keeps one scratch folder per process. The folder is made
 * once under the temp directory and emptied before each use, so every file-reading target starts
 * from an empty folder.
 */
#include "fuzz/fuzz_input.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fuzz {

std::vector<std::string_view> splitAtZeros(std::string_view input, std::size_t limit) {
  std::vector<std::string_view> parts;
  // Stops one part short of the limit so that the last part keeps the rest, zero bytes included.
  // With "a\0b\0c" and limit 2 the parts are "a" and "b\0c". A limit of 0 or 1 gives the whole
  // input as one part.
  while (parts.size() + 1 < limit) {
    const std::size_t zero = input.find('\0');
    if (zero == std::string_view::npos)
      break;
    parts.push_back(input.substr(0, zero));
    input.remove_prefix(zero + 1);
  }
  parts.push_back(input);
  return parts;
}

namespace {

struct ScratchFolder {
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      throw std::runtime_error("cannot create a scratch folder in " + pattern);
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& freshScratchFolder() {
  // The static is made on the first call, and its destructor removes the folder at process exit.
  static ScratchFolder folder;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path))
    std::filesystem::remove_all(entry.path());
  return folder.path;
}

void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write " + file.string());
}

}  // namespace fuzz
