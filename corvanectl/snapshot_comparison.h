// The differences of a snapshot's entries from the computer, as corvanectl prints them.
#pragma once

#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "corvane/snapshot/snapshot_comparison.h"

namespace corvanectl {

using corvane::compareEntries;
using corvane::EntryComparison;
using corvane::EntryStanding;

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
