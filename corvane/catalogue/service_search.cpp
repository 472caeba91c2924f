/*
 * Decides which service-list rows stay visible. inProblemView tests a record's state and start
 * type against the chosen view, and matchesServiceSearch tests its text fields. listedServiceRows
 * joins both for each row, finding the row's record by its Name cell with letter case heeded.
 */
#include "corvane/catalogue/service_search.h"

#include "common/text.h"
#include "corvane/catalogue/catalogue_lookups.h"
#include "platform/types.h"

namespace corvane {

bool inProblemView(const ServiceRecord& record, ProblemView view) {
  namespace state = platform::state;
  switch (view) {
    case ProblemView::AllStates:
      return true;
    case ProblemView::Running:
      return record.State == state::Running;
    case ProblemView::Stopped:
      return record.State == state::Stopped;
    case ProblemView::Paused:
      return record.State == state::Paused;
    case ProblemView::Pending:
      return record.State == state::StartPending || record.State == state::StopPending ||
             record.State == state::ContinuePending || record.State == state::PausePending;
    case ProblemView::AutomaticNotRunning:
      return record.StartType == platform::start::Automatic && record.State != state::Running;
    case ProblemView::Disabled:
      return record.StartType == platform::start::Disabled;
  }
  // Reached only for a value outside the enumerators, which is then treated like "All states".
  return true;
}

bool matchesServiceSearch(const ServiceRecord& record, std::string_view text) {
  // The fields are tried in this order, and the first one that holds the text ends the search.
  for (const std::string* field : {&record.DisplayName, &record.ServiceName, &record.ExecutablePath,
                                   &record.DescriptionText}) {
    if (common::containsIgnoreCase(*field, text)) {
      return true;
    }
  }
  return false;
}

std::vector<bool> listedServiceRows(const std::vector<ServRow>& rows, const Catalogue& catalogue,
                                    std::string_view search, ProblemView view) {
  const bool everything = search.empty() && view == ProblemView::AllStates;
  // Every entry starts as `everything`, so when filtering is on, a row is hidden unless the loop
  // below sets it.
  std::vector<bool> listed(rows.size(), everything);
  if (everything) {
    return listed;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ServRow& row = rows[i];
    if (!row.hasCells) {
      listed[i] = true;
      continue;
    }
    const std::ptrdiff_t found =
        findRecordByServiceName(catalogue, row.serviceName(), LetterCase::Heeded);
    if (found < 0) {
      // A row whose service is gone from the catalogue keeps its false entry and is hidden.
      continue;
    }
    const ServiceRecord& record = catalogue.ServiceTable[static_cast<std::size_t>(found)];
    listed[i] = inProblemView(record, view) && matchesServiceSearch(record, search);
  }
  return listed;
}

}  // namespace corvane
