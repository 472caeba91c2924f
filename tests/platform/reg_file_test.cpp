/*
 * Tests the registry file reader and writer in the 8-bit REGEDIT4 format and the UTF-16 5.00
 * format. The round-trip tests build a hive with every value kind and awkward names and texts,
 * export it, import it again and compare dumpHive output, then re-export it and compare bytes. The
 * writer tests pin the exact layout and the wrapping at 80 columns. The reader tests cover
 * tolerant input, deletions, a size limit, key name limits and a table of malformed files. In
 * every malformed case the error must name the file and line and leave the hive untouched.
 */
#include "platform/sim/reg_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/sim/reg_file_text.h"
#include "reg_hive_dump.h"

namespace platform::sim {
namespace {

using testing::dumpHive;

RegValue value(std::string name, RegKind kind, std::string data) {
  return RegValue{std::move(name), kind, std::move(data)};
}

// Byte i is (i * 7 + 3) modulo 256 through the char cast, so the first eight are
// 03,0a,11,18,1f,26,2d,34. For i = 36 the byte is ff, and for i = 37 it is 262 - 256 = 06. This
// wrap shows in the expected hex lines.
std::string bytesUpTo(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i)
    bytes.push_back(static_cast<char>(i * 7 + 3));
  return bytes;
}

// A hive with every value kind and the names and texts that need care in the file.
void fillFixture(RegistryKey& hive) {
  // The space in "Odd Svc" must survive inside a key path.
  RegistryKey& service = hive.create("SYSTEM\\CurrentControlSet\\Services\\Odd Svc");
  // An empty value name is the default value, written as @.
  service.setValue(value("", RegKind::String, stringData("the default value")));
  service.setValue(value("Type", RegKind::Dword, dwordData(0x10)));
  // The largest double word.
  service.setValue(value("Start", RegKind::Dword, dwordData(0xFFFFFFFF)));
  service.setValue(value("ImagePath", RegKind::ExpandString,
                         stringData("%SystemRoot%\\system32\\svchost.exe -k netsvcs")));
  service.setValue(value("DependOnService", RegKind::MultiString,
                         multiStringData({"RpcSs", "Tcpip", "Ünïcødé"})));
  service.setValue(value("EmptyMulti", RegKind::MultiString, multiStringData({})));
  service.setValue(value("Empty", RegKind::String, stringData("")));
  service.setValue(value("Say \"hi\" \\ a=b", RegKind::String,
                         stringData("C:\\Program Files\\\"quoted\" = yes")));
  service.setValue(value("ключ 日本", RegKind::String, stringData("значение 語 €")));
  service.setValue(value("Emoji", RegKind::ExpandString, stringData("%X% 😀")));
  service.setValue(value("Blob", RegKind::Binary, bytesUpTo(300)));
  service.setValue(value("EmptyBlob", RegKind::Binary, ""));
  service.setValue(value("Qword", RegKind::Qword, bytesUpTo(8)));
  service.setValue(value("Nothing", RegKind::None, ""));
  // Raw bytes are given without stringData, so the writer must keep the data exactly as given.
  service.setValue(value("BigEndian", RegKind::DwordBigEndian, "\x01\x02\x03\x04"));
  service.setValue(value("Resources", RegKind::ResourceList, bytesUpTo(40)));
  // A kind number with no named enumerator must still export and read back.
  service.setValue(value("OddKind", static_cast<RegKind>(0x12345), "\xFF"));
  // These lack the terminating zero, have an inner zero, or hold two bytes for a double word, so
  // the writer must keep the data exactly as given rather than re-encode it.
  service.setValue(value("NoTerminator", RegKind::String, "abc"));
  service.setValue(value("TwoLines", RegKind::String, stringData("first\r\nsecond")));
  service.setValue(value("InnerZero", RegKind::String, std::string("a\0b\0", 4)));
  service.setValue(value("ShortDword", RegKind::Dword, "\x05\x06"));
  // A 120-character name moves where the hex lines of this value wrap.
  service.setValue(value(std::string(120, 'N'), RegKind::Binary, bytesUpTo(5)));
  service.create("Parameters")
      .setValue(value("ServiceDll", RegKind::ExpandString, stringData("%SystemRoot%\\x.dll")));
  service.create("Enum");
  // Brackets, quotes and '=' in a key name must not end or confuse the section header.
  service.create("a]b [c] = \"d\"");
  // Zeta and alpha, created in that order, test that subkeys are written sorted without regard to
  // case.
  hive.create("SOFTWARE\\Zeta");
  hive.create("SOFTWARE\\alpha").setValue(value("_", RegKind::String, stringData("x")));
}

TEST(RegFileRoundTrip, EveryValueKindReadsBackIdenticallyInBothFormats) {
  RegistryKey original("HKEY_LOCAL_MACHINE");
  fillFixture(original);
  for (const RegFileFormat format : {RegFileFormat::Regedit4, RegFileFormat::Version5}) {
    SCOPED_TRACE(format == RegFileFormat::Regedit4 ? "REGEDIT4" : "5.00");
    const std::string file = exportRegFile(original, "HKEY_LOCAL_MACHINE", format);
    RegistryKey copy("HKEY_LOCAL_MACHINE");
    // The reader returns the format it detected from the header, which must match the one written.
    EXPECT_EQ(importRegFile(file, "fixture.reg", RegRoot::LocalMachine, copy), format);
    EXPECT_EQ(dumpHive(copy), dumpHive(original));
    // Re-exporting the imported copy must give the same bytes, so reading and writing agree in
    // both directions.
    EXPECT_EQ(exportRegFile(copy, "HKEY_LOCAL_MACHINE", format), file);
  }
}

TEST(RegFileRoundTrip, ExportOfOneKeyReadsBackUnderItsPath) {
  RegistryKey original("HKEY_LOCAL_MACHINE");
  fillFixture(original);
  const RegistryKey* services = original.find("SYSTEM\\CurrentControlSet\\Services");
  // The full path given as the header prefix is where the import places the key.
  const std::string file = exportRegFile(
      *services->find("Odd Svc"),
      "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Odd Svc", RegFileFormat::Version5);
  RegistryKey copy("HKEY_LOCAL_MACHINE");
  importRegFile(file, "backup.reg", RegRoot::LocalMachine, copy);
  EXPECT_EQ(dumpHive(*copy.find("SYSTEM\\CurrentControlSet\\Services\\Odd Svc")),
            dumpHive(*services->find("Odd Svc")));
  // Only the exported key's path is created; nothing else of the hive comes along.
  EXPECT_EQ(copy.find("SOFTWARE"), nullptr);
}

TEST(RegFileWriter, WritesTheEditorsLayout) {
  RegistryKey key("Svc");
  key.setValue(value("Type", RegKind::Dword, dwordData(0x1f)));
  key.setValue(value("", RegKind::String, stringData("a \"b\" \\c")));
  key.setValue(value("ImagePath", RegKind::ExpandString, stringData("%S%\\x")));
  key.setValue(value("Deps", RegKind::MultiString, multiStringData({"A", "B"})));
  key.setValue(value("Q", RegKind::Qword, bytesUpTo(8)));
  key.create("Zed");
  key.create("beta").create("Inner");
  key.create("Alpha");

  // Values keep their order of insertion, while subkeys are sorted without regard to case (Alpha,
  // beta, Zed) and each is followed by its own subkeys. Double words are eight lower-case digits.
  // Quotes and backslashes in strings are escaped. In REGEDIT4, expandable and multi-strings are
  // written as 8-bit bytes with zero terminators, for example "A\0B\0\0" for {"A", "B"}.
  EXPECT_EQ(exportRegFile(key, "HKEY_LOCAL_MACHINE\\S\\Svc", RegFileFormat::Regedit4),
            "REGEDIT4\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\S\\Svc]\r\n"
            "\"Type\"=dword:0000001f\r\n"
            "@=\"a \\\"b\\\" \\\\c\"\r\n"
            "\"ImagePath\"=hex(2):25,53,25,5c,78,00\r\n"
            "\"Deps\"=hex(7):41,00,42,00,00\r\n"
            "\"Q\"=hex(b):03,0a,11,18,1f,26,2d,34\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\S\\Svc\\Alpha]\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\S\\Svc\\beta]\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\S\\Svc\\beta\\Inner]\r\n"
            "\r\n"
            "[HKEY_LOCAL_MACHINE\\S\\Svc\\Zed]\r\n"
            "\r\n");

  const std::string wide =
      exportRegFile(key, "HKEY_LOCAL_MACHINE\\S\\Svc", RegFileFormat::Version5);
  ASSERT_TRUE(wide.starts_with("\xFF\xFE"));
  const Utf16Decoded text = utf8FromUtf16le(wide.substr(2));
  ASSERT_TRUE(text.valid);
  EXPECT_TRUE(text.text.starts_with("Windows Registry Editor Version 5.00\r\n\r\n"));
  // In 5.00 each character takes two bytes, so "%S%\x" with its terminator becomes twelve bytes.
  EXPECT_NE(text.text.find("\"ImagePath\"=hex(2):25,00,53,00,25,00,5c,00,78,00,00,00\r\n"),
            std::string::npos);
  EXPECT_NE(text.text.find("\"Deps\"=hex(7):41,00,00,00,42,00,00,00,00,00\r\n"), std::string::npos);
}

TEST(RegFileWriter, WrapsLongHexValuesAtEightyCharacters) {
  RegistryKey key("K");
  key.setValue(value("Data", RegKind::Binary, bytesUpTo(50)));
  const std::string file = exportRegFile(key, "HKEY_LOCAL_MACHINE\\K", RegFileFormat::Regedit4);
  // The first line has 11 characters of prefix and 22 bytes at 3 characters each, making 77, plus
  // the backslash for 78; a 23rd byte would make 81. Continuation lines start with two spaces and
  // hold 25 bytes, for 78 characters with the backslash. The remaining 50 - 22 - 25 = 3 bytes end
  // the value without a trailing comma.
  const std::string expected =
      "\"Data\"=hex:03,0a,11,18,1f,26,2d,34,3b,42,49,50,57,5e,65,6c,73,7a,81,88,8f,96,\\\r\n"
      "  9d,a4,ab,b2,b9,c0,c7,ce,d5,dc,e3,ea,f1,f8,ff,06,0d,14,1b,22,29,30,37,3e,45,\\\r\n"
      "  4c,53,5a\r\n";
  EXPECT_NE(file.find(expected), std::string::npos) << file;
}

TEST(RegFileWriter, NoHexLineIsLongerThanEightyCharactersWhateverTheNameLength) {
  // Each name length moves the first break to a different place. The 100 characters plus the
  // terminator make 202 bytes in 5.00, enough for several lines.
  for (std::size_t nameLength = 1; nameLength < 60; ++nameLength) {
    RegistryKey key("K");
    key.setValue(value(std::string(nameLength, 'n'), RegKind::ExpandString,
                       stringData(std::string(100, 'x'))));
    const std::string file = exportRegFile(key, "HKEY_LOCAL_MACHINE\\K", RegFileFormat::Version5);
    const std::string text = utf8FromUtf16le(file.substr(2)).text;
    std::size_t start = 0;
    // Lines are measured in the decoded text, which is all ASCII here, so bytes equal columns.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
  }
}

// A name byte that is not UTF-8 is written as a Latin-1 character: the hex lines wrap as for that
// character, so the file reads back and writes again the same.
TEST(RegFileWriter, ANameByteThatIsNotUtf8TakesOneColumnLikeItsLatin1Character) {
  // Without a break inside the name, a writer that counted the stray byte by its UTF-8 encoding
  // would still produce the same file.
  const std::string data = stringData("%SystemRoot%\\System32\\svchost.exe -k NetworkService");
  // Three name lengths: one of them puts a line break where a miscount moves it.
  for (const std::string name : {"Path", "ImPath", "ImagePath"}) {
    RegistryKey stray("K");
    RegistryKey latin1("K");
    stray.setValue(value("\xAF" + name, RegKind::ExpandString, data));
    latin1.setValue(value("\xC2\xAF" + name, RegKind::ExpandString, data));
    // The stray byte must export exactly like its two-byte UTF-8 form. A writer that counted the
    // character's bytes rather than one column would break one line early in one of the files.
    EXPECT_EQ(exportRegFile(stray, "HKEY_LOCAL_MACHINE\\K", RegFileFormat::Version5),
              exportRegFile(latin1, "HKEY_LOCAL_MACHINE\\K", RegFileFormat::Version5))
        << name;
  }
}

// A 5.00 file as the platform's editor writes it: UTF-16LE with a byte-order mark, CRLF.
std::string asWideFile(const std::string& text) {
  // FF FE is the little-endian byte-order mark.
  return "\xFF\xFE" + utf16leFromUtf8(text);
}

TEST(RegFileReader, ReadsTheEditorsUtf16Files) {
  const std::string file = asWideFile(
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Ä]\r\n"
      "\"DisplayName\"=\"Dienst für Ä\"\r\n"
      "\"ImagePath\"=hex(2):25,00,c4,00,25,00,00,00\r\n"
      "\"Deps\"=hex(7):41,00,00,00,3d,d8,00,de,00,00,00,00\r\n"
      "\"Raw\"=hex(1):41,00,00,00\r\n"
      "\"Bin\"=hex:41,00\r\n"
      "\r\n");
  RegistryKey hive("HKEY_LOCAL_MACHINE");
  EXPECT_EQ(importRegFile(file, "x.reg", RegRoot::LocalMachine, hive), RegFileFormat::Version5);
  // Key and value lookups in a hive ignore case, as these lower-case paths and names show.
  const RegistryKey* key = hive.find("system\\currentcontrolset\\services\\Ä");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->value("displayname")->data, stringData("Dienst für Ä"));
  EXPECT_EQ(key->value("ImagePath")->kind, RegKind::ExpandString);
  // In a 5.00 file, hex(2) and hex(7) data is UTF-16 and is stored as UTF-8. The surrogate pair in
  // Deps must come out as one character.
  EXPECT_EQ(key->value("ImagePath")->data, stringData("%Ä%"));
  EXPECT_EQ(key->value("Deps")->data, multiStringData({"A", "😀"}));
  // hex(1) reads as a string, while plain hex keeps its bytes unchanged, zero included.
  EXPECT_EQ(key->value("Raw")->data, stringData("A"));
  EXPECT_EQ(key->value("Bin")->data, std::string("A\0", 2));
}

