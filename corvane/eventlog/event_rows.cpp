/*
 * Turns records into compact rows and back into the text that is shown. makeEventRow keeps the
 * numbers directly and puts each text into an EventTexts store, which hands back a number for it.
 * eventRowText reads those numbers to make a column's text only when it is needed. EventTexts also
 * ranks its texts for sorting. The type helpers map platform type codes to captions and images,
 * and column widths are kept within the limits of EventColumns.
 */
#include "corvane/eventlog/event_rows.h"

#include <algorithm>
#include <numeric>

#include "common/text.h"
#include "corvane/base/image_numbers.h"
#include "corvane/base/date_time_format.h"

namespace corvane {

// A limit of 0 leaves that side open, and a column out of range keeps the width as given. With
// Date Time's limits of 50 and 600, a width of 30 becomes 50 and 800 becomes 600.
int clampEventColumnWidth(int column, int width) {
  if (column < 0 || column >= EventColumnCount) {
    return width;
  }
  const EventColumn& spec = EventColumns[static_cast<std::size_t>(column)];
  if (spec.minWidth > 0 && width < spec.minWidth) {
    return spec.minWidth;
  }
  if (spec.maxWidth > 0 && width > spec.maxWidth) {
    return spec.maxWidth;
  }
  return width;
}

// Only the five listed codes map to their own types; 0 and every other code, such as 3, give
// EVT_SUCCESS.
TEventType eventTypeOf(std::uint16_t platformType) {
  switch (platformType) {
    case 1:
      return TEventType::EVT_ERROR;
    case 2:
      return TEventType::EVT_WARNING;
    case 4:
      return TEventType::EVT_INFORMATION;
    case 8:
      return TEventType::EVT_AUDIT_SUCCESS;
    case 16:
      return TEventType::EVT_AUDIT_FAILURE;
    default:
      return TEventType::EVT_SUCCESS;
  }
}

const char* eventTypeCaption(TEventType type) {
  switch (type) {
    case TEventType::EVT_SUCCESS:
      return "Success";
    case TEventType::EVT_ERROR:
      return "Error";
    case TEventType::EVT_WARNING:
      return "Warning";
    case TEventType::EVT_INFORMATION:
      return "Information";
    case TEventType::EVT_AUDIT_SUCCESS:
      return "Success Audit";
    case TEventType::EVT_AUDIT_FAILURE:
      return "Audit failure";
  }
  // Reached only for a value outside the enumerators, which is captioned as Success.
  return "Success";
}

int eventTypeImage(TEventType type) {
  switch (type) {
    case TEventType::EVT_ERROR:
      return image::EventError;
    case TEventType::EVT_WARNING:
      return image::EventWarning;
    case TEventType::EVT_AUDIT_SUCCESS:
      return image::AuditSuccess;
    case TEventType::EVT_AUDIT_FAILURE:
      return image::AuditFailure;
    case TEventType::EVT_SUCCESS:
    case TEventType::EVT_INFORMATION:
      return image::EventInformation;
  }
  return image::EventInformation;
}

// A text seen before returns its first number, so numbers run 0, 1, 2 in the order texts first
// appear, and each text is stored once.
std::uint32_t EventTexts::add(std::string_view text) {
  const auto found = numbers_.find(text);
  if (found != numbers_.end()) {
    return found->second;
  }
  const auto number = static_cast<std::uint32_t>(texts_.size());
  texts_.emplace_back(text);
  // The map's key views the stored copy, not `text`, which need not outlive the call.
  numbers_.emplace(texts_.back(), number);
  return number;
}

const std::vector<std::uint32_t>& EventTexts::ranks() {
  // Texts are only ever added, so an equal size means no text has come since the ranks were last
  // made.
  if (ranks_.size() == texts_.size()) {
    return ranks_;
  }
  std::vector<std::uint32_t> order(texts_.size());
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
    return common::compareServText(texts_[a], texts_[b]) < 0;
  });
  ranks_.assign(texts_.size(), 0);
  // Inverts the sorted order: for texts B, A, C the sorted order is 1, 0, 2 and the ranks become
  // 1, 0, 2. Texts that compare alike get distinct, adjacent ranks in no set order.
  for (std::uint32_t place = 0; place < order.size(); ++place) {
    ranks_[order[place]] = place;
  }
  return ranks_;
}

EventRow makeEventRow(const EventItem& item, const char* evSrc, EventTexts& texts) {
  EventRow row;
  row.timeGenerated = item.timeGenerated;
  row.evSrc = evSrc;
  row.index = item.index;
  row.recordNumber = item.recordNumber;
  // Keeps the low 16 bits, so an identifier of 65537 reads as 1.
  row.id = item.eventId & 0xFFFF;
  row.source = texts.add(item.sourceName);
  // A category named Logon with number 12 is stored as "Logon (12)"; an empty name gives " (12)".
  row.category = texts.add(item.categoryName + " (" + std::to_string(item.category) + ")");
  row.user = texts.add(item.userName.empty() ? std::string_view("N/A") : item.userName);
  row.computer = texts.add(item.computerName);
  row.type = eventTypeOf(item.eventType);
  return row;
}

std::string eventRowText(const EventRow& row, int column, const EventTexts& texts,
                         platform::Clock& clock) {
  switch (column) {
    case EventTypeColumn:
      return eventTypeCaption(row.type);
    case EventDateTimeColumn:
      // The stored time is converted to local time by `clock` each time the text is made.
      return DateTimeText(clock.toLocalTime(row.timeGenerated));
    case EventSourceColumn:
      return texts[row.source];
    case EventCategoryColumn:
      return texts[row.category];
    case EventIndexColumn:
      return std::to_string(row.index);
    case EventNumberColumn:
      return std::to_string(row.recordNumber);
    case EventIdColumn:
      return std::to_string(row.id);
    case EventUserColumn:
      return texts[row.user];
    case EventComputerColumn:
      return texts[row.computer];
    case EventEvSrcColumn:
      return row.evSrc;
    // A column out of range shows an empty text.
    default:
      return {};
  }
}

}  // namespace corvane
