// The items of a tree view made from a flat tree (catalogue_tree.h), as the groups page and the
// dependency pane show it.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

#include "corvane/catalogue/catalogue_tree.h"

class QTreeWidget;

namespace corvane {

class QtImageList;

// The role under which each tree item keeps its image index.
inline constexpr int TreeImageRole = Qt::UserRole;

// Pending window messages run after every this many items, so that a tree of thousands of nodes
// does not hold the window still while it is put together.
inline constexpr std::size_t TreeItemsBetweenMessages = 256;

// Adds the nodes to `view`, each below the last node one level up. The items are put together
// before the view gets them, so that it takes each top-level item once, whole. After every
// TreeItemsBetweenMessages items `letMessagesRun` is called; when it answers false the adding
// stops, nothing is added to the view and the answer is false.
bool addTreeItems(QTreeWidget& view, const std::vector<TreeNode>& nodes, const QtImageList& images,
                  const std::function<bool()>& letMessagesRun);

}  // namespace corvane
