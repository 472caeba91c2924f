// Runs the worker's requests for corvanectl, one at a time, to their end.
#pragma once

#include <cstdint>
#include <string>

#include "corvane/engine/request_launcher.h"
#include "corvanectl/console_host.h"
#include "corvanectl/ctl_session.h"

namespace corvanectl {

class RequestRunner {
 public:
  // `selectedService`: the key name the requests on one service act on.
  RequestRunner(Session& session, const std::string& selectedService)
      : session_(session), host_(session, selectedService) {}

  // Takes the flags and creates the worker for `code` as the launcher does, then waits until it
  // has ended.
  void Run(std::int32_t code, corvane::RefreshFlags flags);

  ConsoleHost& Host() { return host_; }

 private:
  Session& session_;
  ConsoleHost host_;
  InlineUiThread ui_;
};

}  // namespace corvanectl
