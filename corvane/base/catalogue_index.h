// The catalogue's names without regard to case: each leads to the table positions that carry it,
// in table order, so that a look-up by name costs the same for 50 services as for 10,000.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/hash_slots.h"

namespace corvane {

inline constexpr std::size_t NoPosition = common::NoPosition;

// An open-addressing table over copies of the names. A pass over an unchanged catalogue finds
// the names the index holds and leaves it as it is.
class NameIndex {
 public:
  // Indexes the names nameOf(0) .. nameOf(count - 1) at their positions.
  template <class NameOf>
  void assign(std::size_t count, NameOf nameOf) {
    if (holds(count, nameOf)) {
      return;
    }
    clear(count);
    for (std::size_t position = 0; position < count; ++position) {
      add(nameOf(position), position);
    }
  }
  // Adds a name after the others: positions are added in increasing order.
  void add(std::string_view name, std::size_t position);

  // The first position whose name equals `name` without regard to case, and after a position
  // the next one of the same name; NoPosition when there is none.
  std::size_t first(std::string_view name) const;
  std::size_t next(std::size_t position) const;

 private:
  // True when the index holds exactly these names at these positions.
  template <class NameOf>
  bool holds(std::size_t count, NameOf nameOf) const {
    if (count != count_) {
      return false;
    }
    for (std::size_t position = 0; position < count; ++position) {
      if (texts_[position] != nameOf(position)) {
        return false;
      }
    }
    return true;
  }
  // Empties the index, making room for `expected` names.
  void clear(std::size_t expected);
  // The first position of `name`, found under its hash; NoPosition when there is none.
  std::size_t headOf(std::string_view name, std::size_t hash) const;

  common::PositionSlots heads_;  // the first position of each name
  std::size_t count_ = 0;        // positions indexed
  // By position:
  std::vector<std::string> texts_;
  std::vector<std::size_t> next_;  // the next position of the same name
  std::vector<std::size_t> last_;  // of a first position: the last one of its name
};

// Built by every catalogue pass over the records and groups it leaves valid (see
// IndexCatalogue), so that it describes the tables as they are.
struct CatalogueIndex {
  NameIndex ServiceNames;
  NameIndex DisplayNames;
  NameIndex GroupNames;
};

}  // namespace corvane
