// The worker's hand-overs for corvanectl. There is no window: every hand-over runs at once on the
// worker's thread, console lines go to standard output as they come, message boxes to standard
// error, and the selected service is the one NAME resolved to.
#pragma once

#include <string>

#include "corvane/engine/thread.h"
#include "corvane/base/worker_host.h"
#include "corvanectl/ctl_session.h"

namespace corvanectl {

class InlineUiThread : public corvane::UiThread {
 public:
  void post(std::function<void()> job) override { job(); }
};

class ConsoleHost : public corvane::WorkerHost {
 public:
  ConsoleHost(Session& session, std::string selectedService)
      : session_(session), selectedService_(std::move(selectedService)) {}

  // Ends the transcript with a line break when the last text written did not end with one.
  void FinishTranscript();
  // The request ended quietly (the AutoHide Console setting was asked for).
  bool EndedQuietly() const { return endedQuietly_; }
  // A message box with the error icon was shown.
  bool ErrorShown() const { return errorShown_; }

  void AppendConsoleLine(const std::string& line) override;
  void ShowConsole() override {}
  void HideConsole() override {}
  void SetConsoleButtonEnabled(bool) override {}
  void SetConsoleButtonCaption(const std::string&) override {}
  int ConsoleProgressPosition() override { return progress_; }
  void SetConsoleProgressPosition(int position) override { progress_ = position; }
  bool AutoHideConsole() override;

  void DrawStatusProgress(float) override {}
  corvane::MainPage ActivePage() override { return corvane::MainPage::ServiceList; }
  std::optional<std::string> SelectedServiceName() override { return selectedService_; }
  std::optional<std::string> SelectedGroupNodeText() override { return std::nullopt; }
  void ProcessMessages() override {}
  void RefreshCatalogue() override;
  // There is no event list to fill.
  void ReactivateEventLogs() override {}
  void MessageBox(corvane::BoxOwner owner, const std::string& text, const std::string& caption,
                  corvane::DialogIcon icon) override;
  void TerminateApplication() override {}

 private:
  Session& session_;
  std::string selectedService_;
  int progress_ = 0;
  bool lineOpen_ = false;
  bool endedQuietly_ = false;
  bool errorShown_ = false;
};

}  // namespace corvanectl
