/*
 * Reads and writes settings.ini: readSettings fills a Settings through Reader, which stops taking
 * values at the first unconvertible integer or colour, then places the snapshot and console
 * windows; writeSavedSettings and writeCloseSettings each rewrite their own set of keys through
 * IniDocument::modifyFile. Colours go through the name table ColorNames, else decimal or
 * hexadecimal codes. The reader reports and both writers throw for a file past
 * MaxSettingsFileBytes before it is opened.
 */
#include "corvane/base/settings.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <system_error>

#include "common/atomic_file.h"
#include "common/ini_document.h"
#include "common/text.h"
#include "corvane/base/file_paths.h"

namespace corvane {

namespace {

constexpr ColorCode systemColor(int index) {
  // A system colour's code is SystemColorBase plus its index, e.g. clBtnFace is systemColor(15).
  return SystemColorBase + static_cast<ColorCode>(index);
}

// What a window can be given: positions and sizes beyond these keep the key's value.
constexpr int MinWindowPosition = -32768;
constexpr int MaxWindowPosition = 32767;
constexpr int MaxWindowExtent = 8192;
constexpr int MinFontSize = 1;
constexpr int MaxFontSize = 512;

// A value quoted in an error box is cut to this many bytes.
constexpr std::size_t MaxQuotedValue = 200;

constexpr const char* SectionColors = "Colors";
constexpr const char* SectionAutoRefresh = "AutoRefresh";
constexpr const char* SectionMiscellaneous = "Miscellaneous";
constexpr const char* SectionWindowStyle = "WindowStyle";
constexpr const char* SectionConsole = "Console";
constexpr const char* SectionRecForm = "RecForm";
constexpr const char* ApplyOnlyDifferencesKey = "ApplyOnlyDifferences";
constexpr const char* SectionOperation = "Operation";
constexpr const char* SectionPageControlState = "PageControlState";

std::string invalidIntegerText(std::string_view value) {
  // A 300-byte value shows as its first 200 bytes followed by "...", all in single quotes.
  std::string shown(value.substr(0, MaxQuotedValue));
  if (value.size() > MaxQuotedValue) {
    shown += "...";
  }
  return "'" + shown + "' is not a valid integer value";
}

// Reads keys in order until the first value that cannot be converted; from then on every key
// keeps its value.
class Reader {
 public:
  explicit Reader(const common::IniDocument& document) : document_(document) {}

  // Three outcomes: a missing key or a stopped reading leaves the variable; unparsable text
  // records the error, which stops every later key; a number outside lowest to highest is dropped
  // silently without stopping, e.g. a MainWidth of 9000 keeps the old width.
  void integer(const char* section, const char* key, int& variable, int lowest = INT_MIN,
               int highest = INT_MAX) {
    const std::optional<std::string> text = value(section, key);
    if (!text) {
      return;
    }
    const std::optional<std::int32_t> number = common::parseInteger(*text);
    if (!number) {
      error_ = invalidIntegerText(*text);
    } else if (*number >= lowest && *number <= highest) {
      variable = *number;
    }
  }

  void flag(const char* section, const char* key, bool& variable) {
    // The current value goes in as 0 or 1, so a missing key keeps it; any non-zero number, e.g. 2,
    // reads as true, and a non-number stops the reading as integer does.
    int number = variable ? 1 : 0;
    integer(section, key, number);
    variable = number != 0;
  }

  // Never fails: a value that is not a number keeps the variable.
  void fontStyle(const char* section, const char* key, bool& variable) {
    // value() still returns nothing once an earlier key stopped the reading, so a style after that
    // keeps its value.
    if (const std::optional<std::string> text = value(section, key)) {
      if (const std::optional<std::int32_t> number = common::parseInteger(*text)) {
        variable = *number != 0;
      }
    }
  }

  void color(const char* section, const char* key, ColorCode& variable) {
    const std::optional<std::string> text = value(section, key);
    if (!text) {
      return;
    }
    // colorFromString accepts a name, a decimal number or a $ or 0x hexadecimal code; anything
    // else stops the reading with the integer message.
    if (const std::optional<ColorCode> code = colorFromString(*text)) {
      variable = *code;
    } else {
      error_ = invalidIntegerText(*text);
    }
  }

