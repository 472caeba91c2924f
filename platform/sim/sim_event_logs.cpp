/*
 * Loads each event log from its INI file, serves it through EventLog objects, and appends or
 * clears records on disk. EventLogParser takes the lines that IniLineReader hands out, checks each
 * record section and builds an EventLogFile. SimEventLogs keeps one LogOnDisk per file, reads it
 * lazily in current() and reads it again when its file stamp changes. Open SimEventLog objects
 * share the log's EventLogFile through a shared_ptr and take SimEventLogs::mutex_ for every
 * access, so records written or cleared later show through them. Changing calls take the folder
 * lock before mutex_, and after their own writes keepStampOf stores the new stamp so the change is
 * not read back.
 */
#include "platform/sim/sim_event_logs.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "common/atomic_file.h"
#include "common/text.h"
#include "platform/sim/sim_ini_lines.h"
#include "platform/sim/sim_machine_error.h"
#include "platform/types.h"

namespace platform::sim {

namespace {

// Caps on the bytes read from a log file and from messages.ini; a larger file fails to load.
constexpr std::size_t kMaxLogFileBytes = 256u * 1024 * 1024;
constexpr std::size_t kMaxMessagesFileBytes = 64u * 1024 * 1024;
constexpr std::uint32_t kWriteFault = 29;  // the platform's number for a failed write
// The error that open and write report for a log whose file does not load.
constexpr std::uint32_t kEventLogFileCorrupt = 1500;
// The section of log settings; any other section header must be a record number.
constexpr std::string_view kLogSection = "Log";
// This file holds message texts and is never listed as a log.
constexpr std::string_view kMessagesFile = "messages.ini";

// Accepts only a decimal that fits in 32 bits unsigned; a negative or larger number gives nothing,
// as does text that parseDecimal rejects.
std::optional<std::uint32_t> parseUnsigned(std::string_view text) {
  const auto number = common::parseDecimal(text);
  if (!number || *number < 0 || *number > std::numeric_limits<std::uint32_t>::max())
    return std::nullopt;
  return static_cast<std::uint32_t>(*number);
}

// Counts days from 1970-01-01 for a Gregorian date, with years counted from March so that a leap
// day falls at the end of a year. Worked: 2000-03-01 keeps year 2000, so era is 5, yearOfEra 0 and
// dayOfYear 0, giving 5*146097-719468 = 11017; 1970-01-01 moves to year 1969 and yields 0.
std::int64_t daysFromCivil(int year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = year - era * 400;
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

// "YYYY-MM-DD HH:MM:SS", UTC, as seconds since 1970.
std::optional<std::int64_t> parseTime(std::string_view text) {
  // Only the fixed 19-character form is read, and the separator positions are checked before any
  // digits.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  const auto part = [&](std::size_t at, std::size_t length) {
    return common::parseDecimal(text.substr(at, length));
  };
  const auto year = part(0, 4), month = part(5, 2), day = part(8, 2);
  const auto hour = part(11, 2), minute = part(14, 2), second = part(17, 2);
  if (!year || !month || !day || !hour || !minute || !second)
    return std::nullopt;
  // February allows 29 days here and loses one in a common year. A year is leap when divisible by
  // 4 but not by 100, or by 400, so 1900-02-29 is refused and 2000-02-29 accepted. Years before
  // 1970 are refused, so the result is never negative.
  constexpr int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
  if (*year < 1970 || *month < 1 || *month > 12 || *day < 1 ||
      *day > kDaysInMonth[*month - 1] - (*month == 2 && !leap ? 1 : 0) || *hour > 23 ||
      *minute > 59 || *second > 59)
    return std::nullopt;
  // Example: "1970-01-02 00:00:01" gives 1 day * 86400 + 1 = 86401.
  return daysFromCivil(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)) *
             86400 +
         *hour * 3600 + *minute * 60 + *second;
}

// Sets one field of a record from a key line; false when the key is unknown. A value that cannot
// be read leaves a problem text.
bool applyRecordKey(EventRecord& record, std::string_view key, std::string_view value,
                    std::string& problem) {
  // Reads the value as a number no larger than limit. On failure it leaves the problem text and
  // returns 0, and the parser then fails the line on that text, so the 0 is never kept.
  const auto number = [&](std::uint32_t limit) -> std::uint32_t {
    const auto parsed = parseUnsigned(value);
    if (!parsed || *parsed > limit) {
      problem = std::string(key) + " \"" + std::string(value) + "\" is not a number up to " +
                std::to_string(limit);
      return 0;
    }
    return *parsed;
  };
  if (common::equalsIgnoreCase(key, "Type")) {
    record.eventType = static_cast<std::uint16_t>(number(0xFFFF));
  } else if (common::equalsIgnoreCase(key, "Time")) {
    const auto time = parseTime(value);
    if (time)
      record.timeGenerated = *time;
    else
      problem = "Time \"" + std::string(value) + "\" is not a time as YYYY-MM-DD HH:MM:SS";
  } else if (common::equalsIgnoreCase(key, "Source")) {
    record.sourceName = value;
  } else if (common::equalsIgnoreCase(key, "Category")) {
    record.category = static_cast<std::uint16_t>(number(0xFFFF));
  } else if (common::equalsIgnoreCase(key, "CategoryName")) {
    record.categoryName = value;
  } else if (common::equalsIgnoreCase(key, "EventID")) {
    record.eventId = number(std::numeric_limits<std::uint32_t>::max());
  } else if (common::equalsIgnoreCase(key, "User")) {
    record.userName = value;
  } else if (common::equalsIgnoreCase(key, "Computer")) {
    record.computerName = value;
  } else if (key.size() > 6 && common::equalsIgnoreCase(key.substr(0, 6), "String")) {
    const auto position = parseUnsigned(key.substr(6));
    if (!position || *position < 1 || *position > 99)
      return false;
    // A gap in String1..StringN reads as an empty insertion string.
    if (record.strings.size() < *position)
      record.strings.resize(*position);
    record.strings[*position - 1] = value;
  } else {
    return false;
  }
  return true;
}

// Builds a log from its lines, one at a time. The record being read is one object whose texts
// are overwritten by the next record, so reading allocates little beyond what the store keeps.
class EventLogParser {
 public:
  // Holds a reference to the shown name, so the name must outlive the parser; both loaders below
  // keep it alive for the whole read.
  explicit EventLogParser(const std::string& shownName) : shownName_(shownName) {}

