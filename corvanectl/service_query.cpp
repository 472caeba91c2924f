/*
 * Writes a service record for `query` as fixed "Field: value" lines. Two helpers turn dependency
 * lists and descriptions into single-line text.
 */
#include "corvanectl/service_query.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvanectl {

namespace {

std::string joined(const std::vector<std::string>& entries) {
  const std::string prefix = corvane::GroupDependencyPrefix;
  std::string text;
  for (const std::string& entry : entries) {
    if (!text.empty())
      text += ", ";
    // An entry that begins with GroupDependencyPrefix names a group, so the prefix is cut off and
    // " (group)" is added; with prefix P, {"Tcpip", P + "NetGroup"} prints "Tcpip, NetGroup
    // (group)".
    if (entry.compare(0, prefix.size(), prefix) == 0)
      text += entry.substr(prefix.size()) + " (group)";
    else
      text += entry;
  }
  return text;
}

// Every line break ("\r\n", "\r" or "\n") as one blank.
std::string oneLine(std::string_view text) {
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A \r directly before \n is dropped, so the pair becomes one blank: "a\r\nb" gives "a b",
    // while "a\n\nb" gives "a  b".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      continue;
    line += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
  }
  return line;
}

}  // namespace

void writeServiceFields(std::ostream& out, const corvane::ServiceRecord& record) {
  std::string controls;
  // The accepted controls read "stop", "pause", "stop, pause" or "none".
  if (record.AcceptsStop)
    controls = "stop";
  if (record.AcceptsPause)
    controls += controls.empty() ? "pause" : ", pause";
  // Interactive prints "yes" only for the exact text "yes", and any other text prints "no".
  out << "Name: " << record.ServiceName << '\n'
      << "Display Name: " << record.DisplayName << '\n'
      << "Start Type: " << record.StartTypeText << '\n'
      << "State: " << record.StateText << '\n'
      << "Type: " << record.TypeText << '\n'
      << "Interactive: " << (record.InteractiveText == "yes" ? "yes" : "no") << '\n'
      << "Executable: " << record.ExecutablePath << '\n'
      << "Account: " << record.Account << '\n'
      << "Error Control: " << record.ErrorControl << '\n'
      << "Group: " << record.GroupText << '\n'
      << "Dependencies: " << joined(record.Dependencies) << '\n'
      << "Dependents: " << joined(record.Dependents) << '\n'
      << "Description: " << oneLine(record.DescriptionText) << '\n'
      << "Accepted Controls: " << (controls.empty() ? "none" : controls) << '\n';
}

}  // namespace corvanectl
