/*
 * Turns the main window's service commands into request codes handed to the window's
 * launchRequest. Most commands first try RunOnSelection: with two or more services selected, it
 * asks one question, stores their names in ProgramState::BulkServiceNames and submits a single
 * request. Otherwise the single-selection path runs. Starting a disabled service, stopping one
 * whose dependents run, the reserved or disabled start types, and uninstall each ask through
 * Dialogs first, and a declined question submits nothing. Each submission carries the RefreshFlags
 * its command picks.
 */
#include "corvane/engine/service_commands.h"

#include <utility>

#include "common/text.h"
#include "corvane/base/request_state.h"
#include "corvane/catalogue/catalogue_lookups.h"
#include "platform/types.h"

namespace corvane {

namespace {

// Placeholder a record's Dependents list holds when there are none; only its first entry is
// compared with it.
const char* const NoDependents = " - none - ";

// Shown by SetStartType for Boot and System, and only while the ShowWarnings setting is on.
const char* const ReservedModesWarning =
    "'Boot' and 'System' are reserved modes. Use them if you know what you are doing";
const char* const DisableWarning =
    "Are you sure you want to disable this service !?\nAny services explicitly depending on a "
    "disabled \nservice will fail to start. Disable anyway?";

}  // namespace

// The window callbacks are moved in; dialogs and program are kept by reference and must outlive
// these commands.
ServiceCommands::ServiceCommands(CommandWindow window, Dialogs& dialogs, ProgramState& program)
    : window_(std::move(window)), dialogs_(dialogs), program_(program) {}

void ServiceCommands::SubmitRunCommand(std::int32_t code) {
  window_.launchRequest(code, {.FullRefresh = false, .RefreshAllViews = true});
}

// Letter case is heeded here. The result points into the catalogue's ServiceTable, or is nullptr
// when the lookup gives a negative index.
const ServiceRecord* ServiceCommands::FindRecord(const std::string& serviceName) const {
  const Catalogue& catalogue = program_.catalogue;
  const std::ptrdiff_t found = findRecordByServiceName(catalogue, serviceName, LetterCase::Heeded);
  return found < 0 ? nullptr : &catalogue.ServiceTable[static_cast<std::size_t>(found)];
}

bool ServiceCommands::RunOnSelection(std::int32_t code, const std::string& verb) {
  // An unset selectedServices callback yields an empty list, so the single-service path runs.
  const std::vector<SelectedService> selected =
      window_.selectedServices ? window_.selectedServices() : std::vector<SelectedService>{};
  // Zero or one selected row returns false, and the caller goes on with the single selection.
  if (selected.size() < 2) {
    return false;
  }
  std::string names;
  for (const SelectedService& service : selected) {
    names += "\n    " + service.caption;
  }
  const DialogResult answer = dialogs_.messageBox(
      verb + " these " + std::to_string(selected.size()) + " services ?\n" + names,
      "Several services", DialogIcon::Question, DialogButtons::YesNo);
  // A declined question still returns true, so the caller does not fall through and act on one
  // service.
  if (answer != DialogResult::Yes) {
    return true;
  }
  // The names reach the request through ProgramState, replacing whatever list an earlier bulk
  // command left.
  program_.BulkServiceNames.clear();
  for (const SelectedService& service : selected) {
    program_.BulkServiceNames.push_back(service.name);
  }
  // Start-type codes clear RefreshAllViews, as single SetStartType does, while run codes such as
  // ReqStart set it.
  const bool startType = code >= ReqStartTypeBoot && code <= ReqStartTypeDisabled;
  window_.launchRequest(code, {.FullRefresh = false, .RefreshAllViews = !startType});
  return true;
}

void ServiceCommands::Start() {
  if (RunOnSelection(ReqStart, "Start")) {
    return;
  }
  // Details are refreshed before the start-type text of the selection is read.
  window_.refreshSelectionDetails();
  const std::optional<SelectedService> selected = window_.selectedService();
  // The comparison ignores case, so "Disabled" also asks. With no selection, ReqStart is submitted
  // without a question.
  if (!selected || !common::equalsIgnoreCase(selected->startTypeText, "disabled")) {
    SubmitRunCommand(ReqStart);
    return;
  }
  const DialogResult answer = dialogs_.messageBox(
      "Service '" + selected->caption +
          "' is disabled !   \nIn order to be started, first it must be enabled.   \nSet "
          "StartupType to 'manual' and then start ?",
      "Service disabled !", DialogIcon::Warning, DialogButtons::OkCancel);
  // Cancel submits nothing.
  if (answer == DialogResult::Ok)
    SubmitRunCommand(ReqManualAndStart);
}

void ServiceCommands::Restart() {
  if (!RunOnSelection(ReqRestart, "Restart")) {
    SubmitRunCommand(ReqRestart);
  }
}

void ServiceCommands::PauseResume() {
  if (!RunOnSelection(ReqPauseResume, "Pause or resume")) {
    SubmitRunCommand(ReqPauseResume);
  }
}

void ServiceCommands::Stop() {
  if (RunOnSelection(ReqStop, "Stop")) {
    return;
  }
  // A missing selection and a name absent from the catalogue both end in the same error box.
  const std::optional<SelectedService> selected = window_.selectedService();
  const ServiceRecord* record = selected ? FindRecord(selected->name) : nullptr;
  if (record == nullptr) {
    dialogs_.messageBox("Error: no service selected !", "", DialogIcon::Error, DialogButtons::Ok);
    return;
  }
  // With no dependents, or only the placeholder, the stop is submitted without asking.
  if (record->Dependents.empty() || record->Dependents.front() == NoDependents) {
    SubmitRunCommand(ReqStop);
    return;
  }
  // The record's texts are copied: the boxes below let window messages run.
  const std::string displayName = record->DisplayName;
  const std::vector<std::string> dependents = record->Dependents;
  std::string running;
  // A dependent absent from the catalogue gets its own box and is left out. Any state but Stopped,
  // including paused or pending, counts as running.
  for (const std::string& name : dependents) {
    const ServiceRecord* dependent = FindRecord(name);
    if (dependent == nullptr) {
      dialogs_.messageBox("not found", "error", DialogIcon::None, DialogButtons::Ok);
      continue;
    }
    if (dependent->State != platform::state::Stopped)
      running += "\n    " + dependent->DisplayName;
  }
  // When every dependent is already stopped, nobody is asked.
  if (running.empty()) {
    SubmitRunCommand(ReqStop);
    return;
  }
  const DialogResult answer = dialogs_.messageBox(
      "The following services depending on '" + displayName +
          "'          \nappear to be running at this moment:\n" + running +
          "\n\nThese services and their running dependents will be recursively          \nstopped "
          "before attempting to stop '" +
          displayName + "'.\nDo you wish to continue ?",
      "Stop service tree ?", DialogIcon::Warning, DialogButtons::YesNo);
  if (answer == DialogResult::Yes)
    SubmitRunCommand(ReqStop);
}

void ServiceCommands::SetStartType(std::uint32_t startType) {
  // Indexed by start type 0 to 4. The bound check on the next line comes first, so a larger value
  // never reads past the array.
  static const char* const words[] = {"Set to 'boot'", "Set to 'system'", "Set to 'automatic'",
                                      "Set to 'manual'", "Disable"};
  // The start-type value itself is passed as the request code. For example, startType 7 skips this
  // branch and every warning, launches nothing below, and only refreshes details.
  if (startType <= platform::start::Disabled &&
      RunOnSelection(static_cast<std::int32_t>(startType), words[startType])) {
    window_.refreshSelectionDetails();
    return;
  }
  const char* warning = nullptr;
  if (startType == platform::start::Boot || startType == platform::start::System)
    warning = ReservedModesWarning;
  else if (startType == platform::start::Disabled)
    warning = DisableWarning;
  // Short-circuits: the box appears only when a warning applies and ShowWarnings is on.
  const bool confirmed = warning == nullptr || !program_.settings.ShowWarnings ||
                         dialogs_.messageBox(warning, "Warning", DialogIcon::Warning,
                                             DialogButtons::OkCancel) == DialogResult::Ok;
  if (confirmed && startType <= platform::start::Disabled) {
    window_.launchRequest(static_cast<std::int32_t>(startType),
                          {.FullRefresh = false, .RefreshAllViews = false});
  }
  window_.refreshSelectionDetails();
}

void ServiceCommands::ManualAndStop() {
  SubmitRunCommand(ReqManualAndStop);
}

void ServiceCommands::AutoAndStart() {
  SubmitRunCommand(ReqAutoAndStart);
}

void ServiceCommands::Uninstall() {
  const std::optional<SelectedService> selected = window_.selectedService();
  if (!selected)
    return;
  const DialogResult answer = dialogs_.messageBox(
      "You choosed to uninstall service: " + selected->caption +
          "\nThere is no rollback to the uninstall procedure!\nAre you sure you want to proceed "
          "with the uninstall?",
      "Confirm uninstall", DialogIcon::Warning, DialogButtons::OkCancel);
  if (answer != DialogResult::Ok)
    return;
  // Uninstall is the one command here that asks for a full refresh.
  window_.launchRequest(ReqUninstall, {.FullRefresh = true, .RefreshAllViews = false});
  window_.refreshSelectionDetails();
}

void ServiceCommands::SaveRegEntry() {
  // The backup keeps the flags as the last request left them.
  window_.launchRequest(ReqBackupRegEntry, {program_.FullRefresh, program_.RefreshAllViews});
  window_.refreshSelectionDetails();
}

void ServiceCommands::Refresh() {
  SubmitRunCommand(ReqRefresh);
}

}  // namespace corvane
