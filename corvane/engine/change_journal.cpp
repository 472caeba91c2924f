/*
 * Writes and reads the change journal as tab-separated text lines. JournalLine escapes each field
 * and ParseJournalLine reverses that escaping. ParseJournalLine rejects a line with the wrong
 * field count, a bad escape, a malformed time, an unknown kind word or an empty key name.
 * ReadJournal reads only the file's tail through TailLines and keeps the newest JournalMaxRecords
 * records that parse. AppendToJournal holds a lock file while it rereads the journal, adds the
 * record, trims the list to the limit and rewrites the whole file in one piece.
 */
#include "corvane/engine/change_journal.h"

#include <algorithm>
#include <array>
#include <deque>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "common/atomic_file.h"
#include "common/file_lock.h"
#include "common/text.h"
#include "corvane/base/date_time_format.h"
#include "corvane/base/program_state.h"
#include "platform/types.h"

namespace corvane {

namespace {

constexpr const char* TimePattern = "yyyy-mm-dd hh:nn:ss";
// The fields are the time, key name, display name, kind, was, became and extra, so each valid line
// has six tabs.
constexpr std::size_t FieldCount = 7;

// Writing and parsing both look kinds up in this table, so a kind missing from it is written as
// "change" and that line then fails to parse.
constexpr std::array<std::pair<ChangeKind, std::string_view>, 8> KindWords{{
    {ChangeKind::StartType, "start type"},
    {ChangeKind::Start, "start"},
    {ChangeKind::Stop, "stop"},
    {ChangeKind::Pause, "pause"},
    {ChangeKind::Continue, "continue"},
    {ChangeKind::Restart, "restart"},
    {ChangeKind::Uninstall, "uninstall"},
    {ChangeKind::Reinstall, "reinstall"},
}};

// The index in this array is the start type number, so "automatic" parses to 2.
constexpr std::array<std::string_view, 5> StartTypeWords{"boot", "system", "automatic", "manual",
                                                         "disabled"};

std::optional<ChangeKind> KindOfWord(std::string_view word) {
  for (const auto& [kind, kindWord] : KindWords) {
    if (kindWord == word)
      return kind;
  }
  return std::nullopt;
}

// Escaping keeps tabs and line ends out of every field, so splitting a line on '\t' and the file
// on '\n' stays unambiguous.
void AppendEscaped(std::string& line, std::string_view field) {
  for (const char c : field) {
    switch (c) {
      case '\\':
        line += "\\\\";
        break;
      case '\t':
        line += "\\t";
        break;
      case '\n':
        line += "\\n";
        break;
      case '\r':
        line += "\\r";
        break;
      default:
        line += c;
    }
  }
}

// Gives nothing for a backslash at the end of the field or for any escape other than the four that
// AppendEscaped writes; a backslash followed by 'x' is rejected.
std::optional<std::string> Unescaped(std::string_view field) {
  std::string text;
  text.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      text += field[i];
      continue;
    }
    // The pre-increment moves onto the escaped character; reaching the end of the field here means
    // the field ended in a lone backslash.
    if (++i == field.size())
      return std::nullopt;
    switch (field[i]) {
      case '\\':
        text += '\\';
        break;
      case 't':
        text += '\t';
        break;
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return text;
}

// "yyyy-mm-dd hh:nn:ss", each part in its range.
std::optional<platform::LocalTime> ParseTime(std::string_view text) {
  // The fixed length and the separator positions are checked before any digit is read, so every
  // substr below stays inside the text.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  // The digit check runs first, so parseDecimal is only given strings of ASCII digits at most four
  // characters long.
  const auto part = [&](std::size_t at, std::size_t width, int low,
                        int high) -> std::optional<int> {
    const std::string_view digits = text.substr(at, width);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    const int value = static_cast<int>(*common::parseDecimal(digits));
    if (value < low || value > high)
      return std::nullopt;
    return value;
  };
  const std::optional<int> year = part(0, 4, 1, 9999), month = part(5, 2, 1, 12),
                           day = part(8, 2, 1, 31), hour = part(11, 2, 0, 23),
                           minute = part(14, 2, 0, 59), second = part(17, 2, 0, 59);
  if (!year || !month || !day || !hour || !minute || !second)
    return std::nullopt;
  // Milliseconds are set to 0 because the text carries none, so a record read back equals the one
  // written only if its time had 0 milliseconds.
  return platform::LocalTime{*year, *month, *day, *hour, *minute, *second, 0};
}

// The lines of the file's last JournalMaxReadBytes bytes; a line cut by that limit is left out.
std::vector<std::string> TailLines(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error))
    return {};
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  std::ifstream in(file, std::ios::binary);
  if (error || !in)
    return {};
  // A 10 MiB file is read from 2 MiB on, because the limit is 8 MiB; a file no larger than the
  // limit is read from byte 0.
  const std::uintmax_t start = size > JournalMaxReadBytes ? size - JournalMaxReadBytes : 0;
  in.seekg(static_cast<std::streamoff>(start));
  std::string bytes(static_cast<std::size_t>(size - start), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // gcount trims the buffer if the file shrank between file_size and the read.
  bytes.resize(static_cast<std::size_t>(in.gcount()));

  std::vector<std::string> lines;
  std::size_t begin = 0;
  // When reading starts mid-file, the bytes before the first line feed belong to a partial line
  // and are dropped; with no line feed at all, nothing is kept.
  if (start > 0) {
    const std::size_t firstEnd = bytes.find('\n');
    begin = firstEnd == std::string::npos ? bytes.size() : firstEnd + 1;
  }
  while (begin < bytes.size()) {
    std::size_t end = bytes.find('\n', begin);
    if (end == std::string::npos)
      end = bytes.size();
    std::string_view line(bytes.data() + begin, end - begin);
    // A "\r\n" line end loses its '\r', so lines written with CRLF endings still parse.
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    lines.emplace_back(line);
    // A last line without a line feed is kept too; begin then passes the size and the loop stops.
    begin = end + 1;
  }
  return lines;
}

}  // namespace

