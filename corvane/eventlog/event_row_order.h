// The order of the event list's rows by a column, as EventLogCompare puts them, worked out for a
// million rows in a fraction of a second.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "corvane/eventlog/event_rows.h"

namespace corvane {

// `order` (positions in `rows`, top to bottom) sorted by `column` and its flag (set: Date Time
// and the numbers largest first, the texts ascending); rows that compare equal keep their order.
// One key per row is worked out once and the keys are sorted a byte at a time; `between` runs
// after each step, so that the caller can let messages run. A column out of range leaves the
// order as it is.
std::vector<std::uint32_t> eventRowOrder(const std::vector<EventRow>& rows,
                                         std::vector<std::uint32_t> order, EventTexts& texts,
                                         int column, bool flag,
                                         const std::function<void()>& between = {});

}  // namespace corvane
