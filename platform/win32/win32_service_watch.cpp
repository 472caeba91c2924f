#include "platform/win32/win32_service_watch.h"

#include <list>
#include <string>
#include <vector>

namespace platform::win32 {

namespace {

using NotifyFunction = DWORD(WINAPI*)(SC_HANDLE, DWORD, PSERVICE_NOTIFYW);

// Looked up at run time: the call is missing before Vista.
NotifyFunction notifyFunction() {
  const HMODULE advapi = GetModuleHandleW(L"advapi32.dll");
  return advapi == nullptr ? nullptr
                           : reinterpret_cast<NotifyFunction>(reinterpret_cast<void*>(
                                 GetProcAddress(advapi, "NotifyServiceStatusChangeW")));
}

constexpr DWORD kRescanMs = 3000;

constexpr DWORD kEveryState = SERVICE_NOTIFY_STOPPED | SERVICE_NOTIFY_START_PENDING |
                              SERVICE_NOTIFY_STOP_PENDING | SERVICE_NOTIFY_RUNNING |
                              SERVICE_NOTIFY_CONTINUE_PENDING | SERVICE_NOTIFY_PAUSE_PENDING |
                              SERVICE_NOTIFY_PAUSED;

// The notice bit of a state: SERVICE_STOPPED (1) is bit 0, and so on up to SERVICE_PAUSED (7).
DWORD noticeOfState(DWORD state) {
  return state >= SERVICE_STOPPED && state <= SERVICE_PAUSED ? 1u << (state - 1) : 0;
}

// One registration: a handle and the structure the manager fills when its notice comes. A notice
// is given once; the handle is registered again for every state but the one it reported.
struct Registration {
  SC_HANDLE handle = nullptr;
  std::wstring name;  // empty for the manager
  SERVICE_NOTIFYW notice{};
  bool fired = false;
  bool gone = false;    // deleted, or its registration failed: dropped at the next round
  bool listed = false;  // by the last scan
};

void CALLBACK noticeArrived(void* parameter) {
  auto* notice = static_cast<SERVICE_NOTIFYW*>(parameter);
  auto* registration = static_cast<Registration*>(notice->pContext);
  registration->fired = true;
}

class Registrations {
 public:
  Registrations(NotifyFunction notify, SC_HANDLE manager) : notify_(notify), manager_(manager) {}

  ~Registrations() {
    for (Registration& registration : services_)
      CloseServiceHandle(registration.handle);
  }

  // The manager itself, for services created and deleted.
  bool watchManager() {
    managerRegistration_.handle = manager_;
    return registerFor(managerRegistration_, SERVICE_NOTIFY_CREATED | SERVICE_NOTIFY_DELETED);
  }

  // Registers every service not registered yet and drops those no longer listed; true when
  // either happened.
  bool rescan() {
    DWORD needed = 0;
    DWORD count = 0;
    DWORD resume = 0;
    std::vector<std::uint64_t> buffer;
    BOOL listed = FALSE;
    do {
      buffer.resize(needed / sizeof(std::uint64_t) + 1);
      resume = 0;
      listed = EnumServicesStatusExW(manager_, SC_ENUM_PROCESS_INFO, SERVICE_TYPE_ALL,
                                     SERVICE_STATE_ALL, reinterpret_cast<BYTE*>(buffer.data()),
                                     static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t)),
                                     &needed, &count, &resume, nullptr);
    } while (!listed && GetLastError() == ERROR_MORE_DATA);
    if (!listed)
      return false;
    for (Registration& registration : services_)
      registration.listed = false;
    bool changed = false;
    const auto* entries = reinterpret_cast<const ENUM_SERVICE_STATUS_PROCESSW*>(buffer.data());
    for (DWORD index = 0; index < count; ++index)
      changed = watchService(entries[index].lpServiceName,
                             entries[index].ServiceStatusProcess.dwCurrentState) ||
                changed;
    for (Registration& registration : services_) {
      if (!registration.listed) {
        registration.gone = true;
        changed = true;
      }
    }
    dropGone();
    return changed;
  }

