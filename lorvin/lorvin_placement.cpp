/*
 * Reads and writes the main window's four placement keys in the LorvinStyle section of an INI
 * settings file. Reading starts from a given placement and replaces each field only when its key
 * holds an integer. Writing is a read-modify-write of the file that sets just those four keys.
 */
#include "lorvin/lorvin_placement.h"

#include <optional>
#include <string>

#include "common/text.h"

namespace lorvin {

namespace {

// The current value, as text, is the default, so a missing key parses back to `current`; text that
// parseInteger rejects also gives `current`.
int readInteger(const common::IniDocument& settings, const char* key, int current) {
  const std::string text = settings.readString(PlacementSection, key, std::to_string(current));
  return common::parseInteger(text).value_or(current);
}

}  // namespace

Placement ReadPlacement(const common::IniDocument& settings, const Placement& current) {
  Placement placement = current;
  placement.top = readInteger(settings, "MainTop", current.top);
  placement.left = readInteger(settings, "MainLeft", current.left);
  placement.width = readInteger(settings, "MainWidth", current.width);
  placement.height = readInteger(settings, "MainHeight", current.height);
  return placement;
}

Placement ReadPlacementFile(const std::filesystem::path& settingsFile, const Placement& current) {
  try {
    return ReadPlacement(common::IniDocument::open(settingsFile), current);
  } catch (const common::IniError&) {
    return current;
  }
}

void WritePlacementFile(const std::filesystem::path& settingsFile, const Placement& placement) {
  common::IniDocument::modifyFile(settingsFile, [&placement](common::IniDocument& settings) {
    settings.writeString(PlacementSection, "MainTop", std::to_string(placement.top));
    settings.writeString(PlacementSection, "MainLeft", std::to_string(placement.left));
    settings.writeString(PlacementSection, "MainWidth", std::to_string(placement.width));
    settings.writeString(PlacementSection, "MainHeight", std::to_string(placement.height));
  });
}

}  // namespace lorvin