  void text(const char* section, const char* key, std::string& variable) {
    if (const std::optional<std::string> text = value(section, key)) {
      variable = *text;
    }
  }

  void bounds(const char* section, WindowBounds& bounds) {
    // Each key is checked on its own, so an out-of-range Top keeps the old Top while the other
    // three are still read.
    integer(section, "MainTop", bounds.Top, MinWindowPosition, MaxWindowPosition);
    integer(section, "MainLeft", bounds.Left, MinWindowPosition, MaxWindowPosition);
    integer(section, "MainWidth", bounds.Width, 0, MaxWindowExtent);
    integer(section, "MainHeight", bounds.Height, 0, MaxWindowExtent);
  }

  void columns(const ColumnSection& spec, ColumnLayout& layout) {
    for (std::size_t n = 0; n < layout.Widths.size(); ++n) {
      // Widths use the keys Column0, Column1 and so on, positions the section's prefix plus the
      // index, e.g. s_0 in ServListColumns; the layout's current sizes decide how many keys are
      // read, and positions are taken without further checks.
      integer(spec.section, ("Column" + std::to_string(n)).c_str(), layout.Widths[n]);
    }
    for (std::size_t n = 0; n < layout.Positions.size(); ++n) {
      integer(spec.section, (spec.positionPrefix + std::to_string(n)).c_str(), layout.Positions[n]);
    }
  }

  const std::string& error() const { return error_; }

 private:
  // The key's text; nothing when it is missing or the reading has stopped.
  std::optional<std::string> value(const char* section, const char* key) const {
    // Once error_ is set every later key reads as missing; an existing key yields its text, which
    // may be empty.
    if (!error_.empty() || !document_.valueExists(section, key)) {
      return std::nullopt;
    }
    return document_.readString(section, key, "");
  }

