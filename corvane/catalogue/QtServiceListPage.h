// The " Service List " page (TabServices): the list ServList with its cover panel, the search
// box and the problem views above it, and the services filter strip (Panel) that the main window
// shows in its page control's corner.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "corvane/base/QtFilterButtons.h"
#include "corvane/base/settings.h"
#include "corvane/catalogue/Qt_service_list_model.h"
#include "corvane/catalogue/service_search.h"

namespace corvane {

class QtImageList;
struct ProgramState;
struct RequestState;

class ServiceListPage : public QWidget {
 public:
  ServiceListPage(QtImageList& images, ProgramState& program, RequestState& request,
                  QWidget* parent);

  // The list lets go of its model, whose pictures belong to the main window.
  void DetachModel();

  QWidget* FilterStrip() const { return Panel; }
  QLabel* Cover() const { return RefreshMsg; }
  QRadioButton* FilterButton(int index) const { return filters_->button(index); }
  QtServiceListModel& Model() { return *model_; }
  const QtServiceListModel& Model() const { return *model_; }

  // The filter whose button is checked.
  ServFilter SelectedServFilter() const;
  int CheckedFilterCode() const { return filters_->checkedCode(); }
  void CheckFilterCode(int code) { filters_->checkCode(code); }
  void MarkFilterItems(const std::array<QAction*, 4>& items) const { filters_->markItems(items); }

  // The key name of the selected row.
  std::optional<std::string> SelectedServiceName() const;
  // The selected row when it stands for a service (the error row does not).
  const ServRow* SelectedServiceRow() const;
  // Every selected row that stands for a service, in list order.
  std::vector<const ServRow*> SelectedServiceRows() const;
  bool HasSelection() const;
  // Without a selection, the first row becomes the current and selected one.
  void SelectFirstRowIfNone();
  // Selects `row` and centres it.
  void SelectRow(int row);
  void ClearSelection();
  // The selected row becomes the current one again, the selection as it is.
  void MakeSelectedRowCurrent();
  void FocusList();

  // The list's part of a fill: the rows, then the two counts unless the program began to close.
  ServListDiff Fill(const Catalogue& catalogue, bool full, const ServFillHooks& hooks);
  // Lists only the rows the search box and the problem view let through, and counts them.
  void ApplySearch();
  void FocusSearch();
  // The rows as listed (search, view, sort and column order), a header first.
  std::vector<std::vector<std::string>> ListedRows() const;
  void SetUpdatesEnabled(bool enabled);
  // The first row becomes current without the selection handlers running.
  void SelectFirstRowQuietly();

  void StoreColumns(ColumnLayout& layout) const;
  void ApplyColumns(ColumnLayout& layout);
  // The displayed position of each of the seven columns, by design order.
  const std::array<int, ServColumnCount>& ColumnPositions() const { return columnPositions_; }
  void ApplyColours(const std::array<ColorCode, ColorItemCount>& colors);
  // The list, whose colours and font other windows take on.
  const QWidget& ListLook() const { return *ServList; }

  // A row selected while no request runs.
  std::function<void()> onSelect;
  // A double click or Enter on a row.
  std::function<void()> onOpen;
  // A mouse press on the list, at a screen position.
  std::function<void(Qt::MouseButton, const QPoint&)> onMouseDown;
  // A filter button checked.
  std::function<void()> onFilterChanged;
  // The search hid the selected row: the selection is gone.
  std::function<void()> onSelectionHidden;
  // The keyboard's menu key or Shift+F10 on the list: the menu's screen position.
  std::function<void(const QPoint&)> onMenuKey;

  void ServListColumnClick(int column);
  void ServListColumnDragged();
  void ServListSelectItem();
  void ServListDblClick();
  void ServListKeyPress(int key);
  void ServListMouseDown(Qt::MouseButton button, const QPoint& globalPosition);
  void RadioButton1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildList();
  void buildSearchBar();
  void buildFilterStrip();
  // The row the details show: the current row when it is selected, else the first selected
  // one; -1 without a selection.
  int SelectedRow() const;

  RequestState& request_;
  const Catalogue& catalogue_;
  QtServiceListModel* model_;
  std::array<int, ServColumnCount> columnPositions_{0, 1, 2, 3, 4, 5, 6};
  // Some rows may be hidden by the last search; without one the list touches no row.
  bool rowsHidden_ = false;

  QWidget* SearchBar = nullptr;
  QComboBox* ProblemViews = nullptr;
  QLineEdit* Search = nullptr;
  QTreeView* ServList = nullptr;
  QLabel* RefreshMsg = nullptr;
  QWidget* Panel = nullptr;
  QLabel* ListCount = nullptr;
  QLabel* ServNo = nullptr;
  std::optional<FilterButtons> filters_;
};

}  // namespace corvane
