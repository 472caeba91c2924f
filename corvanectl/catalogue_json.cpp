/*
 * Builds nlohmann::json values from catalogue records. Marker texts kept for display become JSON
 * forms: a none marker list becomes an empty array and the no-group marker becomes null. Group
 * dependencies are told apart from service dependencies by their prefix. serviceListJson and
 * groupsJson collect per-record objects in table or row order.
 */
#include "corvanectl/catalogue_json.h"

#include <string>

#include "corvane/catalogue/service_texts.h"

namespace corvanectl {

namespace {

// A list that holds only NoneMarker means there are no entries; the marker among other names is
// left in place as a name.
bool isMarker(const std::vector<std::string>& list) {
  return list.size() == 1 && list.front() == corvane::NoneMarker;
}

nlohmann::json dependenciesJson(const std::vector<std::string>& dependencies) {
  nlohmann::json entries = nlohmann::json::array();
  if (isMarker(dependencies))
    return entries;
  const std::string prefix = corvane::GroupDependencyPrefix;
  for (const std::string& entry : dependencies) {
    // compare returns 0 only when the entry begins with the prefix; such an entry is reported
    // without the prefix and with group set to true.
    const bool group = entry.compare(0, prefix.size(), prefix) == 0;
    entries.push_back({{"name", group ? entry.substr(prefix.size()) : entry}, {"group", group}});
  }
  return entries;
}

}  // namespace

nlohmann::json serviceJson(const corvane::ServiceRecord& record) {
  // Only stop and pause are listed, in that order, taken from the two Accepts flags.
  nlohmann::json controls = nlohmann::json::array();
  if (record.AcceptsStop)
    controls.push_back("stop");
  if (record.AcceptsPause)
    controls.push_back("pause");
  // Both the numeric codes and their texts are given. interactive is true only when
  // InteractiveText is exactly "yes", group is null for the no-group marker, and queryFailed is
  // true for any non-zero FailMark.
  return {
      {"name", record.ServiceName},
      {"displayName", record.DisplayName},
      {"startType", record.StartTypeText},
      {"startTypeCode", record.StartType},
      {"state", record.StateText},
      {"stateCode", record.State},
      {"serviceType", record.TypeText},
      {"serviceTypeCode", record.ServiceType},
      {"interactive", record.InteractiveText == "yes"},
      {"executable", record.ExecutablePath},
      {"account", record.Account},
      {"errorControl", record.ErrorControl},
      {"group", record.GroupText == corvane::NoGroupMarker ? nlohmann::json(nullptr)
                                                           : nlohmann::json(record.GroupText)},
      {"dependencies", dependenciesJson(record.Dependencies)},
      {"dependents",
       isMarker(record.Dependents) ? nlohmann::json::array() : nlohmann::json(record.Dependents)},
      {"description", record.DescriptionText},
      {"acceptedControls", controls},
      {"queryFailed", record.FailMark != 0},
  };
}

nlohmann::json serviceListJson(const corvane::Catalogue& catalogue,
                               const std::vector<std::size_t>& rows) {
  nlohmann::json list = nlohmann::json::array();
  for (const std::size_t i : rows)
    list.push_back(serviceJson(catalogue.ServiceTable[i]));
  return list;
}

nlohmann::json groupsJson(const corvane::Catalogue& catalogue) {
  nlohmann::json groups = nlohmann::json::array();
  for (std::size_t k = 0; k < catalogue.GroupCount; ++k) {
    const corvane::GroupRecord& group = catalogue.GroupTable[k];
    // listed becomes a boolean from a non-zero value, and members is copied as an array, which can
    // be empty.
    groups.push_back(
        {{"name", group.Name}, {"listed", group.Listed != 0}, {"members", group.Members}});
  }
  return groups;
}

}  // namespace corvanectl
