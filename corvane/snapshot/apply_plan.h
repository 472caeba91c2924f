// What applying a snapshot will set: the rule that picks the entries of each phase when only the
// differences are applied, and the list of changes shown before Apply runs.
#pragma once

#include <string>
#include <vector>

#include "corvane/snapshot/snapshot_comparison.h"

namespace corvane {

enum class ApplyScope {
  // Every valid entry of an installed service is set, as it is or not.
  Everything,
  // A start type or state is set only where the computer's differs from the entry's.
  OnlyDifferences,
};

// Whether the phase (BatchModeStartTypes or BatchModeStates) sets the entry: its service is
// installed, its texts are valid and, for OnlyDifferences, the computer differs in that part.
bool SetsInPhase(const EntryComparison& comparison, int mode, ApplyScope scope);

// One entry that Apply changes; a part that is not set has empty texts.
struct PlannedChange {
  // The service's display name, as the console names it.
  std::string service;
  std::string startTypeNow;
  std::string startTypeWanted;
  std::string stateNow;
  std::string stateWanted;
};

// The entries Apply sets, in the window's order, with the phases the two options choose.
std::vector<PlannedChange> PlanApply(const Catalogue& catalogue,
                                     const std::vector<SnapshotEntry>& entries, bool applyStartType,
                                     bool applyStatus, ApplyScope scope);

// A change as a row of the preview: service, "manual -> automatic", "stopped -> started" (empty
// for a part that is not set).
std::vector<std::string> PreviewRow(const PlannedChange& change);

}  // namespace corvane