TEST(RegFileReader, AcceptsUtf8WithOrWithoutBomLfShortRootsCommentsAndContinuations) {
  for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
    // Each pass checks an optional UTF-8 BOM, bare LF line ends, the short root hklm, ';'
    // comments, leading spaces, spaces around '=', upper-case DWORD, hex digits and kind,
    // continuation lines, an empty hex(0) value and a trailing comma.
    const std::string file = bom +
                             "REGEDIT4\n"
                             "; a comment\n"
                             "\n"
                             "[hklm\\Software\\Ünï]\n"
                             "  @=\"default\"\n"
                             "\"Count\" = DWORD:1F\n"
                             "\"Deps\"=hex(7):41,00,\\\n"
                             "    42,00,\\\n"
                             "  00\n"
                             "\"Wide\"=hex(2):c3,a4,00\n"
                             "\"Q\"=hex(B):01,02,03,04,05,06,07,08\n"
                             "\"Empty\"=hex(0):\n"
                             "\"Trailing\"=hex:AA,bb,\n";
    RegistryKey hive("HKEY_LOCAL_MACHINE");
    EXPECT_EQ(importRegFile(file, "x.reg", RegRoot::LocalMachine, hive), RegFileFormat::Regedit4);
    const RegistryKey* key = hive.find("SOFTWARE\\Ünï");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->value("")->data, stringData("default"));
    EXPECT_EQ(key->value("Count")->data, dwordData(0x1F));
    EXPECT_EQ(key->value("Deps")->data, multiStringData({"A", "B"}));
    EXPECT_EQ(key->value("Wide")->data, stringData("ä"));  // 8-bit bytes as they are
    EXPECT_EQ(key->value("Q")->kind, RegKind::Qword);
    EXPECT_EQ(key->value("Q")->data, "\x01\x02\x03\x04\x05\x06\x07\x08");
    EXPECT_EQ(key->value("Empty")->kind, RegKind::None);
    EXPECT_EQ(key->value("Empty")->data, "");
    EXPECT_EQ(key->value("Trailing")->data, "\xAA\xBB");
  }
}

