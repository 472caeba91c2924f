// The event logs of the simulated computer: one INI file per log in the machine's eventlogs
// folder, and messages.ini with the message texts of the event sources.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event_logs.h"
#include "platform/sim/event_log_file.h"
#include "platform/sim/folder_lock.h"

namespace platform::sim {

// Message texts by source (lower case) and identifier (low 16 bits).
using EventMessages = std::map<std::string, std::map<std::uint16_t, std::string>>;

// Loaders; they throw MachineFileError naming `shownName` and the line at fault.
EventLogFile parseEventLogFile(std::string_view text, const std::string& shownName);
EventMessages parseEventMessages(std::string_view text, const std::string& shownName);
// A log file read line by line, never held whole; the file's path is `shownName`.
EventLogFile readEventLogFile(const std::filesystem::path& path);

// A source's message with the insertion strings: "%1" to "%99" take the strings as they are
// (a missing one stays as written), "%n" is a line break ("\r\n"), "%%" a percent sign.
std::string formatEventMessage(std::string_view message, const std::vector<std::string>& strings);
// The description of a record whose source has no message for its identifier.
std::string fallbackEventDescription(const EventRecord& record);

class SimEventLogs : public EventLogs {
 public:
  // Finds the logs of `folder` (each *.ini but messages.ini) and reads its messages.ini; a
  // missing folder has no logs. A log is read when it is first opened. Throws MachineFileError
  // when messages.ini cannot be loaded. `report` hears why a log's file does not load, once
  // for each state of the file. Writes hold `folderLock` (when given) while they read and write.
  explicit SimEventLogs(const std::filesystem::path& folder,
                        std::function<void(const std::string&)> report = {},
                        FolderLock* folderLock = nullptr);

  // The log by its name, in any letter case, as its file is now: a log not read yet, or whose
  // file changed since it was read, is read. Nothing with error 2 for a log the computer lacks
  // or whose file is gone, 1500 for a file that does not load (read again only once it has
  // changed). Logs opened before keep what they read, and see the records written after.
  std::unique_ptr<EventLog> open(const std::string& logName, std::uint32_t& error) override;

  // Adds `record` as the newest record of the log, numbered after the last record (NextRecord
  // when the log is empty); past the log's maximum
  // size its oldest records are overwritten. False when the computer lacks the log, or its file
  // does not load or cannot be written.
  bool write(const std::string& logName, EventRecord record);

  // True when the file of a log read before differs from what was last read or written.
  bool changedOnDisk();

 private:
  struct LogOnDisk {
    std::filesystem::path path;
    std::string name;
    std::shared_ptr<EventLogFile> file;  // nothing until it is read
    FileStamp stamp;                     // the file when it was read or last written
    std::optional<FileStamp> failed;     // the file when it last failed to load
  };
  friend class SimEventLog;

  std::unique_lock<FolderLock> holdFolder();
  // The log as its file is now (see open); null and the error when it cannot be had.
  LogOnDisk* current(const std::string& logName, std::uint32_t& error);
  bool clear(const std::shared_ptr<EventLogFile>& file, std::uint32_t& error);
  void keepStampOf(const std::shared_ptr<EventLogFile>& file);

  std::vector<LogOnDisk> logs_;
  std::shared_ptr<const EventMessages> messages_;
  std::function<void(const std::string&)> report_;
  FolderLock* folderLock_;
  // Guards the logs and the records the open logs share; taken after the folder lock.
  std::mutex mutex_;
};

}  // namespace platform::sim
