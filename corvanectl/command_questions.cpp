/*
 * Answers the worker's yes/no and OK/cancel questions from the consent flag, and passes every
 * other message box on to the stream dialogs.
 */
#include "corvanectl/command_questions.h"

namespace corvanectl {

corvane::DialogResult CommandQuestions::messageBox(const std::string& text,
                                                   const std::string& caption,
                                                   corvane::DialogIcon icon,
                                                   corvane::DialogButtons buttons,
                                                   corvane::BoxOwner owner) {
  using corvane::DialogButtons;
  using corvane::DialogResult;
  const bool yesNo = buttons == DialogButtons::YesNo || buttons == DialogButtons::YesNoCancel;
  // Only OkCancel, YesNo and YesNoCancel are treated as questions; any other set of buttons is a
  // plain message for the error stream.
  if (buttons != DialogButtons::OkCancel && !yesNo)
    return messages_.messageBox(text, caption, icon, buttons, owner);
  if (consent_)
    return yesNo ? DialogResult::Yes : DialogResult::Ok;
  // Without consent, the question is recorded as the reason for failure and answered No or Cancel;
  // a later declined question replaces an earlier one.
  declined_ = StreamDialogs::lineOf(caption, text);
  return yesNo ? DialogResult::No : DialogResult::Cancel;
}

}  // namespace corvanectl
