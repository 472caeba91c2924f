// An open-addressed table from hashes to entries of a table its owner keeps (positions or
// pointers). A search reads one array instead of chasing list nodes, which counts when
// thousands of names are looked up in turn; the owner tells which entry holds the name it looks
// for, and enters each name once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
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
      const std::vector<Slot> old =
          std::exchange(slots_, std::vector<Slot>(slotCountFor(count_ + 1)));
      for (const Slot& slot : old) {
        if (slot.value != Free) {
          place(slot);
        }
      }
    }
    place({folded(hash), value});
    ++count_;
  }

  // The entry under `hash` for which `holds(value)` is true; Free when there is none.
  template <class Holds>
  Value find(std::size_t hash, Holds holds) const {
    if (slots_.empty()) {
      return Free;
    }
    const std::uint32_t key = folded(hash);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = key & mask; slots_[i].value != Free; i = (i + 1) & mask) {
      if (slots_[i].hash == key && holds(slots_[i].value)) {
        return slots_[i].value;
      }
    }
    return Free;
  }

 private:
  // Small, so that many fit in the cache: a table of 32-bit positions takes 8 bytes a slot.
  struct Slot {
    std::uint32_t hash = 0;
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
  // The hash as slots keep it, its high half folded into the low bits that choose the slot.
  static std::uint32_t folded(std::size_t hash) {
    return static_cast<std::uint32_t>(hash ^ (static_cast<std::uint64_t>(hash) >> 32));
  }
  void place(const Slot& slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slot.hash & mask;
    while (slots_[i].value != Free) {
      i = (i + 1) & mask;
    }
    slots_[i] = slot;
  }

  std::vector<Slot> slots_;  // a power of two of them, or none
  std::size_t count_ = 0;
};

inline constexpr std::size_t NoPosition = static_cast<std::size_t>(-1);

// Positions in the owner's table, which holds fewer than 2^32 - 1 entries; find() answers
// NoPosition when nothing is found.
class PositionSlots {
 public:
  void clear(std::size_t expected = 0) { slots_.clear(expected); }
  void insert(std::size_t hash, std::size_t position) {
    slots_.insert(hash, static_cast<std::uint32_t>(position));
  }
  template <class Holds>
  std::size_t find(std::size_t hash, Holds holds) const {
    const std::uint32_t found =
        slots_.find(hash, [&](std::uint32_t position) { return holds(std::size_t{position}); });
    return found == Free ? NoPosition : found;
  }

 private:
  static constexpr std::uint32_t Free = UINT32_MAX;
  HashSlots<std::uint32_t, Free> slots_;
};

}  // namespace common
