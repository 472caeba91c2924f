/*
 * Pairs the entries of two snapshots by key name, ignoring case, and turns one pair into a table
 * row. PairSnapshots keeps a map from the lower-cased name to that pair's index in the result, so
 * a service met again in the second list joins the pair that the first list created.
 */
#include "corvane/snapshot/snapshot_pairing.h"

#include <unordered_map>

#include "common/text.h"

namespace corvane {

namespace {

constexpr const char* NoEntry = "-";

bool isOptionsSection(const SnapshotEntry& entry) {
  return entry.Name == SnapshotOptionsSection || entry.DisplayName == SnapshotOptionsSection;
}

}  // namespace

bool PairedEntry::differs() const {
  return !first || !second || first->StartupType != second->StartupType ||
         first->Status != second->Status;
}

std::vector<PairedEntry> PairSnapshots(const std::vector<SnapshotEntry>& first,
                                       const std::vector<SnapshotEntry>& second) {
  std::vector<PairedEntry> pairs;
  std::unordered_map<std::string, std::size_t> byName;
  auto place = [&](const SnapshotEntry& entry, std::optional<SnapshotEntry> PairedEntry::*side) {
    if (isOptionsSection(entry))
      return;
    // try_emplace stores pairs.size() only for a new name, and that is the index the push_back
    // below gives the new pair; for example, "Spooler" in the first list and "spooler" in the
    // second share one pair named "Spooler".
    const auto [found, added] = byName.try_emplace(common::toLowerAscii(entry.Name), pairs.size());
    if (added)
      pairs.push_back({entry.Name});
    PairedEntry& pair = pairs[found->second];
    // Only the first entry for a service in one list fills its side, and later duplicates in that
    // list are dropped.
    if (!(pair.*side))
      pair.*side = entry;
  };
  for (const SnapshotEntry& entry : first)
    place(entry, &PairedEntry::first);
  for (const SnapshotEntry& entry : second)
    place(entry, &PairedEntry::second);
  return pairs;
}

std::vector<std::string> PairRow(const PairedEntry& pair) {
  std::vector<std::string> row{pair.name};
  // An entry found only in the second snapshot gives {name, "-", "-", its start type, its status}.
  for (const std::optional<SnapshotEntry>* side : {&pair.first, &pair.second}) {
    row.push_back(*side ? (*side)->StartupType : NoEntry);
    row.push_back(*side ? (*side)->Status : NoEntry);
  }
  return row;
}

}  // namespace corvane
