/*
 * Stores event records compactly. Names are interned once and referred to by index, insertion
 * strings are concatenated into one buffer with a list of end offsets, and each record keeps fixed
 * fields plus the index of its first string. Dropped records are only skipped past first_ until
 * compaction erases the dropped prefix.
 */
#include "platform/sim/event_record_store.h"

namespace platform::sim {

// Example: source "App", computer "PC" and no strings give 56 + 8 + 6 = 70, rounded up to 72, plus
// 4 gives 76.
std::uint32_t eventRecordBytes(const EventRecord& record) {
  constexpr std::size_t kFixedPart = 56;
  std::size_t bytes =
      kFixedPart + 2 * (record.sourceName.size() + 1) + 2 * (record.computerName.size() + 1);
  for (const std::string& insertion : record.strings)
    bytes += 2 * (insertion.size() + 1);
  bytes = (bytes + 3) / 4 * 4;
  return static_cast<std::uint32_t>(bytes + 4);
}

std::uint32_t EventRecordStore::nameId(const std::string& name) {
  const auto found = nameIds_.find(name);
  if (found != nameIds_.end())
    return found->second;
  const auto id = static_cast<std::uint32_t>(names_.size());
  names_.push_back(name);
  nameIds_.emplace(names_.back(), id);
  return id;
}

// Example: strings "ab" and "c" give the buffer "abc" and ends 2 and 3; place 1 starts at 2 and
// has length 1.
std::string_view EventRecordStore::insertionString(std::size_t place) const {
  const std::size_t start = place == 0 ? 0 : stringEnds_[place - 1];
  return std::string_view(stringBytes_).substr(start, stringEnds_[place] - start);
}

void EventRecordStore::append(const EventRecord& record) {
  const std::uint32_t bytes = eventRecordBytes(record);
  records_.push_back(
      {record.timeGenerated, record.recordNumber, record.eventId, nameId(record.sourceName),
       nameId(record.categoryName), nameId(record.computerName), nameId(record.userName),
       static_cast<std::uint32_t>(stringEnds_.size()), bytes, record.eventType, record.category});
  bytes_ += bytes;
  for (const std::string& insertion : record.strings) {
    stringBytes_ += insertion;
    stringEnds_.push_back(stringBytes_.size());
  }
}

EventRecord EventRecordStore::record(std::size_t index) const {
  const std::size_t place = first_ + index;
  const Stored& stored = records_[place];
  EventRecord record;
  record.recordNumber = stored.recordNumber;
  record.timeGenerated = stored.timeGenerated;
  record.eventId = stored.eventId;
  record.eventType = stored.eventType;
  record.category = stored.category;
  record.categoryName = names_[stored.categoryName];
  record.sourceName = names_[stored.sourceName];
  record.computerName = names_[stored.computerName];
  record.userName = names_[stored.userName];
  const std::size_t end =
      place + 1 < records_.size() ? records_[place + 1].firstString : stringEnds_.size();
  for (std::size_t string = stored.firstString; string < end; ++string)
    record.strings.emplace_back(insertionString(string));
  return record;
}

// Compacting only once the dropped records are at least half of those stored spreads out the cost
// of erasing; with four stored, the second drop triggers it. The store must hold a record.
void EventRecordStore::dropOldest() {
  bytes_ -= records_[first_].bytes;
  ++first_;
  if (first_ * 2 >= records_.size())
    compact();
}

void EventRecordStore::compact() {
  if (first_ == records_.size()) {
    clear();
    return;
  }
  const std::uint32_t firstString = records_[first_].firstString;
  // Example: if the first kept record's strings start at index 2 and string 1 ends at offset 5,
  // five bytes and two end offsets are removed, and every remaining end drops by 5.
  const std::size_t firstByte = firstString == 0 ? 0 : stringEnds_[firstString - 1];
  stringBytes_.erase(0, firstByte);
  stringEnds_.erase(stringEnds_.begin(), stringEnds_.begin() + firstString);
  for (std::size_t& end : stringEnds_)
    end -= firstByte;
  records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(first_));
  for (Stored& stored : records_)
    stored.firstString -= firstString;
  first_ = 0;
}

void EventRecordStore::clear() {
  *this = EventRecordStore();
}

}  // namespace platform::sim
