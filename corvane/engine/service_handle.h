// A service handle that is closed on every path out of the routine that opened it, and the reading
// of the service's status with each failure written to the console.
#pragma once

#include <string>

#include "platform/scm.h"

namespace corvane {

class batch;

class OpenedService {
 public:
  // Opens `name` with full access on `manager` into `slot`; 0 when it could not be opened.
  OpenedService(platform::Scm& scm, platform::ScHandle manager, const std::string& name,
                platform::ScHandle& slot)
      : scm_(scm), slot_(slot) {
    slot_ = scm_.openService(manager, name, platform::access::ServiceAll);
  }
  ~OpenedService() { Close(); }
  OpenedService(const OpenedService&) = delete;
  OpenedService& operator=(const OpenedService&) = delete;

  explicit operator bool() const { return slot_ != 0; }
  platform::ScHandle Handle() const { return slot_; }
  void Close() {
    if (slot_ != 0)
      scm_.closeServiceHandle(slot_);
    slot_ = 0;
  }

 private:
  platform::Scm& scm_;
  platform::ScHandle& slot_;
};

// How an operation words a status it could not read: the line written with the last error, and
// an optional plain line after it.
struct QueryFailure {
  const char* line;
  const char* note = nullptr;
};

// The wording of restart and pause when the status cannot be read before the control.
inline constexpr QueryFailure StateNotChanged{"\nerror querying status",
                                              "\nservice state not changed"};

// Reads the service's status; on failure writes `failure` and returns false.
bool ReadStatus(batch& worker, platform::ScHandle service, const QueryFailure& failure,
                platform::ServiceStatus& status);

// The first step of a start, stop, restart or pause: `service` must have opened (else
// `cannotOpen` is written with the last error), then its status is read.
bool ReadStatusOfOpened(batch& worker, const OpenedService& service, const std::string& cannotOpen,
                        const QueryFailure& failure, platform::ServiceStatus& status);

}  // namespace corvane