TEST(RegFileReader, DeletesKeysAndValuesAndChangesInOrder) {
  RegistryKey hive("HKEY_CURRENT_USER");
  hive.create("Software\\Old\\Deep").setValue(value("v", RegKind::String, stringData("x")));
  RegistryKey& kept = hive.create("Software\\Kept");
  kept.setValue(value("Gone", RegKind::String, stringData("x")));
  kept.setValue(value("Changed", RegKind::Dword, dwordData(1)));
  kept.setValue(value("Same", RegKind::Dword, dwordData(2)));

  // Parts apply in file order: a deleted key takes its subtree with it, and deleting a missing key
  // or value is no error. The section name matches Kept without regard to case, and "gone" removes
  // Gone. Recreated is deleted and then created again with its new value.
  importRegFile(
      "REGEDIT4\r\n\r\n"
      "[-HKEY_CURRENT_USER\\Software\\Old]\r\n"
      "[-HKCU\\Software\\Missing\\Key]\r\n"
      "[HKEY_CURRENT_USER\\SOFTWARE\\KEPT]\r\n"
      "\"gone\"=-\r\n"
      "\"NeverThere\"=-\r\n"
      "\"Changed\"=dword:00000009\r\n"
      "[-HKEY_CURRENT_USER\\Software\\Recreated]\r\n"
      "[HKEY_CURRENT_USER\\Software\\Recreated]\r\n"
      "\"v\"=\"new\"\r\n",
      "x.reg", RegRoot::CurrentUser, hive);

  EXPECT_EQ(hive.find("Software\\Old"), nullptr);
  EXPECT_EQ(kept.value("Gone"), nullptr);
  EXPECT_EQ(kept.value("Changed")->data, dwordData(9));
  EXPECT_EQ(kept.value("Same")->data, dwordData(2));
  // With Gone removed, Changed being first shows that it kept its place rather than moving to the
  // end.
  EXPECT_EQ(kept.values().front().name, "Changed");  // replaced in place
  EXPECT_EQ(hive.find("Software\\Recreated")->value("v")->data, stringData("new"));
}

