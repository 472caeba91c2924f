// The dialog seam of corvanectl: every message becomes a line on the error stream; questions get
// their default answer and file dialogs are cancelled.
#pragma once

#include <ostream>

#include "corvane/base/dialogs.h"

namespace corvanectl {

class StreamDialogs : public corvane::HeadlessDialogs {
 public:
  explicit StreamDialogs(std::ostream& err) : err_(err) {}

  // Whether any message was written.
  bool reported() const { return reported_; }

  // "caption: text" (or the text alone), with the text's line breaks as blanks and without
  // trailing blanks.
  static std::string lineOf(const std::string& caption, const std::string& text);

  corvane::DialogResult messageBox(
      const std::string& text, const std::string& caption, corvane::DialogIcon icon,
      corvane::DialogButtons buttons,
      corvane::BoxOwner owner = corvane::BoxOwner::MainWindow) override;
  void showMessage(const std::string& text,
                   corvane::BoxOwner owner = corvane::BoxOwner::MainWindow) override;

 private:
  void writeLine(const std::string& caption, const std::string& text);

  std::ostream& err_;
  bool reported_ = false;
};

}  // namespace corvanectl
