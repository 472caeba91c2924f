/*
 * Names the three logs, decides which logs a filter selects, and groups the three NtEventLog
 * components. Construction and reactivation give each component its log's source name, and byEvSrc
 * finds a component by that name. clearQuestion and ClearEventLogs serve the clear commands.
 * Failures come back as values rather than exceptions: false with EventLogsOpen cleared, or the
 * error text.
 */
#include "corvane/eventlog/event_log_components.h"

#include <exception>

#include "platform/event_logs.h"

namespace corvane {

const char* eventLogName(EventLogId log) {
  return platform::EventLogNames[static_cast<std::size_t>(log)];
}

bool filterSelects(EventFilter filter, EventLogId log) {
  // A single-log filter selects the log whose EventLogId has the same integer value; All selects
  // every log.
  return filter == EventFilter::All || static_cast<int>(filter) == static_cast<int>(log);
}

EventLogComponents::EventLogComponents(platform::EventLogs& logs,
                                       platform::SystemMessages& messages)
    : all{NtEventLog(logs, messages), NtEventLog(logs, messages), NtEventLog(logs, messages)} {
  for (const EventLogId log : AllEventLogs) {
    (*this)[log].SetSourceName(eventLogName(log));
  }
}

NtEventLog* EventLogComponents::byEvSrc(std::string_view evSrc) {
  for (const EventLogId log : AllEventLogs) {
    if (evSrc == eventLogName(log)) {
      return &(*this)[log];
    }
  }
  return nullptr;
}

bool ReactivateEventLogs(EventLogComponents& components, EventLogState& state) {
  try {
    // All components are deactivated before any is renamed, then all are reactivated. An exception
    // at any step clears EventLogsOpen and may leave some components inactive.
    for (NtEventLog& component : components.all) {
      component.SetActive(false);
    }
    for (const EventLogId log : AllEventLogs) {
      components[log].SetSourceName(eventLogName(log));
    }
    for (NtEventLog& component : components.all) {
      component.SetActive(true);
    }
    return true;
  } catch (const std::exception&) {
    state.EventLogsOpen = false;
    return false;
  }
}

const ClearQuestion& clearQuestion(EventFilter which) {
  static const ClearQuestion questions[4] = {
      {"Clear EventLog: Application",
       "Are you sure you want to clear 'Application' section\nof the EventLog? This operation "
       "cannot be undone.   "},
      {"Clear EventLog: Security",
       "Are you sure you want to clear 'Security' section\nof the EventLog? This operation cannot "
       "be undone.   "},
      {"Clear EventLog: System",
       "Are you sure you want to clear 'System' section\nof the EventLog? This operation cannot "
       "be undone.   "},
      {"Clear EventLog: ALL",
       "Are you sure you want to clear all sections\nof the EventLog? This operation cannot be "
       "undone.   "},
  };
  // Picks one of the four entries by the integer value of `which`.
  return questions[static_cast<int>(which)];
}

std::optional<std::string> ClearEventLogs(EventLogComponents& components, EventFilter which) {
  try {
    // The first Clear that throws stops the loop. Logs cleared before it stay cleared, and the
    // error text is returned.
    for (const EventLogId log : AllEventLogs) {
      if (filterSelects(which, log)) {
        components[log].Clear();
      }
    }
  } catch (const std::exception& failure) {
    return std::string(failure.what());
  }
  return std::nullopt;
}

}  // namespace corvane
