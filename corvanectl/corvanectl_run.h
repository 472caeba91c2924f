// corvanectl from its arguments to its exit code: opens the computer, reads the catalogue and
// prints what the command asks for.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "corvane/shell/machine_folder.h"

namespace corvanectl {

// Exit codes.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;  // the computer could not be read, or an error was reported
inline constexpr int ExitUsage = 2;

// Where the computer is looked for when no --machine is given, as Corvane looks for it.
using Environment = corvane::MachineLookup;

// The environment of the running program; `argv0` is used when the program's own path cannot be
// read otherwise.
Environment programEnvironment(const char* argv0);

int runCorvanectl(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                  const Environment& environment);

}  // namespace corvanectl
