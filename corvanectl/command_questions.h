// The main window's questions on the command line: each is answered by an option (--enable,
// --with-dependents, --yes) instead of a person. A question declined for want of its option is
// kept as the reason the command failed; every other message is a line on the error stream.
#pragma once

#include <optional>
#include <string>

#include "corvanectl/stream_dialogs.h"

namespace corvanectl {

class CommandQuestions : public corvane::HeadlessDialogs {
 public:
  CommandQuestions(StreamDialogs& messages, bool consent)
      : messages_(messages), consent_(consent) {}

  // "caption: text" of the question that was declined, with its line breaks as blanks.
  const std::optional<std::string>& declined() const { return declined_; }

  corvane::DialogResult messageBox(
      const std::string& text, const std::string& caption, corvane::DialogIcon icon,
      corvane::DialogButtons buttons,
      corvane::BoxOwner owner = corvane::BoxOwner::MainWindow) override;
  void showMessage(const std::string& text,
                   corvane::BoxOwner owner = corvane::BoxOwner::MainWindow) override {
    messages_.showMessage(text, owner);
  }

 private:
  StreamDialogs& messages_;
  bool consent_;
  std::optional<std::string> declined_;
};

}  // namespace corvanectl
