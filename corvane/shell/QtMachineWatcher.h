// Shows changes that other programs make to the simulated computer's folder: it watches the
// folder, its event logs and their files, and a short while after they change asks for a quick
// refresh, but only when a file differs from what this program itself last read or wrote (so its
// own changes ask for nothing).
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <filesystem>
#include <functional>

#include "corvane/shell/QtChangeNotice.h"

namespace corvane {

class QtMachineWatcher : public QObject {
  Q_OBJECT

 public:
  // `changedOutside` tells whether a file differs from what the program last read or wrote;
  // `refresh` asks for the quick refresh and says whether it was accepted.
  QtMachineWatcher(const std::filesystem::path& folder, std::function<bool()> changedOutside,
                   std::function<bool()> refresh, int settleMs = 300, QObject* parent = nullptr);

 private:
  void Watch();
  void Changed();

  std::filesystem::path folder_;
  QFileSystemWatcher watcher_;
  QtChangeNotice notice_;
};

}  // namespace corvane
