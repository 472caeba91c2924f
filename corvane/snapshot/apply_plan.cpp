/*
 * Builds the preview of an apply. compareEntries compares each snapshot entry with the catalogue,
 * and SetsInPhase decides for each phase whether the entry's start type or state would be set.
 * PlanApply keeps only the entries with at least one part set, and PreviewRow turns each kept
 * change into three text cells.
 */
#include "corvane/snapshot/apply_plan.h"

#include "corvane/base/program_state.h"

namespace corvane {

namespace {

std::string changeText(const std::string& now, const std::string& wanted) {
  // An empty wanted text marks a part that is not set, so its cell stays empty instead of showing
  // a bare "x -> ".
  return wanted.empty() ? std::string() : now + " -> " + wanted;
}

}  // namespace

bool SetsInPhase(const EntryComparison& comparison, int mode, ApplyScope scope) {
  if (comparison.standing == EntryStanding::Missing ||
      comparison.standing == EntryStanding::Invalid) {
    return false;
  }
  if (scope == ApplyScope::Everything)
    return true;
  // With OnlyDifferences, the start-type phase looks only at the start type, and any other mode
  // looks only at the state.
  return mode == BatchModeStartTypes ? comparison.startTypeDiffers() : comparison.stateDiffers();
}

std::vector<PlannedChange> PlanApply(const Catalogue& catalogue,
                                     const std::vector<SnapshotEntry>& entries, bool applyStartType,
                                     bool applyStatus, ApplyScope scope) {
  std::vector<PlannedChange> changes;
  for (const EntryComparison& comparison : compareEntries(catalogue, entries)) {
    PlannedChange change;
    change.service = comparison.displayNameNow;
    if (applyStartType && SetsInPhase(comparison, BatchModeStartTypes, scope)) {
      change.startTypeNow = comparison.startTypeNow;
      change.startTypeWanted = comparison.entry.StartupType;
    }
    if (applyStatus && SetsInPhase(comparison, BatchModeStates, scope)) {
      change.stateNow = comparison.stateNow;
      change.stateWanted = comparison.entry.Status;
    }
    // An entry with neither part set leaves no row at all, so an apply with both options off plans
    // nothing.
    if (!change.startTypeWanted.empty() || !change.stateWanted.empty())
      changes.push_back(std::move(change));
  }
  return changes;
}

std::vector<std::string> PreviewRow(const PlannedChange& change) {
  return {change.service, changeText(change.startTypeNow, change.startTypeWanted),
          changeText(change.stateNow, change.stateWanted)};
}

}  // namespace corvane
