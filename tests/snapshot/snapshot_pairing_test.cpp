/*
 * Checks PairSnapshots and PairRow together. Each case pairs two entry lists and turns every pair
 * into a five-text row: the key name, then the start type and state from the first list, then the
 * same two from the second, with "-" where a list lacks the service. It also collects each pair's
 * differs() flag. The cases pin the pairing rules: key names match regardless of letter case,
 * while values compare exactly and display names take no part. The first of two entries for a
 * service wins. Rows follow the first list's order and then the services found only in the second.
 * An entry that names -options- in its first or second field yields no row.
 */
#include <gtest/gtest.h>

#include "corvane/snapshot/snapshot_pairing.h"

namespace corvane {
namespace {

using Entries = std::vector<SnapshotEntry>;
using Rows = std::vector<std::vector<std::string>>;

TEST(SnapshotPairing, OneRowPerServiceOfEitherSnapshot) {
  // The expected rows and flags are parallel, one flag for each row in the same order, and what
  // only labels a failing case in the message.
  const struct {
    const char* what;
    Entries first;
    Entries second;
    Rows rows;
    std::vector<bool> differs;
  } cases[] = {
      {"only in the first",
       {{"Alerter", "Alerter", "manual", "stopped"}},
       {},
       {{"Alerter", "manual", "stopped", "-", "-"}},
       {true}},
      {"only in the second",
       {},
       {{"Alerter", "Alerter", "manual", "stopped"}},
       {{"Alerter", "-", "-", "manual", "stopped"}},
       {true}},
      {"the same in both, display names aside",
       {{"Alerter", "Alerter", "manual", "stopped"}},
       {{"Alerter", "Other name", "manual", "stopped"}},
       {{"Alerter", "manual", "stopped", "manual", "stopped"}},
       {false}},
      {"start types differ",
       {{"Alerter", "Alerter", "manual", "stopped"}},
       {{"Alerter", "Alerter", "disabled", "stopped"}},
       {{"Alerter", "manual", "stopped", "disabled", "stopped"}},
       {true}},
      {"states differ, letter case counts in values",
       {{"Alerter", "Alerter", "manual", "stopped"}},
       {{"Alerter", "Alerter", "manual", "Stopped"}},
       {{"Alerter", "manual", "stopped", "manual", "Stopped"}},
       {true}},
      {"key names paired without regard to case, named as the first file writes it",
       {{"ALERTER", "Alerter", "manual", "stopped"}},
       {{"alerter", "Alerter", "manual", "stopped"}},
       {{"ALERTER", "manual", "stopped", "manual", "stopped"}},
       {false}},
      {"the first of two entries for a service counts, in either file",
       {{"Alerter", "Alerter", "manual", "stopped"}, {"alerter", "Alerter", "disabled", "started"}},
       {{"Alerter", "Alerter", "automatic", "started"},
        {"Alerter", "Alerter", "manual", "stopped"}},
       {{"Alerter", "manual", "stopped", "automatic", "started"}},
       {true}},
      {"the first file's order, then the services only in the second",
       {{"Spooler", "Print Spooler", "automatic", "started"},
        {"Alerter", "Alerter", "manual", "stopped"}},
       {{"Browser", "Computer Browser", "manual", "stopped"},
        {"alerter", "Alerter", "manual", "stopped"},
        {"Cisvc", "Indexing Service", "disabled", "stopped"}},
       {{"Spooler", "automatic", "started", "-", "-"},
        {"Alerter", "manual", "stopped", "manual", "stopped"},
        {"Browser", "-", "-", "manual", "stopped"},
        {"Cisvc", "-", "-", "disabled", "stopped"}},
       {true, false, true, true}},
      {"the options section is no service",
       {{"-options-", "error", "error", "error"}},
       {{"x", "-options-", "error", "error"}, {"Alerter", "Alerter", "manual", "stopped"}},
       {{"Alerter", "-", "-", "manual", "stopped"}},
       {true}},
  };
  for (const auto& c : cases) {
    const std::vector<PairedEntry> pairs = PairSnapshots(c.first, c.second);
    Rows rows;
    std::vector<bool> differs;
    // Rows and flags are gathered in the order PairSnapshots returns the pairs, so each comparison
    // checks the order of the rows as well as their contents.
    for (const PairedEntry& pair : pairs) {
      rows.push_back(PairRow(pair));
      differs.push_back(pair.differs());
    }
    EXPECT_EQ(rows, c.rows) << c.what;
    EXPECT_EQ(differs, c.differs) << c.what;
  }
}

}  // namespace
}  // namespace corvane
