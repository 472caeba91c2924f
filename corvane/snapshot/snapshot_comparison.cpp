/*
 * Compares snapshot entries with the catalogue. compareEntry looks up the service by key name,
 * records its current display name, start type and started or stopped state, and classes the
 * entry. compareEntries maps it over a list, and NowText renders the differences.
 */
#include "corvane/snapshot/snapshot_comparison.h"

#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/snapshot/apply_snapshot.h"

namespace corvane {

EntryComparison compareEntry(const Catalogue& catalogue, const SnapshotEntry& entry) {
  EntryComparison comparison;
  comparison.entry = entry;
  const std::ptrdiff_t record = findRecordByServiceName(catalogue, entry.Name, LetterCase::Ignored);
  if (record < 0) {
    comparison.standing = EntryStanding::Missing;
    return comparison;
  }
  const ServiceRecord& service = catalogue.ServiceTable[static_cast<std::size_t>(record)];
  comparison.displayNameNow = service.DisplayName;
  comparison.startTypeNow = service.StartTypeText;
  // A paused service counts as started, so an entry saying "started" matches it.
  comparison.stateNow =
      service.StateText == "running" || service.StateText == "paused" ? "started" : "stopped";
  // Invalid wins over Differs: a bad start type or status marks the entry Invalid even when the
  // other part differs. When nothing is invalid or different, the standing stays Same.
  if (!StartTypeOfText(entry.StartupType) || !StateOfText(entry.Status))
    comparison.standing = EntryStanding::Invalid;
  else if (comparison.startTypeDiffers() || comparison.stateDiffers())
    comparison.standing = EntryStanding::Differs;
  return comparison;
}

std::vector<EntryComparison> compareEntries(const Catalogue& catalogue,
                                            const std::vector<SnapshotEntry>& entries) {
  std::vector<EntryComparison> comparisons;
  comparisons.reserve(entries.size());
  for (const SnapshotEntry& entry : entries)
    comparisons.push_back(compareEntry(catalogue, entry));
  return comparisons;
}

std::string NowText(const EntryComparison& comparison) {
  if (!comparison.installed())
    return "not installed";
  std::string text;
  if (comparison.startTypeDiffers())
    text = comparison.startTypeNow;
  if (comparison.stateDiffers())
    text += (text.empty() ? "" : ", ") + comparison.stateNow;
  return text;
}

}  // namespace corvane