  const common::IniDocument& document_;
  std::string error_;
};

std::string flagText(bool on) {
  return on ? "1" : "0";
}

void writeInteger(common::IniDocument& document, const char* section, const std::string& key,
                  int value) {
  document.writeString(section, key, std::to_string(value));
}

void writeBounds(common::IniDocument& document, const char* section, const WindowBounds& bounds) {
  writeInteger(document, section, "MainTop", bounds.Top);
  writeInteger(document, section, "MainLeft", bounds.Left);
  writeInteger(document, section, "MainWidth", bounds.Width);
  writeInteger(document, section, "MainHeight", bounds.Height);
}

void writeColumns(common::IniDocument& document, const ColumnSection& spec,
                  const ColumnLayout& layout) {
  for (std::size_t n = 0; n < layout.Widths.size(); ++n) {
    writeInteger(document, spec.section, "Column" + std::to_string(n), layout.Widths[n]);
  }
  for (std::size_t n = 0; n < layout.Positions.size(); ++n) {
    writeInteger(document, spec.section, spec.positionPrefix + std::to_string(n),
                 layout.Positions[n]);
  }
}

void writeMainWindow(common::IniDocument& document, const Settings& settings) {
  writeInteger(document, SectionWindowStyle, "MainState", settings.MainState);
  writeInteger(document, SectionWindowStyle, "Panel4Height", settings.Panel4Height);
  writeInteger(document, SectionWindowStyle, "Panel2Width", settings.Panel2Width);
}

// A window of `size` centred on `on`; halves truncated towards zero.
int centred(int start, int extent, int size) {
  // E.g. start 100, extent 600 and size 300 give 250; a size larger than the extent places the
  // window before start.
  return start + (extent - size) / 2;
}

// Refuses a settings file past MaxSettingsFileBytes before anything reads it. Throws
// common::IniError with the reason; a file whose size cannot be read is left to the reading.
void checkSettingsFileSize(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (!error && size > MaxSettingsFileBytes) {
    // The limit in the message is shown in whole KB, rounded down by the integer division.
    throw common::IniError(file, "The file \"" + common::pathText(file) +
                                     "\" is too large for a settings file (more than " +
                                     std::to_string(MaxSettingsFileBytes / 1024) + " KB).");
  }
}

}  // namespace

// Both conversions search this table in order: writing takes the first entry whose code matches,
// reading matches names without regard to case.
const std::array<NamedColor, 52> ColorNames = {{
    {"clBlack", 0x00000000},
    {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},
    {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},
    {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},
    {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},
    {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},
    {"clMoneyGreen", 0x00C0DCC0},
    {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF},
    {"clMedGray", 0x00A4A0A0},
    {"clActiveBorder", systemColor(10)},
    {"clActiveCaption", systemColor(2)},
    {"clAppWorkSpace", systemColor(12)},
    {"clBackground", systemColor(1)},
    {"clBtnFace", systemColor(15)},
    {"clBtnHighlight", systemColor(20)},
    {"clBtnShadow", systemColor(16)},
    {"clBtnText", systemColor(18)},
    {"clCaptionText", systemColor(9)},
    {"clDefault", clDefault},
    {"clGradientActiveCaption", systemColor(27)},
    {"clGradientInactiveCaption", systemColor(28)},
    {"clGrayText", systemColor(17)},
    {"clHighlight", systemColor(13)},
    {"clHighlightText", systemColor(14)},
    {"clHotLight", systemColor(26)},
    {"clInactiveBorder", systemColor(11)},
    {"clInactiveCaption", systemColor(3)},
    {"clInactiveCaptionText", systemColor(19)},
    {"clInfoBk", systemColor(24)},
    {"clInfoText", systemColor(23)},
    {"clMenu", systemColor(4)},
    {"clMenuBar", systemColor(30)},
    {"clMenuHighlight", systemColor(29)},
    {"clMenuText", systemColor(7)},
    {"clNone", clNone},
    {"clScrollBar", systemColor(0)},
    {"cl3DDkShadow", systemColor(21)},
    {"cl3DLight", systemColor(22)},
    {"clWindow", systemColor(5)},
    {"clWindowFrame", systemColor(6)},
    {"clWindowText", systemColor(8)},
}};

// Same order as Settings::Colors: each entry gives the key in the Colors section, a readable name,
// and the initial code initialColors copies; text colours come first, then backgrounds.
const std::array<ColorItemSpec, ColorItemCount> ColorItems = {{
    {"ServicesListtext", "List text", 0x00FFFFFF},
    {"Descriptiontext", "Description text", 0x0000FF00},
    {"Pathtext", "Path text", 0x00FFFFFF},
    {"Dependenciestext", "Dependencies text", 0x0000FFFF},
    {"FilterPaneltext", "FilterPanel text", 0x00000000},
    {"Grouptext", "Group text", 0x00FFFF00},
    {"ServicesListBk", "List background", 0x00000000},
    {"DescriptionBk", "Description background", 0x00000000},
    {"PathBk", "Path background", 0x00000000},
    {"DependenciesBk", "Dependencies background", 0x00000000},
    {"FilterPanelBk", "FilterPanel background", systemColor(15)},
    {"GroupBk", "Group background", 0x00000000},
    {"WindowBk", "Window background", systemColor(15)},
}};

// initial() makes one width and one position per entry, so these layouts start with seven, ten and
// four columns.
const ColumnSection ServListColumnsSection{
    "ServListColumns", "s_", {300, 120, 80, 80, 100, 300, 100}};
const ColumnSection EventLogColumnsSection{
    "EventLogColumns", "e_", {110, 140, 150, 140, 60, 60, 60, 100, 100, 100}};
const ColumnSection SnapShotColumnsSection{"SnapShotColumns", "k_", {303, 120, 80, 80}};

std::string colorToString(ColorCode code) {
  // A named code gives its name, e.g. 0x000000FF gives clRed; any other code is written as $ and
  // eight upper-case hexadecimal digits, e.g. $00123456, a form colorFromString accepts.
  for (const NamedColor& named : ColorNames) {
    if (named.code == code) {
      return named.name;
    }
  }
  char text[16];
  std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(code));
  return text;
}

