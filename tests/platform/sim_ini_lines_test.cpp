/*
 * Checks the INI line reader: text fed in any pieces is split into numbered lines, and each is
 * handed to a callback as a header, key or plain line with its current section.
 * readMachineIniLines is also checked to report the line of a zero byte that lies past the first
 * piece it reads.
 */
#include "platform/sim/sim_ini_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/sim_machine_error.h"
#include "support/temp_folder.h"

using corvane::testing::TempFolder;

namespace platform::sim {
namespace {

// "number kind section|key|value" of every line a reader hands out.
std::vector<std::string> linesOf(const std::vector<std::string_view>& pieces) {
  std::vector<std::string> lines;
  // finish() comes after the last piece, so a final line with no break ("last" below) is handed
  // out too.
  IniLineReader reader([&](const IniLineView& line) {
    const char kind = line.kind == IniLine::Kind::Header ? 'H'
                      : line.kind == IniLine::Kind::Key  ? 'K'
                                                         : 'P';
    lines.push_back(std::to_string(line.number) + " " + kind + " " + std::string(line.section) +
                    "|" + std::string(line.key) + "|" + std::string(line.value));
  });
  for (const std::string_view piece : pieces)
    reader.feed(piece);
  reader.finish();
  return lines;
}

constexpr std::string_view kText =
    "before=ignored\r\n[ One ]\r\n a = 1 \r\n\r\n;comment\rplain line\n[Two]\r\rk=v=w\r\nlast";

TEST(IniLineReader, LinesAndTheirNumbersAsTheDocumentReadsThem) {
  EXPECT_EQ(linesOf({kText}),
            (std::vector<std::string>{"2 H One||", "3 K One|a|1", "6 P One||plain line",
                                      "7 H Two||", "9 K Two|k|v=w", "10 P Two||last"}));
}

// A file is read in pieces that may end anywhere, also between the CR and the LF of one break.
TEST(IniLineReader, PiecesEndingAnywhereGiveTheSameLines) {
  const std::vector<std::string> whole = linesOf({kText});
  // Every pair of cut points is tried, empty pieces included: 75 × 76 / 2 = 2850 runs for the
  // 74-byte text.
  for (std::size_t first = 0; first <= kText.size(); ++first) {
    for (std::size_t second = first; second <= kText.size(); ++second) {
      EXPECT_EQ(linesOf({kText.substr(0, first), kText.substr(first, second - first),
                         kText.substr(second)}),
                whole)
          << "pieces end at " << first << " and " << second;
    }
  }
}

TEST(IniLineReader, AFileReadInPiecesNamesTheLineOfAZeroByte) {
  TempFolder folder;
  // The zero lies beyond the first piece a file is read in.
  std::string text(70000, '\n');
  text += "[S]\r\nkey=va";
  text.push_back('\0');
  text += "lue\r\n";
  const std::string file = folder.write("log.ini", text);
  std::vector<std::string> keys;
  IniLineReader reader([&](const IniLineView& line) { keys.emplace_back(line.key); });
  try {
    readMachineIniLines(file, "log.ini", 1u << 20, reader);
    ADD_FAILURE() << "read";
  } catch (const MachineFileError& error) {
    // The header was handed out before the zero was met; the key line never was.
    EXPECT_EQ(error.line(), 70002);
    EXPECT_NE(std::string(error.what()).find("binary data"), std::string::npos) << error.what();
  }
  EXPECT_EQ(keys, (std::vector<std::string>{""}));  // the header only
}

}  // namespace
}  // namespace platform::sim
