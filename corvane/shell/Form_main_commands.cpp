// The main window's service commands: the four tool buttons, the seven speed buttons and the
// service entries of the pop-up menu, and their availability for the selected service.
#include <QActionGroup>

#include "corvane/catalogue/Qt_service_list_model.h"
#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/engine/command_rules.h"
#include "corvane/shell/Form_main.h"

namespace corvane {

// Builds the callbacks ServiceCommands works through, then wires each button and pop-up item to
// its handler. Each control it connects leaves notYetAvailable_, so from then on setCommandEnabled
// follows the requested state for it. The handlers below dereference commands_ without a check, so
// this has to run before any of them can fire.
void TMainForm::ConnectServiceCommands() {
  CommandWindow window;
  window.refreshSelectionDetails = [this] { RefreshSelectionDetails(); };
  window.selectedService = [this] { return CommandTarget(); };
  // Multi-selection is read only on the service-list page. On any other page the list is empty.
  // Each entry takes the row's service name, its first column's text and its start-type column's
  // text.
  window.selectedServices = [this] {
    std::vector<SelectedService> selected;
    if (ActivePage() == MainPage::ServiceList) {
      for (const ServRow* row : servicePage_->SelectedServiceRows()) {
        selected.push_back({row->serviceName(), row->texts[0], row->texts[ServStartTypeColumn]});
      }
    }
    return selected;
  };
  // The launcher's true/false result is not passed back to ServiceCommands.
  window.launchRequest = [this](std::int32_t code, RefreshFlags flags) {
    LaunchRequest(code, flags);
  };
  commands_.emplace(std::move(window), dialogs_, program_);

  // The order is Start, Restart, Pause, Stop. This matches ToolButtons and the pop-up run from
  // PopupStart: for example, i = 3 gives ToolButton4 and PopupStart + 3 = PopupStop.
  void (TMainForm::*const toolHandlers[4])() = {
      &TMainForm::ToolButton1Click, &TMainForm::ToolButton2Click, &TMainForm::ToolButton3Click,
      &TMainForm::ToolButton4Click};
  for (std::size_t i = 0; i < ToolButtons.size(); ++i) {
    notYetAvailable_.erase(ToolButtons[i]);
    connect(ToolButtons[i], &QToolButton::clicked, this, toolHandlers[i]);
    notYetAvailable_.erase(PopupItems[PopupStart + i]);
    connect(PopupItems[PopupStart + i], &QAction::triggered, this, toolHandlers[i]);
  }
  void (TMainForm::*const speedHandlers[7])() = {
      &TMainForm::SpeedButton1Click, &TMainForm::SpeedButton2Click, &TMainForm::SpeedButton3Click,
      &TMainForm::SpeedButton4Click, &TMainForm::SpeedButton5Click, &TMainForm::SpeedButton6Click,
      &TMainForm::SpeedButton7Click};
  for (std::size_t i = 0; i < SpeedButtons.size(); ++i) {
    notYetAvailable_.erase(SpeedButtons[i]);
    connect(SpeedButtons[i], &QToolButton::clicked, this, speedHandlers[i]);
    // Only SpeedButton1 to SpeedButton5 have pop-up twins, PopupBoot + 0 to PopupBoot + 4 (Boot to
    // Disable). SpeedButton6 and SpeedButton7 ("man && stop", "auto && start") exist only as
    // buttons.
    if (i < 5) {
      notYetAvailable_.erase(PopupItems[PopupBoot + i]);
      connect(PopupItems[PopupBoot + i], &QAction::triggered, this, speedHandlers[i]);
    }
  }
  // The start-type items may all be unchecked, as the buttons may all be up.
  PopupItems[PopupBoot]->actionGroup()->setExclusionPolicy(
      QActionGroup::ExclusionPolicy::ExclusiveOptional);
  notYetAvailable_.erase(PopupItems[PopupUnInstall]);
  connect(PopupItems[PopupUnInstall], &QAction::triggered, this, &TMainForm::UnInstall1Click);
  notYetAvailable_.erase(PopupItems[PopupSaveRegEntry]);
  connect(PopupItems[PopupSaveRegEntry], &QAction::triggered, this, &TMainForm::SaveRegEntry1Click);
}

// The button and pop-up item of a command always get the same enabled and checked state. In run[],
// index i pairs ToolButtons[i] with PopupStart + i.
void TMainForm::EnableServiceCommands(const ServiceRecord& record) {
  const ServiceCommandStates states = ServiceCommandsFor(record);
  const bool run[4] = {states.Start, states.Restart, states.Pause, states.Stop};
  for (std::size_t i = 0; i < ToolButtons.size(); ++i) {
    setCommandEnabled(ToolButtons[i], run[i]);
    setCommandEnabled(PopupItems[PopupStart + i], run[i]);
  }
  for (std::size_t type = 0; type < states.StartTypes.size(); ++type) {
    // Checking ignores enabling, so a disabled start type can still show down. For example,
    // StartTypeDown == 3 checks SpeedButton4 and PopupManual and clears the other four.
    const bool down = states.StartTypeDown == type;
    setCommandEnabled(SpeedButtons[type], states.StartTypes[type]);
    SpeedButtons[type]->setChecked(down);
    setCommandEnabled(PopupItems[PopupBoot + type], states.StartTypes[type]);
    PopupItems[PopupBoot + type]->setChecked(down);
  }
  setCommandEnabled(SpeedButtons[5], states.ManualAndStop);
  setCommandEnabled(SpeedButtons[6], states.AutoAndStart);
  setCommandEnabled(PopupItems[PopupUnInstall], states.UnInstall);
  setCommandEnabled(PopupItems[PopupSaveRegEntry], states.SaveRegEntry);
}

// This calls setEnabled directly rather than setCommandEnabled, and leaves every checked state as
// it is. Properties and the tree entries are not in the list, so they are untouched.
void TMainForm::DisableServiceCommands() {
  for (QToolButton* button : ToolButtons) {
    button->setEnabled(false);
  }
  for (QToolButton* button : SpeedButtons) {
    button->setEnabled(false);
  }
  // "&Pause" and "&Manual" keep their state.
  for (const PopupEntry entry : {PopupStart, PopupRestart, PopupStop, PopupSeparatorAfterStop,
                                 PopupBoot, PopupSystem, PopupAutomatic, PopupDisable,
                                 PopupSeparatorAfterDisable, PopupUnInstall, PopupSaveRegEntry}) {
    PopupItems[entry]->setEnabled(false);
  }
}

// A service-list row yields its own texts, while a groups-tree node is matched to a catalogue
// record by its caption. Any other page gives no target. So does a caption that matches no
// record's display name, such as a group node.
std::optional<SelectedService> TMainForm::CommandTarget() {
  const MainPage page = ActivePage();
  if (page == MainPage::ServiceList) {
    const ServRow* row = servicePage_->SelectedServiceRow();
    if (row == nullptr) {
      return std::nullopt;
    }
    return SelectedService{row->serviceName(), row->texts[0], row->texts[ServStartTypeColumn]};
  }
  if (page == MainPage::ServiceGroups) {
    // A service node of the groups tree carries the display name of its record.
    const std::optional<std::string> caption = groupsPage_->SelectedGroupNodeText();
    if (!caption) {
      return std::nullopt;
    }
    const Catalogue& catalogue = program_.catalogue;
    // The caption must match a record's display name with its letter case. A negative result means
    // no record matched.
    const std::ptrdiff_t found = findRecordByDisplayName(catalogue, *caption, LetterCase::Heeded);
    if (found >= 0) {
      const ServiceRecord& record = catalogue.ServiceTable[static_cast<std::size_t>(found)];
      return SelectedService{record.ServiceName, record.DisplayName, record.StartTypeText};
    }
  }
  return std::nullopt;
}

// Each handler forwards to commands_, which works on the service that CommandTarget or
// selectedServices supplies.
void TMainForm::ToolButton1Click() {
  commands_->Start();
}

void TMainForm::ToolButton2Click() {
  commands_->Restart();
}

void TMainForm::ToolButton3Click() {
  commands_->PauseResume();
}

void TMainForm::ToolButton4Click() {
  commands_->Stop();
}

void TMainForm::SpeedButton1Click() {
  commands_->SetStartType(platform::start::Boot);
}

void TMainForm::SpeedButton2Click() {
  commands_->SetStartType(platform::start::System);
}

void TMainForm::SpeedButton3Click() {
  commands_->SetStartType(platform::start::Automatic);
}

void TMainForm::SpeedButton4Click() {
  commands_->SetStartType(platform::start::Manual);
}

void TMainForm::SpeedButton5Click() {
  commands_->SetStartType(platform::start::Disabled);
}

void TMainForm::SpeedButton6Click() {
  commands_->ManualAndStop();
}

void TMainForm::SpeedButton7Click() {
  commands_->AutoAndStart();
}

void TMainForm::UnInstall1Click() {
  commands_->Uninstall();
}

void TMainForm::SaveRegEntry1Click() {
  commands_->SaveRegEntry();
}

}  // namespace corvane
