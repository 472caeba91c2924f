/*
 * Tests ServicePropertiesOf, which turns a ServiceRecord into what a properties form shows, and
 * FindServiceRecord, which looks up a record in a Catalogue by key name. Names, executable and
 * account are copied as they are. Each numeric field becomes a ListChoice, holding an index into a
 * fixed item list, or -1 and a text when the value has no item.
 */
#include "corvane/editors/service_properties.h"

#include <gtest/gtest.h>

#include "corvane/catalogue/catalogue_lookups.h"

namespace corvane {
namespace {

// Builds a record with fixed names and the four numeric fields under test.
ServiceRecord record(std::int32_t type, std::uint32_t state, std::int32_t errorControl,
                     std::uint32_t startType) {
  ServiceRecord r;
  r.ServiceName = "Key";
  r.DisplayName = "Shown Name";
  r.ExecutablePath = "C:\\x.exe";
  r.Account = "LocalSystem";
  r.ServiceType = type;
  r.State = state;
  r.ErrorControl = errorControl;
  r.StartType = startType;
  return r;
}

TEST(ServiceProperties, NamesExecutableAndAccountComeFromTheRecord) {
  ServiceRecord driver = record(1, 4, 1, 1);
  driver.Account = "\\Driver\\Cdrom";
  const ServiceProperties shown = ServicePropertiesOf(driver);
  EXPECT_EQ(shown.ServName, "Key");
  EXPECT_EQ(shown.DispName, "Shown Name");
  EXPECT_EQ(shown.ServExe, "C:\\x.exe");
  EXPECT_EQ(shown.StartName, "\\Driver\\Cdrom");
}

TEST(ServiceProperties, ServiceTypeSelectsTheTypeItemAndTheDesktopBox) {
  struct Case {
    std::int32_t type;
    ListChoice item;
    bool cdiEnabled;
    bool cdiChecked;
  };
  // 272 and 288 are 16 and 32 with 256 added: they select the same items as own and share process
  // and also tick the desktop box. Only the two driver types turn that box off here, and unknown
  // types show their number as the text.
  const Case cases[] = {
      {1, {1, ""}, false, false},   // kernel driver
      {2, {0, ""}, false, false},   // file system driver
      {16, {2, ""}, true, false},   // win32 own process
      {32, {3, ""}, true, false},   // win32 share process
      {272, {2, ""}, true, true},   // own process, interactive
      {288, {3, ""}, true, true},   // share process, interactive
      {8, {-1, "8"}, true, false},  // a recognizer driver: its code is added
      {-1, {-1, "-1"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const ServiceProperties shown = ServicePropertiesOf(record(c.type, 1, 1, 3));
    EXPECT_EQ(shown.ServType, c.item);
    EXPECT_EQ(shown.CdiEnabled, c.cdiEnabled);
    EXPECT_EQ(shown.CdiChecked, c.cdiChecked);
  }
  EXPECT_STREQ(ServTypeItems[1], "kernel driver");
  EXPECT_STREQ(ServTypeItems[3], "win32 share process");
}

TEST(ServiceProperties, StateSelectsItsStatusItemOrAddsAnException) {
  struct Case {
    std::uint32_t state;
    ListChoice item;
  };
  // The item order differs from the state numbers; for example, running (4) is item 2. States with
  // no item show 'exception: ' and the number printed unsigned, so 4294967295 stays as it is.
  const Case cases[] = {
      {1, {1, ""}},
      {2, {4, ""}},
      {3, {6, ""}},
      {4, {2, ""}},
      {5, {3, ""}},
      {6, {5, ""}},
      {7, {0, ""}},
      {0, {-1, "exception: 0"}},
      {8, {-1, "exception: 8"}},
      {4294967295u, {-1, "exception: 4294967295"}},
  };
  const char* const names[] = {"",        "stopped",    "starting", "stopping",
                               "running", "continuing", "pausing",  "paused"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    const ListChoice shown = ServicePropertiesOf(record(16, c.state, 1, 3)).CurrentStatus;
    EXPECT_EQ(shown, c.item);
    // For known states, the chosen item's text is also checked against the state's name.
    if (c.state >= 1 && c.state <= 7) {
      EXPECT_STREQ(CurrentStatusItems[static_cast<std::size_t>(shown.item)], names[c.state]);
    }
  }
}

TEST(ServiceProperties, ErrorControlAndStartTypeSelectTheirItems) {
  struct Case {
    std::int32_t errorControl;
    std::uint32_t startType;
    ListChoice error;
    ListChoice start;
  };
  // An unknown error control gets an exception text with its signed value, while an unknown start
  // type yields -1 with an empty text.
  const Case cases[] = {
      {0, 0, {0, ""}, {0, ""}},
      {3, 4, {3, ""}, {4, ""}},
      {4, 5, {-1, "exception: 4"}, {-1, ""}},  // another start type leaves the box as it was
      {-2, 99, {-1, "exception: -2"}, {-1, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errorControl);
    const ServiceProperties shown = ServicePropertiesOf(record(16, 1, c.errorControl, c.startType));
    EXPECT_EQ(shown.ErrorCtrl, c.error);
    EXPECT_EQ(shown.StartType, c.start);
  }
  // Item texts are compared exactly, including the tab after error_ignore.
  EXPECT_STREQ(ErrorCtrlItems[0], "error_ignore\t");
  EXPECT_STREQ(ErrorCtrlItems[3], "error_critical");
}

TEST(ServiceProperties, TheRecordIsFoundByItsExactKeyNameWithinTheCount) {
  Catalogue catalogue;
  catalogue.ServiceTable[0].ServiceName = "Alerter";
  catalogue.ServiceTable[1].ServiceName = "alerter";
  catalogue.ServiceTable[2].ServiceName = "Stale";
  // Only the first two entries count, so Stale, beyond ServiceCount, is not found.
  catalogue.ServiceCount = 2;
  IndexCatalogue(catalogue);
  // Lookup is by exact, case-sensitive key: each spelling finds its own record, while ALERTER and
  // the empty name find none.
  EXPECT_EQ(FindServiceRecord(catalogue, "alerter"), &catalogue.ServiceTable[1]);
  EXPECT_EQ(FindServiceRecord(catalogue, "Alerter"), &catalogue.ServiceTable[0]);
  EXPECT_EQ(FindServiceRecord(catalogue, "ALERTER"), nullptr);
  EXPECT_EQ(FindServiceRecord(catalogue, "Stale"), nullptr);
  EXPECT_EQ(FindServiceRecord(catalogue, ""), nullptr);
}

}  // namespace
}  // namespace corvane
