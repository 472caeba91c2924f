// One JSON document on the output, indented, with a final line break.
#pragma once

#include <ostream>

#include <nlohmann/json.hpp>

namespace corvanectl {

// Bytes that are not UTF-8 are written as U+FFFD.
inline void writeJson(std::ostream& out, const nlohmann::json& document) {
  out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace corvanectl
