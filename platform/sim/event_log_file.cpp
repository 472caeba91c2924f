/*
 * Serializes simulated event logs to INI-style text and keeps the file on disk in step with an
 * in-memory EventLogFile. A new record normally costs two positioned writes: the fixed-width
 * NextRecord field in the head and the record's section appended at the end. A file whose head is
 * not in that form, or one holding too many stale overwritten sections, is instead rewritten whole
 * from the kept records.
 */
#include "platform/sim/event_log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "common/atomic_file.h"
#include "common/text.h"
#include "platform/clock.h"

namespace platform::sim {

namespace {

constexpr std::string_view kHeadBeforeNumber = "[Log]\nNextRecord=";
constexpr std::size_t kNumberWidth = 10;  // "4294967295"

// NextRecord padded with blanks to a fixed width, so that it can be set in place.
std::string paddedNumber(std::uint32_t number) {
  std::string text = std::to_string(number);
  text.resize(kNumberWidth, ' ');
  return text;
}

std::string logHead(const EventLogFile& log) {
  std::string head = std::string(kHeadBeforeNumber) + paddedNumber(log.nextRecord) + "\n";
  if (log.maxSize != 0)
    head += "MaxSize=" + std::to_string(log.maxSize) + "\n";
  return head;
}

std::string oneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\r' || c == '\n')
      c = ' ';
  return line;
}

[[noreturn]] void failWrite(const std::filesystem::path& path) {
  throw common::FileError(common::FileError::Kind::WriteFailed, path, std::strerror(errno));
}

class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0)
      ::close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

// Writes at an explicit offset, continuing after partial writes and retrying when a signal
// interrupts; a failed or zero-byte write returns false.
bool writeAll(int descriptor, std::string_view bytes, off_t at) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(descriptor, bytes.data(), bytes.size(), at);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
    at += written;
  }
  return true;
}

// The file begins with the head this writer writes, its NextRecord field in place.
bool hasAppendableHead(int descriptor) {
  // Reads the fixed prefix, the ten-place number and its newline; a shorter file or any other text
  // there means NextRecord cannot be overwritten in place.
  char head[kHeadBeforeNumber.size() + kNumberWidth + 1];
  if (::pread(descriptor, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head))
    return false;
  const std::string_view text(head, sizeof head);
  if (!text.starts_with(kHeadBeforeNumber) || text.back() != '\n')
    return false;
  const std::string_view number = text.substr(kHeadBeforeNumber.size(), kNumberWidth);
  return common::parseDecimal(common::trim(number)).has_value();
}

}  // namespace

std::uint32_t recordAfter(std::uint32_t number) {
  return number == std::numeric_limits<std::uint32_t>::max() ? 1 : number + 1;
}

std::string eventTimeText(std::int64_t unixSeconds) {
  const LocalTime time = utcTime(unixSeconds);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  return text;
}

std::string eventRecordSection(const EventRecord& record) {
  std::string text = "\n[" + std::to_string(record.recordNumber) + "]\n";
  text += "Type=" + std::to_string(record.eventType) + "\n";
  text += "Time=" + eventTimeText(record.timeGenerated) + "\n";
  text += "Source=" + oneLine(record.sourceName) + "\n";
  text += "Category=" + std::to_string(record.category) + "\n";
  text += "CategoryName=" + oneLine(record.categoryName) + "\n";
  text += "EventID=" + std::to_string(record.eventId) + "\n";
  if (!record.userName.empty())
    text += "User=" + oneLine(record.userName) + "\n";
  if (!record.computerName.empty())
    text += "Computer=" + oneLine(record.computerName) + "\n";
  for (std::size_t i = 0; i < record.strings.size(); ++i)
    text += "String" + std::to_string(i + 1) + "=" + oneLine(record.strings[i]) + "\n";
  return text;
}

void overwriteOldestPastMaxSize(EventLogFile& log) {
  if (log.maxSize == 0)
    return;
  // The size check stops at one record, so a single record larger than maxSize is still kept; each
  // drop is counted because its section stays in the file until the next full rewrite.
  while (log.records.size() > 1 && log.records.bytes() > log.maxSize) {
    log.records.dropOldest();
    ++log.overwritten;
  }
}

void writeNewestEventRecord(EventLogFile& log, const EventRecord& record) {
  // Once the stale sections outnumber the kept records, the whole file is rewritten rather than
  // appended to; the rewrite already contains `record`, since it is in log.records by then.
  if (log.overwritten > log.records.size()) {
    rewriteEventLogFile(log);
    return;
  }
  // The Descriptor closes the file on every path, including when failWrite throws.
  const Descriptor file(::open(log.path.c_str(), O_RDWR | O_CLOEXEC));
  if (file.get() < 0)
    failWrite(log.path);
  if (!hasAppendableHead(file.get())) {
    rewriteEventLogFile(log);
    return;
  }
  const off_t end = ::lseek(file.get(), 0, SEEK_END);
  // NextRecord first: a record cut short by a failure then still leaves NextRecord above it.
  if (end < 0 || !writeAll(file.get(), paddedNumber(log.nextRecord), kHeadBeforeNumber.size()) ||
      !writeAll(file.get(), eventRecordSection(record), end)) {
    // errno is saved because ftruncate may change it, and failWrite reports strerror(errno).
    const int error = errno;
    if (end >= 0)
      static_cast<void>(::ftruncate(file.get(), end) == 0);  // a cut record goes, when it can
    errno = error;
    failWrite(log.path);
  }
}

void rewriteEventLogFile(EventLogFile& log) {
  std::string text = logHead(log);
  for (std::size_t i = 0; i < log.records.size(); ++i)
    text += eventRecordSection(log.records.record(i));
  common::writeFileAtomically(log.path, text);
  // The file now holds exactly the kept records, so no stale sections remain.
  log.overwritten = 0;
}

}  // namespace platform::sim
