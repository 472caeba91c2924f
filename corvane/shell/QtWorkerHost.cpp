/*
 * Hands work between a worker thread and the Qt main thread, and serves the worker's requests to
 * the windows. QtUiThread::post puts each job in a deque guarded by a mutex and posts an empty
 * user event to a Jobs object; the event loop of the thread that made Jobs then takes and runs one
 * job per event, oldest first. QtWorkerHost forwards calls to the main form, the console and the
 * dialogs. Console calls do nothing, or return a default, until SetConsole supplies the console.
 */
#include "corvane/shell/QtWorkerHost.h"

#include <QApplication>
#include <QEvent>
#include <deque>
#include <mutex>

#include "corvane/base/program_state.h"
#include "corvane/base/request_state.h"
#include "corvane/catalogue/refresh_catalogue.h"
#include "corvane/shell/Form_console.h"
#include "corvane/shell/Form_main.h"
#include "platform/platform.h"

namespace corvane {

// Runs one job for each event that post() sends.
class QtUiThread::Jobs : public QObject {
 public:
  // The job goes into the queue before its wake event is posted, so the event can never be handled
  // before its job is there. Each add posts exactly one event, so events and jobs match one to
  // one. Qt takes ownership of the posted event.
  void add(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
    }
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
  }

 protected:
  // Runs on the thread Jobs belongs to. It takes the front job under the lock and runs it after
  // the lock is released, so a job that calls post itself does not block on the non-recursive
  // mutex. An empty queue returns without doing anything.
  void customEvent(QEvent*) override {
    std::function<void()> job;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) {
        return;
      }
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job();
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
};

// Jobs is made here, so it belongs to the thread that constructs QtUiThread, and that thread's
// event loop runs every job.
QtUiThread::QtUiThread() : jobs_(std::make_unique<Jobs>()) {}

QtUiThread::~QtUiThread() = default;

void QtUiThread::post(std::function<void()> job) {
  jobs_->add(std::move(job));
}

QtWorkerHost::QtWorkerHost(TMainForm& form, platform::Platform& machine, Dialogs& dialogs,
                           ProgramState& program, RequestState& request)
    : form_(form), machine_(machine), dialogs_(dialogs), program_(program), request_(request) {}

// Like each console call below, this does nothing until SetConsole has given a console.
void QtWorkerHost::AppendConsoleLine(const std::string& line) {
  if (console_ != nullptr) {
    console_->AppendConsoleLine(line);
  }
}

void QtWorkerHost::ShowConsole() {
  if (console_ != nullptr) {
    console_->show();
  }
}

void QtWorkerHost::HideConsole() {
  if (console_ != nullptr) {
    console_->hide();
  }
}

void QtWorkerHost::SetConsoleButtonEnabled(bool enabled) {
  if (console_ != nullptr) {
    console_->CloseButton->setEnabled(enabled);
  }
}

void QtWorkerHost::SetConsoleButtonCaption(const std::string& caption) {
  if (console_ != nullptr) {
    console_->CloseButton->setText(QString::fromStdString(caption));
  }
}

// Without a console the position reads as 0.
int QtWorkerHost::ConsoleProgressPosition() {
  return console_ != nullptr ? console_->Progress->value() : 0;
}

void QtWorkerHost::SetConsoleProgressPosition(int position) {
  if (console_ != nullptr) {
    console_->Progress->setValue(position);
    // repaint paints the bar at once, without waiting for the event loop to get to it.
    console_->Progress->repaint();
  }
}

// Without a console this reports auto-hide as on.
bool QtWorkerHost::AutoHideConsole() {
  return console_ == nullptr || console_->AutoHide;
}

void QtWorkerHost::DrawStatusProgress(float percent) {
  form_.DrawStatusProgress(percent);
}

MainPage QtWorkerHost::ActivePage() {
  return form_.ActivePage();
}

std::optional<std::string> QtWorkerHost::SelectedServiceName() {
  return form_.SelectedServiceName();
}

std::optional<std::string> QtWorkerHost::SelectedGroupNodeText() {
  return form_.SelectedGroupNodeText();
}

void QtWorkerHost::ProcessMessages() {
  QCoreApplication::processEvents();
}

void QtWorkerHost::RefreshCatalogue() {
  // MainRegistry is only set at the end of a successful start-up; until then the machine's own
  // registry is used.
  platform::Registry& registry =
      program_.MainRegistry != nullptr ? *program_.MainRegistry : machine_.registry();
  const RefreshContext context{machine_.scm(),
                               registry,
                               dialogs_,
                               request_.ScmAvailable,
                               request_.ScmHandle,
                               request_.EnumBuffer,
                               program_.ConfigBuffer,
                               program_.StatusBuffer};
  // The catalogue is refilled first, and only then is the form told so that it can redraw from it.
  corvane::RefreshCatalogue(context, program_.catalogue);
  form_.CatalogueRefreshed();
}

void QtWorkerHost::ReactivateEventLogs() {
  form_.ReactivateEventLogs();
}

void QtWorkerHost::MessageBox(BoxOwner owner, const std::string& text, const std::string& caption,
                              DialogIcon icon) {
  dialogs_.messageBox(text, caption, icon, DialogButtons::Ok, owner);
}

void QtWorkerHost::TerminateApplication() {
  // Queued, so quitting happens once control is back in the event loop and not inside the caller.
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace corvane
