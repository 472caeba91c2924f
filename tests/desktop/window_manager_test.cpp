/*
 * Checks, on a real display under a window manager, the titles the manager shows for the program's
 * windows and boxes, which window stands above which, and where the main window comes back after a
 * restart. The fixture wires QtDialogs so each box gets an owner window. StartAsTheProgramDoes
 * reproduces startup by creating the settings dialog, which shows the main window. Restart
 * replaces the main window and console with new ones, as a new run would, and starts again from
 * settings.ini. Checks first wait up to ten seconds for the window manager to frame the windows
 * involved.
 */
#include <QApplication>
#include <QScreen>

#include "common/ini_document.h"
#include "corvane/shell/Form_settings.h"
#include "corvane/shell/QtApplicationSetup.h"
#include "corvane/shell/QtDialogs.h"
#include "corvane/snapshot/Form_script.h"
#include "desktop_fixture.h"

namespace corvane::testing {
namespace {

class WindowManagerTest : public FormsTest {
 protected:
  WindowManagerTest() {
    NameApplication();
    // Boxes asked for the main window or the console are placed over those windows.
    boxes.SetOwner(BoxOwner::MainWindow, form.get());
    boxes.SetOwner(BoxOwner::Console, console.get());
  }
  // The main window's pointer to the snapshot window is cleared before that window is destroyed,
  // so it is not left pointing at a deleted window.
  ~WindowManagerTest() override {
    if (rec) {
      form->SetRecForm(nullptr);
      rec.reset();
    }
  }

  // Creating the settings dialog shows the main window, which reads settings.ini.
  void StartAsTheProgramDoes() {
    settings = new TSettings(*form, *console, dialogs, program);
    WaitForCompletion();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Framed(*form); }, 10000));
  }
  void OpenSnapshotWindow() {
    // The snapshot window is registered with the main window, and as the owner of its own boxes,
    // before it is shown.
    rec = std::make_unique<TRecForm>(*form, *machine, boxes, program, request);
    form->SetRecForm(rec.get());
    boxes.SetOwner(BoxOwner::SnapshotWindow, rec.get());
    rec->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Framed(*rec); }, 10000));
  }
  // A new main window and console in place of the old ones, as a new run of the program has.
  void Restart() {
    form->WriteSettingsAtClose(false);
    console.reset();
    form.reset();
    form = std::make_unique<TMainForm>(*machine, dialogs, program, request);
    console = std::make_unique<TConsole>(program, request);
    form->SetConsole(console.get());
    StartAsTheProgramDoes();
  }
  // Reads the four saved WindowStyle keys, each followed by a space, with a missing key showing as
  // '?'; for example '50 50 900 640 '.
  std::string SavedMainBounds() const {
    const common::IniDocument file = common::IniDocument::open(folder / "settings.ini");
    std::string bounds;
    for (const char* key : {"MainTop", "MainLeft", "MainWidth", "MainHeight"}) {
      bounds += file.readString("WindowStyle", key, "?") + " ";
    }
    return bounds;
  }
  // Replaces settings.ini with only the WindowStyle section, so nothing else from an earlier run
  // is read.
  void WriteMainBounds(int top, int left, int width, int height) {
    TempFolder::writeFile(folder / "settings.ini",
                          "[WindowStyle]\nMainTop=" + std::to_string(top) + "\nMainLeft=" +
                              std::to_string(left) + "\nMainWidth=" + std::to_string(width) +
                              "\nMainHeight=" + std::to_string(height) + "\n");
  }

  QtDialogs boxes;
  TSettings* settings = nullptr;  // owned by the main window
  std::unique_ptr<TRecForm> rec;
};

TEST_F(WindowManagerTest, TitlesAreExactlyTheCaptions) {
  StartAsTheProgramDoes();
  console->show();
  settings->show();
  ASSERT_TRUE(QTest::qWaitFor([this] { return Framed(*console) && Framed(*settings); }, 10000));
  EXPECT_EQ(WindowManagerTitle(*form), "Corvane");
  EXPECT_EQ(WindowManagerTitle(*console), "Console");
  EXPECT_EQ(WindowManagerTitle(*settings), "Settings");
  settings->hide();

  // The empty caption checks that an empty box caption gives an empty title, with nothing put in
  // its place.
  const struct { std::string caption; } boxCases[] = {{"error"}, {"Service disabled !"}, {""}};
  for (const auto& box : boxCases) {
    std::string title = "(not shown)";
    InspectNextModal([&title](QWidget& shown) { title = WindowManagerTitle(shown); });
    boxes.messageBox("text", box.caption, DialogIcon::Error, DialogButtons::Ok);
    EXPECT_EQ(title, box.caption);
  }
}

TEST_F(WindowManagerTest, TheMainWindowComesBackWhereItWasLeft) {
  WriteMainBounds(50, 50, 900, 640);
  StartAsTheProgramDoes();
  // Three restarts in a row must keep the saved bounds equal to those written, so no run shifts
  // them.
  for (int run = 0; run < 3; ++run) {
    Restart();
    EXPECT_EQ(SavedMainBounds(), "50 50 900 640 ") << "after run " << run;
  }
}

TEST_F(WindowManagerTest, ARestoredMainWindowLiesOnTheScreen) {
  const QRect area = QApplication::primaryScreen()->availableGeometry();
  const struct {
    int top, left, width, height;
  } cases[] = {
      {-60, -30, 900, 640},                               // title bar above the screen
      {area.bottom() - 10, area.right() - 10, 900, 640},  // off the bottom right
      {10, 10, area.width() + 400, area.height() + 300},  // larger than the screen
  };
  for (const auto& bounds : cases) {
    WriteMainBounds(bounds.top, bounds.left, bounds.width, bounds.height);
    Restart();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Framed(*form); }, 10000));
    QTest::qWait(200);
    // The frame extents are added to the window's geometry, so the whole framed window must fit in
    // the available area.
    const QRect frame = FrameRect(*form);
    EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " "
                                      << frame.width() << "x" << frame.height();
  }
}

TEST_F(WindowManagerTest, BoxesOfTheSnapshotWindowStandAboveIt) {
  StartAsTheProgramDoes();
  OpenSnapshotWindow();
  bool above = false;
  InspectNextModal([this, &above](QWidget& box) { above = StandsAbove(box, *rec); });
  rec->SaveClick();  // an empty snapshot cannot be saved: an error box
  EXPECT_TRUE(above);
}

TEST_F(WindowManagerTest, TheSettingsDialogStandsAboveTheConsole) {
  StartAsTheProgramDoes();
  console->show();
  ASSERT_TRUE(QTest::qWaitFor([this] { return Framed(*console); }, 10000));
  bool above = false;
  InspectNextModal([this, &above](QWidget& dialog) {
    QTest::qWait(200);
    above = StandsAbove(dialog, *console);
  });
  // This click opens the settings dialog as a modal window, which InspectNextModal catches and
  // closes.
  form->SpeedButton8Click();
  EXPECT_TRUE(above);
}

}  // namespace
}  // namespace corvane::testing
