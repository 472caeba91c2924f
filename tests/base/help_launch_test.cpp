/*
 * Checks how a help page turns into a start of Lorvin.exe from the program folder, with a caption,
 * a home page and the page itself as arguments, which window and page give context help, and when
 * -ontop is added. RecordingProcesses records each start instead of running it, and
 * ScriptedDialogs keeps each box asked, so the tests read what OpenHelpPage did. A failing or
 * throwing start must end in exactly one error box and no exception. The last test covers removing
 * the browse.flag marker.
 */
#include "corvane/base/help_launch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "corvane/base/program_state.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace corvane {
namespace {

using testing::ScriptedDialogs;
using testing::TempFolder;

// Records each start; fails or throws when told to.
class RecordingProcesses : public platform::Processes {
 public:
  enum class Outcome { Starts, Fails, Throws };
  Outcome outcome = Outcome::Starts;
  std::vector<HelpLaunch> started;

  // A throwing start records nothing; a failing one records the launch first, then sets the error
  // text and returns false.
  bool startDetached(const std::string& program, const std::vector<std::string>& arguments,
                     std::string& errorText) override {
    if (outcome == Outcome::Throws) {
      throw std::runtime_error("no memory");
    }
    started.push_back({program, arguments});
    if (outcome == Outcome::Fails) {
      errorText = "No such file or directory";
      return false;
    }
    return true;
  }
  bool runAndWait(const std::string&, const std::string&, std::string&) override { return false; }
};

// With an empty folder the result begins with the separator, which gives the test a rooted folder
// whose names hold spaces.
std::string in(const std::string& folder, const std::string& name) {
  return folder + PathSeparator + name;
}

TEST(HelpLaunch, EachPageGetsItsCaptionAndHome) {
  const std::string dir = in("", "Program Files") + PathSeparator + "Corvane dir";
  const std::string help = in(dir, "help");
  struct Case {
    std::string page;
    std::string caption;
    std::string home;
  };
  // Only about.html gets its own caption and home; every other page, About.html in another case
  // included, falls back to the general caption and index.html.
  const Case cases[] = {
      {"index.html", "-cap:Corvane help", "-home:" + in(help, "index.html")},
      {"about.html", "-cap:About", "-home:" + in(help, "about.html")},
      {"legend.html", "-cap:Corvane help", "-home:" + in(help, "index.html")},
      {"mainwindow.html#Service_panel", "-cap:Corvane help", "-home:" + in(help, "index.html")},
      {"consolewindow.html", "-cap:Corvane help", "-home:" + in(help, "index.html")},
      {"snapwindow.html", "-cap:Corvane help", "-home:" + in(help, "index.html")},
      {"About.html", "-cap:Corvane help", "-home:" + in(help, "index.html")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const HelpLaunch launch = HelpLaunchFor(dir, c.page);
    EXPECT_EQ(launch.program, in(dir, "Lorvin.exe"));
    // The third argument is the page as given, so a fragment such as #Service_panel stays part of
    // the path, and the folder's spaces are passed without quotes.
    EXPECT_EQ(launch.arguments, (std::vector<std::string>{c.caption, c.home, in(help, c.page)}));
  }
}

TEST(HelpLaunch, ContextHelpFollowsTheActivePageOfTheMainWindowOnly) {
  // Only the main window, named in exactly this case, gives a page, and only for active pages 0 to
  // 2; anything else gives nullopt.
  EXPECT_EQ(ContextHelpPage("Corvane", 0), "mainwindow.html#Service_panel");
  EXPECT_EQ(ContextHelpPage("Corvane", 1), "mainwindow.html#Group_panel");
  EXPECT_EQ(ContextHelpPage("Corvane", 2), "mainwindow.html#EventLog_panel");
  EXPECT_EQ(ContextHelpPage("Corvane", 3), std::nullopt);
  EXPECT_EQ(ContextHelpPage("Corvane", -1), std::nullopt);
  EXPECT_EQ(ContextHelpPage("Settings", 0), std::nullopt);
  EXPECT_EQ(ContextHelpPage("Console", 1), std::nullopt);
  EXPECT_EQ(ContextHelpPage("corvane", 1), std::nullopt);
}

TEST(HelpLaunch, OpenHelpPageStartsLorvinWithoutAsking) {
  RecordingProcesses processes;
  ScriptedDialogs dialogs;
  OpenHelpPage("/opt/c", "legend.html", processes, dialogs);
  OpenHelpPage("/opt/c", "legend.html", processes, dialogs);
  // No running window is reused: each call starts a new process, and a successful start asks
  // nothing.
  ASSERT_EQ(processes.started.size(), 2u);  // one window per command
  EXPECT_EQ(processes.started[0], HelpLaunchFor("/opt/c", "legend.html"));
  EXPECT_TRUE(dialogs.asked.empty());
}

TEST(HelpLaunch, HelpFromAStayOnTopWindowStandsAboveIt) {
  const struct {
    BoxOwner asker;
    bool onTop;
  } cases[] = {
      {BoxOwner::MainWindow, false}, {BoxOwner::Console, true}, {BoxOwner::SnapshotWindow, true}};
  for (const auto& c : cases) {
    RecordingProcesses processes;
    ScriptedDialogs dialogs;
    OpenHelpPage("/opt/c", "snapwindow.html", processes, dialogs, c.asker);
    ASSERT_EQ(processes.started.size(), 1u);
    const std::vector<std::string>& arguments = processes.started[0].arguments;
    ASSERT_GE(arguments.size(), 3u);
    // The three arguments stay as they are; -ontop follows them.
    EXPECT_EQ(std::vector<std::string>(arguments.begin(), arguments.begin() + 3),
              HelpLaunchFor("/opt/c", "snapwindow.html").arguments);
    EXPECT_EQ(arguments.size() == 4 && arguments[3] == "-ontop", c.onTop);
  }
}

TEST(HelpLaunch, FailuresAreShownInAnErrorBox) {
  struct Case {
    RecordingProcesses::Outcome outcome;
    const char* text;
  };
  // The process's own error text is never shown: each outcome has its fixed text.
  const Case cases[] = {
      {RecordingProcesses::Outcome::Fails,
       "Error calling external browser !\n'Lorvin.exe' must reside in Corvane current "
       "directory."},
      {RecordingProcesses::Outcome::Throws, "Exception error calling external browser !"},
  };
  for (const Case& c : cases) {
    RecordingProcesses processes;
    processes.outcome = c.outcome;
    ScriptedDialogs dialogs;
    OpenHelpPage("/opt/c", "index.html", processes, dialogs);
    // Each failure yields exactly one box, captioned Error, with the error icon and an OK button.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, c.text);
    EXPECT_EQ(dialogs.asked[0].caption, "Error");
    EXPECT_EQ(dialogs.asked[0].icon, DialogIcon::Error);
    EXPECT_EQ(dialogs.asked[0].buttons, DialogButtons::Ok);
  }
}

TEST(HelpLaunch, DeleteBrowseFlagRemovesTheMarkerAndIgnoresItsAbsence) {
  TempFolder folder;
  const std::string flag = folder.write("browse.flag", "");
  DeleteBrowseFlag(folder.path());
  EXPECT_FALSE(std::filesystem::exists(flag));
  DeleteBrowseFlag(folder.path());
  DeleteBrowseFlag(folder.path("no such folder"));
  std::filesystem::create_directories(folder.path("full/browse.flag/inner"));
  DeleteBrowseFlag(folder.path("full"));  // a folder in its place stays
  EXPECT_TRUE(std::filesystem::exists(folder.path("full/browse.flag/inner")));
}

}  // namespace
}  // namespace corvane
