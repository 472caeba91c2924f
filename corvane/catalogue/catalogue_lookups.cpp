/*
 * Builds the catalogue's name indexes over the group and service tables and answers name look-ups
 * through them. Each candidate the index yields is checked against the table before it counts.
 * Case is heeded or ignored per call for records, and always ignored for groups. Rows are searched
 * linearly by their first text.
 */
#include "corvane/catalogue/catalogue_lookups.h"

#include <algorithm>

#include "common/text.h"

namespace corvane {

namespace {

bool sameText(std::string_view a, std::string_view b, LetterCase letterCase) {
  return letterCase == LetterCase::Heeded ? a == b : common::equalsIgnoreCase(a, b);
}

std::ptrdiff_t findRecord(const Catalogue& catalogue, const NameIndex& index,
                          std::string ServiceRecord::*field, std::string_view text,
                          LetterCase letterCase) {
  // Walks the chain in position order, so the lowest matching position wins. Positions at or past
  // ServiceCount or the table size are skipped, and the compare drops entries whose name differs
  // from text.
  for (std::size_t i = index.first(text); i != NoPosition; i = index.next(i)) {
    if (i < catalogue.ServiceCount && i < catalogue.ServiceTable.size() &&
        sameText(catalogue.ServiceTable[i].*field, text, letterCase)) {
      return static_cast<std::ptrdiff_t>(i);
    }
  }
  return -1;
}

}  // namespace

void IndexCatalogue(Catalogue& catalogue) {
  IndexGroups(catalogue);
  IndexServices(catalogue);
}

void IndexGroups(Catalogue& catalogue) {
  // Only the first min(GroupCount, table size) entries are indexed: a count of 5 over a table of 3
  // indexes 3.
  const std::size_t count = std::min(catalogue.GroupCount, catalogue.GroupTable.size());
  catalogue.Index.GroupNames.assign(
      count, [&](std::size_t k) -> const std::string& { return catalogue.GroupTable[k].Name; });
}

void IndexServices(Catalogue& catalogue) {
  const std::vector<ServiceRecord>& table = catalogue.ServiceTable;
  const std::size_t count = std::min(catalogue.ServiceCount, table.size());
  // Both indexes take the same count, so they cover the same records.
  catalogue.Index.ServiceNames.assign(
      count, [&](std::size_t i) -> const std::string& { return table[i].ServiceName; });
  catalogue.Index.DisplayNames.assign(
      count, [&](std::size_t i) -> const std::string& { return table[i].DisplayName; });
}

std::ptrdiff_t findRecordByDisplayName(const Catalogue& catalogue, std::string_view text,
                                       LetterCase letterCase) {
  return findRecord(catalogue, catalogue.Index.DisplayNames, &ServiceRecord::DisplayName, text,
                    letterCase);
}

std::ptrdiff_t findRecordByServiceName(const Catalogue& catalogue, std::string_view text,
                                       LetterCase letterCase) {
  return findRecord(catalogue, catalogue.Index.ServiceNames, &ServiceRecord::ServiceName, text,
                    letterCase);
}

std::vector<std::size_t> findGroups(const Catalogue& catalogue, std::string_view name) {
  std::vector<std::size_t> groups;
  const NameIndex& index = catalogue.Index.GroupNames;
  // Unlike the record look-ups, this collects every match, not just the first.
  for (std::size_t k = index.first(name); k != NoPosition; k = index.next(k)) {
    if (k < catalogue.GroupCount && k < catalogue.GroupTable.size() &&
        common::equalsIgnoreCase(catalogue.GroupTable[k].Name, name)) {
      groups.push_back(k);
    }
  }
  return groups;
}

std::ptrdiff_t findRowByCaption(const std::vector<ServRow>& rows, std::string_view text,
                                LetterCase letterCase) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Compares only the first text of each row, without an index.
    if (sameText(rows[i].texts[0], text, letterCase)) {
      return static_cast<std::ptrdiff_t>(i);
    }
  }
  return -1;
}

}  // namespace corvane
