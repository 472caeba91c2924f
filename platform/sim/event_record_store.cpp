#include "platform/sim/event_record_store.h"

namespace platform::sim {

std::uint32_t EventRecordStore::nameId(const std::string& name) {
  const auto found = nameIds_.find(name);
  if (found != nameIds_.end())
    return found->second;
  const auto id = static_cast<std::uint32_t>(names_.size());
  names_.push_back(name);
  nameIds_.emplace(names_.back(), id);
  return id;
}

std::string_view EventRecordStore::insertionString(std::size_t place) const {
  const std::size_t start = place == 0 ? 0 : stringEnds_[place - 1];
  return std::string_view(stringBytes_).substr(start, stringEnds_[place] - start);
}

void EventRecordStore::append(const EventRecord& record) {
  records_.push_back(
      {record.timeGenerated, record.recordNumber, record.eventId, nameId(record.sourceName),
       nameId(record.categoryName), nameId(record.computerName), nameId(record.userName),
       static_cast<std::uint32_t>(stringEnds_.size()), record.eventType, record.category});
  for (const std::string& insertion : record.strings) {
    stringBytes_ += insertion;
    stringEnds_.push_back(stringBytes_.size());
  }
}

EventRecord EventRecordStore::record(std::size_t index) const {
  const Stored& stored = records_[index];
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
      index + 1 < records_.size() ? records_[index + 1].firstString : stringEnds_.size();
  for (std::size_t place = stored.firstString; place < end; ++place)
    record.strings.emplace_back(insertionString(place));
  return record;
}

void EventRecordStore::clear() {
  *this = EventRecordStore();
}

}  // namespace platform::sim
