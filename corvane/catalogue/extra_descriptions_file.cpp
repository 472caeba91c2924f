/*
 * Builds the paths of the extra-descriptions files under the install folder and loads the one
 * OsKind selects; FillExtraDescFiles has to run first.
 */
#include "corvane/catalogue/extra_descriptions_file.h"

#include <exception>
#include <string>

namespace corvane {

void FillExtraDescFiles(ProgramState& state) {
  static constexpr const char* names[] = {"extradesc.ini", "extradesc2000.ini", "extradesc2003.ini",
                                          "extradescXP.ini"};
  const std::string folder = state.InstallDir + PathSeparator + "descriptions" + PathSeparator;
  for (std::size_t k = 0; k < state.ExtraDescFiles.size(); ++k) {
    state.ExtraDescFiles[k] = folder + names[k];
  }
}

bool LoadExtraDescriptions(ProgramState& state) {
  try {
    // at() throws for an OsKind past the list, and the catch turns that into false as well.
    state.ExtraDescriptions.loadFromFile(state.ExtraDescFiles.at(state.OsKind),
                                         MaxExtraDescriptionsBytes);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace corvane
