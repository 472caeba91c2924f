/*
 * Wraps one platform event log. SetActive opens or drops it, and Count, Objects, Items and Clear
 * read or change it, turning each platform failure into an EventLogError that carries the system's
 * message. lastCount_ holds the count last read, and Objects and Items accept only indices below
 * it. Count or SetActive must therefore run after the log grows before the newer records can be
 * reached.
 */
#include "corvane/eventlog/nt_event_log.h"

#include <optional>

namespace corvane {

NtEventLog::NtEventLog(platform::EventLogs& logs, platform::SystemMessages& messages)
    : logs_(logs), messages_(messages) {}

std::string NtEventLog::systemText(std::uint32_t error) const {
  std::string text = messages_.messageText(error);
  // Trailing line breaks are stripped; a message that is empty, or only line breaks, becomes
  // "System error 5" for error 5.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text.empty() ? "System error " + std::to_string(error) : text;
}

void NtEventLog::SetActive(bool active) {
  if (!active) {
    log_.reset();
    lastCount_ = 0;
    return;
  }
  // A second activation keeps the log that is already open, and its count.
  if (log_ != nullptr) {
    return;
  }
  std::uint32_t error = 0;
  std::unique_ptr<platform::EventLog> opened = logs_.open(sourceName_, error);
  if (opened == nullptr) {
    // On failure log_ stays null, so the component stays inactive.
    throw EventLogError(systemText(error));
  }
  log_ = std::move(opened);
  lastCount_ = log_->count();
}

std::uint32_t NtEventLog::Count() {
  lastCount_ = log_ != nullptr ? log_->count() : 0;
  return lastCount_;
}

void NtEventLog::missing(std::uint32_t index) const {
  throw EventLogError("Event record " + std::to_string(index) + " of the " + sourceName_ +
                      " log does not exist.");
}

void NtEventLog::checkIndex(std::uint32_t index) const {
  // A closed log, or an index at or past the last count read, fails before the platform is asked.
  if (log_ == nullptr || index >= lastCount_) {
    missing(index);
  }
}

EventItem NtEventLog::Objects(std::uint32_t index) {
  checkIndex(index);
  std::optional<platform::EventRecord> record = log_->record(index);
  if (!record) {
    missing(index);  // gone since the count was read
  }
  EventItem item;
  item.eventType = record->eventType;
  item.timeGenerated = record->timeGenerated;
  item.sourceName = std::move(record->sourceName);
  item.category = record->category;
  item.categoryName = std::move(record->categoryName);
  item.index = index;
  item.recordNumber = record->recordNumber;
  item.eventId = record->eventId;
  item.userName = std::move(record->userName);
  item.computerName = std::move(record->computerName);
  return item;
}

std::string NtEventLog::Items(std::uint32_t index) {
  checkIndex(index);
  std::optional<std::string> text = log_->description(index);
  if (!text) {
    missing(index);
  }
  return std::move(*text);
}

void NtEventLog::Clear() {
  if (log_ == nullptr) {
    throw EventLogError("The " + sourceName_ + " log is not open.");
  }
  std::uint32_t error = 0;
  if (!log_->clear(error)) {
    throw EventLogError(systemText(error));
  }
  // Until Count runs again, every index is refused.
  lastCount_ = 0;
}

}  // namespace corvane
