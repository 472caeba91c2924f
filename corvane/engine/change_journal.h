// The journal of the changes the program made to the computer: history.txt in the program folder,
// UTF-8, one line per change with tab-separated fields, oldest first. Reading never fails: what
// cannot be read is left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace corvane {

enum class ChangeKind {
  StartType,
  Start,
  Stop,
  Pause,
  Continue,
  Restart,
  Uninstall,
  Reinstall,
};

struct ChangeRecord {
  platform::LocalTime time;
  std::string serviceName;
  std::string displayName;
  ChangeKind kind = ChangeKind::StartType;
  // Start types and states as words ("manual", "running"); "installed" and "uninstalled".
  std::string was;
  std::string became;
  // The backup file of an uninstall or reinstall; "applied snapshot" for a snapshot's changes.
  std::string extra;
  bool operator==(const ChangeRecord&) const;
};

// Records kept; appending drops the oldest beyond them.
inline constexpr std::size_t JournalMaxRecords = 2000;
// Only the end of a larger file is read, and longer lines are skipped.
inline constexpr std::uintmax_t JournalMaxReadBytes = 8u * 1024 * 1024;
inline constexpr std::size_t JournalMaxLineBytes = 16u * 1024;

inline constexpr const char* JournalFileName = "history.txt";
inline constexpr const char* AppliedSnapshotNote = "applied snapshot";
inline constexpr const char* InstalledWord = "installed";
inline constexpr const char* UninstalledWord = "uninstalled";
// A reinstall whose registry entry the service control manager reads when the system next starts.
inline constexpr const char* InstalledAfterRestartWord = "installed after a restart";

// "start type", "start", "stop", "pause", "continue", "restart", "uninstall", "reinstall".
std::string_view ChangeKindWord(ChangeKind kind);
// The word of a state as the journal writes it: "stopped", "running", "paused" and the pending
// states ("start pending"...).
std::string StateWord(std::uint32_t state);
// The start type a journal word names ("boot" to "disabled"), if any.
std::optional<std::uint32_t> StartTypeOfWord(std::string_view word);

// One line without its line end: time ("yyyy-mm-dd hh:nn:ss"), key name, display name, kind, was,
// became, extra; in each field a backslash, tab, line feed and carriage return are written as
// "\\", "\t", "\n" and "\r".
std::string JournalLine(const ChangeRecord& record);
// Nothing for a line that is not one JournalLine writes.
std::optional<ChangeRecord> ParseJournalLine(std::string_view line);

// InstallDir + the separator + "history.txt".
std::string JournalFilePath(const std::string& installDir);

// The records of the file, oldest first, at most JournalMaxRecords (the newest); bad lines are
// skipped; a file that is missing or cannot be read gives none.
std::vector<ChangeRecord> ReadJournal(const std::filesystem::path& file);

// Appends the record, dropping the oldest beyond `maxRecords`, and replaces the file in one
// piece, holding the lock file beside it (history.txt.lock) meanwhile so that programs appending
// at once keep every record. False when it could not be written (the file is then as it was).
bool AppendToJournal(const std::filesystem::path& file, const ChangeRecord& record,
                     std::size_t maxRecords = JournalMaxRecords);

}  // namespace corvane