  // A header closes the record being read. [Log], in any letter case, then sends key lines back to
  // logKey, and any other header must be the next record number. A plain line always fails. A key
  // inside a record either sets a field or fails with its line number.
  void line(const IniLineView& line) {
    if (line.kind == IniLine::Kind::Header) {
      closeRecord();
      if (!common::equalsIgnoreCase(line.section, kLogSection))
        openRecord(line);
      return;
    }
    if (line.kind == IniLine::Kind::Plain)
      fail(line.number, "\"" + std::string(line.value) + "\" is not a key line");
    if (!inRecord_) {
      logKey(line);
      return;
    }
    std::string problem;
    // fail throws, so the flags below are raised only for a key whose value was read.
    if (!applyRecordKey(record_, line.key, line.value, problem))
      fail(line.number, "unknown key \"" + std::string(line.key) + "\"");
    if (!problem.empty())
      fail(line.number, problem);
    // These flags note the keys seen in this record. closeRecord requires Time, Source and
    // EventID, and a CategoryName that was given, even an empty one, stops the default name.
    hasTime_ |= common::equalsIgnoreCase(line.key, "Time");
    hasSource_ |= common::equalsIgnoreCase(line.key, "Source");
    hasId_ |= common::equalsIgnoreCase(line.key, "EventID");
    hasCategoryName_ |= common::equalsIgnoreCase(line.key, "CategoryName");
  }

