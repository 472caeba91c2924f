// The main window's side of the groups page and the details area: what a selected service or
// group shows, the pop-up menus over the groups tree, and the double clicks that lead back to the
// service list.
#include <QAction>
#include <QCoreApplication>
#include <QTreeWidgetItem>

#include "corvane/base/date_time_format.h"
#include "corvane/base/program_state.h"
#include "corvane/base/request_state.h"
#include "corvane/catalogue/Qt_service_list_model.h"
#include "corvane/catalogue/groups_tree.h"
#include "corvane/eventlog/event_rows.h"
#include "corvane/eventlog/service_events.h"
#include "corvane/shell/Form_main.h"
#include "platform/platform.h"

namespace corvane {

namespace {

// The position of a node among its siblings, counted from 0.
std::size_t siblingPosition(QTreeWidgetItem& node) {
  // A top-level node has no parent, so its position is read from the tree widget; a child's
  // position comes from its parent.
  const int position = node.parent() != nullptr ? node.parent()->indexOfChild(&node)
                                                : node.treeWidget()->indexOfTopLevelItem(&node);
  return static_cast<std::size_t>(position);
}

}  // namespace

// Connects the callbacks of the groups page and of the details area to the main window, then
// enables the expand and collapse commands and connects them in both pop-up menus.
void TMainForm::ConnectGroupsAndTrees() {
  groupsPage_->onChange = [this](QTreeWidgetItem&) { GroupsChange(); };
  groupsPage_->onSelectionCleared = [this] { PageControlChange(); };
  // The tree-only entries of the shared pop-up menu are made visible on any button release. Only
  // the right button opens a menu: a child node, which is a service, gets PopupMenu; a top-level
  // node, which is a group, gets SsPopup.
  groupsPage_->onMouseUp = [this](const QTreeWidgetItem& node, Qt::MouseButton button,
                                  const QPoint& position) {
    for (const PopupEntry entry : {PopupTreeSeparator, PopupExpandAll, PopupCollapseAll}) {
      PopupItems[entry]->setVisible(true);
    }
    if (button != Qt::RightButton) {
      return;
    }
    if (node.parent() != nullptr) {
      PopupMenu->popup(position);
    } else {
      SsPopup->popup(position);
    }
  };
  // The member's caption is matched against the service list with letter case heeded; a caption
  // with no row does nothing.
  groupsPage_->onOpenMember = [this](const QString& caption) {
    const std::ptrdiff_t row =
        findRowByCaption(ServListModel().list().rows(), caption.toStdString(), LetterCase::Heeded);
    if (row >= 0) {
      RevealInServiceList(static_cast<int>(row));
    }
  };

  details_->onPaneModeChange = [this] { ShowDetailsInPaneMode(); };
  // Here the caption is matched ignoring letter case. When a row is found, pending events are
  // processed and the clock sleeps 300 ms before the service list is revealed.
  details_->onTreeDblClick = [this](const QString& caption) {
    const std::ptrdiff_t row =
        findRowByCaption(ServListModel().list().rows(), caption.toStdString(), LetterCase::Ignored);
    if (row >= 0) {
      QCoreApplication::processEvents();
      machine_.clock().sleep(300);
      RevealInServiceList(static_cast<int>(row));
    }
  };
  // Builds the pane's event lines for one catalogue record, so record must be a valid index into
  // ServiceTable. Its lines are the System log's events for the service's display name. Each line
  // is its local time, two spaces and the description, and simplified() collapses every run of
  // whitespace to one space.
  details_->eventsOf = [this](std::size_t record) {
    const ServiceRecord& service = program_.catalogue.ServiceTable[record];
    std::vector<PaneEvent> lines;
    for (const ServiceEvent& event :
         serviceEvents(eventPage_->Components()[EventLogId::System], service.DisplayName)) {
      const std::string time = DateTimeText(machine_.clock().toLocalTime(event.timeGenerated));
      lines.push_back({event.recordNumber, eventTypeImage(eventTypeOf(event.eventType)),
                       QString::fromStdString(time + "  " + event.description).simplified()});
    }
    return lines;
  };
  // Switching to page 2 runs the page-change handler first; only then is the event page asked to
  // show the record.
  details_->onEventDblClick = [this](std::uint32_t recordNumber) {
    PageControl->setCurrentIndex(2);  // runs the page-change handler
    eventPage_->ShowSystemRecord(recordNumber);
  };
  details_->onDescriptionMouseUp = [this](Qt::MouseButton button, const QPoint& position) {
    DescriptionMouseUp(button, position);
  };

  // Only the expand and collapse entries are enabled here; the separator is just shown or hidden.
  for (const PopupEntry entry : {PopupExpandAll, PopupCollapseAll}) {
    notYetAvailable_.erase(PopupItems[entry]);
    PopupItems[entry]->setEnabled(true);
  }
  connect(PopupItems[PopupExpandAll], &QAction::triggered, this, &TMainForm::ExpandAll1Click);
  connect(PopupItems[PopupCollapseAll], &QAction::triggered, this, &TMainForm::CollapseAllClick);
  // The group menu's first two actions are connected as expand and collapse, so SsPopup must
  // already hold at least two actions.
  const QList<QAction*> groupMenu = SsPopup->actions();
  connect(groupMenu.at(0), &QAction::triggered, this, &TMainForm::ExpandAll1Click);
  connect(groupMenu.at(1), &QAction::triggered, this, &TMainForm::CollapseAllClick);
}

// --- The details area ---------------------------------------------------------------------------

void TMainForm::ShowServiceDetails(std::ptrdiff_t index) {
  // The method returns while a request is busy, and for any index outside 0 to ServiceCount-1. So
  // the -1 of a failed lookup shows nothing.
  if (request_.Busy || index < 0 ||
      static_cast<std::size_t>(index) >= program_.catalogue.ServiceCount) {
    return;
  }
  const auto record = static_cast<std::size_t>(index);
  // The service commands follow the record shown, before the details change.
  EnableServiceCommands(program_.catalogue.ServiceTable[record]);
  // A group node selected before may have disabled the pane buttons.
  if (ActivePage() != MainPage::EventLog) {
    details_->SetPaneButtonsEnabled(true);
  }
  details_->ShowService(record);
}

void TMainForm::BuildDependenciesTree(std::size_t record) {
  details_->BuildDependenciesTree(record);
}

void TMainForm::BuildDependentsTree(std::size_t record) {
  details_->BuildDependentsTree(record);
}

void TMainForm::SpeedDependenciesClick() {
  details_->SpeedDependenciesClick();
}

void TMainForm::SpeedDependentsClick() {
  details_->SpeedDependentsClick();
}

// Shows the current selection again in the new pane mode. On the list page this goes through the
// list's select handler. On the groups page the current node's text is looked up as a display
// name; a group node yields -1, which ShowServiceDetails ignores.
void TMainForm::ShowDetailsInPaneMode() {
  if (!request_.ScmAvailable) {
    return;
  }
  const MainPage page = ActivePage();
  if (page == MainPage::ServiceList) {
    if (servicePage_->HasSelection()) {
      ServListSelectItem();
    }
  } else if (page == MainPage::ServiceGroups) {
    if (const QTreeWidgetItem* node = groupsPage_->CurrentNode()) {
      ShowServiceDetails(findRecordByDisplayName(program_.catalogue, node->text(0).toStdString(),
                                                 LetterCase::Heeded));
    }
  }
}

void TMainForm::TreeDblClick() {
  details_->TreeDblClick();
}

// The row is selected first, so that the page-change handler sees it. When page 0 is already
// current, setCurrentIndex would emit no change, so the handler is called directly.
void TMainForm::RevealInServiceList(int row) {
  servicePage_->SelectRow(row);
  if (PageControl->currentIndex() != 0) {
    PageControl->setCurrentIndex(0);  // runs the page-change handler
  } else {
    PageControlChange();
  }
}

// --- The groups page ----------------------------------------------------------------------------

void TMainForm::FillGroupsTree() {
  groupsPage_->FillGroupsTree();
}

void TMainForm::ShowGroupNode(QTreeWidgetItem& node, const char* explanation) {
  details_->ShowGroup(node.text(0), siblingPosition(node), explanation);
}

// A top-level node is a group: its explanation is shown and the service commands are disabled. A
// child is looked up by display name with letter case heeded; no match leaves the details as they
// were.
void TMainForm::GroupsChange() {
  if (!request_.ScmAvailable || request_.Busy) {
    return;
  }
  QTreeWidgetItem* node = groupsPage_->CurrentNode();
  if (node == nullptr) {
    return;
  }
  if (node->parent() == nullptr) {
    ShowGroupNode(*node, GroupExplanationOnSelection);
    DisableServiceCommands();
    return;
  }
  const std::ptrdiff_t record =
      findRecordByDisplayName(program_.catalogue, node->text(0).toStdString(), LetterCase::Heeded);
  if (record >= 0) {
    ShowServiceDetails(record);
  }
}

// Falls back to the first node when none is selected. Any node text that names no service, group
// or not, is shown as a group with the refresh explanation.
void TMainForm::RefreshGroupsSelectionDetails() {
  QTreeWidgetItem& node = groupsPage_->SelectedNodeOrFirst();
  const std::ptrdiff_t record =
      findRecordByDisplayName(program_.catalogue, node.text(0).toStdString(), LetterCase::Heeded);
  if (record >= 0) {
    ShowServiceDetails(record);
  } else {
    ShowGroupNode(node, GroupExplanationOnRefresh);
  }
}

std::optional<std::string> TMainForm::SelectedGroupNodeText() const {
  return groupsPage_->SelectedGroupNodeText();
}

// These handlers, down to CollapseAllClick, only forward to the groups page.
void TMainForm::GroupsDblClick() {
  groupsPage_->GroupsDblClick();
}

bool TMainForm::GroupsMouseDown(Qt::MouseButton button, const QPoint& position) {
  return groupsPage_->GroupsMouseDown(button, position);
}

void TMainForm::GroupsMouseUp(Qt::MouseButton button, const QPoint& position) {
  groupsPage_->GroupsMouseUp(button, position);
}

void TMainForm::ExpandAll1Click() {
  groupsPage_->ExpandAll1Click();
}

void TMainForm::CollapseAllClick() {
  groupsPage_->CollapseAllClick();
}

}  // namespace corvane
