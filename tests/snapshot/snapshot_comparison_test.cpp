/*
 * Checks compareEntry and compareEntries against the shared compared catalogue: each entry gets a
 * standing of Same, Differs, Missing or Invalid, and NowText lists the computer's values that
 * differ from it, joined with a comma when both do.
 */
#include <gtest/gtest.h>

#include "compared_catalogue.h"
#include "corvane/snapshot/snapshot_comparison.h"

namespace corvane {
namespace {

using ComparisonTest = ComparedCatalogueTest;

// Spooler is Same because paused counts as started; Cisvc differs because "starting..." counts as
// stopped; Beep differs because a snapshot cannot give a "system" start type.
TEST_F(ComparisonTest, StandingAndNowTextOfAnEntry) {
  const struct {
    SnapshotEntry entry;
    EntryStanding standing;
    const char* now;
  } cases[] = {
      {{"Alerter", "Alerter", "disabled", "stopped"}, EntryStanding::Same, ""},
      {{"alerter", "Alerter", "manual", "stopped"}, EntryStanding::Differs, "disabled"},
      {{"Alerter", "Alerter", "disabled", "started"}, EntryStanding::Differs, "stopped"},
      {{"Alerter", "Alerter", "manual", "started"}, EntryStanding::Differs, "disabled, stopped"},
      {{"Spooler", "Print Spooler", "automatic", "started"}, EntryStanding::Same, ""},
      {{"Cisvc", "Indexing Service", "manual", "started"}, EntryStanding::Differs, "stopped"},
      {{"Beep", "Beep", "automatic", "started"}, EntryStanding::Differs, "system"},
      {{"Gone", "Gone", "manual", "stopped"}, EntryStanding::Missing, "not installed"},
      // Invalid texts: the computer's part is still shown where the text is not its own.
      {{"Browser", "x", "Automatic", "started"}, EntryStanding::Invalid, "automatic"},
      {{"Browser", "x", "automatic", "running"}, EntryStanding::Invalid, "started"},
  };
  for (const auto& c : cases) {
    const EntryComparison comparison = compareEntry(catalogue, c.entry);
    EXPECT_EQ(comparison.standing, c.standing) << c.entry.Name << " " << c.now;
    EXPECT_EQ(NowText(comparison), c.now) << c.entry.Name;
    // The comparison keeps the entry exactly as given.
    EXPECT_EQ(comparison.entry, c.entry);
  }
}

TEST_F(ComparisonTest, TheComputersNamesAndValuesComeFromTheCatalogue) {
  const std::vector<EntryComparison> comparisons = compareEntries(
      catalogue,
      {{"browser", "Old name", "manual", "stopped"}, {"Gone", "Gone", "manual", "stopped"}});
  ASSERT_EQ(comparisons.size(), 2u);
  // "browser" matches case-insensitively, yet the display name and values come from the catalogue,
  // with running shown as started; a missing entry reports no difference.
  EXPECT_EQ(comparisons[0].displayNameNow, "Computer Browser");
  EXPECT_EQ(comparisons[0].startTypeNow, "automatic");
  EXPECT_EQ(comparisons[0].stateNow, "started");
  EXPECT_FALSE(comparisons[1].startTypeDiffers());
  EXPECT_FALSE(comparisons[1].stateDiffers());
}

}  // namespace
}  // namespace corvane
