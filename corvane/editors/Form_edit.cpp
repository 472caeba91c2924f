/*
 * Modal editor for one service's extra description. LoadSection fills the text box from the loaded
 * descriptions, and the first non-spontaneous show picks the target file from OsKind. Save passes
 * the text, the "Save in all" choice and the file index to SaveDescription, and the dialog closes
 * only when that returns true. Mouse releases on the text area and Escape are routed to the
 * handlers TFormEdit exposes.
 */
#include "corvane/editors/Form_edit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "corvane/editors/description_save.h"
#include "corvane/editors/description_section.h"
#include "corvane/base/program_state.h"

namespace corvane {

TFormEdit::TFormEdit(ProgramState& program, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), program_(program), dialogs_(dialogs) {
  setObjectName("FormEdit");
  setWindowTitle("Edit Additional Description");
  setFont(QFont("Tahoma", 8));
  setModal(true);
  resize(475, 312);
  setMinimumSize(350, 200);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 4);
  layout->setSpacing(4);
  Description = new QTextEdit(this);
  Description->setObjectName("Description");
  Description->setAcceptRichText(false);
  Description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Description->setContextMenuPolicy(Qt::NoContextMenu);
  QPalette palette = Description->palette();
  // All three palette groups get the same colours, so the box keeps black with white text while
  // the dialog is inactive or the box is disabled.
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, Qt::black);
    palette.setColor(group, QPalette::Text, Qt::white);
  }
  Description->setPalette(palette);
  // A QTextEdit receives its mouse events on its viewport, not on the widget itself, so the filter
  // is installed there to see button releases.
  Description->viewport()->installEventFilter(this);
  layout->addWidget(Description, 1);

  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(4, 0, 4, 0);
  CIni = new QComboBox(this);
  CIni->setObjectName("CIni");
  // The combo's current index is passed to SaveDescription as the index into ExtraDescFiles.
  CIni->addItems({"extradesc.ini", "extradesc2000.ini", "extradesc2003.ini", "extradescXP.ini"});
  SaveAll = new QCheckBox("Save in all", this);
  SaveAll->setObjectName("SaveAll");
  connect(SaveAll, &QCheckBox::clicked, this, &TFormEdit::SaveAllClick);
  Save = new QPushButton("Save", this);
  Save->setObjectName("Save");
  Save->setAutoDefault(false);
  connect(Save, &QPushButton::clicked, this, &TFormEdit::SaveClick);
  bottom->addWidget(CIni);
  bottom->addSpacing(8);
  bottom->addWidget(SaveAll);
  bottom->addStretch(1);
  bottom->addWidget(Save);
  layout->addLayout(bottom);
}

void TFormEdit::LoadSection(const std::string& displayName) {
  // The name is kept so that Save writes the section of the service that was loaded.
  displayName_ = displayName;
  Description->setPlainText(
      QString::fromStdString(EditorTextOf(program_.ExtraDescriptions.Lines, displayName)));
}

void TFormEdit::Execute(const std::string& displayName) {
  LoadSection(displayName);
  exec();
}

void TFormEdit::FormShow() {
  CIni->setEnabled(!SaveAll->isChecked());
  // An OsKind outside the combo's range selects the first file.
  CIni->setCurrentIndex(program_.OsKind >= 0 && program_.OsKind < CIni->count() ? program_.OsKind
                                                                                : 0);
  Description->setFocus();
}

void TFormEdit::SaveAllClick() {
  CIni->setEnabled(!SaveAll->isChecked());
}

void TFormEdit::SaveClick() {
  if (!SaveDescription(program_, dialogs_, displayName_, Description->toPlainText().toStdString(),
                       SaveAll->isChecked(), CIni->currentIndex())) {
    return;
  }
  // The dialog closes before onSaved runs, so the callback sees it already accepted.
  accept();
  if (onSaved) {
    onSaved();
  }
}

void TFormEdit::DescriptionMouseUp(Qt::MouseButton button, const QPoint& globalPosition) {
  if (onDescriptionMouseUp) {
    onDescriptionMouseUp(button, globalPosition);
  }
}

void TFormEdit::FormKeyPress(int key) {
  if (key == Qt::Key_Escape) {
    reject();
  }
}

void TFormEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, for example a restore from minimized. Only
  // shows the program asks for reset the file choice and the focus.
  if (!event->spontaneous()) {
    FormShow();
  }
}

void TFormEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    FormKeyPress(event->key());
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TFormEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Description->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    DescriptionMouseUp(mouse->button(), mouse->globalPosition().toPoint());
  }
  // The base result is returned, so the release still reaches the text box.
  return QDialog::eventFilter(watched, event);
}

}  // namespace corvane
