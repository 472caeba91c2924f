/*
 * Carries out the three snapshot commands against a freshly refreshed catalogue. take builds
 * entries from the catalogue and writes them to the file. diff and apply read a file through load,
 * which runs its entries through the snapshot window's checks and sort, and then compare them with
 * the catalogue. apply drives ApplySnapshot through CommandLineApply, whose BuildBatchList fills
 * the batch list and runs the batch request to its end, and afterwards it refreshes and compares
 * again to decide the exit code.
 */
#include "corvanectl/snapshot_commands.h"

#include <exception>
#include <sstream>

#include "corvane/base/file_paths.h"
#include "corvane/snapshot/apply_snapshot.h"
#include "corvane/snapshot/snapshot_entries.h"
#include "corvanectl/json_output.h"
#include "corvanectl/request_runner.h"
#include "corvanectl/snapshot_comparison.h"

namespace corvanectl {

namespace {

// The window's entries: each checked (the "-options-" section dropped, the 'Remote Procedure
// Call' correction made) and sorted by display name.
std::vector<corvane::SnapshotEntry> windowEntries(const corvane::Catalogue& catalogue,
                                                  std::vector<corvane::SnapshotEntry> entries) {
  // Adding through SnapshotList applies the window's checks, so diff and apply see the same
  // entries the window would.
  const corvane::EntryCheckContext context{catalogue};
  corvane::SnapshotList list;
  for (corvane::SnapshotEntry& entry : entries)
    list.add(std::move(entry), context);
  list.sort();
  return list.entries();
}

struct LoadedSnapshot {
  bool applyStatus = false;
  bool applyStartType = false;
  std::vector<corvane::SnapshotEntry> entries;
};

std::optional<LoadedSnapshot> load(Session& session, const std::string& file) {
  corvane::SnapshotReading reading = corvane::ReadSnapshotFile(corvane::pathOf(file));
  // A read error is reported with the window's message box text and stops the command, so no
  // partial entries are used.
  if (reading.error) {
    session.dialogs.messageBox("Error loading SnapShot:\n" + *reading.error, "",
                               corvane::DialogIcon::Error, corvane::DialogButtons::Ok);
    return std::nullopt;
  }
  // An Apply flag missing from the file counts as off.
  return LoadedSnapshot{reading.ApplyStatus.value_or(false), reading.ApplyStartType.value_or(false),
                        windowEntries(session.Catalogue(), std::move(reading.Entries))};
}

// The snapshot window's side of Apply: each phase runs at once, to its end.
class CommandLineApply : public corvane::ApplyHost {
 public:
  CommandLineApply(Session& session, RequestRunner& runner,
                   const std::vector<corvane::SnapshotEntry>& entries)
      : session_(session), runner_(runner), entries_(entries) {}

  // The window and message-loop hooks do nothing, because no window exists and each phase has
  // already ended when it returns.
  void HideSnapshotWindow() override {}
  void ClearBatchCanceled() override { session_.request.BatchCanceled = false; }
  bool BatchCanceled() override { return session_.request.BatchCanceled; }
  // This returns true in every case, so failures of the request show up only through the console
  // host's error state, which is checked after apply.
  bool BuildBatchList(int mode) override {
    corvane::FillBatchList(entries_, mode, session_.program,
                           [this](const std::string& text) { session_.dialogs.showMessage(text); });
    runner_.Run(corvane::ReqExecuteBatch, {.FullRefresh = true, .RefreshAllViews = true});
    return true;
  }
  bool WorkerIdle() override { return session_.request.WorkerIdle; }
  void ProcessMessages() override {}
  bool Closing() override { return false; }
  void Sleep(std::uint32_t milliseconds) override { session_.computer.clock().sleep(milliseconds); }
  void ErrorBox(const std::string& text, const std::string& caption) override {
    session_.dialogs.messageBox(text, caption, corvane::DialogIcon::Error,
                                corvane::DialogButtons::Ok);
  }
  void FocusConsoleButton() override {}

 private:
  Session& session_;
  RequestRunner& runner_;
  const std::vector<corvane::SnapshotEntry>& entries_;
};

}  // namespace

int runSnapshotTake(Session& session, const Options& options) {
  if (!session.RefreshCatalogue())
    return ExitFailed;
  const std::vector<corvane::SnapshotEntry> entries =
      windowEntries(session.Catalogue(), corvane::EntriesFromCatalogue(session.Catalogue(), {}));
  // An empty selection is refused with the window's message instead of writing an empty file.
  if (entries.empty()) {
    session.dialogs.showMessage("You can not save an empty snapshot !");
    return ExitFailed;
  }
  try {
    // A write failure arrives as an exception and becomes the window's error message and exit code
    // 1.
    corvane::WriteSnapshotFile(corvane::pathOf(options.file), false, false, entries);
  } catch (const std::exception& failure) {
    session.dialogs.messageBox(
        std::string("Error saving snapshot !\n\nException:\n") + failure.what(), "error",
        corvane::DialogIcon::Error, corvane::DialogButtons::Ok);
    return ExitFailed;
  }
  return ExitOk;
}

int runSnapshotDiff(Session& session, const Options& options) {
  if (!session.RefreshCatalogue())
    return ExitFailed;
  const std::optional<LoadedSnapshot> snapshot = load(session, options.file);
  if (!snapshot)
    return ExitFailed;
  const std::vector<EntryComparison> comparisons =
      compareEntries(session.Catalogue(), snapshot->entries);
  bool differs = false;
  // differs ends true as soon as any comparison is not Same, so an exit code of 1 means the
  // snapshot and the catalogue disagree.
  for (const EntryComparison& comparison : comparisons)
    differs = differs || comparison.standing != EntryStanding::Same;
  if (options.json)
    writeJson(session.out, differencesJson(comparisons));
  else
    writeDifferences(session.out, comparisons, {});
  return differs ? ExitFailed : ExitOk;
}

int runSnapshotApply(Session& session, const Options& options) {
  if (!session.RefreshCatalogue())
    return ExitFailed;
  const std::optional<LoadedSnapshot> snapshot = load(session, options.file);
  if (!snapshot)
    return ExitFailed;
  const ComparedParts applied{snapshot->applyStartType, snapshot->applyStatus};
  // With both parts off nothing would change, so this is reported and still counts as success.
  if (!applied.startType && !applied.state) {
    session.err << "corvanectl: the snapshot applies neither start types nor states "
                   "(ApplyStartType and ApplyStatus are 0)\n";
    return ExitOk;
  }
  // The dry run compares only the parts the snapshot applies, and it returns 1 when anything would
  // change.
  if (options.dryRun) {
    const bool differs = writeDifferences(
        session.out, compareEntries(session.Catalogue(), snapshot->entries), applied);
    return differs ? ExitFailed : ExitOk;
  }
  RequestRunner runner(session, "");
  CommandLineApply host(session, runner, snapshot->entries);
  corvane::ApplySnapshot(applied.startType, applied.state, host);
  runner.Host().FinishTranscript();
  if (!session.RefreshCatalogue())
    return ExitFailed;
  // The comparison text is discarded: only whether differences remain counts, together with any
  // error box shown during apply.
  std::ostringstream ignored;
  const bool stillDiffers =
      writeDifferences(ignored, compareEntries(session.Catalogue(), snapshot->entries), applied);
  return stillDiffers || runner.Host().ErrorShown() ? ExitFailed : ExitOk;
}

}  // namespace corvanectl
