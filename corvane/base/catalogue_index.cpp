/*
 * Chains table positions by name without regard to case: heads_ finds a name's first position
 * through its case-insensitive hash, next_ links each position to the following one with an equal
 * name, and last_ on a chain's first position holds its tail, so add links a new position without
 * walking the chain.
 */
#include "corvane/base/catalogue_index.h"

#include <algorithm>

#include "common/text.h"

namespace corvane {

void NameIndex::clear(std::size_t expected) {
  heads_.clear(expected);
  count_ = 0;
}

std::size_t NameIndex::headOf(std::string_view name, std::size_t hash) const {
  return heads_.find(
      hash, [&](std::size_t position) { return common::equalsIgnoreCase(texts_[position], name); });
}

void NameIndex::add(std::string_view name, std::size_t position) {
  if (texts_.size() <= position) {
    const std::size_t size = std::max(position + 1, texts_.size() * 2);
    texts_.resize(size);
    next_.resize(size);
    last_.resize(size);
  }
  const std::size_t hash = common::hashIgnoringCase(name);
  next_[position] = NoPosition;
  const std::size_t head = headOf(name, hash);
  texts_[position].assign(name);
  count_ = position + 1;
  if (head != NoPosition) {
    // A name already present is appended at its chain's tail, e.g. "A", "a", "A" at 0, 1, 2 give
    // the chain 0, 1, 2 with last_[0] = 2.
    next_[last_[head]] = position;
    last_[head] = position;
    return;
  }
  heads_.insert(hash, position);
  last_[position] = position;
}

std::size_t NameIndex::first(std::string_view name) const {
  return headOf(name, common::hashIgnoringCase(name));
}

std::size_t NameIndex::next(std::size_t position) const {
  return position < next_.size() ? next_[position] : NoPosition;
}

}  // namespace corvane
