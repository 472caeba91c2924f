/*
 * Merges change notices with a single-shot timer: each notice restarts the wait, and when it ends
 * a refresh is asked for only if the change came from outside.
 */
#include "corvane/shell/QtChangeNotice.h"

namespace corvane {

QtChangeNotice::QtChangeNotice(std::function<bool()> changedOutside, std::function<bool()> refresh,
                               int settleMs, QObject* parent)
    : QObject(parent), changedOutside_(std::move(changedOutside)), refresh_(std::move(refresh)) {
  settle_.setSingleShot(true);
  settle_.setInterval(settleMs);
  connect(&settle_, &QTimer::timeout, this, &QtChangeNotice::Settled);
}

void QtChangeNotice::Noticed() {
  // The call is queued so that a notice from another thread starts the timer on this object's
  // thread; a restart pushes back the pending timeout.
  QMetaObject::invokeMethod(
      this, [this] { settle_.start(); }, Qt::QueuedConnection);
}

void QtChangeNotice::Settled() {
  // A declined refresh restarts the timer, so it is tried again settleMs later.
  if (changedOutside_() && !refresh_())
    settle_.start();
}

}  // namespace corvane
