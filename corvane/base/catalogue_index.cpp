#include "corvane/base/catalogue_index.h"

#include <algorithm>

#include "common/text.h"

namespace corvane {

namespace {

constexpr std::size_t MinimumSlots = 16;

// A power of two with at least two slots per name, so that probes stay short.
std::size_t slotCountFor(std::size_t names) {
  std::size_t slots = MinimumSlots;
  while (slots < 2 * names) {
    slots *= 2;
  }
  return slots;
}

}  // namespace

void NameIndex::clear(std::size_t expected) {
  slots_.assign(slotCountFor(expected), NoPosition);
  names_ = 0;
}

std::size_t NameIndex::slotOf(std::string_view name, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hash & mask;
  while (slots_[slot] != NoPosition) {
    const std::size_t position = slots_[slot];
    if (hashes_[position] == hash && common::equalsIgnoreCase(texts_[position], name)) {
      break;
    }
    slot = (slot + 1) & mask;
  }
  return slot;
}

void NameIndex::growSlots() {
  std::vector<std::size_t> heads;
  heads.reserve(names_);
  for (const std::size_t position : slots_) {
    if (position != NoPosition) {
      heads.push_back(position);
    }
  }
  slots_.assign(slots_.size() * 2, NoPosition);
  const std::size_t mask = slots_.size() - 1;
  for (const std::size_t position : heads) {
    std::size_t slot = hashes_[position] & mask;
    while (slots_[slot] != NoPosition) {
      slot = (slot + 1) & mask;
    }
    slots_[slot] = position;
  }
}

void NameIndex::add(std::string_view name, std::size_t position) {
  if (slots_.empty()) {
    clear();
  }
  if (texts_.size() <= position) {
    const std::size_t size = std::max(position + 1, texts_.size() * 2);
    texts_.resize(size);
    hashes_.resize(size);
    next_.resize(size);
    last_.resize(size);
  }
  const std::size_t hash = common::hashIgnoringCase(name);
  texts_[position].assign(name);
  hashes_[position] = hash;
  next_[position] = NoPosition;
  const std::size_t slot = slotOf(name, hash);
  if (slots_[slot] != NoPosition) {
    const std::size_t head = slots_[slot];
    next_[last_[head]] = position;
    last_[head] = position;
    return;
  }
  slots_[slot] = position;
  last_[position] = position;
  if (2 * ++names_ > slots_.size()) {
    growSlots();
  }
}

std::size_t NameIndex::first(std::string_view name) const {
  if (slots_.empty()) {
    return NoPosition;
  }
  return slots_[slotOf(name, common::hashIgnoringCase(name))];
}

std::size_t NameIndex::next(std::size_t position) const {
  return position < next_.size() ? next_[position] : NoPosition;
}

}  // namespace corvane
