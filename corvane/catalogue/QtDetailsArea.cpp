/*
 * Builds and fills the details area below the lists: a description pane on the left, on the right
 * a group line, three mutually exclusive mode buttons and a tree pane, and an executable line
 * underneath. ShowService fills the description with bold ranges and colour from
 * composeServiceDetails, then refills the tree pane by whichever mode button is checked. Tree
 * building runs pending messages while items are added, so each build takes a number from
 * dependencyTreeBuild_ and stops touching the pane once a newer build or the events pane has taken
 * a later number. Double-clicks and mouse releases are only routed on to the on... handlers.
 */
#include "corvane/catalogue/QtDetailsArea.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTextCursor>
#include <QVBoxLayout>
#include <cstring>

#include "corvane/base/QtColors.h"
#include "corvane/base/QtImages.h"
#include "corvane/base/QtPanes.h"
#include "corvane/base/program_state.h"
#include "corvane/base/request_state.h"
#include "corvane/catalogue/Qt_tree_items.h"
#include "corvane/catalogue/dependency_tree.h"
#include "corvane/catalogue/groups_tree.h"
#include "corvane/catalogue/service_details.h"

namespace corvane {

namespace {

// The three hints are the tooltips of the Dependencies, Dependents and Events buttons.
const char* const DependenciesHint =
    "Dependency on a service means that this service\ncan only run if the service it depends on "
    "is\nrunning. Dependency on a group means that this\nservice can run if at least one member "
    "of the\ngroup is running after an attempt to start all\nmembers of the group.";
const char* const DependentsHint =
    "Dependent services are other services that need\nthis service running in order for them to "
    "run.";
const char* const EventsHint =
    "The service control manager's records in the System log\nthat name this service, newest "
    "first. Double-click one\nto see it on the Event Log page.";

// The role under which an events-pane line keeps its record number.
constexpr int RecordNumberRole = Qt::UserRole + 1;

QString qText(const std::string& text) {
  return QString::fromStdString(text);
}

// A character position of the panel text for a byte offset of its UTF-8.
int panelPosition(const std::string& text, std::size_t offset) {
  // QString size counts UTF-16 units, as the text cursor does: for "éa" a byte offset of 2 decodes
  // to "é" and gives position 1.
  return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(offset)).size());
}

}  // namespace

DetailsArea::DetailsArea(QtImageList& images, ProgramState& program, RequestState& request,
                         QWidget* parent)
    : QWidget(parent), images_(images), program_(program), request_(request) {
  setObjectName("Panel4");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Splitter2 = new QSplitter(Qt::Horizontal, this);
  Splitter2->setObjectName("Splitter2");
  Splitter2->setChildrenCollapsible(false);
  Description = new QTextEdit(Splitter2);
  Description->setObjectName("Description");
  Description->setReadOnly(true);
  Description->setUndoRedoEnabled(false);
  Description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Description->setContextMenuPolicy(Qt::NoContextMenu);
  Description->setMinimumWidth(280);
  colourPane(Description, QColor(0, 255, 0), Qt::black);
  // Mouse events reach the text edit's viewport, not the edit, so the filter is put there;
  // eventFilter below picks out the releases.
  Description->viewport()->installEventFilter(this);

  Panel2 = new QWidget(Splitter2);
  Panel2->setObjectName("Panel2");
  Panel2->setMinimumWidth(280);
  auto* right = new QVBoxLayout(Panel2);
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(0);
  Group = new QLineEdit(Panel2);
  Group->setObjectName("Group");
  Group->setReadOnly(true);
  colourPane(Group, Qt::white, Qt::black);
  right->addWidget(Group);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(0);
  SpeedDependencies = new QToolButton(Panel2);
  SpeedDependencies->setObjectName("SpeedDependencies");
  SpeedDependencies->setText("Dependencies");
  SpeedDependencies->setToolTip(DependenciesHint);
  SpeedDependents = new QToolButton(Panel2);
  SpeedDependents->setObjectName("SpeedDependents");
  SpeedDependents->setText("Dependents");
  SpeedDependents->setToolTip(DependentsHint);
  SpeedEvents = new QToolButton(Panel2);
  SpeedEvents->setObjectName("SpeedEvents");
  SpeedEvents->setText("Events");
  SpeedEvents->setToolTip(EventsHint);
  // All three share Panel2 as parent, so auto-exclusive keeps one of them checked; they start
  // disabled until SetPaneButtonsEnabled(true).
  for (QToolButton* button : {SpeedDependencies, SpeedDependents, SpeedEvents}) {
    boldCaption(button);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons->addWidget(button);
    button->setEnabled(false);
  }
  // Dependencies is the starting mode, ShowService's first branch.
  SpeedDependencies->setChecked(true);
  connect(SpeedDependencies, &QToolButton::clicked, this, &DetailsArea::SpeedDependenciesClick);
  connect(SpeedDependents, &QToolButton::clicked, this, &DetailsArea::SpeedDependentsClick);
  connect(SpeedEvents, &QToolButton::clicked, this, &DetailsArea::SpeedEventsClick);
  right->addLayout(buttons);

  auto* treeArea = new QWidget(Panel2);
  auto* treeGrid = new QGridLayout(treeArea);
  treeGrid->setContentsMargins(0, 0, 0, 0);
  Tree = new QTreeWidget(treeArea);
  Tree->setObjectName("Tree");
  Tree->setHeaderHidden(true);
  Tree->setSortingEnabled(false);  // the content comes sorted
  Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  colourPane(Tree, Qt::yellow, Qt::black);
  connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] { TreeDblClick(); });
  treeGrid->addWidget(Tree, 0, 0);
  // The cover panel shares the tree's grid cell, so when shown it lies over the tree while a build
  // runs.
  RefreshMsg4 = coverPanel(treeArea, "RefreshMsg4");
  treeGrid->addWidget(RefreshMsg4, 0, 0);
  right->addWidget(treeArea, 1);

  Splitter2->addWidget(Description);
  Splitter2->addWidget(Panel2);
  Splitter2->setStretchFactor(0, 1);
  Splitter2->setStretchFactor(1, 0);
  // The right pane starts at 382, the Panel2Width default in Settings; the description takes the
  // rest of 898.
  Splitter2->setSizes({898 - 382, 382});
  layout->addWidget(Splitter2, 1);

  Executable = new QLineEdit(this);
  Executable->setObjectName("Executable");
  Executable->setReadOnly(true);
  Executable->setFixedHeight(22);
  colourPane(Executable, QColor(0, 255, 255), Qt::black);
  layout->addWidget(Executable);
}

