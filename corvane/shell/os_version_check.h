// The operating-system check of the start-up: the kind of NT system, its status-bar text and the
// extra-descriptions file that goes with it.
#pragma once

#include <cstdint>

#include "corvane/base/dialogs.h"
#include "corvane/base/program_state.h"
#include "corvane/shell/startup_outcome.h"
#include "platform/system_info.h"

namespace corvane {

// An NT-family system sets OsKind and OsVersionText by its minor version and loads its extra
// descriptions ("Unable to open extra descriptions file." when that fails, and start-up goes
// on). Any other system gets "Wrong OS version: ..." and terminates.
StartupOutcome CheckOsVersion(ProgramState& state, platform::SystemInfo& systemInfo,
                              Dialogs& dialogs);

}  // namespace corvane
