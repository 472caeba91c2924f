// The " Service Groups " page (TabGroups): the load-ordering groups tree Groups under its caption
// panel, with its cover panel. Selecting, pressing and double-clicking nodes reach the main window
// through the callbacks.
#pragma once

#include <QLabel>
#include <QTreeWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "corvane/base/settings.h"

namespace corvane {

class QtImageList;
struct ProgramState;
struct RequestState;

class GroupsPage : public QWidget {
 public:
  GroupsPage(QtImageList& images, ProgramState& program, RequestState& request, QWidget* parent);

  QLabel* Cover() const { return RefreshMsg2; }

  // FillGroupsTree: the tree of the catalogue's groups, letting messages run.
  void FillGroupsTree();
  // Before a full fill: the tree empty and not painted.
  void BeginFill();
  void SetUpdatesEnabled(bool enabled);
  void SelectFirstNode();
  bool HasNodes() const { return Groups->topLevelItemCount() > 0; }
  // Without a selection, the first node becomes the current one (no handler runs); then the
  // current node.
  QTreeWidgetItem& SelectedNodeOrFirst();
  QTreeWidgetItem* CurrentNode() const { return Groups->currentItem(); }
  // The caption of the selected node, if any.
  std::optional<std::string> SelectedGroupNodeText() const;
  void FocusTree();
  void ApplyColours(const std::array<ColorCode, ColorItemCount>& colors);

  // The current node changed while no request runs and the service control manager answers.
  std::function<void(QTreeWidgetItem&)> onChange;
  // A press beside every node: the selection is gone.
  std::function<void()> onSelectionCleared;
  // A release over the selected node: member or group, at a screen position.
  std::function<void(const QTreeWidgetItem&, Qt::MouseButton, const QPoint&)> onMouseUp;
  // A double click on a member node: its caption.
  std::function<void(const QString&)> onOpenMember;

  void GroupsChange();
  // In the tree's coordinates; true when the press needs no further handling by the tree.
  bool GroupsMouseDown(Qt::MouseButton button, const QPoint& position);
  void GroupsMouseUp(Qt::MouseButton button, const QPoint& position);
  void GroupsDblClick();
  void ExpandAll1Click();
  void CollapseAllClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QtImageList& images_;
  ProgramState& program_;
  RequestState& request_;

  QWidget* PanelGroups = nullptr;
  QLabel* PanelLabelGroups = nullptr;
  QTreeWidget* Groups = nullptr;
  QLabel* RefreshMsg2 = nullptr;
};

}  // namespace corvane
