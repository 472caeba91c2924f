/*
 * Keeps the rows of the snapshot window with their icons and "Now" texts. A row that is added or
 * edited passes CheckEntry, which sets its status, start-type and row icons from the entry's texts
 * and the catalogue. MarkNow then compares the row with the catalogue. EntriesFromCatalogue builds
 * the entries of a new snapshot. SnapshotList sorts by one field at a time with a direction kept
 * per field, and reports each row's new position.
 */
#include "corvane/snapshot/snapshot_entries.h"

#include <algorithm>

#include "common/text.h"
#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/catalogue/service_list.h"
#include "corvane/snapshot/apply_snapshot.h"
#include "corvane/snapshot/snapshot_comparison.h"

namespace corvane {

namespace {

int statusImageOf(const std::string& status) {
  if (status == "started")
    return image::StateRunning;
  if (status == "stopped")
    return image::StateStopped;
  // Any text other than the exact lower-case words gives the invalid-entry icon; startTypeImageOf
  // follows the same rule.
  return image::InvalidSnapshotEntry;
}

int startTypeImageOf(const std::string& startupType) {
  if (startupType == "automatic")
    return image::StartAutomatic;
  if (startupType == "manual")
    return image::StartManual;
  if (startupType == "disabled")
    return image::StartDisabled;
  return image::InvalidSnapshotEntry;
}

bool isRpc(const SnapshotEntry& entry) {
  // The service is recognized by key name or by display name, each compared without regard to
  // case.
  return common::equalsIgnoreCase(entry.Name, "RpcSs") ||
         common::equalsIgnoreCase(entry.DisplayName, "Remote Procedure Call (RPC)");
}

}  // namespace

const std::string& FieldText(const SnapshotEntry& entry, int field) {
  switch (field) {
    case FieldName:
      return entry.Name;
    case FieldStartupType:
      return entry.StartupType;
    case FieldStatus:
      return entry.Status;
    default:
      // FieldDisplayName and any field number outside the four give the display name.
      return entry.DisplayName;
  }
}

bool CheckEntry(SnapshotRow& row, const EntryCheckContext& context) {
  if (context.closing && context.closing())
    return true;
  SnapshotEntry& entry = row.entry;
  // The options section is read as a section like any other, so it turns up as an entry and is
  // dropped here.
  if (entry.Name == SnapshotOptionsSection || entry.DisplayName == SnapshotOptionsSection)
    return false;

  row.statusImage = statusImageOf(entry.Status);
  row.startTypeImage = startTypeImageOf(entry.StartupType);
  if (row.statusImage == image::InvalidSnapshotEntry ||
      row.startTypeImage == image::InvalidSnapshotEntry) {
    row.rowImage = image::InvalidSnapshotEntry;
  }

  const Catalogue& catalogue = context.catalogue;
  if (findRecordByServiceName(catalogue, entry.Name, LetterCase::Ignored) >= 0) {
    // Only an installed RPC service whose start type is neither automatic nor manual is corrected,
    // and the entry itself is changed, not only its icon.
    if (isRpc(entry) && entry.StartupType != "automatic" && entry.StartupType != "manual") {
      // The box needs both the ShowWarnings setting and a callback; the correction happens either
      // way.
      if (context.showWarnings && context.showInformation)
        context.showInformation(RpcWarning);
      entry.StartupType = "automatic";
      row.startTypeImage = image::StartAutomatic;
    }
    row.rowImage = image::RowService;
    if (context.mainListImage) {
      // The main list's icon for the service, when it has one, replaces the plain service icon.
      if (const std::optional<int> listed = context.mainListImage(entry.Name))
        row.rowImage = *listed;
    }
  } else if (catalogue.ServiceCount > 0) {  // an empty catalogue leaves the image as it is
    row.rowImage = image::ServiceNotInstalled;
  }

  // A display name that was missing from the file marks the row invalid, whatever was found above.
  if (entry.DisplayName == MissingEntryValue)
    row.rowImage = image::InvalidSnapshotEntry;
  return true;
}

std::vector<SnapshotEntry> EntriesFromCatalogue(const Catalogue& catalogue,
                                                const std::function<bool()>& closing) {
  std::vector<SnapshotEntry> entries;
  for (std::size_t i = 0; i < catalogue.ServiceCount; ++i) {
    if (closing && closing())
      break;
    const ServiceRecord& record = catalogue.ServiceTable[i];
    // Drivers, and services of a start type a snapshot cannot apply (a file system recognizer
    // starts as "system"), stay out: a snapshot just taken applies cleanly.
    if (record.ServiceType == 1 || record.ServiceType == 2 ||
        !StartTypeOfText(record.StartTypeText))
      continue;
    const bool started = record.StateText == "running" || record.StateText == "paused";
    // Paused counts as started, as in compareEntry, so a snapshot just taken compares as equal to
    // the computer.
    entries.push_back({record.ServiceName, record.DisplayName, record.StartTypeText,
                       started ? "started" : "stopped"});
  }
  return entries;
}

void MarkNow(SnapshotRow& row, const Catalogue& catalogue) {
  row.now = NowText(compareEntry(catalogue, row.entry));
}

SnapshotList::SnapshotList() {
  // Every field starts ascending, and sortColumn_ starts at field 0, the display name.
  ascending_.fill(true);
}

std::vector<SnapshotEntry> SnapshotList::entries() const {
  std::vector<SnapshotEntry> all;
  all.reserve(rows_.size());
  for (const SnapshotRow& row : rows_)
    all.push_back(row.entry);
  return all;
}

bool SnapshotList::add(SnapshotEntry entry, const EntryCheckContext& context) {
  SnapshotRow row;
  row.entry = std::move(entry);
  if (!CheckEntry(row, context))
    return false;
  MarkNow(row, context.catalogue);
  rows_.push_back(std::move(row));
  return true;
}

void SnapshotList::compareWith(const Catalogue& catalogue) {
  for (SnapshotRow& row : rows_)
    MarkNow(row, catalogue);
}

void SnapshotList::remove(std::size_t row) {
  if (row < rows_.size())
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
}

void SnapshotList::setStatus(const std::vector<std::size_t>& rows, const std::string& status,
                             const EntryCheckContext& context) {
  for (const std::size_t row : rows) {
    if (row < rows_.size()) {
      rows_[row].entry.Status = status;
      // CheckEntry's result is not used here, so an edited row stays in the list.
      CheckEntry(rows_[row], context);
      MarkNow(rows_[row], context.catalogue);
    }
  }
}

void SnapshotList::setStartupType(const std::vector<std::size_t>& rows,
                                  const std::string& startupType,
                                  const EntryCheckContext& context) {
  for (const std::size_t row : rows) {
    if (row < rows_.size()) {
      rows_[row].entry.StartupType = startupType;
      CheckEntry(rows_[row], context);
      MarkNow(rows_[row], context.catalogue);
    }
  }
}

std::vector<std::size_t> SnapshotList::columnClick(int position) {
  if (position < 0 || position >= SnapshotFieldCount)
    return {};
  if (position == sortColumn_) {
    ascending_[static_cast<std::size_t>(position)] =
        !ascending_[static_cast<std::size_t>(position)];
  } else {
    sortColumn_ = position;
  }
  return sort();
}

int SnapshotList::compare(const SnapshotRow& a, const SnapshotRow& b) const {
  const int order =
      common::compareServText(FieldText(a.entry, sortColumn_), FieldText(b.entry, sortColumn_));
  return ascending(sortColumn_) ? order : -order;
}

std::vector<std::size_t> SnapshotList::sort() {
  std::vector<std::size_t> order(rows_.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  // stable_sort over indexes keeps rows with equal texts in their old order, and the rows are
  // moved only once the order is known.
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return compare(rows_[a], rows_[b]) < 0;
  });
  std::vector<SnapshotRow> sorted;
  sorted.reserve(rows_.size());
  std::vector<std::size_t> newPosition(rows_.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    // newPosition is indexed by old position. For example, order {2,0,1} moves old row 2 to 0, old
    // row 0 to 1 and old row 1 to 2, giving {1,2,0}.
    newPosition[order[i]] = i;
    sorted.push_back(std::move(rows_[order[i]]));
  }
  rows_ = std::move(sorted);
  return newPosition;
}

}  // namespace corvane
