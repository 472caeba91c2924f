/*
 * Finds the System log's recent service control manager records about one service, walking back
 * from the newest record and matching the service's display name in each description.
 */
#include "corvane/eventlog/service_events.h"

#include <algorithm>
#include <exception>

#include "common/text.h"

namespace corvane {

bool namesService(std::string_view description, std::string_view displayName) {
  if (displayName.empty()) {
    return false;
  }
  const std::string named = std::string(displayName) + " service";
  for (std::size_t at = description.find(named); at != std::string_view::npos;
       at = description.find(named, at + 1)) {
    // Only a match right after "the " counts, so the name at the very start or after "a " does
    // not. The search resumes one character past each match, so every occurrence is tried.
    if (at >= 4 && common::equalsIgnoreCase(description.substr(at - 4, 4), "the ")) {
      return true;
    }
  }
  return false;
}

std::vector<ServiceEvent> serviceEvents(NtEventLog& system, std::string_view displayName) {
  std::vector<ServiceEvent> events;
  if (!system.Active()) {
    return events;
  }
  const std::uint32_t count = system.Count();
  // With 25000 records the scan covers indices 24999 down to 15000; a smaller log is read whole.
  const std::uint32_t oldest = count > ServiceEventsScanned ? count - ServiceEventsScanned : 0;
  // The test runs before the decrement, so the loop goes from count-1 down to oldest and never
  // wraps below zero.
  for (std::uint32_t index = count; index-- > oldest;) {
    try {
      const EventItem item = system.Objects(index);
      if (item.sourceName != ServiceControlManagerSource) {
        continue;
      }
      // The description is read only for the manager's own records.
      std::string description = system.Items(index);
      if (namesService(description, displayName)) {
        events.push_back(
            {item.recordNumber, item.timeGenerated, item.eventType, std::move(description)});
      }
    } catch (const std::exception&) {
      // A record gone since the count was read names nothing.
    }
  }
  return events;
}

}  // namespace corvane
