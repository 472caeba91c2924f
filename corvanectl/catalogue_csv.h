// The catalogue as CSV text (fields quoted as RFC 4180 says, lines ended by a line feed).
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "corvane/base/catalogue.h"

namespace corvanectl {

// A header and one row per record of `rows` (indexes into the service table), in that order.
void writeServiceList(std::ostream& out, const corvane::Catalogue& catalogue,
                      const std::vector<std::size_t>& rows);

// A header and one row per member of each group entry (one with an empty member for an empty
// group), in table order; Listed is 1 for a group of the platform's order list, else 0.
void writeGroups(std::ostream& out, const corvane::Catalogue& catalogue);

}  // namespace corvanectl
