// Which extra-descriptions file the running system reads, and loading it into the program state.
#pragma once

#include <cstdint>

#include "corvane/base/program_state.h"

namespace corvane {

// Extra-descriptions files larger than this are not loaded.
inline constexpr std::uintmax_t MaxExtraDescriptionsBytes = 16 * 1024 * 1024;

// ExtraDescFiles from InstallDir, with the platform's separator.
void FillExtraDescFiles(ProgramState& state);

// Replaces ExtraDescriptions with the lines of ExtraDescFiles[OsKind]; false, leaving them as
// they were, when the file is missing, unreadable or too large.
bool LoadExtraDescriptions(ProgramState& state);

}  // namespace corvane