  // Closes the last record, then calls overwriteOldestPastMaxSize before reading the last record
  // number. Without a NextRecord key, NextRecord becomes the record after the last. A NextRecord
  // given at or below the last record is accepted only when it equals recordAfter(last). An empty
  // log keeps whatever [Log] gave.
  EventLogFile finish() {
    closeRecord();
    const EventRecordStore& records = log_.records;
    if (records.empty())
      return std::move(log_);
    overwriteOldestPastMaxSize(log_);
    const std::uint32_t last = records.recordNumber(records.size() - 1);
    if (!hasNextRecord_) {
      log_.nextRecord = recordAfter(last);
    } else if (log_.nextRecord <= last && log_.nextRecord != recordAfter(last)) {
      fail(nextRecordLine_, "NextRecord " + std::to_string(log_.nextRecord) +
                                " is not above the last record " + std::to_string(last));
    }
    return std::move(log_);
  }

 private:
  [[noreturn]] void fail(int line, const std::string& problem) const {
    throw MachineFileError(shownName_, line, problem);
  }

  // The section must be a non-zero 32-bit number. After the first record it must equal recordAfter
  // of the previous record, so the numbers run without gaps in file order.
  void openRecord(const IniLineView& line) {
    const auto number = parseUnsigned(line.section);
    if (!number || *number == 0)
      fail(line.number,
           "section [" + std::string(line.section) + "] is neither [Log] nor a record number");
    const EventRecordStore& records = log_.records;
    if (!records.empty()) {
      const std::uint32_t previous = records.recordNumber(records.size() - 1);
      if (*number != recordAfter(previous))
        fail(line.number, "record " + std::string(line.section) + " does not follow record " +
                              std::to_string(previous) +
                              " (records are numbered one after another, oldest first)");
    }
    // Every field is reset because record_ is reused from one record to the next; otherwise a key
    // missing here would keep the previous record's value.
    record_.recordNumber = *number;
    record_.timeGenerated = 0;
    record_.eventId = 0;
    record_.eventType = 0;
    record_.category = 0;
    record_.categoryName.clear();
    record_.sourceName.clear();
    record_.computerName.clear();
    record_.userName.clear();
    record_.strings.clear();
    recordLine_ = line.number;
    inRecord_ = true;
    hasTime_ = hasSource_ = hasId_ = hasCategoryName_ = false;
  }

  // A record without Time, Source or EventID fails at its header line. Without CategoryName the
  // name comes from Category: 0 gives "None" and 7 gives "(7)".
  void closeRecord() {
    if (!inRecord_)
      return;
    const auto missing = [&](const char* key) {
      fail(recordLine_, "record " + std::to_string(record_.recordNumber) + " has no " + key);
    };
    if (!hasTime_)
      missing("Time");
    if (!hasSource_)
      missing("Source");
    if (!hasId_)
      missing("EventID");
    if (!hasCategoryName_)
      record_.categoryName =
          record_.category == 0
              ? "None"
              : std::string("(").append(std::to_string(record_.category)).append(")");
    log_.records.append(record_);
    inRecord_ = false;
  }

  // A key line of the [Log] section.
  void logKey(const IniLineView& line) {
    // Only MaxSize (any non-negative decimal) and NextRecord (a non-zero 32-bit number) are
    // allowed, and a later line of either key replaces an earlier one. These lines come before the
    // first record or after a [Log] header.
    if (common::equalsIgnoreCase(line.key, "MaxSize")) {
      const auto size = common::parseDecimal(line.value);
      if (!size || *size < 0)
        fail(line.number, "MaxSize \"" + std::string(line.value) + "\" is not a size in bytes");
      log_.maxSize = static_cast<std::uint64_t>(*size);
      return;
    }
    if (!common::equalsIgnoreCase(line.key, "NextRecord"))
      fail(line.number, "unknown key \"" + std::string(line.key) + "\" in [Log]");
    const auto number = parseUnsigned(line.value);
    if (!number || *number == 0)
      fail(line.number, "NextRecord \"" + std::string(line.value) + "\" is not a record number");
    log_.nextRecord = *number;
    hasNextRecord_ = true;
    nextRecordLine_ = line.number;
  }

