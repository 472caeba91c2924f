// The search box of the event list: which rows stay listed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/eventlog/event_list.h"

namespace corvane {

// How many rows a search looks at between two runs of the pending messages.
inline constexpr std::size_t RowsBetweenSearchMessages = 1024;

// Whether each row of the list (from the top) stays listed: the text, letter case ignored, in the
// row's source or user, or in the lines of its description, which `descriptionOf` reads only when
// those do not hold it. An empty text lists every row. Every RowsBetweenSearchMessages rows
// `letMessagesRun` is called; when it answers false (a newer search has begun) the search stops
// and answers nothing.
std::optional<std::vector<bool>> listedEventRows(
    const EventList& list, std::string_view text,
    const std::function<std::vector<std::string>(const EventRow&)>& descriptionOf,
    const std::function<bool()>& letMessagesRun);

}  // namespace corvane