  // Registers again what fired and drops what is gone; true when anything fired.
  bool renew() {
    bool anyFired = false;
    if (managerRegistration_.fired) {
      anyFired = true;
      managerRegistration_.fired = false;
      if (managerRegistration_.notice.pszServiceNames != nullptr)
        LocalFree(managerRegistration_.notice.pszServiceNames);
      managerRegistration_.notice.pszServiceNames = nullptr;
      registerFor(managerRegistration_, SERVICE_NOTIFY_CREATED | SERVICE_NOTIFY_DELETED);
      rescan();
    }
    for (Registration& registration : services_) {
      if (!registration.fired)
        continue;
      anyFired = true;
      registration.fired = false;
      if (registration.notice.dwNotificationStatus == ERROR_SUCCESS)
        registerFor(registration, maskBesides(registration.notice.ServiceStatus.dwCurrentState));
      else
        registration.gone = true;  // marked for deletion, or the manager gave up on it
    }
    dropGone();
    return anyFired;
  }

 private:
  // Every notice but that of the state the service is in, and its delete mark.
  static DWORD maskBesides(DWORD currentState) {
    return (kEveryState & ~noticeOfState(currentState)) | SERVICE_NOTIFY_DELETE_PENDING;
  }

  // True when the service was not registered before.
  bool watchService(const wchar_t* name, DWORD currentState) {
    for (Registration& registration : services_) {
      if (_wcsicmp(registration.name.c_str(), name) == 0) {
        registration.listed = true;
        return false;
      }
    }
    const SC_HANDLE handle = OpenServiceW(manager_, name, SERVICE_QUERY_STATUS);
    if (handle == nullptr)
      return false;
    Registration& registration = services_.emplace_back();
    registration.handle = handle;
    registration.name = name;
    if (!registerFor(registration, maskBesides(currentState)))
      registration.gone = true;
    return true;
  }

  void dropGone() {
    for (auto position = services_.begin(); position != services_.end();) {
      if (position->gone) {
        CloseServiceHandle(position->handle);
        position = services_.erase(position);
      } else {
        ++position;
      }
    }
  }

  bool registerFor(Registration& registration, DWORD mask) {
    registration.notice = {};
    registration.notice.dwVersion = SERVICE_NOTIFY_STATUS_CHANGE;
    registration.notice.pfnNotifyCallback = noticeArrived;
    registration.notice.pContext = &registration;
    return notify_(registration.handle, mask, &registration.notice) == ERROR_SUCCESS;
  }

  NotifyFunction notify_;
  SC_HANDLE manager_;
  Registration managerRegistration_;
  // A list: the manager holds the structures' addresses until their notices come.
  std::list<Registration> services_;
};

}  // namespace

std::unique_ptr<Win32ServiceWatch> Win32ServiceWatch::start(std::function<void()> changed) {
  if (notifyFunction() == nullptr)
    return nullptr;
  std::unique_ptr<Win32ServiceWatch> watch(new Win32ServiceWatch(std::move(changed)));
  if (watch->stop_ == nullptr)
    return nullptr;
  watch->thread_ = std::thread([raw = watch.get()] { raw->run(); });
  return watch;
}

Win32ServiceWatch::Win32ServiceWatch(std::function<void()> changed)
    : changed_(std::move(changed)), stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

Win32ServiceWatch::~Win32ServiceWatch() {
  if (thread_.joinable()) {
    SetEvent(stop_);
    thread_.join();
  }
  if (stop_ != nullptr)
    CloseHandle(stop_);
}

// The notices arrive as calls queued to this thread, run while it waits alertably; it registers
// again after each wait, outside the calls. Where the manager gives no notice of services
// created or deleted (Wine), the list of services is read again every few seconds instead.
void Win32ServiceWatch::run() {
  const SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ENUMERATE_SERVICE);
  if (manager == nullptr)
    return;
  {
    Registrations registrations(notifyFunction(), manager);
    const DWORD waitMs = registrations.watchManager() ? INFINITE : kRescanMs;
    registrations.rescan();
    for (;;) {
      const DWORD woken = WaitForSingleObjectEx(stop_, waitMs, TRUE);
      if (woken != WAIT_IO_COMPLETION && woken != WAIT_TIMEOUT)
        break;  // stopped
      if (woken == WAIT_IO_COMPLETION ? registrations.renew() : registrations.rescan())
        changed_();
    }
  }
  CloseServiceHandle(manager);
}

}  // namespace platform::win32
