// A snapshot's entries against the computer: which differ in start type or state, which name a
// service that is not installed, which are invalid.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "corvane/base/catalogue.h"
#include "corvane/snapshot/snapshot_file.h"

namespace corvanectl {

enum class EntryStanding { Same, Differs, Missing, Invalid };

struct EntryComparison {
  corvane::SnapshotEntry entry;
  EntryStanding standing = EntryStanding::Same;
  // The computer's start type text and state ("started" when running or paused, else "stopped"),
  // for an installed service.
  std::string startTypeNow;
  std::string stateNow;

  bool startTypeDiffers() const { return startTypeNow != entry.StartupType; }
  bool stateDiffers() const { return stateNow != entry.Status; }
};

// Each entry in order, its service looked up by key name without regard to case. An entry is
// invalid when its start type or status is not one that applying knows.
std::vector<EntryComparison> compareEntries(const corvane::Catalogue& catalogue,
                                            const std::vector<corvane::SnapshotEntry>& entries);

// Which parts of the entries are looked at.
struct ComparedParts {
  bool startType = true;
  bool state = true;
};

// A line per entry that differs in a compared part ("name: manual -> automatic, stopped ->
// started", only the compared parts), is not installed ("name: not installed") or invalid
// ("name: invalid entry: startup type 'X', status 'Y'"). True when any line was written.
bool writeDifferences(std::ostream& out, const std::vector<EntryComparison>& comparisons,
                      ComparedParts parts);

// {"differences": [...], "missing": [...], "invalid": [...]} of writeDifferences, both parts.
nlohmann::json differencesJson(const std::vector<EntryComparison>& comparisons);

}  // namespace corvanectl
