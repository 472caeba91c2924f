// The four radio buttons of a filter strip, numbered 1 to 4 as the settings file stores them.
#pragma once

#include <QAction>
#include <QRadioButton>
#include <array>
#include <functional>

namespace corvane {

class FilterButtons {
 public:
  // The buttons go into `strip`, named "RadioButton" + `firstNumber` onwards; `onChecked` runs
  // when a button becomes checked, by the user or by code.
  FilterButtons(QWidget* strip, const char* const (&captions)[4], int firstNumber,
                std::function<void()> onChecked);

  QRadioButton* button(int index) const { return buttons_[static_cast<std::size_t>(index)]; }
  // The checked button's index, 0 when none is checked.
  int checkedIndex() const;
  // 1 to 4 for the checked button, as the settings store it.
  int checkedCode() const;
  // Checks the button of the code (1 to 4) without running `onChecked`; any other code checks none.
  void checkCode(int code);
  // The menu items that mirror the buttons are checked as the buttons are.
  void markItems(const std::array<QAction*, 4>& items) const;

 private:
  std::array<QRadioButton*, 4> buttons_{};
};

}  // namespace corvane
