// The commands that read the catalogue: list, query, groups and deps.
#pragma once

#include "corvanectl/ctl_command_line.h"
#include "corvanectl/ctl_session.h"

namespace corvanectl {

// Each refreshes the catalogue, prints what the command asks for and returns the exit code.
int runList(Session& session, const Options& options);
int runQuery(Session& session, const Options& options);
int runGroups(Session& session, const Options& options);
int runDeps(Session& session, const Options& options);

}  // namespace corvanectl
