// The main window's snapshot commands and the completion steps of the snapshot requests.
#include "corvane/base/program_state.h"
#include "corvane/base/request_state.h"
#include "corvane/shell/Form_console.h"
#include "corvane/shell/Form_main.h"
#include "corvane/snapshot/Form_script.h"

namespace corvane {

// A null window leaves the commands as they are and connects nothing. Take and load get the state
// of WorkerIdle, while ShowSnapShor1 is enabled at once.
void TMainForm::SetRecForm(TRecForm* form) {
  recForm_ = form;
  if (recForm_ == nullptr)
    return;
  for (QAction* command : {mTake, mLoad, ShowSnapShor1})
    notYetAvailable_.erase(command);
  ShowSnapShor1->setEnabled(true);
  // Take and load are enabled again by the completion of the request that runs now, if any.
  mTake->setEnabled(request_.WorkerIdle);
  mLoad->setEnabled(request_.WorkerIdle);
  connect(mTake, &QAction::triggered, this, &TMainForm::mTakeClick);
  connect(mLoad, &QAction::triggered, this, &TMainForm::mLoadClick);
  connect(ShowSnapShor1, &QAction::triggered, this, &TMainForm::ShowSnapShor1Click);
}

void TMainForm::mTakeClick() {
  // The snapshot handlers below use recForm_ without a check; SetRecForm connects them only when
  // it is given a window.
  recForm_->PrepareTake();
  LaunchRequest(ReqTakeSnapshot, {.FullRefresh = false, .RefreshAllViews = true});
  recForm_->CheckStart->setChecked(false);
  recForm_->CheckStatus->setChecked(false);
}

void TMainForm::mLoadClick() {
  // When no file is chosen, no request is launched.
  if (!recForm_->ChooseFileForLoadRequest())
    return;
  LaunchRequest(ReqLoadSnapshot, {.FullRefresh = false, .RefreshAllViews = true});
}

void TMainForm::ShowSnapShor1Click() {
  recForm_->show();
  recForm_->raise();
  recForm_->activateWindow();
}

const QWidget& TMainForm::ServListLook() const {
  return servicePage_->ListLook();
}

void TMainForm::RevealSnapshotService(int row) {
  ShowServicesPage();
  // A negative row means the service is not in the list: the selection is cleared and the details
  // pane says the service is not available.
  if (row >= 0) {
    servicePage_->SelectRow(row);
    return;
  }
  servicePage_->ClearSelection();
  details_->ShowServiceNotAvailable();
}

void TMainForm::FocusConsoleButton() {
  // Focus moves only to a console that is visible and whose close button is enabled.
  if (console_ != nullptr && console_->isVisible() && console_->CloseButton->isEnabled())
    console_->CloseButton->setFocus();
}

void TMainForm::LoadSnapshotWindowFile() {
  if (recForm_ == nullptr)
    return;
  recForm_->setWindowTitle("Services SnapShot");
  recForm_->LoadClick();
}

void TMainForm::FillSnapshotFromCatalogue() {
  if (recForm_ != nullptr)
    recForm_->FillFromCatalogue();
}

void TMainForm::CatalogueRefreshed() {
  if (recForm_ != nullptr)
    recForm_->CatalogueRefreshed();
}

void TMainForm::ShowSnapshotWindow() {
  if (recForm_ != nullptr) {
    recForm_->show();
    recForm_->raise();
  }
}

}  // namespace corvane
