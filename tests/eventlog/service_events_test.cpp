/*
 * Checks namesService, which tells whether a service record's description names a service by its
 * display name.
 */
#include "corvane/eventlog/service_events.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(ServiceEventsTest, ARecordNamesTheServiceAsTheManagersTextsDo) {
  struct Case {
    const char* description;
    const char* displayName;
    bool names;
  };
  // A name matches only as a whole, after "The " or "the " and before " service", with its case
  // exact. An empty display name does not match, even though the text holds "The" and "service"
  // with two spaces between them.
  for (const Case& c : {
           Case{"The Print Spooler service entered the running state.", "Print Spooler", true},
           Case{"The start type of the Print Spooler service is now manual.", "Print Spooler",
                true},
           Case{"The Fax service depends on the Print Spooler service which failed to start",
                "Print Spooler", true},
           Case{"The Print Spooler service entered the running state.", "Spooler", false},
           Case{"The Print Spooler service entered the running state.", "Print", false},
           Case{"The print spooler service entered the running state.", "Print Spooler", false},
           Case{"Print Spooler service", "Print Spooler", false},
           Case{"The  service entered the running state.", "", false},
       }) {
    EXPECT_EQ(namesService(c.description, c.displayName), c.names)
        << c.description << " / " << c.displayName;
  }
}

}  // namespace
}  // namespace corvane
