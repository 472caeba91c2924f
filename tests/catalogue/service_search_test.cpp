/*
 * Checks inProblemView, which decides from a record's state and start type which problem views it
 * belongs to, and listedServiceRows, which gives for each row whether it is shown for a search
 * text and a view. service builds a record whose display name is "The " plus its name, and rowOf
 * builds a row with only the name column. The catalogue is indexed with IndexCatalogue before rows
 * are looked up in it.
 */
#include "corvane/catalogue/service_search.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "corvane/catalogue/catalogue_lookups.h"

namespace corvane {
namespace {

ServiceRecord service(const char* name, std::uint32_t state, std::uint32_t startType) {
  ServiceRecord record;
  record.ServiceName = name;
  record.DisplayName = std::string("The ") + name;
  record.State = state;
  record.StartType = startType;
  return record;
}

ServRow rowOf(const char* name) {
  ServRow row;
  row.texts[ServNameColumn] = name;
  return row;
}

TEST(ServiceSearchTest, TheProblemViewsByStateAndStartType) {
  struct Case {
    std::uint32_t state, startType;
    std::vector<ProblemView> views;
  };
  using V = ProblemView;
  // State 4 is Running, 1 is Stopped, 7 is Paused, and 2 and 6 are Pending. Start type 2 without
  // state 4 is also AutomaticNotRunning, start type 4 is Disabled, and AllStates always holds.
  for (const Case& c :
       {Case{4, 2, {V::AllStates, V::Running}},
        Case{1, 2, {V::AllStates, V::Stopped, V::AutomaticNotRunning}},
        Case{2, 2, {V::AllStates, V::Pending, V::AutomaticNotRunning}},
        Case{7, 3, {V::AllStates, V::Paused}}, Case{6, 3, {V::AllStates, V::Pending}},
        Case{1, 4, {V::AllStates, V::Stopped, V::Disabled}}}) {
    const ServiceRecord record = service("X", c.state, c.startType);
    // Every view index up to the caption count is tried, so each view is checked both where it
    // should hold and where it should not.
    for (int v = 0; v < static_cast<int>(ProblemViewCaptions.size()); ++v) {
      const auto view = static_cast<ProblemView>(v);
      const bool expected = std::find(c.views.begin(), c.views.end(), view) != c.views.end();
      EXPECT_EQ(inProblemView(record, view), expected)
          << c.state << "/" << c.startType << " "
          << ProblemViewCaptions[static_cast<std::size_t>(v)];
    }
  }
}

TEST(ServiceSearchTest, TheErrorRowStaysAndARowWhoseServiceLeftShowsOnlyWithoutASearch) {
  Catalogue catalogue;
  catalogue.ServiceTable = {service("Alerter", 1, 3), service("Browser", 4, 2)};
  catalogue.ServiceTable[1].DescriptionText = "Maintains the list of computers";
  catalogue.ServiceCount = 2;
  IndexCatalogue(catalogue);
  ServRow error;
  // A row without cells is the error row, and it is listed in every case below.
  error.hasCells = false;
  const std::vector<ServRow> rows = {rowOf("Alerter"), rowOf("Browser"), rowOf("Gone"), error};

  // With no search and AllStates every row shows, including "Gone", which has no catalogue entry.
  EXPECT_EQ(listedServiceRows(rows, catalogue, "", ProblemView::AllStates),
            (std::vector<bool>{true, true, true, true}));
  // The search ignores letter case and matches the description text. "Gone" is hidden once a
  // search is given.
  EXPECT_EQ(listedServiceRows(rows, catalogue, "LIST OF", ProblemView::AllStates),
            (std::vector<bool>{false, true, false, true}));
  // Only the stopped Alerter passes the Stopped view. "Gone" is hidden here too, so it shows only
  // with no search and AllStates.
  EXPECT_EQ(listedServiceRows(rows, catalogue, "", ProblemView::Stopped),
            (std::vector<bool>{true, false, false, true}));
  // "the" matches the "The " display names of both services, and Running leaves only Browser.
  EXPECT_EQ(listedServiceRows(rows, catalogue, "the", ProblemView::Running),
            (std::vector<bool>{false, true, false, true}));
}

}  // namespace
}  // namespace corvane
