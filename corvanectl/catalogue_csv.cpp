/*
 * Writes the service list and the group table as CSV. Every record goes through writeRow, which
 * hands the fields to common::csvRecord and ends each record with a line feed.
 */
#include "corvanectl/catalogue_csv.h"

#include <initializer_list>

#include "common/csv.h"

namespace corvanectl {

namespace {

void writeRow(std::ostream& out, std::initializer_list<std::string_view> fields) {
  out << common::csvRecord(fields) << '\n';
}

}  // namespace

void writeServiceList(std::ostream& out, const corvane::Catalogue& catalogue,
                      const std::vector<std::size_t>& rows) {
  writeRow(out, {"Display Name", "Name", "Startup Type", "Status", "Service Type", "Executable",
                 "Desktop Interactive"});
  // The rows are written exactly as given, so any filtering and ordering is up to the caller.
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
    // Without this row, an empty group would produce no output at all, because the member loop
    // below writes nothing for it.
    if (group.Members.empty())
      writeRow(out, {group.Name, listed, ""});
    for (const std::string& member : group.Members)
      writeRow(out, {group.Name, listed, member});
  }
}

}  // namespace corvanectl
