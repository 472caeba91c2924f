/*
 * Collects description lines up to a byte cap, with one break counted after each line, and cuts
 * the line that passes the cap on a UTF-8 character boundary.
 */
#include "corvane/catalogue/description_cap.h"

#include <string_view>

namespace corvane {

namespace {

// The end of the last whole UTF-8 character at or before `limit`.
std::size_t characterBoundary(std::string_view text, std::size_t limit) {
  // Steps back over continuation bytes so the cut lands before a character's first byte. Callers
  // pass a limit below the size, so text[limit] is in range.
  while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) {
    --limit;
  }
  return limit;
}

}  // namespace

bool ShownDescription::add(std::string line) {
  if (cut_) {
    return false;
  }
  // Room is zero once the counted bytes reach the cap.
  const std::size_t room =
      bytes_ < MaxShownDescriptionBytes ? MaxShownDescriptionBytes - bytes_ : 0;
  if (line.size() > room) {
    line.resize(characterBoundary(line, room));
    if (!line.empty()) {
      lines_.push_back(std::move(line));
    }
    lines_.emplace_back(DescriptionCut);
    cut_ = true;
    return false;
  }
  // The + 1 counts the line break: lines of 10 and 20 bytes use 32.
  bytes_ += line.size() + 1;
  lines_.push_back(std::move(line));
  return true;
}

}  // namespace corvane
