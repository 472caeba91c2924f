// Which records `list` prints: the filter of the service list, the search text, the state and
// the start type, all of which a row must pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "corvane/base/catalogue.h"
#include "corvanectl/ctl_command_line.h"

namespace corvanectl {

// Whether a service or driver of this type passes the filter, as in the service list.
bool passesFilter(std::int32_t serviceType, ListFilter filter);

// The indexes of the records that pass every filter of `options`, in catalogue order.
std::vector<std::size_t> selectedRows(const corvane::Catalogue& catalogue, const Options& options);

}  // namespace corvanectl
