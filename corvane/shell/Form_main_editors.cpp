// The main window's part of the service editors: creating the two dialogs and the commands that
// open them ("Properties", double click and Enter in the service list, "&Edit"), and the cut
// and paste of the editor's text.
#include <QApplication>
#include <QClipboard>

#include "corvane/base/program_state.h"
#include "corvane/catalogue/Qt_service_list_model.h"
#include "corvane/editors/Form_edit.h"
#include "corvane/editors/Form_servedit.h"
#include "corvane/shell/Form_main.h"

namespace corvane {

void TMainForm::CreateEditors() {
  ServEdit = new TServEdit(program_.catalogue, this);
  FormEdit = new TFormEdit(program_, dialogs_, this);
  FormEdit->onDescriptionMouseUp = [this](Qt::MouseButton button, const QPoint& globalPosition) {
    emEdit->setVisible(false);
    emCut->setVisible(true);
    emPaste->setVisible(true);
    if (button == Qt::RightButton) {
      EditMenu->popup(globalPosition);
    }
  };
  FormEdit->onSaved = [this] { RefreshSelectionDetails(); };

  connect(PopupItems[PopupProperties], &QAction::triggered, this, &TMainForm::PropertiesClick);
  connect(emEdit, &QAction::triggered, this, &TMainForm::emEditClick);
  connect(emCut, &QAction::triggered, this, &TMainForm::emCutClick);
  connect(emPaste, &QAction::triggered, this, &TMainForm::emPasteClick);
  for (QAction* command : {PopupItems[PopupProperties], emEdit, emCut, emPaste}) {
    notYetAvailable_.erase(command);
    command->setEnabled(true);
  }
}

void TMainForm::PropertiesClick() {
  if (ServEdit == nullptr) {
    return;
  }
  // Without a service row there is nothing to show: the dialog does not open.
  if (const ServRow* row = servicePage_->SelectedServiceRow()) {
    ServEdit->Execute(QString::fromStdString(row->texts[0]), images_.icon(row->rowImage),
                      row->serviceName());
  }
}

void TMainForm::emEditClick() {
  if (FormEdit == nullptr || !details_->DescriptionHasFocus()) {
    return;
  }
  if (const ServRow* row = servicePage_->SelectedServiceRow()) {
    FormEdit->Execute(row->texts[0]);
  }
}

void TMainForm::emCutClick() {
  if (FormEdit != nullptr && FormEdit->Description->hasFocus() &&
      FormEdit->Description->textCursor().hasSelection()) {
    FormEdit->Description->cut();
  }
}

void TMainForm::emPasteClick() {
  if (FormEdit != nullptr && FormEdit->Description->hasFocus()) {
    FormEdit->Description->insertPlainText(QApplication::clipboard()->text());
  }
}

}  // namespace corvane
