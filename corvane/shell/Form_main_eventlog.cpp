// The main window's side of the event-log page: its filter and clear menu commands, and the
// handlers the page owns, under their own names.
#include "corvane/shell/Form_main.h"

namespace corvane {

// Wires the event-log page's callbacks to the main window, then enables and connects the four
// filter and four clear commands. The four tables below are indexed alike: for i = 0,
// EventFilterItems[0] is named "mApplication" and runs mApplicationClick, and ClearItems[0] is
// named "Clear1" and runs Clear1Click.
void TMainForm::ConnectEventLogCommands() {
  // The page starts its refreshes through the window's request launcher and gets its result back
  // unchanged.
  eventPage_->launchRequest = [this](std::int32_t code, RefreshFlags flags) {
    return LaunchRequest(code, flags);
  };
  eventPage_->drawProgress = [this](double percent) { DrawStatusProgress(percent); };
  eventPage_->onFilterChanged = [this] { RefreshForFilter(); };

  const char* const itemNames[4] = {"mApplication", "mSecurity", "mSystem", "mAllEvents"};
  void (TMainForm::*const itemHandlers[4])() = {
      &TMainForm::mApplicationClick, &TMainForm::mSecurityClick, &TMainForm::mSystemClick,
      &TMainForm::mAllEventsClick};
  const char* const clearNames[4] = {"Clear1", "Clear2", "Clear3", "ClearEventLogALL1"};
  void (TMainForm::*const clearHandlers[4])() = {&TMainForm::Clear1Click, &TMainForm::Clear2Click,
                                                 &TMainForm::Clear3Click,
                                                 &TMainForm::ClearEventLogALL1Click};
  for (std::size_t i = 0; i < 4; ++i) {
    // Each filter and clear command is taken out of notYetAvailable_ before it is enabled, as the
    // other Connect methods do with their commands.
    for (QAction* command : {EventFilterItems[i], ClearItems[i]}) {
      notYetAvailable_.erase(command);
      command->setEnabled(true);
    }
    EventFilterItems[i]->setObjectName(itemNames[i]);
    connect(EventFilterItems[i], &QAction::triggered, this, itemHandlers[i]);
    ClearItems[i]->setObjectName(clearNames[i]);
    connect(ClearItems[i], &QAction::triggered, this, clearHandlers[i]);
  }
}

// This method and the ones below, up to RadioButton2Click, only forward to the event-log page
// under the window's handler names.
EventFilter TMainForm::SelectedEventFilter() const {
  return eventPage_->SelectedEventFilter();
}

void TMainForm::ReactivateEventLogs() {
  eventPage_->ReactivateEventLogs();
}

void TMainForm::FillEventList() {
  eventPage_->FillEventList();
}

void TMainForm::EventLogSelectItem(bool selected) {
  eventPage_->EventLogSelectItem(selected);
}

void TMainForm::EventLogColumnClick(int column) {
  eventPage_->EventLogColumnClick(column);
}

int TMainForm::EventLogCompare(int row1, int row2) const {
  return eventPage_->EventLogCompare(row1, row2);
}

void TMainForm::EventLogColumnDragged() {
  eventPage_->EventLogColumnDragged();
}

void TMainForm::RadioButton2Click() {
  eventPage_->RadioButton2Click();
}

// Each filter item shows page 2, the event-log page, with one of the page's filter buttons;
// buttons 0 to 3 are taken in the same order as the menu items: Application, Security, System,
// All.
void TMainForm::mApplicationClick() {
  ShowPageFilter(2, eventPage_->FilterButton(0));
}

void TMainForm::mSecurityClick() {
  ShowPageFilter(2, eventPage_->FilterButton(1));
}

void TMainForm::mSystemClick() {
  ShowPageFilter(2, eventPage_->FilterButton(2));
}

void TMainForm::mAllEventsClick() {
  ShowPageFilter(2, eventPage_->FilterButton(3));
}

// Unlike the filter items, which pass a button index, the clear commands pass the event filter
// itself to the page's clear command.
void TMainForm::Clear1Click() {
  eventPage_->ClearEventLogCommand(EventFilter::Application);
}

void TMainForm::Clear2Click() {
  eventPage_->ClearEventLogCommand(EventFilter::Security);
}

void TMainForm::Clear3Click() {
  eventPage_->ClearEventLogCommand(EventFilter::System);
}

void TMainForm::ClearEventLogALL1Click() {
  eventPage_->ClearEventLogCommand(EventFilter::All);
}

}  // namespace corvane
