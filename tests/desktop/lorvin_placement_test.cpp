#include "common/ini_document.h"
#include "desktop_fixture.h"
#include "lorvin/Form_main.h"

namespace corvane::testing {
namespace {

// Lorvin's window, opened and closed as each run of the program does.
TEST(LorvinOnTheDesktop, TheWindowComesBackWhereItWasLeft) {
  application();
  TempFolder folder;
  TempFolder::writeFile(folder / "help" / "index.html", "<h1>Contents</h1>");
  TempFolder::writeFile(
      folder / "settings.ini",
      "[LorvinStyle]\nMainTop=100\nMainLeft=120\nMainWidth=700\nMainHeight=500\n");
  // A malformed position is reported and the saved placement is used.
  for (int run = 0; run < 3; ++run) {
    lorvin::TMainForm window;
    window.showMessage = [](const std::string&) {};
    window.FormCreate(folder.path(), {"-pos:100,x", folder.path() + "/help/index.html"});
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return Framed(window); }, 10000));
    window.FitOnMonitor();  // as the program does once the window shows
    window.close();
    const common::IniDocument settings = common::IniDocument::open(folder / "settings.ini");
    std::string placement;
    for (const char* key : {"MainTop", "MainLeft", "MainWidth", "MainHeight"}) {
      placement += settings.readString("LorvinStyle", key, "?") + " ";
    }
    EXPECT_EQ(placement, "100 120 700 500 ") << "after run " << run;
  }
}

}  // namespace
}  // namespace corvane::testing
