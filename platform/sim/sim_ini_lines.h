// The lines of an INI text as the INI document reads them, with their line numbers, so that the
// machine's loaders can name the line at fault.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sim {

struct IniLine {
  enum class Kind { Header, Key, Plain };
  Kind kind = Kind::Plain;
  int number = 0;  // from 1
  std::string section;
  std::string key;    // of a key line
  std::string value;  // of a key line; the whole text of a plain line
};

// A line as IniLineReader hands it out: the texts are valid during the call only.
struct IniLineView {
  IniLine::Kind kind = IniLine::Kind::Plain;
  int number = 0;
  std::string_view section;  // the header's name, or the section the line is in
  std::string_view key;
  std::string_view value;
};

// Splits INI text into lines piece by piece, so that a file is read without being held whole:
// section headers and the lines inside sections; empty lines, comments and lines before the
// first section are left out. CR LF, a lone CR and a lone LF each end one line.
class IniLineReader {
 public:
  explicit IniLineReader(std::function<void(const IniLineView&)> visit);

  // The next piece of the text; a line it does not end waits for the next piece.
  void feed(std::string_view piece);
  // The end of the text: hands out the last line when no line break ends it.
  void finish();
  // The number of the line that the text read so far has begun.
  int lineNumber() const { return number_; }

 private:
  void line(std::string_view text);

  std::function<void(const IniLineView&)> visit_;
  std::string section_;
  bool inSection_ = false;
  std::string partial_;   // the start of a line a piece did not end
  bool afterCr_ = false;  // the last piece ended with CR: a LF next belongs to it
  int number_ = 1;
};

// Section headers and the lines inside sections, each with its section's name.
std::vector<IniLine> iniLines(std::string_view text);

// A short, printable quotation of file text for messages: control characters show as "?".
std::string quotedText(std::string_view text);

// A machine file of at most `maxBytes`, read whole. Throws MachineFileError naming `shownName`
// when it is missing, cannot be read, is too large or holds binary data (a zero byte).
std::string readMachineTextFile(const std::filesystem::path& path, const std::string& shownName,
                                std::size_t maxBytes);

// A machine file of at most `maxBytes` read piece by piece into `reader` (which is finished);
// throws MachineFileError as readMachineTextFile does.
void readMachineIniLines(const std::filesystem::path& path, const std::string& shownName,
                         std::size_t maxBytes, IniLineReader& reader);

}  // namespace platform::sim
