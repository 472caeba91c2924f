#include "corvanectl/catalogue_csv.h"

#include <initializer_list>

namespace corvanectl {

namespace {

void writeRow(std::ostream& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (const std::string_view field : fields) {
    if (!first)
      out << ',';
    out << csvField(field);
    first = false;
  }
  out << '\n';
}

}  // namespace

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos)
    return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"')
      quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

void writeServiceList(std::ostream& out, const corvane::Catalogue& catalogue,
                      const std::vector<std::size_t>& rows) {
  writeRow(out, {"Display Name", "Name", "Startup Type", "Status", "Service Type", "Executable",
                 "Desktop Interactive"});
  for (const std::size_t i : rows) {
    const corvane::ServiceRecord& record = catalogue.ServiceTable[i];
    writeRow(out, {record.DisplayName, record.ServiceName, record.StartTypeText, record.StateText,
                   record.TypeText, record.ExecutablePath, record.InteractiveText});
  }
}

void writeGroups(std::ostream& out, const corvane::Catalogue& catalogue) {
  writeRow(out, {"Group", "Listed", "Member"});
  for (std::size_t k = 0; k < catalogue.GroupCount; ++k) {
    const corvane::GroupRecord& group = catalogue.GroupTable[k];
    const std::string_view listed = group.Listed ? "1" : "0";
    if (group.Members.empty())
      writeRow(out, {group.Name, listed, ""});
    for (const std::string& member : group.Members)
      writeRow(out, {group.Name, listed, member});
  }
}

}  // namespace corvanectl
