// The catalogue as JSON: a service record, the service list, the groups.
#pragma once

#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

#include "corvane/base/catalogue.h"

namespace corvanectl {

// Every field of the record (the field names are listed in README.md).
nlohmann::json serviceJson(const corvane::ServiceRecord& record);

// An array of serviceJson for the records of `rows`, in that order.
nlohmann::json serviceListJson(const corvane::Catalogue& catalogue,
                               const std::vector<std::size_t>& rows);

// An array with one object per group entry: name, listed, members.
nlohmann::json groupsJson(const corvane::Catalogue& catalogue);

}  // namespace corvanectl
