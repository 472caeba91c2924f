/*
 * Tests the snapshot entries taken from the catalogue; CheckEntry, which fills a row's three
 * images and corrects or drops entries; and SnapshotList, which holds the rows, edits a selection,
 * removes rows and sorts by column. The fixture catalogue holds services and drivers in many
 * states. Context hands CheckEntry the catalogue plus callbacks for the closing flag, the warning
 * switch, a sink for information messages and the main list's row image. Adding and editing rows
 * in SnapshotList takes a context too, and the same corrections show up there.
 */
#include <gtest/gtest.h>

#include <map>

#include "common/text.h"
#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/catalogue/service_list.h"
#include "corvane/snapshot/snapshot_entries.h"

namespace corvane {
namespace {

// Unlike ComparedRecord, the service type is chosen per record.
ServiceRecord Record(std::string name, std::string display, std::int32_t type,
                     std::string startType, std::string state) {
  ServiceRecord record;
  record.ServiceName = std::move(name);
  record.DisplayName = std::move(display);
  record.ServiceType = type;
  record.StartTypeText = std::move(startType);
  record.StateText = std::move(state);
  return record;
}

// A catalogue of services and drivers in every state the snapshot tells apart.
struct EntriesTest : ::testing::Test {
  EntriesTest() {
    const ServiceRecord records[] = {
        Record("Alerter", "Alerter", 0x20, "disabled", "stopped"),
        Record("Beep", "Beep", 1, "system", "running"),
        Record("Browser", "Computer Browser", 0x20, "automatic", "running"),
        Record("Fastfat", "Fastfat", 2, "manual", "stopped"),
        Record("RpcSs", "Remote Procedure Call (RPC)", 0x20, "disabled", "stopped"),
        Record("Spooler", "Print Spooler", 0x110, "automatic", "paused"),
        Record("Odd", "Odd one", 0x10, "unknown: 9", "starting..."),
        Record("Cisvc", "Indexing Service", 0x20, "manual", "unknown: 12"),
        Record("Fs_Rec", "Fs_Rec", 8, "system", "running"),
    };
    catalogue.ServiceCount = std::size(records);
    std::copy(std::begin(records), std::end(records), catalogue.ServiceTable.begin());
    // Indexed after the copy, so the records can be found by name.
    IndexCatalogue(catalogue);
  }

  EntryCheckContext Context() {
    EntryCheckContext context{catalogue};
    // The lambdas capture the fixture, so they read closing and the message list as they are when
    // called.
    context.closing = [this] { return closing; };
    context.showWarnings = showWarnings;
    context.showInformation = [this](const std::string& text) { messages.push_back(text); };
    // A case-insensitive scan of mainList; nullopt means the service has no main-list row.
    context.mainListImage = [this](const std::string& name) -> std::optional<int> {
      for (const auto& [listed, picture] : mainList) {
        if (common::equalsIgnoreCase(listed, name))
          return picture;
      }
      return std::nullopt;
    };
    return context;
  }

  Catalogue catalogue;
  bool closing = false;
  bool showWarnings = true;
  std::vector<std::string> messages;
  // Browser gets the value 40 so its row image can be told apart from the installed icon.
  std::map<std::string, int> mainList{{"Browser", 40}, {"Alerter", image::RowService}};
};

// A snapshot just taken applies cleanly: no driver, and no entry of a start type a snapshot
// cannot set (the recognizer driver Fs_Rec starts as "system", "Odd" has none it knows).
TEST_F(EntriesTest, CatalogueGivesEveryServiceASnapshotCanApply) {
  // Paused becomes started and "unknown: 12" becomes stopped, in catalogue order.
  const std::vector<SnapshotEntry> entries = EntriesFromCatalogue(catalogue, [] { return false; });
  std::vector<std::string> rows;
  for (const SnapshotEntry& e : entries)
    rows.push_back(e.Name + "|" + e.DisplayName + "|" + e.StartupType + "|" + e.Status);
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "Alerter|Alerter|disabled|stopped",
                      "Browser|Computer Browser|automatic|started",
                      "RpcSs|Remote Procedure Call (RPC)|disabled|stopped",
                      "Spooler|Print Spooler|automatic|started",
                      "Cisvc|Indexing Service|manual|stopped",
                  }));

  int asked = 0;
  // The stop callback returns true from its third call on, and the entries end after one.
  EXPECT_EQ(EntriesFromCatalogue(catalogue, [&] { return ++asked > 2; }).size(), 1u);
}

