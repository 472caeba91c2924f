// Tells when a service of this computer changes its state, is created or is deleted, through the
// service control manager's change notices (Vista and later): nothing is polled. A thread of its
// own registers with the manager and with every service and waits for the notices.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <thread>

namespace platform::win32 {

class Win32ServiceWatch {
 public:
  // Null when the platform has no change notices or the manager cannot be opened. `changed` is
  // called on the watch's thread after each notice.
  static std::unique_ptr<Win32ServiceWatch> start(std::function<void()> changed);
  ~Win32ServiceWatch();  // stops the thread and gives its registrations back

  Win32ServiceWatch(const Win32ServiceWatch&) = delete;
  Win32ServiceWatch& operator=(const Win32ServiceWatch&) = delete;

 private:
  explicit Win32ServiceWatch(std::function<void()> changed);
  void run();

  std::function<void()> changed_;
  HANDLE stop_ = nullptr;
  std::thread thread_;
};

}  // namespace platform::win32
