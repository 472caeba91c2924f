// What the fuzz targets share: the input as text, split into parts, and a scratch folder for
// the readers that take a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The parts of the input between zero bytes; at most `limit` parts, the last one takes the rest.
std::vector<std::string_view> splitAtZeros(std::string_view input, std::size_t limit);

// A folder of this process's own, emptied on every call, removed at exit.
const std::filesystem::path& freshScratchFolder();

void writeBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace fuzz
