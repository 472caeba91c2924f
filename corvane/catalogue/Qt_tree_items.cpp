/*
 * Turns a flat, depth-ordered node list into QTreeWidgetItem trees and hands the finished
 * top-level items to the view in one call.
 */
#include "corvane/catalogue/Qt_tree_items.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "corvane/base/QtImages.h"

namespace corvane {

namespace {

const char* const CircularHint = "Met again on its own path: not expanded again here.";

}  // namespace

bool addTreeItems(QTreeWidget& view, const std::vector<TreeNode>& nodes, const QtImageList& images,
                  const std::function<bool()>& letMessagesRun) {
  QList<QTreeWidgetItem*> topLevel;
  std::vector<QTreeWidgetItem*> open;  // the last item at each depth
  std::size_t made = 0;
  for (const TreeNode& node : nodes) {
    auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(node.Text)});
    item->setData(0, TreeImageRole, node.ImageIndex);
    if (node.ImageIndex != DefaultTreeImage) {
      item->setIcon(0, images.icon(node.ImageIndex));
    }
    if (node.Circular) {
      item->setToolTip(0, CircularHint);
    }
    // Trimming the stack to the node's depth leaves its parent on top. After a depth-2 node, a
    // depth-1 node trims it to one item and becomes that item's child. A depth-0 node empties the
    // stack and becomes a top-level item.
    open.resize(node.Depth);
    if (open.empty()) {
      topLevel.append(item);
    } else {
      open.back()->addChild(item);
    }
    open.push_back(item);
    if (++made % TreeItemsBetweenMessages == 0 && letMessagesRun && !letMessagesRun()) {
      // Deleting the top-level items also deletes their children, which each parent item owns.
      qDeleteAll(topLevel);
      return false;
    }
  }
  view.addTopLevelItems(topLevel);
  return true;
}

}  // namespace corvane
