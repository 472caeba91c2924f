// snapshot take, diff and apply.
#pragma once

#include "corvanectl/ctl_command_line.h"
#include "corvanectl/ctl_session.h"

namespace corvanectl {

// Writes the services' start types and states as the snapshot window's Take and Save do (both
// options clear, entries sorted by display name).
int runSnapshotTake(Session& session, const Options& options);
// The entries that differ from the computer; exit code 1 when any does.
int runSnapshotDiff(Session& session, const Options& options);
// The two phases of the snapshot window's Apply, by the file's options; with --dry-run the
// differences that the phases would remove, and exit code 1 when there are any. After a real
// apply, exit code 1 when an applied part still differs.
int runSnapshotApply(Session& session, const Options& options);

}  // namespace corvanectl
