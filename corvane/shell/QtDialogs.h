// The dialog seam shown with Qt's message boxes and file dialogs, each owned by the window it
// names.
#pragma once

#include <QPointer>
#include <QWidget>
#include <map>

#include "corvane/base/dialogs.h"

namespace corvane {

class QtDialogs : public Dialogs {
 public:
  // The window that the dialogs of `owner` belong to; none until that window exists.
  void SetOwner(BoxOwner owner, QWidget* window) { owners_[owner] = window; }

  DialogResult messageBox(const std::string& text, const std::string& caption, DialogIcon icon,
                          DialogButtons buttons, BoxOwner owner = BoxOwner::MainWindow) override;
  void showMessage(const std::string& text, BoxOwner owner = BoxOwner::MainWindow) override;
  std::optional<std::string> openFile(const FileDialogRequest& request) override;
  std::optional<std::string> saveFile(const FileDialogRequest& request) override;
  bool confirmList(const ListDialogRequest& request) override;
  std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override;
  std::optional<FontChoice> chooseFont(const FontChoice& initial) override;
  std::optional<FontChoice> chooseFontWithApply(
      const FontChoice& initial, const std::function<void(const FontChoice&)>& apply) override;

 private:
  QWidget* window(BoxOwner owner) const;

  std::map<BoxOwner, QPointer<QWidget>> owners_;
};

}  // namespace corvane
