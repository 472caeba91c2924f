// Corvane's entry: one instance at a time, the windows in their order, then the message loop.
#include <QApplication>
#include <QDir>
#include <exception>

#include "corvane/base/program_state.h"
#include "corvane/base/request_state.h"
#include "corvane/shell/Form_console.h"
#include "corvane/shell/Form_main.h"
#include "corvane/shell/Form_settings.h"
#include "corvane/shell/QtApplicationSetup.h"
#include "corvane/shell/QtDialogs.h"
#include "corvane/shell/QtInstanceGuard.h"
#include "corvane/snapshot/Form_script.h"

#ifdef _WIN32
#include "corvane/shell/QtChangeNotice.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_service_watch.h"
#else
#include "corvane/base/file_paths.h"
#include "corvane/shell/QtMachineWatcher.h"
#include "corvane/shell/machine_folder.h"
#include "platform/clock.h"
#include "platform/sim/simulated_machine.h"
#endif

namespace {

// On Windows this opens the real computer. Elsewhere it opens a simulated machine found from the
// program folder, with a static clock that outlives the machine it is given to.
std::unique_ptr<platform::Platform> openComputer(
    [[maybe_unused]] const std::string& programFolder) {
#ifdef _WIN32
  return platform::win32::openWindowsPlatform();
#else
  static platform::RealClock clock;
  const corvane::MachineLookup lookup =
      corvane::ProcessMachineLookup(corvane::pathOf(programFolder));
  return std::make_unique<platform::sim::SimulatedMachine>(corvane::MachineFolder(lookup), clock,
                                                           lookup.userRegistryFile);
#endif
}

int run(QApplication& application) {
  corvane::QtDialogs dialogs;
  corvane::QtInstanceGuard guard;
  // A second instance ends here, before the computer is opened.
  if (corvane::EnsureSingleInstance(guard, dialogs) == corvane::StartupOutcome::Terminate) {
    return 0;
  }

  const std::string programFolder =
      QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
  std::unique_ptr<platform::Platform> computer;
  try {
    computer = openComputer(programFolder);
  } catch (const std::exception& failure) {
    dialogs.messageBox(std::string("Unable to open the computer:\n") + failure.what(), "error",
                       corvane::DialogIcon::Error, corvane::DialogButtons::Ok);
    // If the computer cannot be opened, the program ends after the message, without making any
    // window.
    return 0;
  }

  corvane::ProgramState& program = corvane::programState();
  corvane::RequestState& request = corvane::requestState();
  corvane::TMainForm MainForm(*computer, dialogs, program, request);
  // Message boxes owned by the main window take it as their parent from here on.
  dialogs.SetOwner(corvane::BoxOwner::MainWindow, &MainForm);
  // Restores a minimised main window before raising and activating it.
  guard.onBringForward = [&MainForm] {
    if (MainForm.isMinimized()) {
      MainForm.showNormal();
    }
    MainForm.raise();
    MainForm.activateWindow();
  };

  QStringList arguments = application.arguments();
  // The program's own path is dropped, leaving only the arguments.
  arguments.removeFirst();
  std::vector<std::string> commandLine;
  for (const QString& argument : arguments) {
    commandLine.push_back(argument.toStdString());
  }
  const corvane::StartupEnvironment environment{computer->registry(), computer->systemInfo(),
                                                dialogs, programFolder, commandLine};
  // The result is kept rather than acted on at once: the console, snapshot window and settings are
  // made either way, and the program ends only after they are made.
  const bool started = MainForm.FormCreate(environment) == corvane::StartupOutcome::GoOn;

  corvane::TConsole Console(program, request);
  MainForm.SetConsole(&Console);
  dialogs.SetOwner(corvane::BoxOwner::Console, &Console);
  corvane::TRecForm RecForm(MainForm, *computer, dialogs, program, request);
  MainForm.SetRecForm(&RecForm);
  dialogs.SetOwner(corvane::BoxOwner::SnapshotWindow, &RecForm);
  // Creating the settings dialog fits the main window on the screen and shows it, which reads
  // settings.ini and submits the first request.
  corvane::TSettings Settings(MainForm, Console, dialogs, program);
  MainForm.CreateEditors();
  // Also returns when settings say the main window is not shown at start; the forms made above are
  // destroyed in reverse order on the way out.
  if (!started || !program.ShowMainFormAtStart) {
    return 0;
  }
  // A quick refresh of every view, without a full refresh, called by the change watcher on either
  // platform.
  const auto refreshQuickly = [&MainForm] {
    return MainForm.LaunchRequest(corvane::ReqRefreshAll,
                                  {.FullRefresh = false, .RefreshAllViews = true});
  };
#ifdef _WIN32
  // Services that other programs start, stop, create or delete show through a quick refresh; the
  // manager tells of this program's own changes too, after which the refresh finds nothing new.
  corvane::QtChangeNotice notice([] { return true; }, refreshQuickly, 1000);
  // Held until run returns; it is destroyed before `notice`, which was declared earlier, so its
  // callback never outlives the notice it calls.
  const auto watch = platform::win32::Win32ServiceWatch::start([&notice] { notice.Noticed(); });
#else
  // Another program's changes to the computer's folder show through a quick refresh.
  auto& machine = static_cast<platform::sim::SimulatedMachine&>(*computer);
  // The watcher calls refreshQuickly when the machine reports a change on disk.
  corvane::QtMachineWatcher watcher(
      machine.folder(), [&machine] { return machine.changedOnDisk(); }, refreshQuickly);
#endif
  try {
    // An exception that escapes the loop is shown in a box and ends the loop; run still returns 0.
    application.exec();
  } catch (const std::exception& failure) {
    dialogs.messageBox(failure.what(), "Corvane", corvane::DialogIcon::Error,
                       corvane::DialogButtons::Ok);
  } catch (...) {
    dialogs.messageBox("Unhandled exception !", "Corvane", corvane::DialogIcon::Error,
                       corvane::DialogButtons::Ok);
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  corvane::NameApplication();
  corvane::LoadDesignFont();
  // The result of run is ignored, so the exit code is always 0.
  run(application);
  return 0;
}
