// The limit on what the description panel shows of one description, the registry's or the
// additional one, so that a huge text (one line without spaces, a binary file) cannot hold up
// the panel.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace corvane {

// The longest description the panel shows; the rest of a longer one is left out.
inline constexpr std::size_t MaxShownDescriptionBytes = 64 * 1024;
inline constexpr const char* DescriptionCut =
    " - the rest of this description is longer than 64 KiB and not shown - ";

// The lines of one description as the panel shows them, at most MaxShownDescriptionBytes with a
// line break counted after each line: the line that passes the limit is cut on a UTF-8 character
// boundary and followed by a line DescriptionCut, and later lines are left out.
class ShownDescription {
 public:
  // False once the description is cut: the caller need not offer more lines.
  bool add(std::string line);
  std::vector<std::string> take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
  std::size_t bytes_ = 0;
  bool cut_ = false;
};

}  // namespace corvane
