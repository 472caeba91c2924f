/*
 * Carries out `events`. runEvents opens each chosen log in turn, walks its records from the
 * highest index down and keeps those that pass the optional service filter. It then stable-sorts
 * the records of all logs together by generation time, cuts the result to --limit and prints
 * either tab-separated column texts or JSON. Descriptions are read only for JSON. A log that
 * cannot be opened is reported and skipped, and it makes the exit code 1.
 */
#include "corvanectl/event_commands.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "common/text.h"
#include "corvane/eventlog/event_log_components.h"
#include "corvane/eventlog/event_rows.h"
#include "corvanectl/json_output.h"

namespace corvanectl {

namespace {

// A record is matched against a service only when its source equals this text exactly, with letter
// case heeded, unlike the insertion strings.
const char* const ServiceControlManager = "Service Control Manager";

struct ListedEvent {
  corvane::EventRow row;
  std::string description;
};

std::vector<corvane::EventLogId> chosenLogs(LogChoice choice) {
  switch (choice) {
    case LogChoice::Application:
      return {corvane::EventLogId::Application};
    case LogChoice::Security:
      return {corvane::EventLogId::Security};
    case LogChoice::System:
      return {corvane::EventLogId::System};
    case LogChoice::All:
      break;
  }
  // LogChoice::All falls out of the switch, so every log in AllEventLogs is read, in that list's
  // order.
  return {corvane::AllEventLogs.begin(), corvane::AllEventLogs.end()};
}

// The names by which the service control manager's records name the service.
std::vector<std::string> serviceNames(Session& session, const std::string& name) {
  // When there is no catalogue, or NAME resolves to no record, NAME itself is the only name
  // searched, so events of a service no longer installed can still be found.
  if (!session.RefreshCatalogue())
    return {name};
  const std::optional<std::size_t> record = FindService(session.Catalogue(), name);
  if (!record)
    return {name};
  const corvane::ServiceRecord& service = session.Catalogue().ServiceTable[*record];
  // Both the key name and the display name are returned, and a record passes when any insertion
  // string equals either one.
  return {service.ServiceName, service.DisplayName};
}

bool namesService(const platform::EventRecord& record, const std::vector<std::string>& names) {
  if (record.sourceName != ServiceControlManager)
    return false;
  // Any insertion string equal to any name, letter case ignored, passes the record; for example,
  // strings {"MySvc", "running"} match names {"mysvc", "My Service"}.
  return std::any_of(record.strings.begin(), record.strings.end(), [&](const std::string& text) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
      return common::equalsIgnoreCase(text, name);
    });
  });
}

corvane::EventItem itemOf(const platform::EventRecord& record, std::uint32_t index) {
  return {record.eventType,    record.timeGenerated, record.sourceName,
          record.category,     record.categoryName,  index,
          record.recordNumber, record.eventId,       record.userName,
          record.computerName};
}

nlohmann::json eventJson(const ListedEvent& event, const corvane::EventTexts& texts,
                         platform::Clock& clock) {
  const auto text = [&](int column) {
    return corvane::eventRowText(event.row, column, texts, clock);
  };
  return {{"type", text(corvane::EventTypeColumn)},
          {"dateTime", text(corvane::EventDateTimeColumn)},
          {"source", text(corvane::EventSourceColumn)},
          {"category", text(corvane::EventCategoryColumn)},
          {"index", event.row.index},
          {"number", event.row.recordNumber},
          {"id", event.row.id},
          {"user", text(corvane::EventUserColumn)},
          {"computer", text(corvane::EventComputerColumn)},
          {"log", text(corvane::EventEvSrcColumn)},
          {"description", event.description}};
}

}  // namespace

int runEvents(Session& session, const Options& options) {
  std::optional<std::vector<std::string>> names;
  if (options.service)
    names = serviceNames(session, *options.service);
  bool failed = false;
  std::vector<ListedEvent> events;
  corvane::EventTexts texts;
  for (const corvane::EventLogId id : chosenLogs(options.log)) {
    const char* logName = corvane::eventLogName(id);
    std::uint32_t error = 0;
    const std::unique_ptr<platform::EventLog> log =
        session.computer.eventLogs().open(logName, error);
    if (!log) {
      session.err << "corvanectl: cannot open the " << logName << " log: error " << error << ": "
                  << common::trim(session.computer.messages().messageText(error)) << '\n';
      failed = true;
      continue;
    }
    // Newest first within the log, so that records of the same second keep that order.
    for (std::uint32_t index = log->count(); index-- > 0;) {
      const std::optional<platform::EventRecord> record = log->record(index);
      // A record that the log cannot return is skipped without failing the command.
      if (!record || (names && !namesService(*record, *names)))
        continue;
      ListedEvent event{corvane::makeEventRow(itemOf(*record, index), logName, texts), {}};
      if (options.json)
        event.description = log->description(index).value_or("");
      events.push_back(std::move(event));
    }
  }
  // Because the sort is stable, records with equal times keep their newest-first order within a
  // log, and the logs keep their chosen order among themselves.
  std::stable_sort(events.begin(), events.end(), [](const ListedEvent& a, const ListedEvent& b) {
    return a.row.timeGenerated > b.row.timeGenerated;
  });
  // The cut comes after the merge sort, so --limit 5 keeps the five newest records across all logs
  // rather than five per log, and a limit of 0 prints nothing.
  if (options.limit && events.size() > *options.limit)
    events.resize(*options.limit);

  if (options.json) {
    nlohmann::json list = nlohmann::json::array();
    for (const ListedEvent& event : events)
      list.push_back(eventJson(event, texts, session.computer.clock()));
    writeJson(session.out, list);
  } else {
    for (const ListedEvent& event : events) {
      for (int column = 0; column < corvane::EventColumnCount; ++column) {
        session.out << (column > 0 ? "\t" : "")
                    << corvane::eventRowText(event.row, column, texts, session.computer.clock());
      }
      session.out << '\n';
    }
  }
  session.out.flush();
  return failed ? ExitFailed : ExitOk;
}

}  // namespace corvanectl
