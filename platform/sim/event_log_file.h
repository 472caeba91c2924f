// Writing a log file of the simulated computer. A record is added by appending its section and
// setting NextRecord in place, so adding records one by one costs each its own size; the file is
// written whole (atomically) only when it is cleared, when the records it still holds but that a
// full log has overwritten are as many as those it keeps, or once to bring a file written by hand
// into the form that allows appending.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/event_logs.h"
#include "platform/sim/event_record_store.h"

namespace platform::sim {

struct EventLogFile {
  std::filesystem::path path;
  std::string name;  // the log's name: the file name without ".ini"
  std::uint32_t nextRecord = 1;
  std::uint64_t maxSize = 0;    // of the records (eventRecordBytes); 0: no limit
  EventRecordStore records;     // numbered consecutively, oldest first
  std::size_t overwritten = 0;  // records still in the file that the log no longer holds
};

// The number after `number`: 32-bit, and 0 is no record number, so 4294967295 is followed by 1.
std::uint32_t recordAfter(std::uint32_t number);

// "YYYY-MM-DD HH:MM:SS", UTC, from seconds since 1970.
std::string eventTimeText(std::int64_t unixSeconds);

// The record's section as the log file holds it; line breaks in its texts become blanks.
std::string eventRecordSection(const EventRecord& record);

// Drops the oldest records while the log holds more than its maximum size (the newest stays).
void overwriteOldestPastMaxSize(EventLogFile& log);

// Adds `record`, already the newest record of `log` (and its nextRecord moved past it), to the
// log's file; throws common::FileError when it cannot, leaving the file holding a whole log.
void writeNewestEventRecord(EventLogFile& log, const EventRecord& record);

// The whole file from what the log holds, atomically; throws common::FileError.
void rewriteEventLogFile(EventLogFile& log);

}  // namespace platform::sim
