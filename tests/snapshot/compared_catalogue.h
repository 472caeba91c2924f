// A catalogue of services in the states snapshot entries are compared with: paused counts as
// started, a pending state as stopped, and Beep has a start type a snapshot cannot apply.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "corvane/catalogue/catalogue_lookups.h"

namespace corvane {

inline ServiceRecord ComparedRecord(std::string name, std::string display, std::string startType,
                                    std::string state) {
  ServiceRecord record;
  record.ServiceName = std::move(name);
  record.DisplayName = std::move(display);
  record.ServiceType = 0x20;
  record.StartTypeText = std::move(startType);
  record.StateText = std::move(state);
  return record;
}

struct ComparedCatalogueTest : ::testing::Test {
  ComparedCatalogueTest() {
    const ServiceRecord records[] = {
        ComparedRecord("Alerter", "Alerter", "disabled", "stopped"),
        ComparedRecord("Browser", "Computer Browser", "automatic", "running"),
        ComparedRecord("Spooler", "Print Spooler", "automatic", "paused"),
        ComparedRecord("Cisvc", "Indexing Service", "manual", "starting..."),
        ComparedRecord("Beep", "Beep", "system", "running"),
    };
    catalogue.ServiceCount = std::size(records);
    std::copy(std::begin(records), std::end(records), catalogue.ServiceTable.begin());
    IndexCatalogue(catalogue);
  }
  Catalogue catalogue;
};

}  // namespace corvane
