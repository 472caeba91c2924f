// The rows of the event list: the ten columns, what each row shows for a record, and the types'
// captions and images.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "corvane/eventlog/event_log_state.h"
#include "corvane/eventlog/nt_event_log.h"
#include "platform/clock.h"

namespace corvane {

struct EventColumn {
  const char* caption;
  int width;
  bool centred;
  int minWidth;  // 0: no limit
  int maxWidth;
};

inline constexpr int EventTypeColumn = 0;
inline constexpr int EventDateTimeColumn = 1;
inline constexpr int EventSourceColumn = 2;
inline constexpr int EventCategoryColumn = 3;
inline constexpr int EventIndexColumn = 4;
inline constexpr int EventNumberColumn = 5;
inline constexpr int EventIdColumn = 6;
inline constexpr int EventUserColumn = 7;
inline constexpr int EventComputerColumn = 8;
inline constexpr int EventEvSrcColumn = 9;

inline constexpr std::array<EventColumn, EventColumnCount> EventColumns{{
    {"Type", 110, false, 0, 0},
    {"Date Time", 140, true, 50, 600},
    {"Source", 150, false, 50, 600},
    {"Category", 140, false, 50, 600},
    {"Index", 60, true, 50, 100},
    {"Number", 60, true, 50, 100},
    {"ID", 60, true, 50, 600},
    {"User", 100, false, 50, 600},
    {"Computer", 100, false, 50, 600},
    {"EvSrc", 100, false, 50, 600},
}};

// A width brought within the column's limits.
int clampEventColumnWidth(int column, int width);

// The component's TEventType: any other platform type reads as EVT_SUCCESS.
enum class TEventType : std::uint16_t {
  EVT_SUCCESS = 0,
  EVT_ERROR = 1,
  EVT_WARNING = 2,
  EVT_INFORMATION = 4,
  EVT_AUDIT_SUCCESS = 8,
  EVT_AUDIT_FAILURE = 16,
};
TEventType eventTypeOf(std::uint16_t platformType);
const char* eventTypeCaption(TEventType type);
int eventTypeImage(TEventType type);

// The texts of a list's rows, each kept once: a row holds the numbers of its texts.
class EventTexts {
 public:
  EventTexts() = default;
  // Moved, never copied: the index points into the texts.
  EventTexts(EventTexts&&) = default;
  EventTexts& operator=(EventTexts&&) = default;
  EventTexts(const EventTexts&) = delete;
  EventTexts& operator=(const EventTexts&) = delete;

  // The number of the text, added when it is new.
  std::uint32_t add(std::string_view text);
  const std::string& operator[](std::uint32_t number) const { return texts_[number]; }
  std::size_t size() const { return texts_.size(); }
  // The place of every text in the order of compareServText, by its number; worked out again
  // only after texts were added.
  const std::vector<std::uint32_t>& ranks();

 private:
  std::deque<std::string> texts_;  // a deque: the index's views stay valid as it grows
  std::unordered_map<std::string_view, std::uint32_t> numbers_;
  std::vector<std::uint32_t> ranks_;
};

// What a row keeps of its record; the texts are made when they are shown.
struct EventRow {
  std::int64_t timeGenerated = 0;
  const char* evSrc = "";  // the name of the log the row came from
  std::uint32_t index = 0;
  std::uint32_t recordNumber = 0;
  std::uint32_t id = 0;  // the low 16 bits of the identifier
  // Numbers of EventTexts: the source, "name (number)" of the category, the user ("N/A" when
  // the record has none) and the computer.
  std::uint32_t source = 0;
  std::uint32_t category = 0;
  std::uint32_t user = 0;
  std::uint32_t computer = 0;
  TEventType type = TEventType::EVT_SUCCESS;

  int image() const { return eventTypeImage(type); }
};

// The row of a record read from the log named `evSrc` (a text that outlives the row); its texts
// go into `texts`.
EventRow makeEventRow(const EventItem& item, const char* evSrc, EventTexts& texts);

// The text of a row in a column, as the list shows it; the time as local time of `clock`.
std::string eventRowText(const EventRow& row, int column, const EventTexts& texts,
                         platform::Clock& clock);

}  // namespace corvane
