#include "corvanectl/list_rows.h"

#include <algorithm>
#include <string_view>

#include "common/text.h"
#include "platform/types.h"

namespace corvanectl {

namespace {

bool containsIgnoreCase(std::string_view text, std::string_view part) {
  const auto found = std::search(
      text.begin(), text.end(), part.begin(), part.end(),
      [](char a, char b) { return common::toLowerAscii(a) == common::toLowerAscii(b); });
  return found != text.end() || part.empty();
}

bool matchesSearch(const corvane::ServiceRecord& record, const std::string& text) {
  return containsIgnoreCase(record.DisplayName, text) ||
         containsIgnoreCase(record.ServiceName, text) ||
         containsIgnoreCase(record.ExecutablePath, text) ||
         containsIgnoreCase(record.DescriptionText, text);
}

bool inState(std::uint32_t state, StateFilter filter) {
  namespace st = platform::state;
  switch (filter) {
    case StateFilter::Stopped:
      return state == st::Stopped;
    case StateFilter::Running:
      return state == st::Running;
    case StateFilter::Paused:
      return state == st::Paused;
    case StateFilter::Pending:
      return state == st::StartPending || state == st::StopPending ||
             state == st::ContinuePending || state == st::PausePending;
  }
  return false;
}

}  // namespace

bool passesFilter(std::int32_t serviceType, ListFilter filter) {
  switch (filter) {
    case ListFilter::Services:
      return serviceType != 1 && serviceType != 2;
    case ListFilter::FileSystemDrivers:
      return serviceType == 2;
    case ListFilter::KernelDrivers:
      return serviceType == 1;
    case ListFilter::All:
      return true;
  }
  return false;
}

std::vector<std::size_t> selectedRows(const corvane::Catalogue& catalogue, const Options& options) {
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < catalogue.ServiceCount; ++i) {
    const corvane::ServiceRecord& record = catalogue.ServiceTable[i];
    if (passesFilter(record.ServiceType, options.filter) &&
        (!options.search || matchesSearch(record, *options.search)) &&
        (!options.state || inState(record.State, *options.state)) &&
        (!options.startType || record.StartType == *options.startType)) {
      rows.push_back(i);
    }
  }
  return rows;
}

}  // namespace corvanectl
