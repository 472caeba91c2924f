/*
 * Works out a new top-to-bottom order of the event list's positions for one column. keyedRows
 * first turns each listed row into a single 64-bit key whose ascending order is the wanted one.
 * sortByKey then sorts those keys with a stable radix sort, one byte at a time, so rows with equal
 * keys keep their earlier order. Numbers and times become keys directly. The Type and EvSrc texts
 * get places from FewTextPlaces, and the other text columns use EventTexts::ranks. The caller's
 * `between` runs once after the keys are made and again after each byte pass that is not skipped.
 */
#include "corvane/eventlog/event_row_order.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

#include "common/text.h"

namespace corvane {

namespace {

// A row's sort key paired with its position in `rows`, so that after sorting only the positions
// are copied back into `order`.
struct KeyedRow {
  std::uint64_t key;  // ascending keys give the wanted order
  std::uint32_t row;
};

// The places of the few fixed texts a column shows (type captions, log names) in the order of
// compareServText; alike texts share a place.
class FewTextPlaces {
 public:
  // Texts are told apart by address, so a pointer already known adds nothing, while equal texts at
  // different addresses get separate entries that order() later gives the same place.
  void add(const char* text) {
    if (find(text) == places_.end()) {
      places_.emplace_back(text, 0);
    }
  }
  // Must run after the last add and before any place call. It sorts the texts and numbers the
  // places densely: for Error, Error and Warning (two pointers to alike text) the places come out
  // 0, 0, 1.
  void order() {
    std::sort(places_.begin(), places_.end(), [](const auto& a, const auto& b) {
      return common::compareServText(a.first, b.first) < 0;
    });
    for (std::size_t i = 1; i < places_.size(); ++i) {
      const bool alike = common::compareServText(places_[i - 1].first, places_[i].first) == 0;
      places_[i].second = places_[i - 1].second + (alike ? 0 : 1);
    }
  }
  // Valid only for a pointer given to add; the lookup is a linear search, which stays cheap
  // because a column shows few such texts.
  std::uint32_t place(const char* text) const { return find(text)->second; }

 private:
  using Places = std::vector<std::pair<const char*, std::uint32_t>>;
  Places::const_iterator find(const char* text) const {
    return std::find_if(places_.begin(), places_.end(),
                        [text](const auto& known) { return known.first == text; });
  }
  Places places_;
};

// Keys are built in the order of `order`, so keyed[i] belongs to the row at position i; the
// stability of sortByKey relies on this.
std::vector<KeyedRow> keyedRows(const std::vector<EventRow>& rows,
                                const std::vector<std::uint32_t>& order, EventTexts& texts,
                                int column, bool flag) {
  std::vector<KeyedRow> keyed(order.size());
  const auto keyAll = [&](auto&& keyOf) {
    for (std::size_t position = 0; position < order.size(); ++position) {
      keyed[position] = {keyOf(rows[order[position]]), order[position]};
    }
  };
  // Set flags put Date Time and the numbers largest first, the texts ascending.
  const auto largestFirst = [flag](std::uint64_t value) { return flag ? ~value : value; };
  // Complementing a key with ~ reverses its order: a number is complemented when the flag is set,
  // so the largest comes first, and a text place when the flag is clear, so texts descend.
  const auto ascending = [flag](std::uint64_t value) { return flag ? value : ~value; };
  switch (column) {
    case EventDateTimeColumn:
      keyAll([&](const EventRow& row) {
        // Flipping the top bit maps the signed time onto unsigned keys in the same order: -1
        // becomes 0x7FFFFFFFFFFFFFFF and 0 becomes 0x8000000000000000, so earlier times stay
        // smaller.
        return largestFirst(static_cast<std::uint64_t>(row.timeGenerated) ^ (1ull << 63));
      });
      break;
    case EventIndexColumn:
      keyAll([&](const EventRow& row) { return largestFirst(row.index); });
      break;
    case EventNumberColumn:
      keyAll([&](const EventRow& row) { return largestFirst(row.recordNumber); });
      break;
    case EventIdColumn:
      keyAll([&](const EventRow& row) { return largestFirst(row.id); });
      break;
    case EventTypeColumn:
    case EventEvSrcColumn: {
      const auto textOf = [column](const EventRow& row) {
        return column == EventTypeColumn ? eventTypeCaption(row.type) : row.evSrc;
      };
      FewTextPlaces places;
      // Only the rows being ordered add texts, which keeps the place list short.
      for (const std::uint32_t row : order) {
        places.add(textOf(rows[row]));
      }
      places.order();
      keyAll([&](const EventRow& row) { return ascending(places.place(textOf(row))); });
      break;
    }
    default: {
      // ranks() sorts every stored text again if any were added since its last call; each row then
      // reads its text's rank by number.
      const std::vector<std::uint32_t>& ranks = texts.ranks();
      // Among columns in range, only Source, Category, User and Computer reach this branch, and
      // anything the chain does not name reads as Computer.
      std::uint32_t EventRow::*const text = column == EventSourceColumn     ? &EventRow::source
                                            : column == EventCategoryColumn ? &EventRow::category
                                            : column == EventUserColumn     ? &EventRow::user
                                                                            : &EventRow::computer;
      keyAll([&](const EventRow& row) { return ascending(ranks[row.*text]); });
      break;
    }
  }
  return keyed;
}

// A stable sort by key, a byte at a time from the lowest; bytes alike in every key are passed
// over.
void sortByKey(std::vector<KeyedRow>& keyed, const std::function<void()>& between) {
  // All eight byte histograms are counted in one pass over the keys, before anything moves.
  constexpr int kBytes = 8;
  std::array<std::array<std::size_t, 256>, kBytes> counts{};
  for (const KeyedRow& row : keyed) {
    for (int byte = 0; byte < kBytes; ++byte) {
      ++counts[byte][(row.key >> (8 * byte)) & 0xFF];
    }
  }
  std::vector<KeyedRow> moved(keyed.size());
  for (int byte = 0; byte < kBytes; ++byte) {
    std::array<std::size_t, 256>& next = counts[byte];
    // A histogram with every key in one bucket means this byte is the same in all keys, so the
    // pass could not change the order and is skipped. An empty list skips every pass, since each
    // bucket count then equals its size of zero.
    if (std::find(next.begin(), next.end(), keyed.size()) != next.end()) {
      continue;
    }
    // Turns counts into each bucket's first slot: counts 2, 0, 3 become 0, 2, 2.
    std::exclusive_scan(next.begin(), next.end(), next.begin(), std::size_t{0});
    for (const KeyedRow& row : keyed) {
      // Rows are placed in their current order within each bucket, which keeps each pass, and so
      // the whole sort, stable.
      moved[next[(row.key >> (8 * byte)) & 0xFF]++] = row;
    }
    // After the swap `keyed` holds this pass's result, and `moved` becomes the target of the next
    // pass.
    keyed.swap(moved);
    if (between) {
      between();
    }
  }
}

}  // namespace

std::vector<std::uint32_t> eventRowOrder(const std::vector<EventRow>& rows,
                                         std::vector<std::uint32_t> order, EventTexts& texts,
                                         int column, bool flag,
                                         const std::function<void()>& between) {
  // A column out of range makes no key and never calls `between`.
  if (column < 0 || column >= EventColumnCount) {
    return order;
  }
  std::vector<KeyedRow> keyed = keyedRows(rows, order, texts, column, flag);
  if (between) {
    between();
  }
  sortByKey(keyed, between);
  for (std::size_t position = 0; position < keyed.size(); ++position) {
    order[position] = keyed[position].row;
  }
  return order;
}

}  // namespace corvane
