// An open-addressed table from hashes to entries of a table its owner keeps (positions or
// pointers). A search reads one array instead of chasing list nodes, which counts when
// thousands of names are looked up in turn; the owner tells which entry holds the name it looks
// for, and enters each name once.
#pragma once

#include <cstddef>
#include <vector>

namespace common {

// `Free` is the value no entry has: find() answers it when nothing is found.
template <class Value, Value Free>
class HashSlots {
 public:
  // Empties the table, making room for `expected` entries.
  void clear(std::size_t expected = 0) {
    slots_.assign(expected == 0 ? 0 : slotCountFor(expected), Slot{});
    count_ = 0;
  }

  // Enters `value` under `hash`; the table grows to stay at most half full.
  void insert(std::size_t hash, Value value) {
    if (2 * (count_ + 1) > slots_.size()) {
      std::vector<Slot> entered;
      entered.reserve(count_);
      for (const Slot& slot : slots_) {
        if (slot.value != Free) {
          entered.push_back(slot);
        }
      }
      slots_.assign(slotCountFor(count_ + 1), Slot{});
      for (const Slot& slot : entered) {
        place(slot);
      }
    }
    place({hash, value});
    ++count_;
  }

  // The entry under `hash` for which `holds(value)` is true; Free when there is none.
  template <class Holds>
  Value find(std::size_t hash, Holds holds) const {
    if (slots_.empty()) {
      return Free;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = firstSlot(hash, mask); slots_[i].value != Free; i = (i + 1) & mask) {
      if (slots_[i].hash == hash && holds(slots_[i].value)) {
        return slots_[i].value;
      }
    }
    return Free;
  }

 private:
  struct Slot {
    std::size_t hash = 0;
    Value value = Free;
  };

  // A power of two with at least two slots per entry, so that probes stay short.
  static std::size_t slotCountFor(std::size_t entries) {
    std::size_t size = 16;
    while (size < 2 * entries) {
      size *= 2;
    }
    return size;
  }
  // Slots are chosen by the low bits, so the high half of the hash is folded into them.
  static std::size_t firstSlot(std::size_t hash, std::size_t mask) {
    return (hash ^ (hash >> 32)) & mask;
  }
  void place(const Slot& slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = firstSlot(slot.hash, mask);
    while (slots_[i].value != Free) {
      i = (i + 1) & mask;
    }
    slots_[i] = slot;
  }

  std::vector<Slot> slots_;  // a power of two of them, or none
  std::size_t count_ = 0;
};

inline constexpr std::size_t NoPosition = static_cast<std::size_t>(-1);
// Positions in the owner's table.
using PositionSlots = HashSlots<std::size_t, NoPosition>;

}  // namespace common
