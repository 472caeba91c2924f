/*
 * Answers corvane's dialog calls without any window. Each message becomes one "corvanectl:
 * caption: text" line on the error stream and sets the reported flag.
 */
#include "corvanectl/stream_dialogs.h"

namespace corvanectl {

corvane::DialogResult StreamDialogs::messageBox(const std::string& text, const std::string& caption,
                                                corvane::DialogIcon, corvane::DialogButtons buttons,
                                                corvane::BoxOwner) {
  writeLine(caption, text);
  // Yes/no questions are answered Yes and every other box Ok, so the caller goes on as if
  // confirmed.
  return buttons == corvane::DialogButtons::YesNo || buttons == corvane::DialogButtons::YesNoCancel
             ? corvane::DialogResult::Yes
             : corvane::DialogResult::Ok;
}

void StreamDialogs::showMessage(const std::string& text, corvane::BoxOwner) {
  writeLine("", text);
}

std::string StreamDialogs::lineOf(const std::string& caption, const std::string& text) {
  std::string line = caption.empty() ? "" : caption + ": ";
  for (const char c : text)
    line += c == '\n' || c == '\r' ? ' ' : c;
  // On an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves an
  // empty string.
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

void StreamDialogs::writeLine(const std::string& caption, const std::string& text) {
  err_ << "corvanectl: " << lineOf(caption, text) << '\n';
  reported_ = true;
}

}  // namespace corvanectl
