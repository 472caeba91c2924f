/*
 * Builds the command line of the Lorvin help viewer, picks the F1 page from the main window's
 * active page index, starts the viewer detached through platform::Processes and reports failures
 * through Dialogs. The About page gets its own caption and Home page; every other page shares the
 * help caption with index.html as Home.
 */
#include "corvane/base/help_launch.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "corvane/base/file_paths.h"
#include "corvane/base/program_state.h"

namespace corvane {

namespace {

std::string inFolder(const std::string& folder, const std::string& name) {
  return folder + PathSeparator + name;
}

std::string helpFile(const std::string& installDir, const std::string& page) {
  return inFolder(inFolder(installDir, "help"), page);
}

}  // namespace

HelpLaunch HelpLaunchFor(const std::string& installDir, const std::string& page,
                         HelpStacking stacking) {
  const bool about = page == HelpAboutPage;
  HelpLaunch launch;
  launch.program = inFolder(installDir, "Lorvin.exe");
  // For installDir dir and page "mainwindow.html#Group_panel" the arguments are "-cap:Corvane
  // help", "-home:" followed by dir, help and index.html joined by PathSeparator, then dir, help
  // and the page joined the same way.
  launch.arguments = {about ? "-cap:About" : "-cap:Corvane help",
                      "-home:" + helpFile(installDir, about ? HelpAboutPage : HelpIndexPage),
                      helpFile(installDir, page)};
  if (stacking == HelpStacking::OnTop) {
    launch.arguments.push_back("-ontop");
  }
  return launch;
}

std::optional<std::string> ContextHelpPage(const std::string& activeWindowCaption, int pageIndex) {
  if (activeWindowCaption != "Corvane") {
    return std::nullopt;
  }
  switch (pageIndex) {
    case 0:
      return "mainwindow.html#Service_panel";
    case 1:
      return "mainwindow.html#Group_panel";
    case 2:
      return "mainwindow.html#EventLog_panel";
    default:
      return std::nullopt;
  }
}

void OpenHelpPage(const std::string& installDir, const std::string& page,
                  platform::Processes& processes, Dialogs& dialogs, BoxOwner owner) {
  // Help asked for from a stay-on-top window stands above it.
  const HelpStacking stacking =
      owner == BoxOwner::MainWindow ? HelpStacking::Normal : HelpStacking::OnTop;
  try {
    const HelpLaunch launch = HelpLaunchFor(installDir, page, stacking);
    std::string errorText;
    // A start reported as failed shows the box about Lorvin's folder, a thrown std::exception
    // shows a shorter box, and neither reaches the caller.
    if (!processes.startDetached(launch.program, launch.arguments, errorText)) {
      dialogs.messageBox(
          "Error calling external browser !\n'Lorvin.exe' must reside in Corvane current "
          "directory.",
          "Error", DialogIcon::Error, DialogButtons::Ok, owner);
    }
  } catch (const std::exception&) {
    dialogs.messageBox("Exception error calling external browser !", "Error", DialogIcon::Error,
                       DialogButtons::Ok, owner);
  }
}

void DeleteBrowseFlag(const std::string& installDir) {
  std::error_code ignored;
  // The error_code overload keeps a missing file or a refused removal from throwing.
  std::filesystem::remove(pathOf(inFolder(installDir, "browse.flag")), ignored);
}

}  // namespace corvane
