// Comma-separated values as RFC 4180 writes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

// The field as it stands, or in double quotes (inner ones doubled) when it holds a comma, a
// double quote or a line break.
std::string csvField(std::string_view text);

// The fields joined by commas, each as csvField gives it, without a line end.
std::string csvRecord(const std::vector<std::string_view>& fields);

// A file's text: a UTF-8 byte-order mark (spreadsheet programs read UTF-8 by it), then each
// record ended by CR LF.
std::string csvDocument(const std::vector<std::vector<std::string_view>>& records);

}  // namespace common
