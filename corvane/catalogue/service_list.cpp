/*
 * Keeps the rows of the services list in step with the catalogue. fillServiceList asks diff for
 * changes. diff is a read-only pass that compares each filtered record with the row found under
 * its service name and yields changed copies and new rows. applyUpdates writes the changes back by
 * index, and appendRows adds the new rows. rowByName_ holds the first row of each name and is
 * rebuilt whenever rows are added or moved. Sorting uses the sort column shared by reference with
 * the owner and a per-column ascending flag.
 */
#include "corvane/catalogue/service_list.h"

#include <algorithm>
#include <unordered_map>

#include "common/text.h"

namespace corvane {

// This order is the column order that entryTexts, the rows' texts and sortColumn_ all index by.
const std::array<ServColumn, ServColumnCount> ServColumns = {{
    {"Display Name", 300, 30, 600, false},
    {"Name", 120, 30, 300, false},
    {"Startup Type", 80, 30, 200, false},
    {"Status", 80, 30, 200, false},
    {"Service Type", 100, 30, 200, false},
    {"Executable", 300, 30, 1000, false},
    {"Desktop Interactive", 100, 30, 200, true},
}};

// Types 1 and 2 are split out as the two driver kinds; every other type counts as a service, and a
// filter value outside the enum passes everything.
bool passesServFilter(const ServiceRecord& record, ServFilter filter) {
  switch (filter) {
    case ServFilter::Services:
      return record.ServiceType != 1 && record.ServiceType != 2;
    case ServFilter::FileSystemDrivers:
      return record.ServiceType == 2;
    case ServFilter::KernelDrivers:
      return record.ServiceType == 1;
    case ServFilter::All:
      return true;
  }
  return true;
}

// A negative width comes back as it is. column must be 0 to ServColumnCount - 1, since it indexes
// ServColumns directly.
int clampServColumnWidth(int column, int width) {
  if (width < 0) {
    return width;
  }
  const ServColumn& spec = ServColumns[static_cast<std::size_t>(column)];
  return std::clamp(width, spec.minWidth, spec.maxWidth);
}

int startTypeImage(std::uint32_t startType) {
  switch (startType) {
    case 2:
      return image::StartAutomatic;
    case 3:
      return image::StartManual;
    case 4:
      return image::StartDisabled;
    default:
      return image::StartOther;
  }
}

int statusImage(std::uint32_t state) {
  switch (state) {
    case 1:
      return image::StateStopped;
    case 4:
      return image::StateRunning;
    case 7:
      return image::StatePaused;
    default:
      return image::StateOther;
  }
}

// Cuts just after the first ".exe" and a quote right after it, dropping arguments: "\"x.exe\" -k"
// gives "\"x.exe\"". The match is case-sensitive, so a path naming ".EXE" is returned whole.
std::string_view iconExecutable(std::string_view executablePath) {
  const std::size_t exe = executablePath.find(".exe");
  if (exe == std::string_view::npos) {
    return executablePath;
  }
  std::size_t end = exe + 4;
  if (end < executablePath.size() && executablePath[end] == '"') {
    ++end;
  }
  return executablePath.substr(0, end);
}

namespace {

std::array<const std::string*, ServColumnCount> entryTexts(const ServiceRecord& record) {
  return {&record.DisplayName, &record.ServiceName,    &record.StartTypeText,  &record.StateText,
          &record.TypeText,    &record.ExecutablePath, &record.InteractiveText};
}

std::array<int, 3> entryImages(const ServiceRecord& record, int rowImage) {
  return {rowImage, startTypeImage(record.StartType), statusImage(record.State)};
}

// True when `row` shows what `record` shows, its texts compared without regard to case.
bool rowShows(const ServRow& row, const ServiceRecord& record, int rowImage) {
  // A row without cells never counts as showing a record. Images are compared first; texts are
  // compared only when the images agree.
  if (!row.hasCells || std::array{row.rowImage, row.startTypeImage, row.statusImage} !=
                           entryImages(record, rowImage)) {
    return false;
  }
  const auto wanted = entryTexts(record);
  for (std::size_t column = 0; column < ServColumnCount; ++column) {
    if (!common::equalsIgnoreCase(row.texts[column], *wanted[column])) {
      return false;
    }
  }
  return true;
}

// Brings `row` to what `record` shows; a text that differs only in letter case stays as it is.
void updateRow(ServRow& row, const ServiceRecord& record, int rowImage) {
  // A row gaining cells first has its texts from column 1 onward emptied, so nothing left from the
  // cell-less row survives.
  if (!row.hasCells) {
    for (std::size_t cell = 1; cell < ServColumnCount; ++cell) {
      row.texts[cell].clear();
    }
    row.hasCells = true;
  }
  const auto wanted = entryTexts(record);
  for (std::size_t column = 0; column < ServColumnCount; ++column) {
    if (!common::equalsIgnoreCase(row.texts[column], *wanted[column])) {
      row.texts[column] = *wanted[column];
    }
  }
  const std::array<int, 3> images = entryImages(record, rowImage);
  row.rowImage = images[0];
  row.startTypeImage = images[1];
  row.statusImage = images[2];
}

}  // namespace

ServiceList::ServiceList(int& sortColumn) : sortColumn_(sortColumn) {
  ascending_.fill(true);
}

// -1 when no row has that name; with duplicate names, the earliest row, the one indexed, is
// returned.
std::ptrdiff_t ServiceList::findRow(const std::string& serviceName) const {
  const std::size_t row = rowOf(std::hash<std::string_view>{}(serviceName), serviceName);
  return row == NoPosition ? -1 : static_cast<std::ptrdiff_t>(row);
}

std::size_t ServiceList::rowOf(std::size_t hash, std::string_view serviceName) const {
  return rowByName_.find(hash,
                         [&](std::size_t row) { return rows_[row].serviceName() == serviceName; });
}

ServListDiff ServiceList::diff(const Catalogue& catalogue, ServFilter filter,
                               const ServFillHooks& hooks) const {
  ServListDiff result;
  // An empty or zero-count table yields only errorRow, which applyUpdates turns into a single
  // caption row.
  const std::size_t count = std::min(catalogue.ServiceCount, catalogue.ServiceTable.size());
  if (count == 0) {
    result.errorRow = true;
    return result;
  }
  // Rows this fill already touched, so that a name met twice finds its row as changed.
  std::unordered_map<std::size_t, std::size_t> updateOfRow;
  std::unordered_map<std::string, std::size_t> additionOfName;
  // Every service of one executable shares the icon taken from it once per fill; by texts of the
  // records, which stay as they are while it lasts.
  std::unordered_map<std::string_view, int> iconOfExecutable;

  for (std::size_t i = 0; i < count; ++i) {
    // Checked before every record, so a close stops the pass and returns the diff built so far
    // with stoppedByClosing set.
    if (hooks.closing && hooks.closing()) {
      result.stoppedByClosing = true;
      return result;
    }
    if (hooks.progress) {
      // Reports 0 up to just under 100: with 200 records, the last call reports 99.5.
      hooks.progress(static_cast<double>(i) / static_cast<double>(count) * 100.0);
    }
    const ServiceRecord& record = catalogue.ServiceTable[i];
    if (!passesServFilter(record, filter)) {
      continue;
    }

    // Drivers get the driver image. A path naming svchost.exe, or a missing icon hook, leaves the
    // plain service image.
    int rowImage = image::RowService;
    if (record.ServiceType == 1 || record.ServiceType == 2) {
      rowImage = image::RowDriver;
    } else if (record.ExecutablePath.find("svchost.exe") == std::string::npos &&
               hooks.executableIcon) {
      const std::string_view executable = iconExecutable(record.ExecutablePath);
      // try_emplace stores the plain image first, so the hook runs once per executable text in a
      // fill.
      auto [cached, isNew] = iconOfExecutable.try_emplace(executable, image::RowService);
      if (isNew) {
        cached->second = hooks.executableIcon(std::string(executable));
      }
      rowImage = cached->second;
    }

    // A name already added in this fill updates that addition instead of adding a second row.
    if (const auto added = additionOfName.find(record.ServiceName); added != additionOfName.end()) {
      updateRow(result.additions[added->second], record, rowImage);
      continue;
    }
    const std::ptrdiff_t row = findRow(record.ServiceName);
    if (row < 0) {
      ServRow fresh;
      updateRow(fresh, record, rowImage);
      additionOfName.emplace(record.ServiceName, result.additions.size());
      result.additions.push_back(std::move(fresh));
      continue;
    }
    const auto index = static_cast<std::size_t>(row);
    if (const auto pending = updateOfRow.find(index); pending != updateOfRow.end()) {
      updateRow(result.updates[pending->second].second, record, rowImage);
      continue;
    }
    // Most rows stay as they are: they are copied only to be changed.
    if (rowShows(rows_[index], record, rowImage)) {
      continue;
    }
    // The copy is changed, not rows_, since diff is const; applyUpdates writes it back at the same
    // index.
    ServRow changed = rows_[index];
    updateRow(changed, record, rowImage);
    updateOfRow.emplace(index, result.updates.size());
    result.updates.emplace_back(index, std::move(changed));
  }
  return result;
}

void ServiceList::clear() {
  rows_.clear();
  rowByName_.clear();
}

void ServiceList::applyUpdates(const ServListDiff& diff) {
  // The error row replaces every row; with no cells, the next diff never finds that it shows a
  // record.
  if (diff.errorRow) {
    clear();
    ServRow error;
    error.texts[0] = ServListErrorCaption;
    error.hasCells = false;
    rows_.push_back(std::move(error));
    indexRows();
    return;
  }
  // Indexes refer to rows_ as diff saw it, so rows must not move or be removed between diff and
  // this call.
  for (const auto& [row, texts] : diff.updates) {
    rows_[row] = texts;
  }
}

void ServiceList::appendRows(std::vector<ServRow> rows) {
  rows_.reserve(rows_.size() + rows.size());
  for (ServRow& row : rows) {
    rows_.push_back(std::move(row));
  }
  indexRows();
}

void ServiceList::indexRows() {
  rowByName_.clear(rows_.size());
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    const std::string& name = rows_[row].serviceName();
    const std::size_t hash = std::hash<std::string_view>{}(name);
    // Only the first row of each name enters the index, which is why findRow returns the earliest
    // duplicate.
    if (rowOf(hash, name) == NoPosition) {
      rowByName_.insert(hash, row);
    }
  }
}

