/*
 * Records a header's current column order and widths into a ColumnLayout; applyColumns falls back
 * on it when the stored order is unusable.
 */
#include "corvane/base/QtColumnLayout.h"

namespace corvane {

void storeColumns(const QHeaderView* header, ColumnLayout& layout) {
  const int count = std::min<int>(header->count(), static_cast<int>(layout.Widths.size()));
  for (int field = 0; field < count; ++field) {
    const auto n = static_cast<std::size_t>(field);
    layout.Positions[n] = header->visualIndex(field);
    layout.Widths[n] = header->sectionSize(field);
  }
}

}  // namespace corvane