struct MalformedCase {
  const char* what;
  std::string text;
  // 0 means the error is not tied to a line, and the message then begins with only the file name.
  int line;
  const char* problem;  // a part of the message
};

// Every case changes the hive on its first lines, so applying anything before the fault shows.
const std::string kGoodStart =
    "REGEDIT4\r\n"
    "\r\n"
    "[-HKEY_LOCAL_MACHINE\\Keep]\r\n"
    "[HKEY_LOCAL_MACHINE\\New]\r\n"
    "\"x\"=\"y\"\r\n";  // line 5

std::vector<MalformedCase> malformedCases() {
  return {
      {"unknown header", "REGEDIT5\r\n[HKEY_LOCAL_MACHINE\\A]\r\n", 1, "not a registry file"},
      {"header not first", "\r\nREGEDIT4\r\n", 1, "not a registry file"},
      {"empty file", "", 0, "empty"},
      {"binary file",
       std::string("REGEDIT4\r\n\r\n\x7F"
                   "ELF\x02\x01\x01\x00\x00",
                   21),
       3, "binary"},
      {"value outside any key", "REGEDIT4\r\n\r\n\"x\"=\"y\"\r\n", 3, "outside any key"},
      {"value after a deletion", kGoodStart + "[-HKLM\\New]\r\n\"z\"=\"y\"\r\n", 7,
       "outside any key"},
      {"stray text", kGoodStart + "Type=dword:1\r\n", 6, "expected a key"},
      {"missing equals", kGoodStart + "\"a\" \"b\"\r\n", 6, "expected '='"},
      {"unknown data", kGoodStart + "\"a\"=word:1\r\n", 6, "bad value data"},
      {"text after a string", kGoodStart + "\"a\"=\"b\" c\r\n", 6, "after the quoted value"},
      {"unterminated string", kGoodStart + "\"a\"=\"abc\r\n\"b\"=\"c\"\r\n", 6, "closing"},
      {"unterminated name", kGoodStart + "\"abc=\"d\r\n", 6, "expected '='"},
      {"bad escape", kGoodStart + "\"a\"=\"C:\\Windows\"\r\n", 6, "backslash"},
      {"dword too long", kGoodStart + "\"a\"=dword:123456789\r\n", 6, "dword"},
      {"dword not hex", kGoodStart + "\"a\"=dword:0000001g\r\n", 6, "dword"},
      {"empty dword", kGoodStart + "\"a\"=dword:\r\n", 6, "dword"},
      {"bad hex byte", kGoodStart + "\"a\"=hex:01,zz\r\n", 6, "bad hex byte \"zz\""},
      {"one-digit hex byte", kGoodStart + "\"a\"=hex:01,2\r\n", 6, "bad hex byte"},
      {"empty hex byte", kGoodStart + "\"a\"=hex:01,,02\r\n", 6, "bad hex byte"},
      {"bad hex on a continuation line",
       kGoodStart + "\"a\"=hex:01,02,\\\r\n  03,04,\\\r\n  05,0x\r\n", 8, "bad hex byte \"0x\""},
      {"continuation past the end", kGoodStart + "\"a\"=hex:01,\\", 6, "past the end"},
      {"bad value kind", kGoodStart + "\"a\"=hex(zz):00\r\n", 6, "kind"},
      {"kind without colon", kGoodStart + "\"a\"=hex(2)00\r\n", 6, "kind"},
      {"key outside the root", kGoodStart + "[HKEY_CURRENT_USER\\Software]\r\n", 6,
       "not under HKEY_LOCAL_MACHINE"},
      {"other root by prefix", kGoodStart + "[HKEY_LOCAL_MACHINEX\\A]\r\n", 6, "not under"},
      {"key without bracket", kGoodStart + "[HKEY_LOCAL_MACHINE\\A\r\n", 6, "must end with ']'"},
      {"empty key name", kGoodStart + "[HKEY_LOCAL_MACHINE\\A\\\\B]\r\n", 6, "empty key name"},
      {"trailing backslash in key", kGoodStart + "[HKEY_LOCAL_MACHINE\\A\\]\r\n", 6,
       "empty key name"},
      {"deleting the root", kGoodStart + "[-HKEY_LOCAL_MACHINE]\r\n", 6, "root"},
      {"key name too long", kGoodStart + "[HKLM\\" + std::string(256, 'k') + "]\r\n", 6, "255"},
      {"key too deep",
       kGoodStart + "[HKLM" +
           [] {
             // 513 levels, one over the 512 limit.
             std::string path;
             for (int i = 0; i < 513; ++i)
               path += "\\k";
             return path;
           }() +
           "]\r\n",
       6, "512"},
      {"UTF-16 value in a 5.00 file",
       "Windows Registry Editor Version 5.00\r\n\r\n[HKLM\\New]\r\n\"a\"=\"b\"\r\n"
       "\"c\"=hex(2):41,00,\\\r\n  42\r\n",
       5, "UTF-16"},
      {"lone surrogate value in a 5.00 file",
       "Windows Registry Editor Version 5.00\r\n\r\n[HKLM\\New]\r\n\"c\"=hex(7):00,dc,00,00\r\n", 4,
       "UTF-16"},
      {"big-endian UTF-16", "\xFE\xFF", 0, "big-endian"},
      {"invalid UTF-16 file",
       asWideFile("Windows Registry Editor Version 5.00\r\n\r\n[HKLM\\New]\r\n\"x\"=\"") +
           std::string("\x00\xD8", 2) + utf16leFromUtf8("\"\r\n"),
       4, "invalid UTF-16"},
      {"odd-sized UTF-16 file", asWideFile("REGEDIT4\r\n\r\n") + "\x41", 3, "invalid UTF-16"},
  };
}

