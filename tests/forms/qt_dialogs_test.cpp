// The program's real dialogs, offscreen: the window each belongs to, and what they ask.
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include "corvane/shell/QtDialogs.h"
#include "forms_fixture.h"

namespace corvane::testing {
namespace {

// Routes boxes to the main window for MainWindow and to a separate widget titled other for
// SnapshotWindow. Application has no owner set, so its boxes are expected to have no parent.
class QtDialogsTest : public FormsTest {
 protected:
  QtDialogsTest() {
    other.setWindowTitle("other");
    boxes.SetOwner(BoxOwner::MainWindow, form.get());
    boxes.SetOwner(BoxOwner::SnapshotWindow, &other);
  }
  QWidget other;
  QtDialogs boxes;
};

TEST_F(QtDialogsTest, EachBoxBelongsToTheWindowItNames) {
  const struct {
    BoxOwner owner;
    QWidget* window;
  } cases[] = {{BoxOwner::MainWindow, form.get()},
               {BoxOwner::SnapshotWindow, &other},
               {BoxOwner::Application, nullptr}};
  for (const auto& c : cases) {
    // A sentinel that matches no expected parent, not even nullptr, so the check fails if no box
    // ever opened.
    QWidget* parent = reinterpret_cast<QWidget*>(1);
    WhileNextModal([&parent](QWidget& box) {
      parent = box.parentWidget();
      box.close();
    });
    boxes.messageBox("text", "error", DialogIcon::Error, DialogButtons::Ok, c.owner);
    EXPECT_EQ(parent, c.window);

    parent = reinterpret_cast<QWidget*>(1);
    WhileNextModal([&parent](QWidget& dialog) {
      parent = dialog.parentWidget();
      dialog.close();
    });
    FileDialogRequest openRequest{"Open", folder.path(), "", "snapshot",
                                  "SnapShot (*.snapshot)|*.snapshot"};
    openRequest.owner = c.owner;
    boxes.openFile(openRequest);
    EXPECT_EQ(parent, c.window);
  }
}

// Choosing an existing file in the save dialog must return its path without an overwrite question.
// The zero-delay timer runs once the accept is under way; it answers Yes to any message box that
// is then modal and records that one appeared.
TEST_F(QtDialogsTest, SavingOverAnExistingFileAsksNothingMore) {
  const std::filesystem::path existing = folder / "old.snapshot";
  TempFolder::writeFile(existing, "[-options-]\r\n");
  bool asked = false;
  WhileNextModal([&asked](QWidget& dialog) {
    auto& files = dynamic_cast<QFileDialog&>(dialog);
    files.selectFile("old.snapshot");
    QTimer::singleShot(0, [&asked] {
      if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked = true;
        question->done(QMessageBox::Yes);
      }
    });
    QMetaObject::invokeMethod(&files, "accept");
  });
  const std::optional<std::string> chosen =
      boxes.saveFile({"Save", folder.path(), "", "snapshot", "SnapShot (*.snapshot)|*.snapshot"});
  EXPECT_FALSE(asked);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(std::filesystem::path(*chosen), existing);
}

}  // namespace
}  // namespace corvane::testing
