// The History window: the change journal of the program folder, newest first, with Revert for a
// start-type change and Reinstall for an uninstalled service. Each asks first and then submits an
// ordinary request; the main window reloads the list when a request has ended.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "corvane/engine/change_journal.h"
#include "corvane/engine/history_commands.h"

namespace corvane {

class THistoryForm : public QDialog {
 public:
  // `launchRequest` is the main window's LaunchRequest.
  THistoryForm(QWidget* parent, Dialogs& dialogs, ProgramState& program,
               std::function<bool(std::int32_t, RefreshFlags)> launchRequest);

  // Reads the journal again; no row is selected afterwards.
  void Reload();
  // The record of the selected row, if any.
  const ChangeRecord* SelectedRecord() const;

  void RevertClick();
  void ReinstallClick();

  QTreeWidget* HistoryList = nullptr;
  QPushButton* Revert = nullptr;
  QPushButton* Reinstall = nullptr;
  QPushButton* CloseButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void HistoryListSelect();

  ProgramState& program_;
  HistoryCommands commands_;
  std::vector<ChangeRecord> records_;  // by row
};

}  // namespace corvane