TEST(RegFileReader, MalformedFilesNameTheLineAndLeaveTheHiveAlone) {
  // Each case gets a fresh hive. Keep is created so that an applied deletion of it, or an applied
  // creation of New, would change the dump. Every case must therefore be rejected before any part
  // of it is applied.
  for (const MalformedCase& c : malformedCases()) {
    SCOPED_TRACE(c.what);
    RegistryKey hive("HKEY_LOCAL_MACHINE");
    hive.create("Keep").setValue(value("v", RegKind::String, stringData("kept")));
    const std::string before = dumpHive(hive);
    try {
      importRegFile(c.text, "registry.reg", RegRoot::LocalMachine, hive);
      ADD_FAILURE() << "no error";
    } catch (const RegFileError& error) {
      const std::string where =
          c.line > 0 ? "registry.reg, line " + std::to_string(c.line) + ": " : "registry.reg: ";
      EXPECT_TRUE(std::string(error.what()).starts_with(where)) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
      EXPECT_EQ(error.line(), c.line);
    }
    EXPECT_EQ(dumpHive(hive), before);
  }
}

std::string repeated(const std::string& text, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i)
    out += text;
  return out;
}

// A key name holds at most 255 UTF-16 units, as on the platform: a character beyond U+FFFF counts
// two, a byte that is not UTF-8 (taken as Latin-1) one. A name the reader accepts reads back from
// its own export in either format.
TEST(RegFileReader, KeyNamesHoldAtMost255Utf16Units) {
  struct Case {
    const char* what;
    std::string name;
    bool accepted;
  };
  // Units per name: 255 two-byte letters are 255 units; 127 characters beyond U+FFFF are 254
  // units, plus a letter makes 255; 128 of them make 256. A stray byte counts one, so 254 letters
  // plus one is accepted and 255 letters plus one is not.
  const std::vector<Case> cases = {
      {"255 letters", std::string(255, 'k'), true},
      {"255 two-byte letters", repeated("\u00E9", 255), true},
      {"127 characters beyond U+FFFF and a letter", repeated("\U0001F600", 127) + "k", true},
      {"128 characters beyond U+FFFF", repeated("\U0001F600", 128), false},
      {"254 letters and a stray byte", std::string(254, 'k') + "\x80", true},
      {"255 letters and a stray byte", std::string(255, 'k') + "\x80", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = "REGEDIT4\r\n\r\n[HKLM\\Key\\" + c.name + "]\r\n";
    RegistryKey hive("HKEY_LOCAL_MACHINE");
    if (!c.accepted) {
      EXPECT_THROW(importRegFile(file, "registry.reg", RegRoot::LocalMachine, hive), RegFileError);
      continue;
    }
    importRegFile(file, "registry.reg", RegRoot::LocalMachine, hive);
    // Each accepted name must also survive export in both formats and import again.
    for (const RegFileFormat format : {RegFileFormat::Regedit4, RegFileFormat::Version5}) {
      RegistryKey copy("HKEY_LOCAL_MACHINE");
      EXPECT_NO_THROW(importRegFile(exportRegFile(hive, "HKEY_LOCAL_MACHINE", format), "backup.reg",
                                    RegRoot::LocalMachine, copy));
    }
  }
}

TEST(RegFileReader, RefusesFilesAboveTheSizeLimit) {
  // The header and line end add ten bytes, which puts the file past kMaxRegFileBytes.
  const std::string huge = "REGEDIT4\r\n" + std::string(kMaxRegFileBytes, ';');
  RegistryKey hive("HKEY_LOCAL_MACHINE");
  EXPECT_THROW(importRegFile(huge, "big.reg", RegRoot::LocalMachine, hive), RegFileError);
}

TEST(RegFileReader, FileErrorsNameTheFile) {
  const std::filesystem::path missing =
      std::filesystem::path(::testing::TempDir()) / "reg_file_test_missing.reg";
  RegistryKey hive("HKEY_LOCAL_MACHINE");
  try {
    // This overload takes a path and reads the file itself. The message for a missing file is the
    // path followed by ": the file does not exist", with no line number.
    importRegFile(missing, RegRoot::LocalMachine, hive);
    ADD_FAILURE() << "no error";
  } catch (const RegFileError& error) {
    EXPECT_EQ(std::string(error.what()), missing.string() + ": the file does not exist");
  }
}

}  // namespace
}  // namespace platform::sim
