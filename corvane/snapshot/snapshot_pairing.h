// Two snapshots side by side: the entries of both paired by key name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "corvane/snapshot/snapshot_file.h"

namespace corvane {

struct PairedEntry {
  // The key name as the first snapshot that holds the service writes it.
  std::string name;
  std::optional<SnapshotEntry> first = {};
  std::optional<SnapshotEntry> second = {};

  // In one snapshot only, or a start type or status that is not the same text in both.
  bool differs() const;
};

// One pair per service named in either list, key names compared without regard to case: the
// first list's services in its order, then those only in the second in its order. Of two entries
// for one service in a list the first counts; the "-options-" section is no service.
std::vector<PairedEntry> PairSnapshots(const std::vector<SnapshotEntry>& first,
                                       const std::vector<SnapshotEntry>& second);

// The pair as a row: name, then start type and status of each snapshot ("-" for both where the
// snapshot has no entry).
std::vector<std::string> PairRow(const PairedEntry& pair);

}  // namespace corvane
