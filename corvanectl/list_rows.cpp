/*
 * Decides which catalogue records `list` prints by running each one through the service list's
 * type filter and, when they are set, the search, state and start-type filters. A record is kept
 * only when it passes all of them.
 */
#include "corvanectl/list_rows.h"

#include "corvane/catalogue/service_search.h"

namespace corvanectl {

namespace {

corvane::ProblemView viewOf(StateFilter filter) {
  switch (filter) {
    case StateFilter::Stopped:
      return corvane::ProblemView::Stopped;
    case StateFilter::Running:
      return corvane::ProblemView::Running;
    case StateFilter::Paused:
      return corvane::ProblemView::Paused;
    case StateFilter::Pending:
      return corvane::ProblemView::Pending;
  }
  // This is reached only with a value outside the four enumerators.
  return corvane::ProblemView::AllStates;
}

}  // namespace

bool passesFilter(std::int32_t serviceType, ListFilter filter) {
  // A blank record carrying only the type lets the service list's whole-record filter be reused;
  // ListFilter::Services (0) becomes filter 1 and All (3) becomes 4.
  corvane::ServiceRecord record;
  record.ServiceType = serviceType;
  // The filters are the service list's, numbered from 1 there.
  return corvane::passesServFilter(record,
                                   static_cast<corvane::ServFilter>(static_cast<int>(filter) + 1));
}

std::vector<std::size_t> selectedRows(const corvane::Catalogue& catalogue, const Options& options) {
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < catalogue.ServiceCount; ++i) {
    const corvane::ServiceRecord& record = catalogue.ServiceTable[i];
    if (passesFilter(record.ServiceType, options.filter) &&
        (!options.search || corvane::matchesServiceSearch(record, *options.search)) &&
        (!options.state || corvane::inProblemView(record, viewOf(*options.state))) &&
        (!options.startType || record.StartType == *options.startType)) {
      rows.push_back(i);
    }
  }
  return rows;
}

}  // namespace corvanectl
