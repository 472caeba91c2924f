// A dialog that Esc closes when the key is released, so that the release does not reach the
// window below, whose own key handler acts on releases.
#pragma once

#include <QDialog>
#include <QKeyEvent>

namespace corvane {

class QtReleaseDialog : public QDialog {
 public:
  using QDialog::QDialog;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      event->accept();
      return;
    }
    QDialog::keyPressEvent(event);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
      event->accept();
      reject();
      return;
    }
    QDialog::keyReleaseEvent(event);
  }
};

}  // namespace corvane
