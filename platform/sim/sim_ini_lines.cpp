/*
 * Splits INI text into header, key and plain lines with their line numbers, and reads machine
 * files for the loaders. IniLineReader keeps an unfinished line and a pending CR between pieces,
 * so readMachineIniLines can feed a file chunk by chunk while iniLines feeds a whole text at once;
 * both end with finish(). The file readers turn file errors and zero bytes into MachineFileError
 * naming a line.
 */
#include "platform/sim/sim_ini_lines.h"

#include <algorithm>

#include "common/atomic_file.h"
#include "common/text.h"
#include "platform/sim/sim_machine_error.h"

namespace platform::sim {

IniLineReader::IniLineReader(std::function<void(const IniLineView&)> visit)
    : visit_(std::move(visit)) {}

void IniLineReader::feed(std::string_view piece) {
  std::size_t start = 0;
  if (afterCr_ && !piece.empty()) {
    afterCr_ = false;
    start = piece.front() == '\n' ? 1 : 0;
  }
  while (start < piece.size()) {
    std::size_t end = start;
    while (end < piece.size() && piece[end] != '\n' && piece[end] != '\r')
      ++end;
    if (end == piece.size()) {
      partial_.append(piece.substr(start));
      return;
    }
    if (partial_.empty()) {
      line(piece.substr(start, end - start));
    } else {
      partial_.append(piece.substr(start, end - start));
      line(partial_);
      partial_.clear();
    }
    // Every line break counts, including those ending lines that line() then skips, so the numbers
    // match the text.
    ++number_;
    start = end + 1;
    if (piece[end] == '\r') {
      if (start == piece.size()) {
        afterCr_ = true;
      } else if (piece[start] == '\n') {
        ++start;
      }
    }
  }
}

void IniLineReader::finish() {
  if (!partial_.empty()) {
    line(partial_);
    partial_.clear();
  }
  afterCr_ = false;
}

// A header needs '[' first and ']' last after trimming. Its name is copied into section_, so the
// views handed out stay valid. A key splits at the first '=', so a value may hold '='.
void IniLineReader::line(std::string_view text) {
  const std::string_view line = common::trim(text);
  if (line.empty() || line.front() == ';')
    return;
  if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
    section_ = std::string(common::trim(line.substr(1, line.size() - 2)));
    inSection_ = true;
    visit_({IniLine::Kind::Header, number_, section_, {}, {}});
    return;
  }
  if (!inSection_)
    return;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    visit_({IniLine::Kind::Plain, number_, section_, {}, line});
  } else {
    visit_({IniLine::Kind::Key, number_, section_, common::trim(line.substr(0, equals)),
            common::trim(line.substr(equals + 1))});
  }
}

std::vector<IniLine> iniLines(std::string_view text) {
  std::vector<IniLine> lines;
  IniLineReader reader([&](const IniLineView& line) {
    lines.push_back({line.kind, line.number, std::string(line.section), std::string(line.key),
                     std::string(line.value)});
  });
  reader.feed(text);
  reader.finish();
  return lines;
}

std::string quotedText(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string out = "\"";
  for (const char c : text.substr(0, kShown))
    out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  if (text.size() > kShown)
    out += "...";
  return out + "\"";
}

std::string readMachineTextFile(const std::filesystem::path& path, const std::string& shownName,
                                std::size_t maxBytes) {
  std::string bytes;
  try {
    bytes = common::readFile(path, maxBytes);
  } catch (const common::FileError& error) {
    throw MachineFileError(shownName, 0, error.what());
  }
  const std::size_t zero = bytes.find('\0');
  if (zero != std::string::npos) {
    // The line is one more than the LFs before the zero: "ab\ncd\0" gives 2.
    const int line = 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + zero, '\n'));
    throw MachineFileError(shownName, line, "binary data (a zero byte) in a text file");
  }
  return bytes;
}

void readMachineIniLines(const std::filesystem::path& path, const std::string& shownName,
                         std::size_t maxBytes, IniLineReader& reader) {
  try {
    common::readFileInPieces(path, maxBytes, [&](std::string_view piece) {
      const std::size_t zero = piece.find('\0');
      if (zero == std::string_view::npos) {
        reader.feed(piece);
        return;
      }
      // Feeding the text before the zero makes lineNumber the line that holds it.
      reader.feed(piece.substr(0, zero));
      throw MachineFileError(shownName, reader.lineNumber(),
                             "binary data (a zero byte) in a text file");
    });
  } catch (const common::FileError& error) {
    throw MachineFileError(shownName, 0, error.what());
  }
  reader.finish();
}

}  // namespace platform::sim
