// The main window's details area (Panel4): the description pane, the group line, the dependency
// pane with its two buttons and its tree, and the executable line. It shows what the pages
// select; the windows around it learn of its clicks through the callbacks.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "corvane/base/settings.h"

namespace corvane {

// A line of the events pane: one record of the System log that names the service.
struct PaneEvent {
  std::uint32_t recordNumber = 0;
  int image = 0;
  QString text;
};

class QtImageList;
struct ProgramState;
struct RequestState;

class DetailsArea : public QWidget {
 public:
  DetailsArea(QtImageList& images, ProgramState& program, RequestState& request, QWidget* parent);

  // Empties every pane.
  void Clear();
  // Empties the description pane and resets its character format to plain.
  void ClearDescription();
  // The details of service `record` of the catalogue; the dependency pane shows the tree its
  // checked button asks for.
  void ShowService(std::size_t record);
  // A group node of the groups tree at `position` among the groups, with its explanation; the
  // dependency pane empty and its buttons disabled.
  void ShowGroup(const QString& caption, std::size_t position, const char* explanation);
  // Plain text in the description pane.
  void ShowDescriptionText(const QString& text);
  // An event: the lines of its description and, in the group line, its source.
  void ShowEvent(const std::string& source, const std::vector<std::string>& lines);
  // Empties the dependency pane and the executable line.
  void ClearPaneAndExecutable();
  // The snapshot window's entry whose service is not in the list.
  void ShowServiceNotAvailable();
  void SetPaneButtonsEnabled(bool enabled);
  // Builds the tree of `record` the checked pane button asks for.
  void BuildDependenciesTree(std::size_t record);
  void BuildDependentsTree(std::size_t record);

  // The description pane, which the requests hide and show.
  QWidget* DescriptionPane() const { return Description; }
  bool DescriptionHasFocus() const { return Description->hasFocus(); }
  QTextCursor DescriptionSelection() const { return Description->textCursor(); }
  QString DescriptionText() const { return Description->toPlainText(); }
  const QFont& DescriptionFont() const { return Description->font(); }

  // The width of the dependency pane; the description takes what it leaves.
  int PaneWidth() const { return Panel2->width(); }
  void SetPaneWidth(int width);

  void ApplyColours(const std::array<ColorCode, ColorItemCount>& colors);

  // The three pane buttons: the selected service is shown again in the new mode.
  std::function<void()> onPaneModeChange;
  // A node of the dependency tree double-clicked: its caption.
  std::function<void(const QString&)> onTreeDblClick;
  // The events pane's lines for service `record` of the catalogue, newest first.
  std::function<std::vector<PaneEvent>(std::size_t record)> eventsOf;
  // A line of the events pane double-clicked: its record number in the System log.
  std::function<void(std::uint32_t)> onEventDblClick;
  std::function<void(Qt::MouseButton, const QPoint&)> onDescriptionMouseUp;

  void SpeedDependenciesClick();
  void SpeedDependentsClick();
  void SpeedEventsClick();
  void TreeDblClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillDependencyTree(std::size_t record, bool dependents);
  void FillEventsPane(std::size_t record);

  QtImageList& images_;
  ProgramState& program_;
  RequestState& request_;
  // Each build of the dependency tree takes the next number, so that a build that lets messages
  // run knows when a newer one has replaced it.
  std::uint64_t dependencyTreeBuild_ = 0;

  QSplitter* Splitter2 = nullptr;
  QTextEdit* Description = nullptr;
  QWidget* Panel2 = nullptr;
  QLineEdit* Group = nullptr;
  QToolButton* SpeedDependencies = nullptr;
  QToolButton* SpeedDependents = nullptr;
  QToolButton* SpeedEvents = nullptr;
  QTreeWidget* Tree = nullptr;
  QLabel* RefreshMsg4 = nullptr;
  QLineEdit* Executable = nullptr;
};

}  // namespace corvane
