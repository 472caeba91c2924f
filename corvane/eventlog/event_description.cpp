/*
 * Turns an event record's text into the lines of the details area: a heading, a blank line, the
 * text split at its line breaks, then one explanation line for each %number reference, whose text
 * comes from the system message table. describeEventRow finds the log component whose name matches
 * the row's evSrc and re-reads the record at the row's index. It describes the record only if its
 * record number still matches the row.
 */
#include "corvane/eventlog/event_description.h"

namespace corvane {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isLineBreak(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

std::vector<std::string> eventExplanationLines(std::string_view text,
                                               platform::SystemMessages& messages) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    // Only a '%' followed directly by a digit starts a reference; a lone or trailing '%' is passed
    // over.
    if (text[i] != '%' || i + 1 >= text.size() || !isDigit(text[i + 1])) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    // At most four digits are taken. For example, "%123456" looks up 1234, and scanning resumes at
    // "56", which then counts as plain text.
    while (end < text.size() && end - (i + 1) < 4 && isDigit(text[end])) {
      ++end;
    }
    const std::string_view digits = text.substr(i + 1, end - (i + 1));
    std::string message =
        messages.messageText(static_cast<std::uint32_t>(std::stoul(std::string(digits))));
    // A reference with no message text gets no line. Otherwise the message's last character is
    // dropped before it is quoted after `"%digits" = `.
    if (!message.empty()) {
      message.pop_back();
      lines.push_back("\"%" + std::string(digits) + "\" = " + message);
    }
    i = end;
  }
  return lines;
}

std::vector<std::string> eventDescriptionLines(std::string_view text,
                                               platform::SystemMessages& messages) {
  std::vector<std::string> lines{EventDescriptionHeading, ""};
  // Text without any line break is shown as it is, with no explanation lines.
  if (text.find_first_of("\r\n") == std::string_view::npos) {
    lines.emplace_back(text);
    return lines;
  }
  const std::vector<std::string> explanations = eventExplanationLines(text, messages);
  std::size_t start = 0;
  // The loop runs one step past the end so the last line, which has no break, is emitted. Empty
  // pieces are skipped, so "\r\n" gives one line and blank lines disappear.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || isLineBreak(text[i])) {
      if (i > start) {
        lines.emplace_back(text.substr(start, i - start));
      }
      start = i + 1;
    }
  }
  // A blank line always separates the text from the explanations, even when there are none.
  lines.emplace_back();
  lines.insert(lines.end(), explanations.begin(), explanations.end());
  return lines;
}

EventDetails describeEventRow(EventLogComponents& components, const EventRow& row,
                              platform::SystemMessages& messages) {
  NtEventLog* component = components.byEvSrc(row.evSrc);
  if (component == nullptr) {
    throw EventLogError("No event log is named '" + std::string(row.evSrc) + "'.");
  }
  const EventItem item = component->Objects(row.index);
  // The record at this index can change after the list was filled. A different record number
  // throws rather than describing some other record.
  if (item.recordNumber != row.recordNumber) {
    throw EventLogError("Event record " + std::to_string(row.recordNumber) + " of the " +
                        row.evSrc + " log no longer exists.");
  }
  EventDetails details;
  details.group = item.sourceName;
  details.lines = eventDescriptionLines(component->Items(row.index), messages);
  return details;
}

}  // namespace corvane
