/*
 * Runs the main window's creation steps in a fixed order and stops at the first one that returns
 * Terminate, leaving the later steps undone. MainFormCreate also clears ShowMainFormAtStart on
 * Terminate. MainFormShow later sets the refresh flags again, unblocks requests and chooses the
 * first request.
 */
#include "corvane/shell/startup.h"

#include <exception>

#include "corvane/catalogue/extra_descriptions_file.h"
#include "corvane/shell/command_line.h"
#include "corvane/shell/install_dir.h"
#include "corvane/shell/os_version_check.h"

namespace corvane {

namespace {

// The tables with every record's lists empty.
StartupOutcome createTables(ProgramState& state, Dialogs& dialogs) {
  // An allocation failure thrown here is reported with its what() text and ends start-up.
  try {
    state.catalogue = Catalogue();
    state.BatchList.assign(InitialTableRecords, ServiceRecord());
  } catch (const std::exception& failure) {
    dialogs.messageBox(
        std::string("Allocation error:\n") + failure.what() + "\n\nExecution terminated !", "error",
        DialogIcon::Error, DialogButtons::Ok);
    return StartupOutcome::Terminate;
  }
  return StartupOutcome::GoOn;
}

StartupOutcome createSteps(ProgramState& state, const StartupEnvironment& environment) {
  // ExtraDescriptions gets one empty line before any step that can terminate.
  state.ExtraDescriptions.Lines.assign(1, "");
  if (ResolveInstallDir(state, environment.registry, environment.dialogs,
                        environment.programFolder) == StartupOutcome::Terminate ||
      ReadCommandLine(state, environment.arguments, environment.dialogs) ==
          StartupOutcome::Terminate) {
    return StartupOutcome::Terminate;
  }
  // The buffers are reset, and ExtraDescFiles is filled, before CheckOsVersion loads the extra
  // descriptions.
  state.ConfigBuffer = platform::ServiceConfig();
  state.StatusBuffer = platform::ServiceStatus();
  FillExtraDescFiles(state);
  if (CheckOsVersion(state, environment.systemInfo, environment.dialogs) ==
      StartupOutcome::Terminate) {
    return StartupOutcome::Terminate;
  }
  state.RefreshAllViews = true;
  state.FullRefresh = true;
  state.SnapshotRequest = false;
  state.ServSortColumn = 0;
  state.EventSortColumn = 1;
  if (createTables(state, environment.dialogs) == StartupOutcome::Terminate) {
    return StartupOutcome::Terminate;
  }
  // MainRegistry is set only after every step has succeeded; until then
  // QtWorkerHost::RefreshCatalogue reads the machine's registry.
  state.MainRegistry = &environment.registry;
  return StartupOutcome::GoOn;
}

}  // namespace

StartupOutcome MainFormCreate(ProgramState& state, const StartupEnvironment& environment) {
  const StartupOutcome outcome = createSteps(state, environment);
  if (outcome == StartupOutcome::Terminate) {
    state.ShowMainFormAtStart = false;
  }
  return outcome;
}

FirstRequest MainFormShow(ProgramState& state) {
  state.FullRefresh = true;
  state.RefreshAllViews = true;
  state.RequestsBlocked = false;
  // OpenSnapshotAtStart comes from ReadCommandLine, which sets it for a valid snapshot argument.
  return state.OpenSnapshotAtStart ? FirstRequest::LoadSnapshot : FirstRequest::RefreshAll;
}

}  // namespace corvane
