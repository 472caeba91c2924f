// corvanectl from its arguments to its exit code: opens the computer and runs the command.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "corvane/shell/machine_folder.h"
#include "corvanectl/ctl_session.h"

namespace corvanectl {

// Where the computer is looked for when no --machine is given, as Corvane looks for it, and the
// program's folder (InstallDir unless the per-user value names another).
using Environment = corvane::MachineLookup;

// The environment of the running program; `argv0` is used when the program's own path cannot be
// read otherwise.
Environment programEnvironment(const char* argv0);

int runCorvanectl(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                  const Environment& environment);

}  // namespace corvanectl