// Expected images after CheckEntry, and the startup type text it leaves in the entry.
struct CheckCase {
  SnapshotEntry entry;
  int rowImage;
  int startTypeImage;
  int statusImage;
  std::string startupTypeAfter;
};

TEST_F(EntriesTest, CheckSetsTheIcons) {
  // Invalid texts are kept as they are; only the RPC rule rewrites a startup type. A not-installed
  // entry still gets images for its valid texts, and "paused" is not a status a snapshot accepts.
  const CheckCase cases[] = {
      // In the main list: its row icon.
      {{"browser", "Computer Browser", "automatic", "started"},
       40,
       image::StartAutomatic,
       image::StateRunning,
       "automatic"},
      // In the catalogue, not in the main list: the installed icon, even with invalid texts.
      {{"Cisvc", "Indexing Service", "Manual", "running"},
       image::RowService,
       image::InvalidSnapshotEntry,
       image::InvalidSnapshotEntry,
       "Manual"},
      {{"Gone", "Gone", "manual", "stopped"},
       image::ServiceNotInstalled,
       image::StartManual,
       image::StateStopped,
       "manual"},
      {{"Gone", "Gone", "disabled", "paused"},
       image::ServiceNotInstalled,
       image::StartDisabled,
       image::InvalidSnapshotEntry,
       "disabled"},
      // A section without keys.
      {{"Alerter", "error", "error", "error"},
       image::InvalidSnapshotEntry,
       image::InvalidSnapshotEntry,
       image::InvalidSnapshotEntry,
       "error"},
      // 'Remote Procedure Call' can be automatic or manual, nothing else.
      {{"rpcss", "x", "disabled", "stopped"},
       image::RowService,
       image::StartAutomatic,
       image::StateStopped,
       "automatic"},
      {{"RpcSs", "x", "manual", "stopped"},
       image::RowService,
       image::StartManual,
       image::StateStopped,
       "manual"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.entry.Name + " " + c.entry.StartupType);
    SnapshotRow row{c.entry};
    // True keeps the row. Alerter is in the main list, yet its all-"error" row gets the invalid
    // icon in every column, unlike Cisvc, whose invalid texts still leave the installed icon.
    EXPECT_TRUE(CheckEntry(row, Context()));
    EXPECT_EQ(row.rowImage, c.rowImage);
    EXPECT_EQ(row.startTypeImage, c.startTypeImage);
    EXPECT_EQ(row.statusImage, c.statusImage);
    EXPECT_EQ(row.entry.StartupType, c.startupTypeAfter);
  }
  // Only the disabled RpcSs case warns; the manual one needs no correction.
  EXPECT_EQ(messages, std::vector<std::string>{RpcWarning});
}

TEST_F(EntriesTest, CheckRemovesTheOptionsAndIdlesWhileClosing) {
  SnapshotRow options{{"-options-", "error", "error", "error"}};
  // An exact "-options-" name or display name drops the row, while upper case is kept, so that
  // match is case-sensitive.
  EXPECT_FALSE(CheckEntry(options, Context()));
  SnapshotRow named{{"x", "-options-", "manual", "stopped"}};
  EXPECT_FALSE(CheckEntry(named, Context()));
  SnapshotRow upper{{"-OPTIONS-", "error", "error", "error"}};
  EXPECT_TRUE(CheckEntry(upper, Context()));

  closing = true;
  SnapshotRow untouched{{"RpcSs", "x", "disabled", "started"}};
  EXPECT_TRUE(CheckEntry(untouched, Context()));
  // While closing, CheckEntry keeps the row but sets nothing: no image and no RPC correction.
  EXPECT_EQ(untouched.rowImage, -1);
  EXPECT_EQ(untouched.entry.StartupType, "disabled");
}

TEST_F(EntriesTest, WithoutACatalogueOnlyTheTextsDecide) {
  catalogue.ServiceCount = 0;
  SnapshotRow valid{{"Alerter", "Alerter", "manual", "stopped"}};
  CheckEntry(valid, Context());
  // With no services counted, even Alerter, listed in the main list, gets no row image; only an
  // invalid text sets one.
  EXPECT_EQ(valid.rowImage, -1);
  SnapshotRow invalid{{"Alerter", "Alerter", "manual", "halted"}};
  CheckEntry(invalid, Context());
  EXPECT_EQ(invalid.rowImage, image::InvalidSnapshotEntry);
}

