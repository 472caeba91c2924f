/*
 * Decides row by row which rows of the event list a search text keeps, checking the source and
 * user texts before asking for a row's description lines.
 */
#include "corvane/eventlog/event_search.h"

#include <algorithm>

#include "common/text.h"
#include "corvane/eventlog/event_rows.h"

namespace corvane {

namespace {

constexpr int SourceColumn = 2;
constexpr int UserColumn = 7;

}  // namespace

std::optional<std::vector<bool>> listedEventRows(
    const EventList& list, std::string_view text,
    const std::function<std::vector<std::string>(const EventRow&)>& descriptionOf,
    const std::function<bool()>& letMessagesRun) {
  // An empty text marks every row listed and returns at once, without calling either callback.
  std::vector<bool> listed(list.size(), text.empty());
  if (text.empty()) {
    return listed;
  }
  for (std::size_t position = 0; position < list.size(); ++position) {
    // Position 0 is skipped, so letMessagesRun first runs before row 1024 and then every 1024
    // rows; a false answer throws away the rows already checked.
    if (position % RowsBetweenSearchMessages == 0 && position > 0 && !letMessagesRun()) {
      return std::nullopt;
    }
    const EventRow& row = list.row(position);
    if (common::containsIgnoreCase(list.text(row, SourceColumn), text) ||
        common::containsIgnoreCase(list.text(row, UserColumn), text)) {
      listed[position] = true;
      continue;
    }
    const std::vector<std::string> lines = descriptionOf(row);
    listed[position] = std::any_of(lines.begin(), lines.end(), [text](const std::string& line) {
      return common::containsIgnoreCase(line, text);
    });
  }
  return listed;
}

}  // namespace corvane
