// `events`: the records of the event logs, newest first, as the event list's columns or JSON.
#pragma once

#include "corvanectl/ctl_command_line.h"
#include "corvanectl/ctl_session.h"

namespace corvanectl {

// The records of the chosen logs, newest first, at most --limit of them; with --service only
// the service control manager's records whose insertion strings name the service (its key name
// or display name when it is installed, else NAME as given). Exit code 1 when a log cannot be
// opened (the others are still printed).
int runEvents(Session& session, const Options& options);

}  // namespace corvanectl