  const std::string& shownName_;
  EventLogFile log_;
  bool hasNextRecord_ = false;
  // The line of NextRecord, named when finish finds its value too low.
  int nextRecordLine_ = 0;
  EventRecord record_;
  bool inRecord_ = false;
  // The header line of the current record, named when a required key is missing.
  int recordLine_ = 0;
  bool hasTime_ = false, hasSource_ = false, hasId_ = false, hasCategoryName_ = false;
};

}  // namespace

// Parses text held whole. The result has no path or name; only readEventLogFile sets those.
EventLogFile parseEventLogFile(std::string_view text, const std::string& shownName) {
  EventLogParser parser(shownName);
  IniLineReader reader([&](const IniLineView& line) { parser.line(line); });
  reader.feed(text);
  reader.finish();
  return parser.finish();
}

// Reads the file in pieces and fails one above kMaxLogFileBytes. The log is named after the file's
// stem, so "System.ini" gives "System".
EventLogFile readEventLogFile(const std::filesystem::path& path) {
  const std::string shownName = path.string();
  EventLogParser parser(shownName);
  IniLineReader reader([&](const IniLineView& line) { parser.line(line); });
  readMachineIniLines(path, shownName, kMaxLogFileBytes, reader);
  EventLogFile log = parser.finish();
  log.path = path;
  log.name = path.stem().string();
  return log;
}

// Each section becomes a source keyed by its lower-case name, created even when the section has no
// lines. A source named twice merges, and a repeated identifier keeps the later text.
EventMessages parseEventMessages(std::string_view text, const std::string& shownName) {
  EventMessages messages;
  for (const IniLine& line : iniLines(text)) {
    auto& texts = messages[common::toLowerAscii(line.section)];
    if (line.kind == IniLine::Kind::Header)
      continue;
    // Only a key line with a decimal key from 0 to 65535 is accepted; a plain line has no key and
    // fails the same way.
    const auto id = line.kind == IniLine::Kind::Key ? parseUnsigned(line.key) : std::nullopt;
    if (!id || *id > 0xFFFF)
      throw MachineFileError(shownName, line.number,
                             "expected \"<event identifier>=<message>\" with an identifier "
                             "from 0 to 65535");
    texts[static_cast<std::uint16_t>(*id)] = line.value;
  }
  return messages;
}

// Walks the message once. Example with strings {"a"}: "%1 of %2%n100%%" gives "a of %2\r\n100%". A
// lone % at the end, or a % before any other character such as "%0", stays as written.
std::string formatEventMessage(std::string_view message, const std::vector<std::string>& strings) {
  std::string text;
  for (std::size_t i = 0; i < message.size(); ++i) {
    const char c = message[i];
    if (c != '%' || i + 1 == message.size()) {
      text.push_back(c);
      continue;
    }
    const char next = message[i + 1];
    if (next == 'n') {
      text += "\r\n";
      ++i;
    } else if (next == '%') {
      text.push_back('%');
      ++i;
    } else if (next >= '1' && next <= '9') {
      // A second digit right after the first is always taken, so "%12" means string 12 and never
      // string 1 followed by "2".
      std::size_t digits = 1;
      if (i + 2 < message.size() && message[i + 2] >= '0' && message[i + 2] <= '9')
        digits = 2;
      const std::size_t position = std::stoul(std::string(message.substr(i + 1, digits)));
      // position is at least 1, because the first digit is 1 to 9, so position - 1 cannot wrap.
      if (position <= strings.size())
        text += strings[position - 1];
      else
        text += message.substr(i, 1 + digits);
      i += digits;
    } else {
      text.push_back(c);
    }
  }
  return text;
}

std::string fallbackEventDescription(const EventRecord& record) {
  // Only the low 16 bits of the identifier are shown, as messages are keyed. Each insertion string
  // follows on its own line.
  std::string text = "The description for Event ID ( " + std::to_string(record.eventId & 0xFFFF) +
                     " ) in Source ( " + record.sourceName + " ) cannot be found.";
  for (const std::string& insertion : record.strings)
    text += "\r\n" + insertion;
  return text;
}

