// Shows changes that other programs make to the simulated computer's folder: it watches the
// folder, its event logs and their files, and a short while after they change asks for a quick
// refresh, but only when a file differs from what this program itself last read or wrote (so its
// own changes ask for nothing). A refresh that cannot run now (a request is running) is asked for
// again after the same while.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <filesystem>
#include <functional>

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
  void Settled();

  std::filesystem::path folder_;
  std::function<bool()> changedOutside_;
  std::function<bool()> refresh_;
  QFileSystemWatcher watcher_;
  QTimer settle_;
};

}  // namespace corvane
