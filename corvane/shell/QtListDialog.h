// A modal list of what a command is about to do, with OK and Cancel; with nothing in the list,
// a text in its place and OK alone.
#pragma once

#include "corvane/base/QtReleaseDialog.h"
#include "corvane/base/dialogs.h"

class QTreeWidget;

namespace corvane {

class QtListDialog : public QtReleaseDialog {
 public:
  QtListDialog(const ListDialogRequest& request, QWidget* owner);

  QTreeWidget* List = nullptr;
};

}  // namespace corvane
