// A main window and a console on a small simulated computer, with scripted dialogs and a virtual
// clock, offscreen.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "corvane/base/program_state.h"
#include "corvane/base/request_state.h"
#include "corvane/catalogue/Qt_service_list_model.h"
#include "corvane/shell/Form_console.h"
#include "corvane/shell/Form_main.h"
#include "platform/sim/simulated_machine.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace corvane::testing {

// The one QApplication of the test program.
inline QApplication& application() {
  static int argc = 1;
  static char name[] = "forms_tests";
  static char* argv[] = {name, nullptr};
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") {
    // One screen of 1280 x 1024, as the desktop tests' virtual display has.
    static const std::string screen = [] {
      // Test programs run side by side: each writes its own copy and renames it into place.
      const std::filesystem::path file =
          std::filesystem::temp_directory_path() / "corvane-offscreen-screen.json";
      const std::filesystem::path own =
          file.string() + "." + std::to_string(QCoreApplication::applicationPid());
      std::ofstream(own) << R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1280,)"
                            R"( "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96,)"
                            R"( "dpr": 1}]})";
      std::filesystem::rename(own, file);
      return file.string();
    }();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen.c_str());
  }
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Runs `whileOpen` on the modal window that the next modal call opens, once `ready` holds for
// it; `whileOpen` closes it. Nothing runs when no such window shows within ten seconds.
inline void WhileNextModal(
    std::function<void(QWidget&)> whileOpen,
    std::function<bool(const QWidget&)> ready = [](const QWidget&) { return true; }) {
  QTimer::singleShot(0, [whileOpen, ready] {
    QWidget* modal = nullptr;
    const bool shown = QTest::qWaitFor(
        [&modal, &ready] {
          modal = QApplication::activeModalWidget();
          return modal != nullptr && ready(*modal);
        },
        10000);
    if (shown) {
      whileOpen(*modal);
    }
  });
}

// The main window's controls, found by their names: the pages own them, the tests look at them.
struct MainControls {
  explicit MainControls(QWidget& form) : form_(form) {
    for (int i = 0; i < 4; ++i) {
      ServFilterButtons[static_cast<std::size_t>(i)] = named<QRadioButton>(i + 1);
      EventFilterButtons[static_cast<std::size_t>(i)] = named<QRadioButton>(i + 5);
    }
  }
  QWidget& form_;
  template <class Control>
  Control* named(const char* name) const {
    Control* found = form_.findChild<Control*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  template <class Control>
  Control* named(int radioButton) const {
    return named<Control>(QString("RadioButton%1").arg(radioButton).toLatin1().constData());
  }

  QTreeView* ServList = named<QTreeView>("ServList");
  QLabel* RefreshMsg = named<QLabel>("RefreshMsg");
  QWidget* Panel = named<QWidget>("Panel");
  QLabel* ListCount = named<QLabel>("ListCount");
  QLabel* ServNo = named<QLabel>("ServNo");
  std::array<QRadioButton*, 4> ServFilterButtons{};
  QWidget* PanelGroups = named<QWidget>("PanelGroups");
  QLabel* PanelLabelGroups = named<QLabel>("PanelLabelGroups");
  QTreeWidget* Groups = named<QTreeWidget>("Groups");
  QLabel* RefreshMsg2 = named<QLabel>("RefreshMsg2");
  QTreeView* EventLog = named<QTreeView>("EventLog");
  QLabel* RefreshMsg3 = named<QLabel>("RefreshMsg3");
  QWidget* EventPanel = named<QWidget>("EventPanel");
  QLabel* ListCount2 = named<QLabel>("ListCount2");
  std::array<QRadioButton*, 4> EventFilterButtons{};
  QWidget* Panel4 = named<QWidget>("Panel4");
  QSplitter* Splitter2 = named<QSplitter>("Splitter2");
  QTextEdit* Description = named<QTextEdit>("Description");
  QWidget* Panel2 = named<QWidget>("Panel2");
  QLineEdit* Group = named<QLineEdit>("Group");
  QToolButton* SpeedDependencies = named<QToolButton>("SpeedDependencies");
  QToolButton* SpeedDependents = named<QToolButton>("SpeedDependents");
  QTreeWidget* Tree = named<QTreeWidget>("Tree");
  QLabel* RefreshMsg4 = named<QLabel>("RefreshMsg4");
  QLineEdit* Executable = named<QLineEdit>("Executable");
};

inline MainControls Controls(QWidget& form) {
  return MainControls(form);
}

// Selects the row of `name` on the services page, as a click would.
inline void SelectServiceRow(TMainForm& form, const std::string& name) {
  const std::ptrdiff_t row = form.ServListModel().list().findRow(name);
  ASSERT_GE(row, 0) << name;
  Controls(form).ServList->setCurrentIndex(form.ServListModel().index(static_cast<int>(row), 0));
}

struct ServiceSpec {
  std::string name;
  std::string displayName;
  int type;
  int start;
  std::string state;  // as services.ini writes it
};

// Four services and three drivers of every kind the filters tell apart.
inline const ServiceSpec DefaultServices[] = {
    {"Alerter", "Alerter", 0x20, 4, "stopped"},
    {"Browser", "Computer Browser", 0x20, 2, "running"},
    {"Spooler", "Print Spooler", 0x110, 2, "running"},
    {"Fs_Rec", "Fs_Rec", 0x8, 1, "running"},
    {"Beep", "Beep", 0x1, 1, "running"},
    {"Cdrom", "CD-ROM Driver", 0x1, 1, "running"},
    {"Fastfat", "Fastfat", 0x2, 3, "stopped"},
};

class FormsTest : public ::testing::Test {
 protected:
  // On the computer of DefaultServices.
  FormsTest();
  // On the computer `writeMachine` writes into the folder it is given.
  explicit FormsTest(const std::function<void(const std::filesystem::path&)>& writeMachine);
  ~FormsTest() override;

  // Shows the main window, which submits the first request, and waits for its completion.
  void ShowAndWaitForFirstRequest();
  // Waits until the running request has completed.
  void WaitForCompletion();
  // The Name cells of the list, top to bottom.
  std::vector<std::string> Names() const;
  // The service's configuration as the computer holds it.
  platform::ServiceConfig ConfigOnComputer(const std::string& name);

  TempFolder folder;
  platform::VirtualClock clock;
  std::unique_ptr<platform::sim::SimulatedMachine> machine;
  ScriptedDialogs dialogs;
  ProgramState program;
  RequestState request;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TConsole> console;
};

}  // namespace corvane::testing
