// Lorvin's entry: InstallDir from the per-user registry value, the window, the message loop.
// Every start opens a new window.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QMessageBox>
#include <QProxyStyle>
#include <exception>
#include <memory>

#include "lorvin/Form_main.h"
#include "lorvin/lorvin_install_dir.h"

#ifdef _WIN32
#include "platform/win32/win32_registry.h"
#else
#include <mutex>

#include "platform/sim/sim_registry.h"
#endif

namespace {

// Hints show after 1000 ms, follow at once within 500 ms from one control to the next.
class HintTiming : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) {
      return 1000;
    }
    if (hint == QStyle::SH_ToolTip_FallAsleepDelay) {
      return 500;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// A registry that cannot be opened at all is as silent as one without the value.
std::string installDir(const std::string& programFolder) {
  try {
#ifdef _WIN32
    platform::win32::Win32Registry registry;
    return lorvin::FindInstallDir(registry, programFolder);
#else
    // Only the per-user hive is read; the computer's own hive is of no concern to Lorvin.
    platform::sim::RegistryKey noMachine("HKEY_LOCAL_MACHINE");
    std::recursive_mutex noMachineLock;
    platform::sim::SimRegistry registry(noMachine, noMachineLock, {});
    return lorvin::FindInstallDir(registry, programFolder);
#endif
  } catch (const std::exception&) {
    return programFolder;
  }
}

int run(QApplication& application) {
  const std::string programFolder =
      QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
  QStringList arguments = application.arguments();
  arguments.removeFirst();
  std::vector<std::string> commandLine;
  for (const QString& argument : arguments) {
    commandLine.push_back(argument.toStdString());
  }

  lorvin::TMainForm MainForm;
  MainForm.FormCreate(installDir(programFolder), commandLine);
  MainForm.show();
  QCoreApplication::processEvents();
  MainForm.FitOnMonitor();
  return application.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Lorvin");
  // The window is designed in Tahoma; Debian's fonts-wine keeps one outside the font folders.
  for (const char* file :
       {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
    if (QFile::exists(file)) {
      QFontDatabase::addApplicationFont(file);
    }
  }
  QApplication::setStyle(new HintTiming);
  try {
    return run(application);
  } catch (const std::exception& failure) {
    QMessageBox::critical(nullptr, "Lorvin", QString::fromLocal8Bit(failure.what()));
  }
  return 0;
}
