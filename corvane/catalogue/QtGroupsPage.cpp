/*
 * Builds the groups page: a caption label over a single-selection tree, both in one grid cell,
 * with a cover label placed in the same cell. FillGroupsTree adds the catalogue's groups to the
 * tree and lets pending events run as it goes. Mouse presses and releases on the tree's viewport
 * come in through the event filter. Presses, releases, current-node changes and double clicks are
 * ignored while the service control manager is unavailable, and otherwise reach the main window
 * through the callback members.
 */
#include "corvane/catalogue/QtGroupsPage.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "corvane/base/QtColors.h"
#include "corvane/base/QtPanes.h"
#include "corvane/base/program_state.h"
#include "corvane/base/request_state.h"
#include "corvane/catalogue/Qt_tree_items.h"
#include "corvane/catalogue/groups_tree.h"

namespace corvane {

GroupsPage::GroupsPage(QtImageList& images, ProgramState& program, RequestState& request,
                       QWidget* parent)
    : QWidget(parent), images_(images), program_(program), request_(request) {
  setObjectName("TabGroups");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  PanelGroups = new QWidget(this);
  PanelGroups->setObjectName("PanelGroups");
  auto* layout = new QVBoxLayout(PanelGroups);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  PanelLabelGroups = new QLabel("Load Ordering Groups", PanelGroups);
  PanelLabelGroups->setObjectName("PanelLabelGroups");
  PanelLabelGroups->setAlignment(Qt::AlignCenter);
  PanelLabelGroups->setFrameStyle(QFrame::Panel | QFrame::Raised);
  boldCaption(PanelLabelGroups);
  layout->addWidget(PanelLabelGroups);

  Groups = new QTreeWidget(PanelGroups);
  Groups->setObjectName("Groups");
  Groups->setHeaderHidden(true);
  Groups->setUniformRowHeights(true);
  Groups->setRootIsDecorated(true);
  Groups->setSortingEnabled(false);
  Groups->setSelectionMode(QAbstractItemView::SingleSelection);
  Groups->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Groups->setContextMenuPolicy(Qt::NoContextMenu);
  colourPane(Groups, Qt::white, Qt::black);
  // The filter watches the viewport rather than the tree, because mouse events go to the viewport
  // and their positions there are what itemAt expects.
  Groups->viewport()->installEventFilter(this);
  connect(Groups, &QTreeWidget::currentItemChanged, this, [this] { GroupsChange(); });
  connect(Groups, &QTreeWidget::itemDoubleClicked, this, [this] { GroupsDblClick(); });
  layout->addWidget(Groups, 1);

  grid->addWidget(PanelGroups, 0, 0);
  // The cover shares cell 0,0 with PanelGroups, so when shown it lies over the caption and the
  // tree alike.
  RefreshMsg2 = coverPanel(this, "RefreshMsg2");
  grid->addWidget(RefreshMsg2, 0, 0);
}

void GroupsPage::FillGroupsTree() {
  // The lambda given to addTreeItems lets pending events run, and its result turns false once
  // request_.Closing is set.
  addTreeItems(*Groups, groupsTreeContent(program_.catalogue), images_, [this] {
    QCoreApplication::processEvents();
    return !request_.Closing;
  });
}

void GroupsPage::BeginFill() {
  // Painting stays off until the caller calls SetUpdatesEnabled(true), so clearing and refilling
  // are not drawn node by node.
  Groups->setUpdatesEnabled(false);
  Groups->clear();
}

void GroupsPage::SetUpdatesEnabled(bool enabled) {
  Groups->setUpdatesEnabled(enabled);
}

void GroupsPage::SelectFirstNode() {
  // With an empty tree topLevelItem(0) is null, so nothing is selected.
  if (HasNodes()) {
    Groups->setCurrentItem(Groups->topLevelItem(0));
  }
}

QTreeWidgetItem& GroupsPage::SelectedNodeOrFirst() {
  // The caller needs a non-empty tree, because the result is a reference to the current item. The
  // signal blocker keeps GroupsChange, and so onChange, from running for this choice.
  if (Groups->selectedItems().isEmpty()) {
    const QSignalBlocker quiet(Groups);
    Groups->setCurrentItem(Groups->topLevelItem(0));
  }
  return *Groups->currentItem();
}

std::optional<std::string> GroupsPage::SelectedGroupNodeText() const {
  const QTreeWidgetItem* node = Groups->currentItem();
  // A node can be current without being selected, as after a press on empty space, so both
  // conditions are checked.
  if (node == nullptr || !node->isSelected()) {
    return std::nullopt;
  }
  return node->text(0).toStdString();
}

void GroupsPage::FocusTree() {
  Groups->setFocus();
}

void GroupsPage::ApplyColours(const std::array<ColorCode, ColorItemCount>& colors) {
  const QColor text = textColour(colors[ServicesListtext]);
  const QColor background = backgroundColour(colors[ServicesListBk]);
  setPaneColors(RefreshMsg2, text, background);
  setPaneColors(Groups, text, background);
}

void GroupsPage::GroupsChange() {
  // Current-node changes made while a request is busy do not reach onChange.
  if (!request_.ScmAvailable || request_.Busy) {
    return;
  }
  if (QTreeWidgetItem* node = Groups->currentItem()) {
    onChange(*node);
  }
}

bool GroupsPage::GroupsMouseDown(Qt::MouseButton, const QPoint& position) {
  if (!request_.ScmAvailable) {
    return false;
  }
  // A press on a node makes it current, which runs GroupsChange. The false result lets the tree
  // handle the press as well.
  if (QTreeWidgetItem* node = Groups->itemAt(position)) {
    Groups->setCurrentItem(node);
    Groups->setFocus();
    return false;
  }
  // On a press over empty space, the current node is reset with signals blocked, so only
  // onSelectionCleared reports the change. The true result keeps the tree from acting on the
  // press.
  Groups->clearSelection();
  {
    const QSignalBlocker quiet(Groups);
    Groups->setCurrentItem(nullptr);
  }
  onSelectionCleared();
  return true;
}

void GroupsPage::GroupsMouseUp(Qt::MouseButton button, const QPoint& position) {
  const QTreeWidgetItem* node = Groups->currentItem();
  if (!request_.ScmAvailable || node == nullptr || !node->isSelected()) {
    return;
  }
  // The position is converted from viewport to screen coordinates for the callback.
  onMouseUp(*node, button, Groups->viewport()->mapToGlobal(position));
}

void GroupsPage::GroupsDblClick() {
  const QTreeWidgetItem* node = Groups->currentItem();
  // Top-level nodes are groups; only their child nodes pass a caption to onOpenMember.
  if (!request_.ScmAvailable || node == nullptr || node->parent() == nullptr) {
    return;
  }
  onOpenMember(node->text(0));
}

void GroupsPage::ExpandAll1Click() {
  Groups->expandAll();
}

void GroupsPage::CollapseAllClick() {
  Groups->collapseAll();
}

bool GroupsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Groups->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A press beside every node has nothing more to do than the handler.
      return GroupsMouseDown(mouse->button(), mouse->position().toPoint());
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A release is never consumed, so it goes on to the tree after the handler.
      GroupsMouseUp(mouse->button(), mouse->position().toPoint());
    }
  }
  // The base filter returns false, so every event not consumed above reaches its widget.
  return QWidget::eventFilter(watched, event);
}

}  // namespace corvane
