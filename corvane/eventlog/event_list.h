// The event list: its rows, their order by EventSortColumn and EventSortFlag, and the full and
// quick fills from the three logs.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "corvane/eventlog/event_log_components.h"
#include "corvane/eventlog/event_rows.h"
#include "platform/clock.h"

namespace corvane {

class EventList {
 public:
  // The rows as the list shows them, top to bottom.
  class Rows {
   public:
    class iterator {
     public:
      iterator(const EventList& list, std::size_t position) : list_(&list), position_(position) {}
      const EventRow& operator*() const { return list_->row(position_); }
      iterator& operator++() {
        ++position_;
        return *this;
      }
      bool operator==(const iterator&) const = default;

     private:
      const EventList* list_;
      std::size_t position_;
    };
    explicit Rows(const EventList& list) : list_(list) {}
    const EventRow& operator[](std::size_t position) const { return list_.row(position); }
    std::size_t size() const { return list_.size(); }
    iterator begin() const { return {list_, 0}; }
    iterator end() const { return {list_, list_.size()}; }

   private:
    const EventList& list_;
  };

  // `sortColumn` is the program-wide EventSortColumn, `sortFlags` EventSortFlag; the times show
  // as local times of `clock`.
  EventList(platform::Clock& clock, int& sortColumn, std::array<bool, EventColumnCount>& sortFlags);

  std::size_t size() const { return shown_.size(); }
  // The row at a position of the list, from the top.
  const EventRow& row(std::size_t position) const { return rows_[shown_[position]]; }
  Rows rows() const { return Rows(*this); }
  // The text of a row of this list in a column.
  std::string text(const EventRow& row, int column) const;
  int sortColumn() const { return sortColumn_; }
  bool sortFlag(int column) const { return sortFlags_[static_cast<std::size_t>(column)]; }

  // The rows of a full fill with their texts, shown in `order` (positions in `rows`).
  void assign(std::vector<EventRow>&& rows, EventTexts&& texts, std::vector<std::uint32_t>&& order);
  // Puts the rows above the present ones, the first on top; their texts are in `texts`.
  void prepend(std::vector<EventRow>&& rows, const EventTexts& texts);

  // EventLogCompare: negative when `a` goes before `b` by the sort column and its flag.
  int compare(const EventRow& a, const EventRow& b) const;
  // EventLogColumnClick: the sort column turns its flag, another column becomes the sort column
  // with the flag it had; then sorts. Out-of-range columns are ignored (nothing moves). Returns
  // the new position of each row by its old one.
  std::vector<std::size_t> columnClick(int column);
  // Sorts by the sort column; returns the new position of each row by its old one.
  std::vector<std::size_t> sort();
  // `order` (positions in `rows`, whose texts are `texts`) sorted as this list sorts:
  // eventRowOrder by the sort column and its flag.
  std::vector<std::uint32_t> sorted(const std::vector<EventRow>& rows, EventTexts& texts,
                                    std::vector<std::uint32_t> order,
                                    const std::function<void()>& between = {}) const;

 private:
  platform::Clock& clock_;
  int& sortColumn_;
  std::array<bool, EventColumnCount>& sortFlags_;
  // The records' fields as they were read; the list shows them in the order of shown_.
  std::vector<EventRow> rows_;
  std::vector<std::uint32_t> shown_;
  EventTexts texts_;
};

struct EventFillHooks {
  // Asked before each record; true stops the fill at once.
  std::function<bool()> closing;
  // DrawStatusProgress before each record.
  std::function<void(double)> progress;
  // Lets pending window messages run: every few thousand records and between the steps of the
  // final sort.
  std::function<void()> messages;
};

// How many records a fill reads between two runs of the pending messages.
inline constexpr std::uint32_t RecordsBetweenMessages = 4096;

struct EventRowsRead {
  // Full fill: every record of the selected logs, log by log, oldest first. Quick fill: the
  // records newer than what was listed, top to bottom as they are to stand above the old rows.
  std::vector<EventRow> rows;
  EventTexts texts;  // the texts of the rows
  // Full fill: the positions of the rows top to bottom, sorted unless the fill was stopped.
  std::vector<std::uint32_t> order;
  // The record counts of the selected logs together: the room a fill reserves.
  std::size_t reserve = 0;
  bool stoppedByClosing = false;
};

// The reading half of FillEventList. A full fill resets HighestListedRecord first; both raise it
// to the highest record number read. A record that cannot be read is passed over. A full fill
// that was not stopped orders the rows as `list` sorts.
EventRowsRead readEventRows(const EventList& list, EventLogComponents& components,
                            EventFilter filter, bool fullRefresh, EventLogState& state,
                            const EventFillHooks& hooks);

// FillEventList on the list alone (where no view watches): a full fill replaces the rows, sorted,
// a quick fill puts the new ones on top without sorting.
EventRowsRead fillEventList(EventList& list, EventLogComponents& components, EventFilter filter,
                            bool fullRefresh, EventLogState& state, const EventFillHooks& hooks);

}  // namespace corvane
