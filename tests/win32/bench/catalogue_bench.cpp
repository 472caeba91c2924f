// The catalogue refresh through the Windows provider against a raw loop of the same calls made
// directly, on the same computer in the same run, with extra test services installed so that
// the computer holds about as many services as a Windows installation.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "corvane/catalogue/refresh_catalogue.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_scm.h"
#include "win32_test_support.h"

namespace {

// Even-numbered extra services join one load order group and odd ones join none, so the services
// that are added have both kinds of configuration.
constexpr int ExtraServices = 150;
// Seven timings per side: median sorts them and takes index 3, the fourth of seven, so one slow
// round, for example the first, cold one, does not move the result.
constexpr int Rounds = 7;

// Counts error boxes instead of showing them, so a benchmark run never blocks on a box and the
// ratio line can still say whether the refresh reported errors.
class SilentDialogs : public corvane::HeadlessDialogs {
 public:
  int errors = 0;
  corvane::DialogResult messageBox(const std::string&, const std::string&, corvane::DialogIcon,
                                   corvane::DialogButtons, corvane::BoxOwner) override {
    ++errors;
    return corvane::DialogResult::Ok;
  }
  void showMessage(const std::string&, corvane::BoxOwner) override { ++errors; }
};

// What the refresh asks of the platform, called directly: the group order list, the enumeration
// in 36000-byte answers, and per service open, configuration, status and description.
std::size_t rawRefresh(SC_HANDLE manager) {
  // Static buffers are set up once, outside the timed work. uint64_t elements keep them 8-byte
  // aligned for the Windows records cast onto them.
  static std::uint64_t enumBuffer[36000 / 8];
  static std::uint64_t configBuffer[8192 / 8];
  static BYTE valueBuffer[8192];
  HKEY groups = nullptr;
  // The group order list is read only for the cost of the call; its value is thrown away.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\ServiceGroupOrder", 0,
                    KEY_READ, &groups) == ERROR_SUCCESS) {
    DWORD size = sizeof(valueBuffer);
    RegQueryValueExW(groups, L"List", nullptr, nullptr, valueBuffer, &size);
    RegCloseKey(groups);
  }
  std::size_t services = 0;
  DWORD resume = 0;
  for (;;) {
    DWORD needed = 0;
    DWORD returned = 0;
    auto* entries = reinterpret_cast<ENUM_SERVICE_STATUSW*>(enumBuffer);
    const BOOL done =
        EnumServicesStatusW(manager, SERVICE_DRIVER | SERVICE_WIN32, SERVICE_STATE_ALL, entries,
                            sizeof(enumBuffer), &needed, &returned, &resume);
    // The count grows for every returned entry, also those OpenServiceW refuses, because the
    // increment sits in the loop header.
    for (DWORD i = 0; i < returned; ++i, ++services) {
      const SC_HANDLE service = OpenServiceW(manager, entries[i].lpServiceName, SERVICE_ALL_ACCESS);
      if (service == nullptr)
        continue;
      DWORD configNeeded = 0;
      // The answer is discarded; only the cost of the query matters here.
      QueryServiceConfigW(service, reinterpret_cast<QUERY_SERVICE_CONFIGW*>(configBuffer), 4096,
                          &configNeeded);
      SERVICE_STATUS status;
      QueryServiceStatus(service, &status);
      const std::wstring key =
          std::wstring(L"SYSTEM\\CurrentControlSet\\Services\\") + entries[i].lpServiceName;
      HKEY opened = nullptr;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &opened) == ERROR_SUCCESS) {
        DWORD size = sizeof(valueBuffer);
        RegQueryValueExW(opened, L"Description", nullptr, nullptr, valueBuffer, &size);
        RegCloseKey(opened);
      }
      CloseServiceHandle(service);
    }
    // Wine answers a partial list without moving the resume handle: stop rather than loop.
    if (done || GetLastError() != ERROR_MORE_DATA || resume == 0)
      break;
  }
  return services;
}

// Takes the vector by value, so sorting leaves the caller's timings in round order.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// steady_clock cannot jump with changes to the wall clock, so a timing is never negative or
// inflated by them.
template <class Run>
double milliseconds(Run&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main() {
  // The extra services live as long as this vector, that is, through every timed round.
  std::vector<std::unique_ptr<win32_test::TestService>> extra;
  for (int i = 0; i < ExtraServices; ++i) {
    win32_test::TestServiceOptions options;
    options.group = i % 2 == 0 ? "CorvaneBenchGroup" : "";
    options.description = "Benchmark service " + std::to_string(i);
    extra.push_back(std::make_unique<win32_test::TestService>("CorvaneBench", options));
  }

  platform::win32::Win32Scm scm;
  platform::win32::Win32Registry registry;
  SilentDialogs dialogs;
  std::vector<platform::EnumServiceEntry> enumBuffer;
  platform::ServiceConfig configBuffer;
  platform::ServiceStatus statusBuffer;
  const platform::ScHandle handle = scm.openSCManager(platform::access::ScManagerAll);
  const corvane::RefreshContext context{scm,    registry,   dialogs,      handle != 0,
                                        handle, enumBuffer, configBuffer, statusBuffer};
  corvane::Catalogue catalogue;
  // The raw loop uses the same open manager as the refresh, cast back to the Windows handle type.
  const SC_HANDLE manager = reinterpret_cast<SC_HANDLE>(handle);

  std::size_t rawServices = 0;
  std::vector<double> refreshTimes, rawTimes;
  // Refresh and raw loop alternate within each round, so any change in the computer's load during
  // the run falls on both sides alike.
  for (int round = 0; round < Rounds; ++round) {
    refreshTimes.push_back(milliseconds([&] { corvane::RefreshCatalogue(context, catalogue); }));
    rawTimes.push_back(milliseconds([&] { rawServices = rawRefresh(manager); }));
  }
  const double refresh = median(refreshTimes);
  const double raw = median(rawTimes);
  std::printf("catalogue refresh of %zu services (%zu by the raw loop), median of %d rounds:\n",
              catalogue.ServiceCount, rawServices, Rounds);
  std::printf("  RefreshCatalogue through Win32Scm/Win32Registry: %8.2f ms\n", refresh);
  std::printf("  raw loop of the same Windows calls:              %8.2f ms\n", raw);
  // A ratio above 1 means the refresh is slower than the raw calls. The target is only printed,
  // and the program returns 0 whatever the ratio.
  std::printf("  ratio %.2f (target at most 1.30)%s\n", refresh / raw,
              dialogs.errors > 0 ? ", with error boxes" : "");
  scm.closeServiceHandle(handle);
  return 0;
}
