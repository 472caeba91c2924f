// A snapshot's entries against the computer: which differ in start type or state, which name a
// service that is not installed, which are invalid.
#pragma once

#include <string>
#include <vector>

#include "corvane/base/catalogue.h"
#include "corvane/snapshot/snapshot_file.h"

namespace corvane {

enum class EntryStanding { Same, Differs, Missing, Invalid };

struct EntryComparison {
  SnapshotEntry entry;
  EntryStanding standing = EntryStanding::Same;
  // For an installed service: its display name, its start type text and its state ("started"
  // when running or paused, else "stopped"), also when the entry is invalid.
  std::string displayNameNow;
  std::string startTypeNow;
  std::string stateNow;

  bool installed() const { return standing != EntryStanding::Missing; }
  bool startTypeDiffers() const { return installed() && startTypeNow != entry.StartupType; }
  bool stateDiffers() const { return installed() && stateNow != entry.Status; }
};

// The entry's service looked up by key name without regard to case. The entry is invalid when
// its start type or status is not one that applying knows.
EntryComparison compareEntry(const Catalogue& catalogue, const SnapshotEntry& entry);
// compareEntry for each entry, in order.
std::vector<EntryComparison> compareEntries(const Catalogue& catalogue,
                                            const std::vector<SnapshotEntry>& entries);

// What the computer has where it differs from the entry: "manual, stopped" when both differ, the
// one differing part otherwise, "not installed" for a missing service, empty when equal.
std::string NowText(const EntryComparison& comparison);

}  // namespace corvane