TEST_F(EntriesTest, EditingSetsEverySelectedRowAndKeepsRpcBootable) {
  showWarnings = false;
  SnapshotList list;
  for (const SnapshotEntry& entry : EntriesFromCatalogue(catalogue, {}))
    list.add(entry, Context());
  // The disabled 'Remote Procedure Call' was corrected when it was added, without a message.
  EXPECT_EQ(list.rows()[2].entry.StartupType, "automatic");
  EXPECT_TRUE(messages.empty());

  // Rows are Alerter, Browser, RpcSs, Spooler and Cisvc, in catalogue order. Disabling rows 0 and
  // 2 leaves RpcSs automatic, while manual is accepted; editing updates the column images too.
  list.setStatus({0, 2, 3}, "stopped", Context());
  list.setStartupType({0, 2}, "disabled", Context());
  EXPECT_EQ(list.rows()[0].entry.Status, "stopped");
  EXPECT_EQ(list.rows()[3].entry.Status, "stopped");
  EXPECT_EQ(list.rows()[3].statusImage, image::StateStopped);
  EXPECT_EQ(list.rows()[0].entry.StartupType, "disabled");
  EXPECT_EQ(list.rows()[0].startTypeImage, image::StartDisabled);
  EXPECT_EQ(list.rows()[2].entry.StartupType, "automatic");
  list.setStartupType({2}, "manual", Context());
  EXPECT_EQ(list.rows()[2].entry.StartupType, "manual");
  // With no rows selected, Browser keeps the status it had.
  list.setStatus({}, "started", Context());
  EXPECT_EQ(list.rows()[1].entry.Status, "started");

  EXPECT_FALSE(list.add({"-options-", "error", "error", "error"}, Context()));
  // The options row is refused, leaving five rows.
  EXPECT_EQ(list.size(), 5u);
  list.remove(0);
  // An index past the end removes nothing, so Browser is first after Alerter's removal.
  list.remove(99);
  EXPECT_EQ(list.rows()[0].entry.Name, "Browser");
}

// Collects one field's text from each row, in list order.
std::vector<std::string> Column(const SnapshotList& list, int field) {
  std::vector<std::string> texts;
  for (const SnapshotRow& row : list.rows())
    texts.push_back(FieldText(row.entry, field));
  return texts;
}

TEST_F(EntriesTest, HeaderPositionsSortWithTheirOwnDirections) {
  SnapshotList list;
  for (const SnapshotEntry& entry : EntriesFromCatalogue(catalogue, {}))
    list.add(entry, Context());
  // sort() orders by display name, ascending.
  list.sort();
  EXPECT_EQ(Column(list, FieldDisplayName),
            (std::vector<std::string>{"Alerter", "Computer Browser", "Indexing Service",
                                      "Print Spooler", "Remote Procedure Call (RPC)"}));
  // The first click on a column sorts it ascending, so started comes before stopped; a second
  // click on the same column reverses it.
  list.columnClick(FieldStatus);
  EXPECT_EQ(Column(list, FieldStatus).front(), "started");
  EXPECT_TRUE(list.ascending(FieldStatus));
  list.columnClick(FieldStatus);
  EXPECT_FALSE(list.ascending(FieldStatus));
  EXPECT_EQ(Column(list, FieldStatus).front(), "stopped");

  // Each column keeps its own direction: going back to a column sorts it in its stored direction
  // without flipping it.
  list.columnClick(FieldName);
  EXPECT_EQ(Column(list, FieldName),
            (std::vector<std::string>{"Alerter", "Browser", "Cisvc", "RpcSs", "Spooler"}));
  list.columnClick(FieldName);
  list.columnClick(FieldStatus);  // back to status, still descending
  EXPECT_FALSE(list.ascending(FieldStatus));
  EXPECT_EQ(Column(list, FieldStatus).front(), "stopped");
  list.columnClick(FieldName);
  EXPECT_EQ(Column(list, FieldName).front(), "Spooler");  // name kept its descending direction

  // Case decides only between texts that differ in case alone: lower first.
  SnapshotList cased;
  for (const char* name : {"beta", "Alpha", "alpha", "Beta"})
    cased.add({name, name, "manual", "stopped"}, Context());
  cased.columnClick(FieldName);
  EXPECT_EQ(Column(cased, FieldName), (std::vector<std::string>{"alpha", "Alpha", "beta", "Beta"}));
}

}  // namespace
}  // namespace corvane
