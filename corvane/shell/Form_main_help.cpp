// The main window's help commands: each starts a new Lorvin on its page of the help folder.
#include <QApplication>

#include "corvane/base/help_launch.h"
#include "corvane/base/program_state.h"
#include "corvane/shell/Form_main.h"
#include "platform/platform.h"

namespace corvane {

// Connects the four help menu items. Each handler opens one page through OpenHelpPage.
void TMainForm::ConnectHelpCommands() {
  connect(mHelpContext, &QAction::triggered, this, &TMainForm::mHelpContextClick);
  connect(ContextHelp1, &QAction::triggered, this, &TMainForm::ContextHelp1Click);
  connect(IconsLegend1, &QAction::triggered, this, &TMainForm::IconsLegend1Click);
  connect(mAbout, &QAction::triggered, this, &TMainForm::mAboutClick);
}

void TMainForm::OpenHelpPage(const std::string& page) {
  // The namespace qualifier calls the free helper rather than this member. It passes the install
  // folder, the machine's process service and the dialogs.
  corvane::OpenHelpPage(program_.InstallDir, page, machine_.processes(), dialogs_);
}

void TMainForm::mHelpContextClick() {
  OpenHelpPage(HelpIndexPage);
}

void TMainForm::ContextHelp1Click() {
  // The page is chosen from the title of the application's active window together with the current
  // main page. With no active window, or with no page for that pair, nothing opens.
  const QWidget* active = QApplication::activeWindow();
  if (active == nullptr) {
    return;
  }
  if (const std::optional<std::string> page =
          ContextHelpPage(active->windowTitle().toStdString(), PageControl->currentIndex())) {
    OpenHelpPage(*page);
  }
}

void TMainForm::IconsLegend1Click() {
  OpenHelpPage(HelpLegendPage);
}

void TMainForm::mAboutClick() {
  OpenHelpPage(HelpAboutPage);
}

}  // namespace corvane
