// The reader of .reg files. The file is decoded and checked whole into a list of changes, which
// is applied only when every line is sound.
#include "platform/sim/reg_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/atomic_file.h"
#include "platform/sim/reg_file_text.h"
#include "platform/sim/sim_ini_lines.h"

namespace platform::sim {

namespace {

// Compared with the trimmed first line exactly, case included; the first gives Regedit4, where
// hex(<kind>) texts stay as raw bytes, the second Version5, where they are UTF-16LE.
constexpr std::string_view kHeader4 = "REGEDIT4";
constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";

// One value line under a key: set to `value`, or, when written name=-, deleted by name; an @ line
// leaves the name empty.
struct ValueChange {
  RegValue value;
  bool remove = false;
};

// One bracketed key line with the value lines after it; a leading '-' sets `remove`, which deletes
// the key with its subtree.
struct KeyChange {
  std::string path;  // below the root; empty for the root itself
  bool remove = false;
  std::vector<ValueChange> values;
};

bool isSpace(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && namesEqual(text.substr(0, prefix.size()), prefix);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// A number of one to eight hex digits, or nothing.
std::optional<std::uint32_t> parseHex32(std::string_view digits) {
  // At most eight digits, so the shifts cannot overflow 32 bits: "1f" gives 31 and "ffffffff"
  // gives 4294967295.
  if (digits.empty() || digits.size() > 8)
    return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : digits) {
    const int digit = hexDigit(c);
    if (digit < 0)
      return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  return value;
}

int lineOfOffset(std::string_view text, std::size_t offset) {
  int line = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n')
      ++line;
  return line;
}

// The file's text as UTF-8, from UTF-16LE with a byte-order mark or UTF-8 with or without one.
std::string decodeFile(std::string_view bytes, std::string_view source) {
  // The size is checked before anything else, so an oversized buffer is refused whatever its
  // encoding.
  if (bytes.size() > kMaxRegFileBytes)
    throw RegFileError(std::string(source), 0, "the file is larger than 64 MiB");
  // Only the leading bytes choose the encoding: FF FE is UTF-16LE, FE FF is refused, EF BB BF is
  // dropped, and any other bytes are passed on unchanged without a UTF-8 check.
  if (bytes.starts_with("\xFF\xFE")) {
    Utf16Decoded decoded = utf8FromUtf16le(bytes.substr(2));
    // The line reported is the one reached by the text decoded before the fault.
    if (!decoded.valid)
      throw RegFileError(std::string(source), lineOfOffset(decoded.text, decoded.text.size()),
                         "invalid UTF-16 text");
    return std::move(decoded.text);
  }
  if (bytes.starts_with("\xFE\xFF"))
    throw RegFileError(std::string(source), 0, "UTF-16 big-endian files are not supported");
  if (bytes.starts_with("\xEF\xBB\xBF"))
    bytes.remove_prefix(3);
  return std::string(bytes);
}

class Parser {
 public:
  Parser(std::string_view text, std::string_view source, RegRoot root)
      : text_(text), source_(source), root_(root) {}

  // Checks the header, then reads line by line, only collecting changes; the first problem throws,
  // so a file with one bad line produces no changes at all.
  RegFileFormat parse() {
    // A NUL anywhere, as in UTF-16 text without its byte-order mark, is reported at its own line
    // before the header is looked at.
    if (const std::size_t zero = text_.find('\0'); zero != std::string_view::npos) {
      lineNumber_ = lineOfOffset(text_, zero);
      fail("binary data: this is not a registry file");
    }
    // lineNumber_ is still 0 here, so the message carries no line.
    if (text_.empty())
      fail("the file is empty");
    nextLine();
    const std::string_view header = trimmed(line_);
    if (header == kHeader4) {
      format_ = RegFileFormat::Regedit4;
    } else if (header == kHeader5) {
      format_ = RegFileFormat::Version5;
    } else {
      fail("not a registry file: the first line must be \"" + std::string(kHeader4) + "\" or \"" +
           std::string(kHeader5) + "\"");
    }
    // After trimming, blank lines and lines starting with ';' are skipped; every other line must
    // start with '[', '"' or '@'.
    while (nextLine()) {
      const std::string_view line = trimmed(line_);
      if (line.empty() || line.front() == ';')
        continue;
      if (line.front() == '[') {
        parseKeyLine(line);
      } else if (line.front() == '"' || line.front() == '@') {
        parseValueLine(line);
      } else {
        fail("expected a key in brackets or a value, found " + quotedText(line));
      }
    }
    return format_;
  }

  const std::vector<KeyChange>& changes() const { return changes_; }

 private:
  [[noreturn]] void fail(const std::string& problem) const {
    throw RegFileError(std::string(source_), lineNumber_, problem);
  }

  // Cuts the next line at '\n' and drops one trailing '\r'; position_ passes the text's end only
  // after the last line, so "A\n" yields "A", then an empty line, and then false.
  bool nextLine() {
    if (position_ > text_.size())
      return false;
    const std::size_t end = std::min(text_.find('\n', position_), text_.size());
    line_ = text_.substr(position_, end - position_);
    if (!line_.empty() && line_.back() == '\r')
      line_.remove_suffix(1);
    position_ = end + 1;
    ++lineNumber_;
    return true;
  }

  // For example [-HKLM\Software\X] gives a removal of Software\X; the root part is matched without
  // case in its full or short form and is not stored.
  void parseKeyLine(std::string_view line) {
    if (line.back() != ']')
      fail("a key line must end with ']': " + quotedText(line));
    std::string_view path = line.substr(1, line.size() - 2);
    KeyChange change;
    change.remove = path.starts_with('-');
    if (change.remove)
      path.remove_prefix(1);

    const std::size_t rootEnd = path.find('\\');
    const std::string_view rootPart = path.substr(0, rootEnd);
    const bool full = namesEqual(rootPart, rootName(root_));
    const bool shortForm = namesEqual(rootPart, root_ == RegRoot::LocalMachine ? "HKLM" : "HKCU");
    if (!full && !shortForm)
      fail("the key " + quotedText(path) + " is not under " + std::string(rootName(root_)));

    if (rootEnd != std::string_view::npos) {
      const std::string_view below = path.substr(rootEnd + 1);
      std::size_t depth = 0;
      std::size_t start = 0;
      while (start <= below.size()) {
        const std::size_t end = std::min(below.find('\\', start), below.size());
        const std::size_t length = end - start;
        if (length == 0)
          fail("empty key name in " + quotedText(path));
        if (utf16Length(below.substr(start, length)) > kMaxKeyNameLength)
          fail("a key name is longer than 255 characters");
        if (++depth > kMaxKeyDepth)
          fail("the key is nested deeper than 512 levels");
        start = end + 1;
      }
      change.path = std::string(below);
    }
    if (change.remove && change.path.empty())
      fail("the root key cannot be deleted");
    changes_.push_back(std::move(change));
    // Values after a deleted key have no key to go to, so they are refused until the next key
    // line.
    inKey_ = !changes_.back().remove;
  }

  // A quoted text starting at line[pos] (the opening quote); `pos` ends after the closing quote.
  std::string parseQuoted(std::string_view line, std::size_t& pos) const {
    std::string text;
    for (++pos; pos < line.size(); ++pos) {
      const char c = line[pos];
      if (c == '"') {
        ++pos;
        return text;
      }
      if (c == '\\') {
        const char next = pos + 1 < line.size() ? line[pos + 1] : '\0';
        if (next != '\\' && next != '"')
          fail("a backslash in a quoted text must be written \\\\ (or \\\" for a quote)");
        ++pos;
        text.push_back(next);
      } else {
        text.push_back(c);
      }
    }
    // Reached only when the line ends inside the quotes; fail never returns.
    fail("the quoted text has no closing '\"'");
  }

  void parseValueLine(std::string_view line) {
    if (!inKey_)
      fail("a value outside any key");
    ValueChange change;
    // An @ name leaves the name empty and starts the search for '=' at 1; a quoted name resets pos
    // to 0 for parseQuoted, which leaves it after the closing quote.
    std::size_t pos = 1;
    if (line.front() == '"') {
      pos = 0;
      change.value.name = parseQuoted(line, pos);
    }
    while (pos < line.size() && isSpace(line[pos]))
      ++pos;
    if (pos >= line.size() || line[pos] != '=')
      fail("expected '=' after the value name");
    // The data is trimmed on both sides, so a dword's digits must follow the colon directly:
    // dword:0000001f gives 31, while dword: 1f fails.
    const std::string_view data = trimmed(line.substr(pos + 1));

    // The forms are tried in this order with prefixes compared without case; hex: and hex( differ
    // in their fourth character, so at most one matches.
    if (data == "-") {
      change.remove = true;
    } else if (data.starts_with('"')) {
      std::size_t end = 0;
      const std::string text = parseQuoted(data, end);
      if (!trimmed(data.substr(end)).empty())
        fail("unexpected text after the quoted value: " + quotedText(data.substr(end)));
      change.value.kind = RegKind::String;
      // The quoted text is stored with a terminating zero, in the UTF-8 the whole file was decoded
      // to.
      change.value.data = stringData(text);
    } else if (startsWithIgnoreCase(data, "dword:")) {
      const std::optional<std::uint32_t> number = parseHex32(data.substr(6));
      if (!number)
        fail("a dword needs one to eight hex digits: " + quotedText(data));
      change.value.kind = RegKind::Dword;
      change.value.data = dwordData(*number);
    } else if (startsWithIgnoreCase(data, "hex:")) {
      change.value.kind = RegKind::Binary;
      change.value.data = parseHexBytes(data.substr(4));
    } else if (startsWithIgnoreCase(data, "hex(")) {
      // For hex(2):00,00 the kind is 2; any hex number of up to eight digits is accepted as a
      // kind.
      const std::size_t close = data.find("):");
      const std::optional<std::uint32_t> kind =
          close == std::string_view::npos ? std::nullopt : parseHex32(data.substr(4, close - 4));
      if (!kind)
        fail("bad value kind in " + quotedText(data) + "; expected hex(<kind>):");
      // parseHexBytes may read continuation lines and advance lineNumber_, so a decoding error is
      // reported at the value's first line.
      const int firstLine = lineNumber_;
      change.value.kind = static_cast<RegKind>(*kind);
      change.value.data = parseHexBytes(data.substr(close + 2));
      // Version5 files hold text kinds as UTF-16LE bytes, converted here to UTF-8 with their zero
      // terminators kept; Regedit4 keeps the bytes as written.
      if (format_ == RegFileFormat::Version5 && isTextKind(change.value.kind)) {
        Utf16Decoded decoded = utf8FromUtf16le(change.value.data);
        if (!decoded.valid) {
          lineNumber_ = firstLine;
          fail("the text of the value is not valid UTF-16");
        }
        change.value.data = std::move(decoded.text);
      }
    } else {
      fail("bad value data " + quotedText(data) +
           "; expected a quoted text, dword:, hex:, hex(<kind>): or -");
    }
    // changes_ is not empty here, because inKey_ becomes true only after a key line was pushed.
    changes_.back().values.push_back(std::move(change));
  }

  static bool isTextKind(RegKind kind) {
    return kind == RegKind::String || kind == RegKind::ExpandString || kind == RegKind::MultiString;
  }

  // Comma-separated two-digit hex bytes; a line ending with a backslash continues on the next.
  std::string parseHexBytes(std::string_view segment) {
    // Each comma-separated token must be exactly two hex digits after trimming, so 1,02 and 01,,02
    // fail, a trailing comma before the backslash is accepted, and hex: with nothing after it
    // gives empty data.
    std::string bytes;
    for (;;) {
      segment = trimmed(segment);
      const bool continues = segment.ends_with('\\');
      if (continues)
        segment = trimmed(segment.substr(0, segment.size() - 1));
      std::size_t start = 0;
      while (start < segment.size()) {
        const std::size_t comma = std::min(segment.find(',', start), segment.size());
        const std::string_view token = trimmed(segment.substr(start, comma - start));
        const int high = token.size() == 2 ? hexDigit(token[0]) : -1;
        const int low = token.size() == 2 ? hexDigit(token[1]) : -1;
        if (high < 0 || low < 0)
          fail("bad hex byte " + quotedText(token));
        bytes.push_back(static_cast<char>(high * 16 + low));
        start = comma + 1;
      }
      if (!continues)
        return bytes;
      // The continuation line is taken raw, never treated as a comment, and it advances
      // lineNumber_.
      if (!nextLine())
        fail("the value continues past the end of the file");
      segment = line_;
    }
  }

  std::string_view text_;
  std::string_view source_;
  RegRoot root_;
  RegFileFormat format_ = RegFileFormat::Regedit4;
  std::size_t position_ = 0;
  std::string_view line_;
  int lineNumber_ = 0;
  bool inKey_ = false;
  std::vector<KeyChange> changes_;
};

// Runs only after the whole file parsed, in file order, so a key deleted and then listed again is
// rebuilt, and a value set twice keeps the later data.
void apply(const std::vector<KeyChange>& changes, RegistryKey& hive) {
  for (const KeyChange& change : changes) {
    if (change.remove) {
      // Without a backslash split is npos and split + 1 wraps to 0, so the whole path names a
      // child of the hive; a missing parent leaves nothing to delete.
      const std::size_t split = change.path.rfind('\\');
      RegistryKey* parent =
          split == std::string::npos ? &hive : hive.find(change.path.substr(0, split));
      if (parent)
        parent->removeChild(change.path.substr(split + 1));
      continue;
    }
    RegistryKey& key = hive.create(change.path);
    key.reserveValues(change.values.size());
    for (const ValueChange& value : change.values) {
      if (value.remove)
        key.removeValue(value.value.name);
      else
        key.setValue(value.value);
    }
  }
}

}  // namespace

RegFileError::RegFileError(const std::string& source, int line, const std::string& problem)
    : std::runtime_error(source + (line > 0 ? ", line " + std::to_string(line) : "") + ": " +
                         problem),
      line_(line) {}

std::string_view rootName(RegRoot root) {
  return root == RegRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

RegFileFormat importRegFile(std::string_view bytes, std::string_view source, RegRoot root,
                            RegistryKey& hive) {
  // The parser keeps views into `text`, which lives until apply has run.
  const std::string text = decodeFile(bytes, source);
  Parser parser(text, source, root);
  const RegFileFormat format = parser.parse();
  apply(parser.changes(), hive);
  return format;
}

RegFileFormat importRegFile(const std::filesystem::path& file, RegRoot root, RegistryKey& hive) {
  const std::string source = file.string();
  std::string bytes;
  try {
    // Each kind of read failure becomes a RegFileError without a line.
    bytes = common::readFile(file, kMaxRegFileBytes);
  } catch (const common::FileError& error) {
    using Kind = common::FileError::Kind;
    switch (error.kind()) {
      case Kind::Missing:
        throw RegFileError(source, 0, "the file does not exist");
      case Kind::NotRegularFile:
        throw RegFileError(source, 0, "this is not a regular file");
      case Kind::TooLarge:
        throw RegFileError(source, 0, "the file is larger than 64 MiB");
      default:
        throw RegFileError(source, 0, "the file cannot be read");
    }
  }
  return importRegFile(bytes, source, root, hive);
}

}  // namespace platform::sim
