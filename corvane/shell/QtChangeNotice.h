// Asks for a quick refresh a short while after a change was noticed, when `changedOutside` says
// that another program made it; a refresh that cannot run now (a request is running) is asked for
// again after the same while. Notices that come close together ask once.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace corvane {

class QtChangeNotice : public QObject {
  Q_OBJECT

 public:
  // `refresh` asks for the quick refresh and says whether it was accepted.
  QtChangeNotice(std::function<bool()> changedOutside, std::function<bool()> refresh, int settleMs,
                 QObject* parent = nullptr);

  // Safe from any thread: the while starts on the notice's own thread.
  void Noticed();

 private:
  void Settled();

  std::function<bool()> changedOutside_;
  std::function<bool()> refresh_;
  QTimer settle_;
};

}  // namespace corvane
