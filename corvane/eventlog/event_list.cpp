/*
 * Keeps event rows in read order (rows_) and shows them through shown_, a vector of indices into
 * rows_, so sorting and prepending move only indices. The sort column and the per-column flags are
 * references to program-wide state, so a change made here is seen by every holder of that state.
 * readEventRows collects rows from the selected logs and uses HighestListedRecord to keep only new
 * records on a quick fill. A full fill is ordered through eventRowOrder. fillEventList, like
 * QtEventListModel::fill, then hands the result to assign or prepend.
 */
#include "corvane/eventlog/event_list.h"

#include <algorithm>
#include <exception>
#include <numeric>

#include "common/text.h"
#include "corvane/eventlog/event_row_order.h"

namespace corvane {

namespace {

template <typename T>
int compareValues(T a, T b) {
  // A three-way result using only operator<.
  return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

EventList::EventList(platform::Clock& clock, int& sortColumn,
                     std::array<bool, EventColumnCount>& sortFlags)
    : clock_(clock), sortColumn_(sortColumn), sortFlags_(sortFlags) {}

std::string EventList::text(const EventRow& row, int column) const {
  return eventRowText(row, column, texts_, clock_);
}

void EventList::assign(std::vector<EventRow>&& rows, EventTexts&& texts,
                       std::vector<std::uint32_t>&& order) {
  rows_ = std::move(rows);
  texts_ = std::move(texts);
  shown_ = std::move(order);
}

void EventList::prepend(std::vector<EventRow>&& rows, const EventTexts& texts) {
  std::vector<std::uint32_t> onTop;
  onTop.reserve(rows.size());
  for (EventRow& row : rows) {
    // The indices a quick-fill row carries point into the read's own text table. Each text is
    // re-added to the list's texts_, and the row is rewritten to point there.
    row.source = texts_.add(texts[row.source]);
    row.category = texts_.add(texts[row.category]);
    row.user = texts_.add(texts[row.user]);
    row.computer = texts_.add(texts[row.computer]);
    // The new row goes to the end of rows_, and its index goes to the top of the order. For
    // example, with 10 rows and 2 new ones, indices 10 and 11 head shown_ in that order.
    onTop.push_back(static_cast<std::uint32_t>(rows_.size()));
    rows_.push_back(row);
  }
  // No sorting happens here, so the list may be out of sort order until the next sort.
  shown_.insert(shown_.begin(), onTop.begin(), onTop.end());
}

int EventList::compare(const EventRow& a, const EventRow& b) const {
  const int column = sortColumn_;
  if (column < 0 || column >= EventColumnCount) {
    return 0;
  }
  // A true flag keeps the base order below (newest or largest first for the numeric columns), and
  // a false flag reverses it.
  const bool flag = sortFlags_[static_cast<std::size_t>(column)];
  int order = 0;
  switch (column) {
    case EventDateTimeColumn:
      order = compareValues(b.timeGenerated, a.timeGenerated);  // newest first
      break;
    case EventIndexColumn:
      order = compareValues(b.index, a.index);  // largest first
      break;
    case EventNumberColumn:
      order = compareValues(b.recordNumber, a.recordNumber);
      break;
    case EventIdColumn:
      order = compareValues(b.id, a.id);
      break;
    default:
      // All other columns compare their shown texts.
      order = common::compareServText(text(a, column), text(b, column));
      break;
  }
  return flag ? order : -order;
}

std::vector<std::size_t> EventList::columnClick(int column) {
  if (column < 0 || column >= EventColumnCount) {
    // An identity mapping, so the caller can remap persistent indices the same way in every case.
    std::vector<std::size_t> unmoved(shown_.size());
    std::iota(unmoved.begin(), unmoved.end(), std::size_t{0});
    return unmoved;
  }
  // Clicking the current sort column flips its direction. Any other column becomes the sort column
  // with the flag it already had.
  if (column == sortColumn_) {
    sortFlags_[static_cast<std::size_t>(column)] = !sortFlags_[static_cast<std::size_t>(column)];
  } else {
    sortColumn_ = column;
  }
  return sort();
}

std::vector<std::uint32_t> EventList::sorted(const std::vector<EventRow>& rows, EventTexts& texts,
                                             std::vector<std::uint32_t> order,
                                             const std::function<void()>& between) const {
  // An out-of-range sort column gets the flag false; eventRowOrder still receives the column
  // itself.
  const bool flag = sortColumn_ >= 0 && sortColumn_ < EventColumnCount && sortFlag(sortColumn_);
  return eventRowOrder(rows, std::move(order), texts, sortColumn_, flag, between);
}

std::vector<std::size_t> EventList::sort() {
  std::vector<std::uint32_t> order = sorted(rows_, texts_, shown_);
  // Sized by rows_ because order holds indices into rows_. For example, with shown_ = [2,0,1]
  // sorted to [0,1,2], positionOfRow is [0,1,2]. Then newPosition[0] = positionOfRow[2] = 2: the
  // row at the top moves to position 2.
  std::vector<std::uint32_t> positionOfRow(rows_.size());
  for (std::size_t position = 0; position < order.size(); ++position) {
    positionOfRow[order[position]] = static_cast<std::uint32_t>(position);
  }
  std::vector<std::size_t> newPosition(shown_.size());
  for (std::size_t old = 0; old < shown_.size(); ++old) {
    newPosition[old] = positionOfRow[shown_[old]];
  }
  shown_ = std::move(order);
  return newPosition;
}

EventRowsRead readEventRows(const EventList& list, EventLogComponents& components,
                            EventFilter filter, bool fullRefresh, EventLogState& state,
                            const EventFillHooks& hooks) {
  EventRowsRead read;
  // Counts are read once, before any reading. Records added during the fill are not read, and
  // records that vanish are caught and skipped below.
  std::array<std::uint32_t, 3> counts{};
  for (const EventLogId log : AllEventLogs) {
    if (filterSelects(filter, log)) {
      counts[static_cast<std::size_t>(log)] = components[log].Count();
      read.reserve += counts[static_cast<std::size_t>(log)];
    }
  }
  if (fullRefresh) {
    // Resetting makes every record count as new, and the loop raises each log's highest value
    // again.
    state.HighestListedRecord = {};
    read.rows.reserve(read.reserve);
  }
  std::uint32_t sinceMessages = 0;
  for (const EventLogId log : AllEventLogs) {
    if (!filterSelects(filter, log)) {
      continue;
    }
    NtEventLog& component = components[log];
    std::uint32_t& highest = state.HighestListedRecord[static_cast<std::size_t>(log)];
    // A snapshot, because raising highest inside the loop must not filter out later records of the
    // same log.
    const std::uint32_t listedBefore = highest;
    const std::uint32_t count = counts[static_cast<std::size_t>(log)];
    for (std::uint32_t i = 0; i < count; ++i) {
      // The counter runs across all logs, so messages run every RecordsBetweenMessages records in
      // total.
      if (hooks.messages && ++sinceMessages == RecordsBetweenMessages) {
        sinceMessages = 0;
        hooks.messages();
      }
      if (hooks.closing && hooks.closing()) {
        read.stoppedByClosing = true;
        break;
      }
      if (hooks.progress) {
        // A log of one record is done with it.
        hooks.progress(count > 1 ? 100.0 * i / (count - 1) : 100.0);
      }
      EventItem item;
      try {
        item = component.Objects(i);
      } catch (const std::exception&) {
        continue;  // gone since the count was read
      }
      // A quick fill keeps only records numbered above the highest one listed before this fill.
      if (!fullRefresh && item.recordNumber <= listedBefore) {
        continue;
      }
      highest = std::max(highest, item.recordNumber);
      read.rows.push_back(makeEventRow(item, eventLogName(log), read.texts));
    }
    if (read.stoppedByClosing) {
      break;
    }
  }
  if (!fullRefresh) {
    // Each new record went on top of the list, so the last one read stands first.
    std::reverse(read.rows.begin(), read.rows.end());
  } else {
    // The identity order is kept as it is when the fill was stopped, so a stopped full fill shows
    // the rows unsorted, in read order.
    read.order.resize(read.rows.size());
    std::iota(read.order.begin(), read.order.end(), std::uint32_t{0});
    if (!read.stoppedByClosing) {
      read.order = list.sorted(read.rows, read.texts, std::move(read.order), hooks.messages);
    }
  }
  return read;
}

EventRowsRead fillEventList(EventList& list, EventLogComponents& components, EventFilter filter,
                            bool fullRefresh, EventLogState& state, const EventFillHooks& hooks) {
  // The same steps as QtEventListModel::fill, without model signals.
  state.EventListNeverFilled = false;
  EventRowsRead read = readEventRows(list, components, filter, fullRefresh, state, hooks);
  if (fullRefresh) {
    list.assign(std::move(read.rows), std::move(read.texts), std::move(read.order));
  } else {
    // Unlike the model's fill, prepend runs even with no new rows, which leaves the list
    // unchanged.
    list.prepend(std::move(read.rows), read.texts);
  }
  read.rows.clear();
  read.texts = EventTexts();
  read.order.clear();
  return read;
}

}  // namespace corvane
