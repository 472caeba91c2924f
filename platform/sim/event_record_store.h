// The records of one simulated event log, kept compactly: the fixed fields of each record in one
// array, every source, category, user and computer name once, and the insertion strings one
// after another in one buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/event_logs.h"

namespace platform::sim {

class EventRecordStore {
 public:
  EventRecordStore() = default;
  // Moved, never copied: the index of the names points into them.
  EventRecordStore(EventRecordStore&&) = default;
  EventRecordStore& operator=(EventRecordStore&&) = default;
  EventRecordStore(const EventRecordStore&) = delete;
  EventRecordStore& operator=(const EventRecordStore&) = delete;

  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  std::uint32_t recordNumber(std::size_t index) const { return records_[index].recordNumber; }
  // The record at `index`, below size(), with all its fields.
  EventRecord record(std::size_t index) const;

  void append(const EventRecord& record);
  void clear();

 private:
  struct Stored {
    std::int64_t timeGenerated;
    std::uint32_t recordNumber;
    std::uint32_t eventId;
    std::uint32_t sourceName;  // the names by their place in names_
    std::uint32_t categoryName;
    std::uint32_t computerName;
    std::uint32_t userName;
    std::uint32_t firstString;  // the place of its first insertion string in stringEnds_
    std::uint16_t eventType;
    std::uint16_t category;
  };

  std::uint32_t nameId(const std::string& name);
  std::string_view insertionString(std::size_t place) const;

  std::vector<Stored> records_;
  std::deque<std::string> names_;  // a deque: the index's views stay valid as it grows
  std::unordered_map<std::string_view, std::uint32_t> nameIds_;
  std::string stringBytes_;
  std::vector<std::size_t> stringEnds_;  // where each insertion string ends in stringBytes_
};

}  // namespace platform::sim
