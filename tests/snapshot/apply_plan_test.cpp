/*
 * Checks that PlanApply, run against the shared compared catalogue, picks the entries each chosen
 * phase would change, and that PreviewRow turns each planned change into a row of display name,
 * start-type text and state text, each as "now -> wanted". An empty text means that phase leaves
 * the column alone; entries not installed or with invalid texts never appear.
 */
#include <gtest/gtest.h>

#include "compared_catalogue.h"
#include "corvane/snapshot/apply_plan.h"

namespace corvane {
namespace {

using PlanTest = ComparedCatalogueTest;

TEST_F(PlanTest, ThePreviewListsWhatEachPhaseSets) {
  const std::vector<SnapshotEntry> entries = {
      {"Alerter", "Alerter", "manual", "stopped"},              // start type differs
      {"Browser", "Computer Browser", "automatic", "started"},  // as wanted
      {"Spooler", "Print Spooler", "manual", "stopped"},        // both differ
      {"Gone", "Gone", "manual", "stopped"},                    // not installed
      {"Cisvc", "Indexing Service", "Manual", "started"},       // invalid
  };
  using Rows = std::vector<std::vector<std::string>>;
  // With OnlyDifferences, Computer Browser drops out because its running state counts as started,
  // and Alerter loses its state column because it is stopped already; with Everything every valid
  // installed entry is listed, even when nothing would change.
  const struct {
    bool startType, state;
    ApplyScope scope;
    Rows rows;
  } cases[] = {
      {true,
       true,
       ApplyScope::OnlyDifferences,
       {{"Alerter", "disabled -> manual", ""},
        {"Print Spooler", "automatic -> manual", "started -> stopped"}}},
      {false, true, ApplyScope::OnlyDifferences, {{"Print Spooler", "", "started -> stopped"}}},
      {true,
       false,
       ApplyScope::Everything,
       {{"Alerter", "disabled -> manual", ""},
        {"Computer Browser", "automatic -> automatic", ""},
        {"Print Spooler", "automatic -> manual", ""}}},
      {true,
       true,
       ApplyScope::Everything,
       {{"Alerter", "disabled -> manual", "stopped -> stopped"},
        {"Computer Browser", "automatic -> automatic", "started -> started"},
        {"Print Spooler", "automatic -> manual", "started -> stopped"}}},
      {false, false, ApplyScope::Everything, {}},
  };
  for (const auto& c : cases) {
    Rows rows;
    for (const PlannedChange& change : PlanApply(catalogue, entries, c.startType, c.state, c.scope))
      rows.push_back(PreviewRow(change));
    EXPECT_EQ(rows, c.rows) << c.startType << c.state << static_cast<int>(c.scope);
  }
  // Nothing to change when the computer is as the entries want it.
  EXPECT_TRUE(PlanApply(catalogue, {entries[1]}, true, true, ApplyScope::OnlyDifferences).empty());
}

}  // namespace
}  // namespace corvane