// One open log. It keeps the EventLogFile it was opened on and the messages, and locks the owner's
// mutex around each read because write and clear change that same object.
class SimEventLog : public EventLog {
 public:
  SimEventLog(SimEventLogs& logs, std::shared_ptr<EventLogFile> log,
              std::shared_ptr<const EventMessages> messages)
      : logs_(logs), log_(std::move(log)), messages_(std::move(messages)) {}

  std::uint32_t count() override {
    std::lock_guard lock(logs_.mutex_);
    return static_cast<std::uint32_t>(log_->records.size());
  }

  std::uint32_t oldestRecordNumber() override {
    std::lock_guard lock(logs_.mutex_);
    return log_->records.empty() ? 0 : log_->records.recordNumber(0);
  }

  std::optional<EventRecord> record(std::uint32_t index) override {
    std::lock_guard lock(logs_.mutex_);
    if (index >= log_->records.size())
      return std::nullopt;
    // The record is returned by value, so it stays valid once the lock is released.
    return log_->records.record(index);
  }

  // Looks up the source in lower case and the identifier by its low 16 bits. A missing source or
  // identifier falls back to fallbackEventDescription. The messages are reached through a pointer
  // to const, so no lock is taken for them.
  std::optional<std::string> description(std::uint32_t index) override {
    const std::optional<EventRecord> entry = record(index);
    if (!entry)
      return std::nullopt;
    const auto source = messages_->find(common::toLowerAscii(entry->sourceName));
    if (source != messages_->end()) {
      const auto text = source->second.find(static_cast<std::uint16_t>(entry->eventId & 0xFFFF));
      if (text != source->second.end())
        return formatEventMessage(text->second, entry->strings);
    }
    return fallbackEventDescription(*entry);
  }

  bool clear(std::uint32_t& error) override { return logs_.clear(log_, error); }

 private:
  SimEventLogs& logs_;
  std::shared_ptr<EventLogFile> log_;
  std::shared_ptr<const EventMessages> messages_;
};

// Only .ini files directly in the folder count, with the extension in any letter case. They are
// sorted by path so logs_ has a fixed order. messages.ini is parsed at once, and a failure there
// throws out of the constructor. Every other file becomes a log whose file is not read yet.
SimEventLogs::SimEventLogs(const std::filesystem::path& folder,
                           std::function<void(const std::string&)> report, FolderLock* folderLock)
    : report_(std::move(report)), folderLock_(folderLock) {
  auto messages = std::make_shared<EventMessages>();
  std::error_code error;
  // A missing folder, or one that cannot be checked, leaves no logs and empty messages.
  if (!std::filesystem::is_directory(folder, error)) {
    messages_ = messages;
    return;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::path& path = entry.path();
    if (common::equalsIgnoreCase(path.extension().string(), ".ini"))
      files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& path : files) {
    if (common::equalsIgnoreCase(path.filename().string(), kMessagesFile)) {
      *messages = parseEventMessages(
          readMachineTextFile(path, path.string(), kMaxMessagesFileBytes), path.string());
      continue;
    }
    logs_.push_back({path, path.stem().string(), nullptr, {}, std::nullopt});
  }
  messages_ = messages;
}

std::unique_lock<FolderLock> SimEventLogs::holdFolder() {
  return folderLock_ ? std::unique_lock(*folderLock_) : std::unique_lock<FolderLock>();
}

// Must be called with mutex_ held. A missing file gives FileNotFound. A log never read, or a new
// stamp, makes a fresh EventLogFile replace the pointer. A matching name found nowhere also gives
// FileNotFound.
SimEventLogs::LogOnDisk* SimEventLogs::current(const std::string& logName, std::uint32_t& error) {
  for (LogOnDisk& log : logs_) {
    if (!common::equalsIgnoreCase(log.name, logName))
      continue;
    const std::optional<FileStamp> now = fileStampOf(log.path);
    if (!now) {
      error = err::FileNotFound;
      return nullptr;
    }
    // failed is empty after a good load, so this matches only a stamp that has already failed,
    // which is then neither read nor reported again.
    if (log.failed == now) {
      error = kEventLogFileCorrupt;
      return nullptr;
    }
    if (log.file == nullptr || *now != log.stamp) {
      try {
        log.file = std::make_shared<EventLogFile>(readEventLogFile(log.path));
      } catch (const std::exception& failure) {
        // Keeping the failing stamp is what makes report_ hear each state of the file once.
        log.failed = now;
        if (report_)
          report_(failure.what());
        error = kEventLogFileCorrupt;
        return nullptr;
      }
      log.stamp = *now;
      log.failed.reset();
    }
    error = 0;
    return &log;
  }
  error = err::FileNotFound;
  return nullptr;
}