std::optional<ColorCode> colorFromString(std::string_view text) {
  for (const NamedColor& named : ColorNames) {
    if (common::equalsIgnoreCase(text, named.name)) {
      return named.code;
    }
  }
  // Decimal text is tried before hexadecimal, e.g. "255" gives the same code as clRed.
  if (const std::optional<std::int32_t> number = common::parseInteger(text)) {
    return static_cast<ColorCode>(*number);
  }
  // Codes of the upper half (system colours) are written in hexadecimal.
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '$') {
    digits.remove_prefix(1);
  } else if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
  } else {
    return std::nullopt;
  }
  // One to eight digits only, so "$" alone or nine digits give nothing.
  if (digits.empty() || digits.size() > 8) {
    return std::nullopt;
  }
  ColorCode code = 0;
  for (const char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    // Each digit shifts the code four bits left, e.g. "$1A" gives 0x1 and then 0x1A, which is 26.
    code = (code << 4) | static_cast<ColorCode>(digit);
  }
  return code;
}

// True when Positions holds each of 0 to size - 1 exactly once, e.g. {2, 0, 1}; {0, 0, 2} fails on
// the repeat and {0, 3, 1} on the range; an empty list passes.
bool ColumnLayout::positionsArePermutation() const {
  std::vector<bool> seen(Positions.size(), false);
  for (const int position : Positions) {
    if (position < 0 || static_cast<std::size_t>(position) >= Positions.size() ||
        seen[static_cast<std::size_t>(position)]) {
      return false;
    }
    seen[static_cast<std::size_t>(position)] = true;
  }
  return true;
}

// Positions 0, 1, 2 and so on, so each column first stands where the width list puts it.
ColumnLayout ColumnSection::initial() const {
  ColumnLayout layout;
  layout.Widths = initialWidths;
  for (std::size_t n = 0; n < initialWidths.size(); ++n) {
    layout.Positions.push_back(static_cast<int>(n));
  }
  return layout;
}

std::array<ColorCode, ColorItemCount> Settings::initialColors() {
  std::array<ColorCode, ColorItemCount> colors{};
  for (std::size_t i = 0; i < colors.size(); ++i) {
    colors[i] = ColorItems[i].initial;
  }
  return colors;
}

std::filesystem::path settingsFilePath(const std::string& installDir) {
  return pathOf(installDir) / "settings.ini";
}

