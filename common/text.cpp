/*
 * Byte-wise text helpers: case-blind comparing, searching, hashing and ordering, trimming,
 * splitting and strict integer parsing. parseDecimal and parseInteger share parseSigned.
 * parseSigned strips a sign and, for parseInteger, a hex prefix; parseMagnitude then checks each
 * digit against overflow.
 */
#include "common/text.h"

#include <algorithm>
#include <limits>

namespace common {

std::string toLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    c = toLowerAscii(c);
  }
  return lower;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (toLowerAscii(a[i]) != toLowerAscii(b[i])) {
      return false;
    }
  }
  return true;
}

bool containsIgnoreCase(std::string_view text, std::string_view part) {
  const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                 [](char a, char b) { return toLowerAscii(a) == toLowerAscii(b); });
  // An empty part matches at begin(), which equals end() for an empty text, hence the extra test.
  return found != text.end() || part.empty();
}

std::size_t hashIgnoringCase(std::string_view text) {
  // FNV-1a constants applied to lower-cased bytes, so texts that equalsIgnoreCase finds equal hash
  // alike.
  std::size_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash = (hash ^ static_cast<unsigned char>(toLowerAscii(c))) * 1099511628211ull;
  }
  return hash;
}

bool isBlankOrControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Space, every control byte below it and DEL count; bytes 0x80 and above, as in UTF-8, do not.
  return byte <= 0x20 || byte == 0x7F;
}

std::string_view trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isBlankOrControl(text[begin])) {
    ++begin;
  }
  while (end > begin && isBlankOrControl(text[end - 1])) {
    --end;
  }
  return text.substr(begin, end - begin);
}

// Yields one more piece than there are separators: "a,,b" gives a, an empty piece and b, and an
// empty text gives one empty piece.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t found = text.find(separator, start);
    if (found == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, found - start));
    start = found + 1;
  }
}

int compareServText(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(toLowerAscii(a[i]));
    const auto y = static_cast<unsigned char>(toLowerAscii(b[i]));
    if (x != y) {
      return x < y ? -1 : 1;
    }
  }
  // Equal case-blind prefixes put the shorter text first: "ab" sorts before "ABC".
  if (a.size() != b.size()) {
    return a.size() < b.size() ? -1 : 1;
  }
  // Alike but for case: the first difference decides, a lower-case letter first.
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) {
      // "abc" against "aBc" differs first at index 1, where a holds the lower-case letter, so the
      // result is -1.
      return toLowerAscii(a[i]) == a[i] ? -1 : 1;
    }
  }
  return 0;
}

namespace {

int digitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  }
  // In base 10 the letters are rejected because their values reach the base.
  return value < base ? value : -1;
}

// Digits in the base, with the sign already taken off; nothing when the magnitude passes limit.
std::optional<std::uint64_t> parseMagnitude(std::string_view digits, int base,
                                            std::uint64_t limit) {
  if (digits.empty()) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (char c : digits) {
    const int digit = digitValue(c, base);
    if (digit < 0) {
      return std::nullopt;
    }
    // Tests value * base + digit > limit without overflowing: with limit 127, value 12 and digit 8
    // stop, since 12 > (127 - 8) / 10 = 11.
    if (value > (limit - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(base)) {
      return std::nullopt;
    }
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
  }
  return value;
}

template <typename Int>
std::optional<Int> parseSigned(std::string_view text, bool allowHex) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // Prefixes follow the sign, so "-$10" is -16; "0x" alone leaves no digits and fails.
  if (allowHex && !text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (allowHex && text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // A negative value may reach max + 1, so for int32 the text "-2147483648" parses.
  const auto max = static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
  const std::optional<std::uint64_t> magnitude =
      parseMagnitude(text, base, negative ? max + 1 : max);
  if (!magnitude) {
    return std::nullopt;
  }
  if (negative) {
    // Negate in the unsigned domain so that the smallest value does not overflow.
    return static_cast<Int>(~*magnitude + 1);
  }
  return static_cast<Int>(*magnitude);
}

}  // namespace

std::optional<std::int64_t> parseDecimal(std::string_view text) {
  return parseSigned<std::int64_t>(text, false);
}

std::optional<std::int32_t> parseInteger(std::string_view text) {
  return parseSigned<std::int32_t>(text, true);
}

}  // namespace common
