/*
 * Builds CSV text: csvDocument ends each csvRecord line, which joins fields quoted by csvField.
 */
#include "common/csv.h"

namespace common {

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string quoted = "\"";
  for (const char c : text) {
    // Inner quotes are doubled, so say "hi" becomes "say ""hi""".
    if (c == '"') {
      quoted += '"';
    }
    quoted += c;
  }
  return quoted + '"';
}

std::string csvRecord(const std::vector<std::string_view>& fields) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) {
      record += ',';
    }
    record += csvField(fields[i]);
  }
  return record;
}

// An empty record list still yields the byte-order mark.
std::string csvDocument(const std::vector<std::vector<std::string_view>>& records) {
  std::string text = "\xEF\xBB\xBF";
  for (const std::vector<std::string_view>& record : records) {
    text += csvRecord(record);
    text += "\r\n";
  }
  return text;
}

}  // namespace common
