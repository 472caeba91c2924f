// A list's column widths and order as the settings keep them.
#pragma once

#include <QHeaderView>
#include <QTreeView>
#include <algorithm>
#include <climits>

#include "corvane/base/settings.h"

namespace corvane {

struct WidthLimits {
  int minimum = 0;
  int maximum = INT_MAX;
};

void storeColumns(const QHeaderView* header, ColumnLayout& layout);

// Widths within the column's limits (a negative width fits the column to its contents); then
// the recorded order, when it names each position once.
template <typename Limit>
void applyColumns(QTreeView* list, ColumnLayout& layout, Limit limit) {
  QHeaderView* header = list->header();
  const int count = std::min<int>(header->count(), static_cast<int>(layout.Widths.size()));
  for (int field = 0; field < count; ++field) {
    const int width = layout.Widths[static_cast<std::size_t>(field)];
    if (width < 0) {
      list->resizeColumnToContents(field);
    } else {
      header->resizeSection(field, limit(field, width));
    }
  }
  if (count != static_cast<int>(layout.Positions.size()) || !layout.positionsArePermutation()) {
    storeColumns(header, layout);
    return;
  }
  for (int position = 0; position < count; ++position) {
    const auto field =
        static_cast<int>(std::find(layout.Positions.begin(), layout.Positions.end(), position) -
                         layout.Positions.begin());
    header->moveSection(header->visualIndex(field), position);
  }
}

}  // namespace corvane
