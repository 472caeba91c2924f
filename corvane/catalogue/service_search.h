// The search box and the problem views of the service list: which rows stay listed.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "corvane/base/catalogue.h"
#include "corvane/catalogue/service_list.h"

namespace corvane {

// The problem views, in the order of their drop-down.
enum class ProblemView {
  AllStates,
  Running,
  Stopped,
  Paused,
  Pending,
  AutomaticNotRunning,
  Disabled
};
inline constexpr std::array<const char*, 7> ProblemViewCaptions{
    "All states", "Running", "Stopped", "Paused", "Pending", "Automatic but not running",
    "Disabled"};

bool inProblemView(const ServiceRecord& record, ProblemView view);

// The text in the display name, the key name, the executable or the description, letter case
// ignored.
bool matchesServiceSearch(const ServiceRecord& record, std::string_view text);

// Whether each row stays listed. Without a search text and in "All states" every row does; the
// error row always does; a row whose service has left the catalogue does only then.
std::vector<bool> listedServiceRows(const std::vector<ServRow>& rows, const Catalogue& catalogue,
                                    std::string_view search, ProblemView view);

}  // namespace corvane
