// Two snapshots side by side: one row per service found in either, the rows that differ marked,
// and a box that hides the others.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QTreeWidget>
#include <vector>

#include "corvane/base/QtReleaseDialog.h"
#include "corvane/snapshot/snapshot_pairing.h"

namespace corvane {

class QtSnapshotCompareDialog : public QtReleaseDialog {
 public:
  // `first` and `second` say where each snapshot comes from.
  QtSnapshotCompareDialog(const QString& first, const QString& second,
                          const std::vector<PairedEntry>& pairs, QWidget* owner);

  QTreeWidget* Pairs = nullptr;
  QCheckBox* OnlyDifferences = nullptr;
  QLabel* Count = nullptr;

 private:
  void showRows();
};

}  // namespace corvane