ReadOutcome readSettings(const std::filesystem::path& file, Settings& settings,
                         const WindowBounds& mainWindowNow) {
  common::IniDocument document;
  ReadOutcome outcome;
  try {
    // The size check runs first, so an oversized file is never opened and the document stays
    // empty.
    checkSettingsFileSize(file);
    document = common::IniDocument::open(file);
  } catch (const common::IniError& failure) {
    // Every value stays; the placements below still run.
    outcome.error = failure.what();
  }
  // From here the order of reads matters: an invalid value stops every key read after it, so the
  // later keys, such as the window layout, keep their values.
  Reader read(document);

  for (std::size_t i = 0; i < ColorItems.size(); ++i) {
    read.color(SectionColors, ColorItems[i].key, settings.Colors[i]);
  }
  // AutoRefreshEnabled is read as a plain integer, not a flag, and written back as a number.
  read.integer(SectionAutoRefresh, "AutoRefreshEnabled", settings.AutoRefreshEnabled);
  read.integer(SectionAutoRefresh, "AutoRefreshInterval", settings.AutoRefreshInterval);
  read.flag(SectionAutoRefresh, "AutoRefreshEventLog", settings.AutoRefreshEventLog);
  read.flag(SectionAutoRefresh, "CustomPanel", settings.CustomPanel);
  read.flag(SectionMiscellaneous, "ShowWarnings", settings.ShowWarnings);

  read.bounds(SectionWindowStyle, settings.Main);
  read.columns(ServListColumnsSection, settings.ServListColumns);
  read.columns(EventLogColumnsSection, settings.EventLogColumns);
  read.columns(SnapShotColumnsSection, settings.SnapShotColumns);

  read.bounds(SectionConsole, settings.Console);
  read.text(SectionConsole, "FontName", settings.FontName);
  read.integer(SectionConsole, "FontSize", settings.FontSize, MinFontSize, MaxFontSize);
  read.fontStyle(SectionConsole, "FontBold", settings.FontBold);
  read.fontStyle(SectionConsole, "FontItalic", settings.FontItalic);
  read.fontStyle(SectionConsole, "FontUnderline", settings.FontUnderline);
  read.fontStyle(SectionConsole, "FontStrikeOut", settings.FontStrikeOut);
  read.bounds(SectionRecForm, settings.RecForm);
  read.flag(SectionRecForm, ApplyOnlyDifferencesKey, settings.ApplyOnlyDifferences);
  read.flag(SectionConsole, "SaveSettings", settings.SaveSettings);
  read.flag(SectionConsole, "AutoHide", settings.AutoHide);
  read.flag(SectionOperation, "FullTree", settings.FullTree);

  // A snapshot window with no saved position, Top and Left both 0, is centred on the main window
  // as it is now, e.g. main at 100, 100 sized 800 by 600 with a 400 by 300 window gives Top 250
  // and Left 300.
  WindowBounds& snapshot = settings.RecForm;
  if (snapshot.Top == 0 && snapshot.Left == 0) {
    snapshot.Top = centred(mainWindowNow.Top, mainWindowNow.Height, snapshot.Height);
    snapshot.Left = centred(mainWindowNow.Left, mainWindowNow.Width, snapshot.Width);
  }
  // Without SaveSettings the console's saved bounds are replaced by 400 by 300, centred on the
  // main window's settings just read rather than on mainWindowNow.
  if (!settings.SaveSettings) {
    settings.Console.Width = 400;
    settings.Console.Height = 300;
    settings.Console.Top = centred(settings.Main.Top, settings.Main.Height, 300);
    settings.Console.Left = centred(settings.Main.Left, settings.Main.Width, 400);
  }
  // LastState is read only when AutoHide is off; otherwise it keeps its value.
  if (!settings.AutoHide) {
    read.flag(SectionConsole, "LastState", settings.LastState);
  }

  // These keys come after the placements but use the same Reader, so an invalid value earlier
  // still stops them.
  read.integer(SectionWindowStyle, "MainState", settings.MainState);
  read.integer(SectionWindowStyle, "Panel4Height", settings.Panel4Height, 0, MaxWindowExtent);
  read.integer(SectionWindowStyle, "Panel2Width", settings.Panel2Width, 0, MaxWindowExtent);
  read.integer(SectionPageControlState, "ActivePage", settings.ActivePage);
  // ServiceList and EventList are read only when the CustomPanel just read from the file is set.
  if (settings.CustomPanel) {
    read.integer(SectionPageControlState, "ServiceList", settings.ServiceList);
    read.integer(SectionPageControlState, "EventList", settings.EventList);
  }
  // An open or size error outranks a value error, so one reason is reported.
  if (outcome.ok()) {
    outcome.error = read.error();
  }
  return outcome;
}

