/*
 * Turns snapshot entries compared with the computer into the text and JSON that corvanectl prints.
 * Both functions take the comparisons in the order given and trust the standing and the now values
 * that corvane's comparison has filled in. writeDifferences filters differing entries by the
 * selected parts. differencesJson does no such filtering and sorts every entry except unchanged
 * ones into one of three arrays.
 */
#include "corvanectl/snapshot_comparison.h"

namespace corvanectl {

namespace {

// An entry counts only when it is Differs and a selected part is one that differs. An entry whose
// start type alone differs is skipped when only the state is compared.
bool differs(const EntryComparison& comparison, ComparedParts parts) {
  return comparison.standing == EntryStanding::Differs &&
         ((parts.startType && comparison.startTypeDiffers()) ||
          (parts.state && comparison.stateDiffers()));
}

}  // namespace

bool writeDifferences(std::ostream& out, const std::vector<EntryComparison>& comparisons,
                      ComparedParts parts) {
  bool written = false;
  for (const EntryComparison& c : comparisons) {
    const corvane::SnapshotEntry& entry = c.entry;
    // Missing and invalid entries are written whatever parts are selected.
    if (c.standing == EntryStanding::Missing) {
      out << entry.Name << ": not installed\n";
    } else if (c.standing == EntryStanding::Invalid) {
      out << entry.Name << ": invalid entry: startup type '" << entry.StartupType << "', status '"
          << entry.Status << "'\n";
    } else if (differs(c, parts)) {
      out << entry.Name << ": ";
      if (parts.startType)
        out << c.startTypeNow << " -> " << entry.StartupType;
      // With both parts the line reads "name: manual -> automatic, stopped -> started". With one
      // part there is no separator.
      if (parts.startType && parts.state)
        out << ", ";
      if (parts.state)
        out << c.stateNow << " -> " << entry.Status;
      out << '\n';
    } else {
      // Same entries, and Differs entries with no selected part differing, write nothing and leave
      // written unchanged.
      continue;
    }
    written = true;
  }
  return written;
}

nlohmann::json differencesJson(const std::vector<EntryComparison>& comparisons) {
  nlohmann::json differences = nlohmann::json::array();
  nlohmann::json missing = nlohmann::json::array();
  nlohmann::json invalid = nlohmann::json::array();
  for (const EntryComparison& c : comparisons) {
    const corvane::SnapshotEntry& entry = c.entry;
    switch (c.standing) {
      case EntryStanding::Same:
        break;
      case EntryStanding::Differs:
        // Both parts are always given with now and wanted, even a part that matches.
        differences.push_back(
            {{"name", entry.Name},
             {"displayName", entry.DisplayName},
             {"startType", {{"now", c.startTypeNow}, {"wanted", entry.StartupType}}},
             {"state", {{"now", c.stateNow}, {"wanted", entry.Status}}}});
        break;
      case EntryStanding::Missing:
        missing.push_back({{"name", entry.Name}, {"displayName", entry.DisplayName}});
        break;
      case EntryStanding::Invalid:
        invalid.push_back({{"name", entry.Name},
                           {"displayName", entry.DisplayName},
                           {"startupType", entry.StartupType},
                           {"status", entry.Status}});
        break;
    }
  }
  return {{"differences", differences}, {"missing", missing}, {"invalid", invalid}};
}

}  // namespace corvanectl
