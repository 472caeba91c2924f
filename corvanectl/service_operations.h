// The operations on one service: start, stop, restart, pause, set-start-type, backup and
// uninstall, each through the main window's command and the worker's request.
#pragma once

#include "corvanectl/ctl_command_line.h"
#include "corvanectl/ctl_session.h"

namespace corvanectl {

// Resolves NAME, runs the command as the main window's command does (its question answered by
// the command's option) and writes the console's transcript. Exit code 1 when the question was
// declined, the request failed (it ended with refresh, or showed an error box) or, for
// uninstall, the service is still there.
int runServiceOperation(Session& session, const Options& options);

}  // namespace corvanectl