// Times are compared part by part, including milliseconds.
bool ChangeRecord::operator==(const ChangeRecord& other) const {
  const auto timeParts = [](const platform::LocalTime& t) {
    return std::array<int, 7>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond};
  };
  return timeParts(time) == timeParts(other.time) && serviceName == other.serviceName &&
         displayName == other.displayName && kind == other.kind && was == other.was &&
         became == other.became && extra == other.extra;
}

std::string_view ChangeKindWord(ChangeKind kind) {
  for (const auto& [each, word] : KindWords) {
    if (each == kind)
      return word;
  }
  return "change";
}

std::string StateWord(std::uint32_t state) {
  switch (state) {
    case platform::state::Stopped:
      return "stopped";
    case platform::state::StartPending:
      return "start pending";
    case platform::state::StopPending:
      return "stop pending";
    case platform::state::Running:
      return "running";
    case platform::state::ContinuePending:
      return "continue pending";
    case platform::state::PausePending:
      return "pause pending";
    case platform::state::Paused:
      return "paused";
  }
  // A state not listed is written with its number, so 9 gives "state 9".
  return "state " + std::to_string(state);
}

std::optional<std::uint32_t> StartTypeOfWord(std::string_view word) {
  for (std::size_t type = 0; type < StartTypeWords.size(); ++type) {
    if (StartTypeWords[type] == word)
      return static_cast<std::uint32_t>(type);
  }
  return std::nullopt;
}

// The fields follow the time in the order ParseJournalLine reads them back, from texts[1] (key
// name) to texts[6] (extra).
std::string JournalLine(const ChangeRecord& record) {
  std::string line = FormatDateTime(TimePattern, record.time);
  for (const std::string_view field :
       {std::string_view(record.serviceName), std::string_view(record.displayName),
        ChangeKindWord(record.kind), std::string_view(record.was), std::string_view(record.became),
        std::string_view(record.extra)}) {
    line += '\t';
    AppendEscaped(line, field);
  }
  return line;
}

std::optional<ChangeRecord> ParseJournalLine(std::string_view line) {
  // The limit is checked on the raw line before splitting, so a line over 16 KiB is skipped
  // whatever it holds.
  if (line.size() > JournalMaxLineBytes)
    return std::nullopt;
  const std::vector<std::string_view> fields = common::split(line, '\t');
  if (fields.size() != FieldCount)
    return std::nullopt;
  std::array<std::string, FieldCount> texts;
  for (std::size_t i = 0; i < FieldCount; ++i) {
    std::optional<std::string> text = Unescaped(fields[i]);
    if (!text)
      return std::nullopt;
    texts[i] = std::move(*text);
  }
  const std::optional<platform::LocalTime> time = ParseTime(texts[0]);
  const std::optional<ChangeKind> kind = KindOfWord(texts[3]);
  // A key name is required; the display name, was, became and extra may be empty.
  if (!time || !kind || texts[1].empty())
    return std::nullopt;
  return ChangeRecord{*time,
                      std::move(texts[1]),
                      std::move(texts[2]),
                      *kind,
                      std::move(texts[4]),
                      std::move(texts[5]),
                      std::move(texts[6])};
}

std::string JournalFilePath(const std::string& installDir) {
  return installDir + PathSeparator + JournalFileName;
}

std::vector<ChangeRecord> ReadJournal(const std::filesystem::path& file) {
  std::deque<ChangeRecord> records;
  for (const std::string& line : TailLines(file)) {
    std::optional<ChangeRecord> record = ParseJournalLine(line);
    if (!record)
      continue;
    records.push_back(std::move(*record));
    if (records.size() > JournalMaxRecords)
      records.pop_front();
  }
  return {std::make_move_iterator(records.begin()), std::make_move_iterator(records.end())};
}

bool AppendToJournal(const std::filesystem::path& file, const ChangeRecord& record,
                     std::size_t maxRecords) {
  // Another program appending at the same time waits, so that neither record is lost.
  std::filesystem::path lockFile = file;
  lockFile += ".lock";
  // The lock covers the whole sequence of reread, trim and write, and it is released when
  // `appending` goes out of scope.
  const common::ExclusiveFileLock appending(lockFile);
  std::vector<ChangeRecord> records = ReadJournal(file);
  records.push_back(record);
  // A maxRecords of 0 counts as 1, so the new record is always kept; 2,000 records read plus this
  // one, with maxRecords at 2,000, keeps the last 2,000.
  const std::size_t keep = std::min(records.size(), std::max<std::size_t>(maxRecords, 1));
  std::string bytes;
  for (auto it = records.end() - static_cast<std::ptrdiff_t>(keep); it != records.end(); ++it) {
    bytes += JournalLine(*it);
    bytes += '\n';
  }
  // Only common::FileError becomes false; any other exception passes to the caller.
  try {
    common::writeFileAtomically(file, bytes);
    return true;
  } catch (const common::FileError&) {
    return false;
  }
}

}  // namespace corvane