void DetailsArea::Clear() {
  Group->clear();
  Executable->clear();
  ClearDescription();
  Tree->clear();
}

void DetailsArea::ClearDescription() {
  Description->clear();
  // The next text starts plain, whatever format the last one ended in.
  Description->setCurrentCharFormat(QTextCharFormat());
}

void DetailsArea::ShowService(std::size_t record) {
  const ServiceRecord& entry = program_.catalogue.ServiceTable[record];
  const ServiceDetails details = composeServiceDetails(entry, program_.ExtraDescriptions.Lines);
  Description->clear();
  QTextCharFormat normal;
  // The whole text is red when the service is marked to fail, else the palette's text colour; the
  // bold pass below merges only weight and keeps this colour.
  normal.setForeground(details.FailColour ? QColor(Qt::red)
                                          : Description->palette().color(QPalette::Text));
  normal.setFontWeight(QFont::Normal);
  QTextCursor cursor(Description->document());
  cursor.insertText(qText(details.Text), normal);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  for (const TextRange& range : details.Bold) {
    // Each range is in UTF-8 bytes, so both ends go through panelPosition before being selected
    // with KeepAnchor.
    cursor.setPosition(panelPosition(details.Text, range.start));
    cursor.setPosition(panelPosition(details.Text, range.start + range.length),
                       QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(bold);
  }
  Executable->setText(qText(details.Executable));
  Group->setText(qText(details.Group));
  // Only the pane of the checked mode is refilled; the other modes' content is not built.
  if (SpeedDependencies->isChecked()) {
    BuildDependenciesTree(record);
  } else if (SpeedDependents->isChecked()) {
    BuildDependentsTree(record);
  } else if (SpeedEvents->isChecked()) {
    FillEventsPane(record);
  }
  // Leaves the description scrolled to its top rather than at the end of the inserted text.
  Description->moveCursor(QTextCursor::Start);
}

void DetailsArea::ShowGroup(const QString& caption, std::size_t position, const char* explanation) {
  // A group has no dependency or events pane, so the buttons are disabled and the tree emptied.
  SetPaneButtonsEnabled(false);
  Description->clear();
  QTextCharFormat normal;
  normal.setForeground(Description->palette().color(QPalette::Text));
  QTextCursor cursor(Description->document());
  cursor.insertText(explanation, normal);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  cursor.setPosition(0);
  // Bolds the first 12 characters, the length of "Description:", at the start of the explanation.
  cursor.setPosition(static_cast<int>(std::strlen("Description:")), QTextCursor::KeepAnchor);
  cursor.mergeCharFormat(bold);
  Description->moveCursor(QTextCursor::Start);
  // The executable line shows the group's order text for its position.
  Executable->setText(qText(groupOrderText(position)));
  Group->setText(caption);
  Tree->clear();
}

void DetailsArea::ShowDescriptionText(const QString& text) {
  Description->setPlainText(text);
}

void DetailsArea::ShowEvent(const std::string& source, const std::vector<std::string>& lines) {
  Group->setText(qText(source));
  QStringList shown;
  for (const std::string& line : lines) {
    // A system message keeps the carriage return of its line break: the line ends there.
    shown << qText(line).remove('\r');
  }
  Description->setPlainText(shown.join('\n'));
  Description->moveCursor(QTextCursor::Start);
}

// Description and group line keep their text.
void DetailsArea::ClearPaneAndExecutable() {
  Executable->clear();
  Tree->clear();
}

void DetailsArea::ShowServiceNotAvailable() {
  Clear();
  ShowDescriptionText("Service not available !");
}

void DetailsArea::SetPaneButtonsEnabled(bool enabled) {
  SpeedDependencies->setEnabled(enabled);
  SpeedDependents->setEnabled(enabled);
  SpeedEvents->setEnabled(enabled);
}

void DetailsArea::SetPaneWidth(int width) {
  setSecondPane(Splitter2, width);
}

void DetailsArea::ApplyColours(const std::array<ColorCode, ColorItemCount>& colors) {
  // The cover panel takes the service list's colours, not the tree's.
  setPaneColors(RefreshMsg4, textColour(colors[ServicesListtext]),
                backgroundColour(colors[ServicesListBk]));
  const QColor descriptionText = textColour(colors[Descriptiontext]);
  setPaneColors(Description, descriptionText, backgroundColour(colors[DescriptionBk]));
  setPaneBackground(Splitter2, backgroundColour(colors[DescriptionBk]));
  // Text inserted with its own foreground keeps it, so every character is recoloured too,
  // including text ShowService drew red; merging only the foreground keeps the bold ranges.
  Description->setTextColor(descriptionText);
  QTextCursor all(Description->document());
  all.select(QTextCursor::Document);
  QTextCharFormat colourOnly;
  colourOnly.setForeground(descriptionText);
  all.mergeCharFormat(colourOnly);
  setPaneColors(Executable, textColour(colors[Pathtext]), backgroundColour(colors[PathBk]));
  setPaneColors(Tree, textColour(colors[Dependenciestext]),
                backgroundColour(colors[DependenciesBk]));
  setPaneColors(Group, textColour(colors[Grouptext]), backgroundColour(colors[GroupBk]));
}

void DetailsArea::BuildDependenciesTree(std::size_t record) {
  FillDependencyTree(record, false);
}

void DetailsArea::BuildDependentsTree(std::size_t record) {
  FillDependencyTree(record, true);
}

void DetailsArea::FillDependencyTree(std::size_t record, bool dependents) {
  // The pre-increment gives this build a number; any later build or FillEventsPane raises the
  // counter, which the callback and the check below compare against.
  const std::uint64_t build = ++dependencyTreeBuild_;
  RefreshMsg4->show();
  // Repaints at once so the cover is visible before the items are put together.
  RefreshMsg4->repaint();
  Tree->clear();
  // Items are added with painting off; only the build that finishes turns it back on.
  Tree->setUpdatesEnabled(false);
  const auto localeLess = [](const std::string& a, const std::string& b) {
    return QString::localeAwareCompare(qText(a), qText(b)) < 0;
  };
  // While the items are put together, messages run: a service selected meanwhile builds its own
  // tree, which this one then leaves in place.
  const DependencyKind kind =
      dependents ? DependencyKind::Dependents : DependencyKind::Dependencies;
  addTreeItems(*Tree,
               dependencyTreeContent(program_.catalogue, record, kind, program_.settings.FullTree,
                                     localeLess),
               images_, [this, build] {
                 // Runs pending messages and answers false once the request is closing or a newer
                 // build has started.
                 QCoreApplication::processEvents();
                 return !request_.Closing && build == dependencyTreeBuild_;
               });
  // A superseded build leaves updates off and the cover shown, as the newer build set them; a
  // build that got here because of closing still restores both.
  if (build != dependencyTreeBuild_) {
    return;
  }
  Tree->setUpdatesEnabled(true);
  RefreshMsg4->hide();
}

void DetailsArea::FillEventsPane(std::size_t record) {
  ++dependencyTreeBuild_;  // a tree still being built leaves the pane to these lines
  RefreshMsg4->hide();
  Tree->clear();
  // An abandoned tree build may have left painting off, so it is turned back on here.
  Tree->setUpdatesEnabled(true);
  for (const PaneEvent& event : eventsOf(record)) {
    auto* line = new QTreeWidgetItem(Tree, {event.text});
    line->setIcon(0, images_.icon(event.image));
    // The record number goes under RecordNumberRole for TreeDblClick to read back.
    line->setData(0, RecordNumberRole, event.recordNumber);
    line->setToolTip(0, event.text);
  }
}

void DetailsArea::SpeedEventsClick() {
  onPaneModeChange();
}

void DetailsArea::SpeedDependenciesClick() {
  onPaneModeChange();
}

void DetailsArea::SpeedDependentsClick() {
  onPaneModeChange();
}

void DetailsArea::TreeDblClick() {
  const QTreeWidgetItem* node = Tree->currentItem();
  // Nothing is selected, for example in an empty pane.
  if (node == nullptr) {
    return;
  }
  // In events mode the item holds a record number; in the tree modes its text is passed on
  // instead.
  if (SpeedEvents->isChecked()) {
    onEventDblClick(node->data(0, RecordNumberRole).toUInt());
  } else {
    onTreeDblClick(node->text(0));
  }
}

bool DetailsArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Description->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    onDescriptionMouseUp(mouse->button(), mouse->globalPosition().toPoint());
  }
  // The release is only observed: the base filter lets it go on to the text edit.
  return QWidget::eventFilter(watched, event);
}

}  // namespace corvane
