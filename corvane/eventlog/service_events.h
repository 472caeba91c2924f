// The service control manager's records of the System log that name one service, for the
// details area's events pane.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/eventlog/nt_event_log.h"

namespace corvane {

inline constexpr const char* ServiceControlManagerSource = "Service Control Manager";
// How many of the newest records a look-up reads, so that it stays quick on a huge log.
inline constexpr std::uint32_t ServiceEventsScanned = 10000;

struct ServiceEvent {
  std::uint32_t recordNumber = 0;
  std::int64_t timeGenerated = 0;
  std::uint16_t eventType = 0;
  std::string description;
};

// A description that names the service as the manager's texts do: "the <display name> service",
// letter case of "the" aside.
bool namesService(std::string_view description, std::string_view displayName);

// The manager's records among the newest ServiceEventsScanned of `system` that name the service,
// newest first. Records that cannot be read are passed over.
std::vector<ServiceEvent> serviceEvents(NtEventLog& system, std::string_view displayName);

}  // namespace corvane