// Rewrites the keys of the settings dialog together with window bounds and the main window's
// panels; column layouts, LastState and the page-control keys are left to writeCloseSettings. The
// size check throws before modifyFile touches the file.
void writeSavedSettings(const std::filesystem::path& file, const Settings& settings) {
  checkSettingsFileSize(file);
  common::IniDocument::modifyFile(file, [&settings](common::IniDocument& document) {
    for (std::size_t i = 0; i < ColorItems.size(); ++i) {
      document.writeString(SectionColors, ColorItems[i].key, colorToString(settings.Colors[i]));
    }
    writeInteger(document, SectionAutoRefresh, "AutoRefreshEnabled", settings.AutoRefreshEnabled);
    document.writeString(SectionAutoRefresh, "AutoRefreshEventLog",
                         flagText(settings.AutoRefreshEventLog));
    writeInteger(document, SectionAutoRefresh, "AutoRefreshInterval", settings.AutoRefreshInterval);
    document.writeString(SectionAutoRefresh, "CustomPanel", flagText(settings.CustomPanel));
    document.writeString(SectionMiscellaneous, "ShowWarnings", flagText(settings.ShowWarnings));

    // Console bounds are written here whatever SaveSettings holds; writeCloseSettings writes them
    // only when it is set.
    writeBounds(document, SectionConsole, settings.Console);
    document.writeString(SectionConsole, "FontName", settings.FontName);
    writeInteger(document, SectionConsole, "FontSize", settings.FontSize);
    document.writeString(SectionConsole, "FontBold", flagText(settings.FontBold));
    document.writeString(SectionConsole, "FontItalic", flagText(settings.FontItalic));
    document.writeString(SectionConsole, "FontUnderline", flagText(settings.FontUnderline));
    document.writeString(SectionConsole, "FontStrikeOut", flagText(settings.FontStrikeOut));
    document.writeString(SectionConsole, "SaveSettings", flagText(settings.SaveSettings));
    document.writeString(SectionConsole, "AutoHide", flagText(settings.AutoHide));
    writeBounds(document, SectionRecForm, settings.RecForm);
    document.writeString(SectionRecForm, ApplyOnlyDifferencesKey,
                         flagText(settings.ApplyOnlyDifferences));
    document.writeString(SectionOperation, "FullTree", flagText(settings.FullTree));
    writeBounds(document, SectionWindowStyle, settings.Main);
    writeMainWindow(document, settings);
  });
}

// Writes what closing changes: bounds, columns, panels, LastState and pages; the colours, fonts
// and refresh settings in the file stay as they are.
void writeCloseSettings(const std::filesystem::path& file, const Settings& settings) {
  checkSettingsFileSize(file);
  common::IniDocument::modifyFile(file, [&settings](common::IniDocument& document) {
    writeBounds(document, SectionWindowStyle, settings.Main);
    writeColumns(document, ServListColumnsSection, settings.ServListColumns);
    writeColumns(document, EventLogColumnsSection, settings.EventLogColumns);
    writeColumns(document, SnapShotColumnsSection, settings.SnapShotColumns);
    if (settings.SaveSettings) {
      writeBounds(document, SectionConsole, settings.Console);
    }
    writeBounds(document, SectionRecForm, settings.RecForm);
    document.writeString(SectionRecForm, ApplyOnlyDifferencesKey,
                         flagText(settings.ApplyOnlyDifferences));
    // LastState is written even with AutoHide on, though readSettings skips it then.
    document.writeString(SectionConsole, "LastState", flagText(settings.LastState));
    writeMainWindow(document, settings);
    writeInteger(document, SectionPageControlState, "ActivePage", settings.ActivePage);
    // ServiceList and EventList are written even without CustomPanel; readSettings takes them back
    // only with it.
    writeInteger(document, SectionPageControlState, "ServiceList", settings.ServiceList);
    writeInteger(document, SectionPageControlState, "EventList", settings.EventList);
  });
}

// A missing file sets no error in std::filesystem::remove, so it counts as deleted; false comes
// only from a removal that fails.
bool deleteSettingsFile(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::remove(file, error);
  return !error;
}

// Seconds become milliseconds in 64 bits, capped at INT_MAX, e.g. 5 gives 5000 and 3,000,000 gives
// 2147483647; zero or a negative interval gives 0.
int autoRefreshPeriodMs(int intervalSeconds) {
  if (intervalSeconds <= 0) {
    return 0;
  }
  return static_cast<int>(std::min<long long>(intervalSeconds * 1000LL, INT_MAX));
}

// Sums index + 1 over the checked boxes, e.g. the first and third checked give 1 + 3 = 4, and all
// four give 10.
int filterCode(const std::array<bool, 4>& checked) {
  int code = 0;
  for (int i = 0; i < 4; ++i) {
    if (checked[static_cast<std::size_t>(i)]) {
      code += i + 1;
    }
  }
  return code;
}

}  // namespace corvane