int ServiceList::compare(const ServRow& a, const ServRow& b) const {
  const auto column = static_cast<std::size_t>(sortColumn_);
  const int order = common::compareServText(a.texts[column], b.texts[column]);
  // A descending column negates the comparison result.
  return ascending_[column] ? order : -order;
}

void ServiceList::columnClick(int column) {
  if (column < 0 || column >= ServColumnCount) {
    return;
  }
  // Clicking the sort column flips its direction. Clicking another column keeps that column's own
  // last direction, which is ascending at first.
  if (column == sortColumn_) {
    ascending_[static_cast<std::size_t>(column)] = !ascending_[static_cast<std::size_t>(column)];
  } else {
    sortColumn_ = column;
  }
  sort();
}

void ServiceList::sort() {
  // An out-of-range column, which can arrive through the shared reference, falls back to column 0.
  if (sortColumn_ < 0 || sortColumn_ >= ServColumnCount) {
    sortColumn_ = 0;
  }
  std::stable_sort(rows_.begin(), rows_.end(),
                   [this](const ServRow& a, const ServRow& b) { return compare(a, b) < 0; });
  // Rows moved, so the name index is rebuilt.
  indexRows();
}

ServListDiff fillServiceList(ServiceList& list, const Catalogue& catalogue, ServFilter filter,
                             bool fullRefresh, const ServFillHooks& hooks) {
  // After clearing, diff finds no rows, so every filtered record becomes an addition.
  if (fullRefresh) {
    list.clear();
  }
  ServListDiff diff = list.diff(catalogue, filter, hooks);
  list.applyUpdates(diff);
  // Taken before appendRows, which receives a copy of the additions; the returned diff keeps them.
  const bool added = !diff.additions.empty();
  list.appendRows(diff.additions);
  // Sorting happens only when rows were added. An updated row keeps its place even if its
  // sort-column text changed.
  if (added) {
    list.sort();
  }
  return diff;
}

}  // namespace corvane