std::unique_ptr<EventLog> SimEventLogs::open(const std::string& logName, std::uint32_t& error) {
  const std::unique_lock held = holdFolder();
  std::lock_guard lock(mutex_);
  LogOnDisk* log = current(logName, error);
  if (!log)
    return nullptr;
  return std::make_unique<SimEventLog>(*this, log->file, messages_);
}

// The record is numbered and appended in memory, and the oldest records are overwritten, before
// writeNewestEventRecord is called with the updated log.
bool SimEventLogs::write(const std::string& logName, EventRecord record) {
  const std::unique_lock held = holdFolder();
  std::lock_guard lock(mutex_);
  std::uint32_t error = 0;
  LogOnDisk* log = current(logName, error);
  if (!log)
    return false;
  EventLogFile& file = *log->file;
  const EventRecordStore& records = file.records;
  // Records are numbered one after another, also when NextRecord was set above the last one.
  record.recordNumber =
      records.empty() ? file.nextRecord : recordAfter(records.recordNumber(records.size() - 1));
  file.records.append(record);
  file.nextRecord = recordAfter(record.recordNumber);
  overwriteOldestPastMaxSize(file);
  try {
    writeNewestEventRecord(file, record);
  } catch (const std::exception&) {
    log->file.reset();  // read again from the file as it is
    return false;
  }
  // Stores the stamp of the file just written, so changedOnDisk and current do not take this write
  // for another program's.
  keepStampOf(log->file);
  return true;
}

// A log whose file is gone counts too, since a missing stamp differs from the stored one. Logs
// never read do not count.
bool SimEventLogs::changedOnDisk() {
  std::lock_guard lock(mutex_);
  return std::any_of(logs_.begin(), logs_.end(), [](const LogOnDisk& log) {
    return log.file != nullptr && fileStampOf(log.path) != log.stamp;
  });
}

// The file of an empty log is its [Log] section alone, written in one piece.
bool SimEventLogs::clear(const std::shared_ptr<EventLogFile>& file, std::uint32_t& error) {
  const std::unique_lock held = holdFolder();
  std::lock_guard lock(mutex_);
  // Another program may have written the log since it was read: numbers go on from its file.
  for (LogOnDisk& log : logs_) {
    std::uint32_t ignored = 0;
    // current reads the file again when it changed, so a different object in log.file means the
    // file was written elsewhere. Its NextRecord and MaxSize move into the cleared object, which
    // goes back in place so open logs sharing it see the clear.
    if (log.file != file || !current(log.name, ignored) || log.file == file)
      continue;
    file->nextRecord = log.file->nextRecord;
    file->maxSize = log.file->maxSize;
    log.file = file;
  }
  // The records are moved aside so that a failed write can restore them. The clear that follows
  // makes the store empty, whatever state the move left it in.
  EventRecordStore kept = std::move(file->records);
  file->records.clear();
  try {
    rewriteEventLogFile(*file);
  } catch (const std::exception&) {
    file->records = std::move(kept);
    error = kWriteFault;
    return false;
  }
  keepStampOf(file);
  error = 0;
  return true;
}

// After this process wrote the log's file: what it holds is the file, not to be read again.
void SimEventLogs::keepStampOf(const std::shared_ptr<EventLogFile>& file) {
  // Only the entry holding this very object is updated; when no stamp can be had, the old one
  // stays.
  for (LogOnDisk& log : logs_) {
    if (log.file != file)
      continue;
    if (const std::optional<FileStamp> now = fileStampOf(log.path))
      log.stamp = *now;
  }
}

}  // namespace platform::sim
