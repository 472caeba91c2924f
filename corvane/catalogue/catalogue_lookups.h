// The look-ups by name that lead from a tree node, a list row, a snapshot entry or a request back
// to a catalogue record or group, all through the catalogue's index; and the look-up of a
// service-list row. Display names are not unique: each look-up takes the first match.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/base/catalogue.h"
#include "corvane/catalogue/service_list.h"

namespace corvane {

enum class LetterCase { Heeded, Ignored };

// Rebuilds the index from the tables, as every catalogue pass does when it ends: for code that
// writes the tables itself. IndexGroups covers entries 0 to GroupCount - 1, IndexServices
// entries 0 to ServiceCount - 1.
void IndexCatalogue(Catalogue& catalogue);
void IndexGroups(Catalogue& catalogue);
void IndexServices(Catalogue& catalogue);

// The index of the first record (0 to ServiceCount - 1) whose DisplayName, or ServiceName,
// equals `text`; -1 when none does. Every record the index names is checked against the table,
// so an index older than the table may miss a record but never gives one of another name.
std::ptrdiff_t findRecordByDisplayName(const Catalogue& catalogue, std::string_view text,
                                       LetterCase letterCase);
std::ptrdiff_t findRecordByServiceName(const Catalogue& catalogue, std::string_view text,
                                       LetterCase letterCase);

// The group entries (0 to GroupCount - 1) whose Name equals `name` without regard to case, in
// table order.
std::vector<std::size_t> findGroups(const Catalogue& catalogue, std::string_view name);

// The index of the first service-list row whose caption (Display Name) equals `text`; -1 when
// none does.
std::ptrdiff_t findRowByCaption(const std::vector<ServRow>& rows, std::string_view text,
                                LetterCase letterCase);

}  // namespace corvane
