#include <gtest/gtest.h>

#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/snapshot/snapshot_comparison.h"

namespace corvane {
namespace {

ServiceRecord Record(std::string name, std::string display, std::string startType,
                     std::string state) {
  ServiceRecord record;
  record.ServiceName = std::move(name);
  record.DisplayName = std::move(display);
  record.ServiceType = 0x20;
  record.StartTypeText = std::move(startType);
  record.StateText = std::move(state);
  return record;
}

// Services in the states an entry is compared with: paused counts as started, a pending state
// as stopped.
struct ComparisonTest : ::testing::Test {
  ComparisonTest() {
    const ServiceRecord records[] = {
        Record("Alerter", "Alerter", "disabled", "stopped"),
        Record("Browser", "Computer Browser", "automatic", "running"),
        Record("Spooler", "Print Spooler", "automatic", "paused"),
        Record("Cisvc", "Indexing Service", "manual", "starting..."),
        Record("Beep", "Beep", "system", "running"),
    };
    catalogue.ServiceCount = std::size(records);
    std::copy(std::begin(records), std::end(records), catalogue.ServiceTable.begin());
    IndexCatalogue(catalogue);
  }
  Catalogue catalogue;
};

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
    EXPECT_EQ(comparison.entry, c.entry);
  }
}

TEST_F(ComparisonTest, TheComputersNamesAndValuesComeFromTheCatalogue) {
  const std::vector<EntryComparison> comparisons = compareEntries(
      catalogue,
      {{"browser", "Old name", "manual", "stopped"}, {"Gone", "Gone", "manual", "stopped"}});
  ASSERT_EQ(comparisons.size(), 2u);
  EXPECT_EQ(comparisons[0].displayNameNow, "Computer Browser");
  EXPECT_EQ(comparisons[0].startTypeNow, "automatic");
  EXPECT_EQ(comparisons[0].stateNow, "started");
  EXPECT_FALSE(comparisons[1].startTypeDiffers());
  EXPECT_FALSE(comparisons[1].stateDiffers());
}

}  // namespace
}  // namespace corvane
