/*
 * Creates a strip's four radio buttons and converts between the checked button, the filter code
 * the settings store and the menu items that mirror the buttons. The constructor fills the four
 * pointers that every other method reads. checkCode blocks the buttons' signals so that restoring
 * a setting does not run onChecked, and markItems blocks the actions' signals while it copies the
 * buttons' state.
 */
#include "corvane/base/QtFilterButtons.h"

#include <QActionGroup>
#include <QSignalBlocker>

#include "corvane/base/settings.h"

namespace corvane {

FilterButtons::FilterButtons(QWidget* strip, const char* const (&captions)[4], int firstNumber,
                             std::function<void()> onChecked) {
  for (int i = 0; i < 4; ++i) {
    auto* button = new QRadioButton(captions[i], strip);
    button->setObjectName(QString("RadioButton%1").arg(firstNumber + i));
    // Only the change to checked calls back; the previously checked button's toggle to false is
    // ignored, so each switch runs onChecked once.
    QObject::connect(button, &QRadioButton::toggled, strip, [onChecked](bool checked) {
      if (checked) {
        onChecked();
      }
    });
    buttons_[static_cast<std::size_t>(i)] = button;
  }
}

int FilterButtons::checkedIndex() const {
  for (int i = 0; i < 4; ++i) {
    if (button(i)->isChecked()) {
      return i;
    }
  }
  return 0;
}

int FilterButtons::checkedCode() const {
  std::array<bool, 4> checked{};
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    checked[i] = buttons_[i]->isChecked();
  }
  return filterCode(checked);
}

void FilterButtons::checkCode(int code) {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    QRadioButton* button = buttons_[i];
    const QSignalBlocker quiet(button);
    // A checked auto-exclusive button cannot be unchecked directly, so exclusivity is off while
    // setting; this is what lets any code outside 1 to 4 leave all four unchecked.
    button->setAutoExclusive(false);
    button->setChecked(static_cast<int>(i) + 1 == code);
  }
  for (QRadioButton* button : buttons_) {
    button->setAutoExclusive(true);
  }
}

void FilterButtons::markItems(const std::array<QAction*, 4>& items) const {
  QActionGroup* group = items[0]->actionGroup();
  const QActionGroup::ExclusionPolicy policy =
      group != nullptr ? group->exclusionPolicy() : QActionGroup::ExclusionPolicy::None;
  if (group != nullptr) {
    // An exclusive group keeps one item checked; with no button checked none is.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    const QSignalBlocker quiet(items[i]);
    items[i]->setChecked(buttons_[i]->isChecked());
  }
  if (group != nullptr) {
    group->setExclusionPolicy(policy);
  }
}

}  // namespace corvane
