/*
 * Keeps, for each name, a chain of positions in the order they were added. chains_ holds each
 * name's first and last position, and next_ links each position to the following one of the same
 * name.
 */
#include "corvane/catalogue/catalogue_index.h"

namespace corvane {

void NameIndex::clear(std::size_t expected) {
  chains_.clear();
  chains_.reserve(expected);
  next_.clear();
  next_.reserve(expected);
}

void NameIndex::add(std::string_view name, std::size_t position) {
  if (next_.size() <= position) {
    // Positions may arrive with gaps, and unfilled slots read as NoPosition.
    next_.resize(position + 1, NoPosition);
  }
  next_[position] = NoPosition;
  const auto [chain, added] = chains_.try_emplace(std::string(name), Chain{position, position});
  // A repeated name extends its chain: "a" added at 0 and at 3 gives first 0, last 3, and next_[0]
  // = 3.
  if (!added) {
    next_[chain->second.last] = position;
    chain->second.last = position;
  }
}

std::size_t NameIndex::first(std::string_view name) const {
  const auto chain = chains_.find(name);
  return chain == chains_.end() ? NoPosition : chain->second.first;
}

std::size_t NameIndex::next(std::size_t position) const {
  return position < next_.size() ? next_[position] : NoPosition;
}

}  // namespace corvane
