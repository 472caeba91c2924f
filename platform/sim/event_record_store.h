// The records of one simulated event log, kept compactly: the fixed fields of each record in one
// array, every source, category, user and computer name once, and the insertion strings one
// after another in one buffer. The oldest records can be dropped, as a full log overwrites them.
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

// The size of the record in a log of the platform: a fixed part of 56 bytes, the source and
// computer names and the insertion strings each as UTF-16 with its terminating zero, rounded up
// to 4 bytes, and the length again at the end.
std::uint32_t eventRecordBytes(const EventRecord& record);

class EventRecordStore {
 public:
  EventRecordStore() = default;
  // Moved, never copied: the index of the names points into them.
  EventRecordStore(EventRecordStore&&) = default;
  EventRecordStore& operator=(EventRecordStore&&) = default;
  EventRecordStore(const EventRecordStore&) = delete;
  EventRecordStore& operator=(const EventRecordStore&) = delete;

  std::size_t size() const { return records_.size() - first_; }
  bool empty() const { return size() == 0; }
  std::uint32_t recordNumber(std::size_t index) const {
    return records_[first_ + index].recordNumber;
  }
  // The record at `index`, below size(), with all its fields.
  EventRecord record(std::size_t index) const;
  // What the records held take on the platform (eventRecordBytes of each).
  std::uint64_t bytes() const { return bytes_; }

  void append(const EventRecord& record);
  // Drops the oldest record; the store is not empty.
  void dropOldest();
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
    std::uint32_t bytes;        // eventRecordBytes
    std::uint16_t eventType;
    std::uint16_t category;
  };

  std::uint32_t nameId(const std::string& name);
  std::string_view insertionString(std::size_t place) const;
  // Gives back the room of the dropped records once they are as many as the held ones.
  void compact();

  std::vector<Stored> records_;
  std::size_t first_ = 0;  // the dropped records before the oldest one held
  std::uint64_t bytes_ = 0;
  std::deque<std::string> names_;  // a deque: the index's views stay valid as it grows
  std::unordered_map<std::string_view, std::uint32_t> nameIds_;
  std::string stringBytes_;
  std::vector<std::size_t> stringEnds_;  // where each insertion string ends in stringBytes_
};

}  // namespace platform::sim
