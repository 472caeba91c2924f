/*
 * Turns one successful change into a record stamped with the context clock's local time and
 * appends it to the journal file under the program folder.
 */
#include "corvane/engine/journal_change.h"

#include "corvane/base/file_paths.h"
#include "corvane/engine/Thread_batch.h"

namespace corvane {

void JournalChange(batch& worker, ChangeKind kind, const std::string& serviceName,
                   const std::string& displayName, const std::string& was,
                   const std::string& became, const std::string& extra) {
  const WorkerContext& context = worker.Context();
  const std::string& installDir = context.program.InstallDir;
  if (installDir.empty() || (was == became && kind != ChangeKind::Restart))
    return;
  ChangeRecord record{
      context.clock.localTime(), serviceName, displayName, kind, was, became, extra};
  // An extra the caller passed wins; only an empty one becomes AppliedSnapshotNote, and only under
  // ReqExecuteBatch.
  if (record.extra.empty() && worker.Request().OperationCode == ReqExecuteBatch)
    record.extra = AppliedSnapshotNote;
  AppendToJournal(pathOf(JournalFilePath(installDir)), record);
}

}  // namespace corvane
