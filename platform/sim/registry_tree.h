// An in-memory registry hive: keys with values and subkeys, names matched without regard to case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/hash_slots.h"
#include "platform/registry.h"

namespace platform::sim {

class RegistryKey {
 public:
  explicit RegistryKey(std::string name);

  const std::string& name() const { return name_; }

  // The subkey at a backslash-separated relative path; null when any part is missing.
  RegistryKey* find(std::string_view path);
  const RegistryKey* find(std::string_view path) const;
  // The subkey at the path, created with its missing parents.
  RegistryKey& create(std::string_view path);
  // Removes a direct subkey with everything below it; false when there is none.
  bool removeChild(std::string_view name);

  const std::vector<std::unique_ptr<RegistryKey>>& children() const { return children_; }
  // Changes whenever a key of any hive is made, or gains, loses or changes a value or a subkey:
  // what was read from the hives holds while it stays.
  static std::uint64_t lastChange();
  // Changes whenever a subkey is added or removed, and no two keys ever share one: what was
  // taken from children() holds while the stamp stays.
  std::uint64_t childrenStamp() const { return childrenStamp_; }

  const RegValue* value(std::string_view name) const;
  // Sets a value, replacing one of the same name in place or appending it.
  void setValue(RegValue value);
  bool removeValue(std::string_view name);
  // Makes room for `count` more values at once, as a key read from a file knows them.
  void reserveValues(std::size_t count) { values_.reserve(values_.size() + count); }
  const std::vector<RegValue>& values() const { return values_; }

 private:
  RegistryKey* child(std::string_view name) const;
  // Indexes every child by its name.
  void indexChildren();

  std::string name_;
  std::vector<RegValue> values_;
  std::vector<std::unique_ptr<RegistryKey>> children_;
  std::uint64_t childrenStamp_;
  // The children by the hash of their names without regard to case, so that a key of thousands
  // of subkeys (Services) is searched at once.
  common::HashSlots<RegistryKey*, nullptr> childIndex_;
};

// Byte forms of values as the 8-bit interface returns them.
std::string stringData(std::string_view text);  // text + terminator
std::string multiStringData(const std::vector<std::string>& texts);
std::string dwordData(std::uint32_t value);
// Reading them back; a missing terminator is tolerated.
std::string textOfData(std::string_view data);
std::vector<std::string> textsOfMultiString(std::string_view data);
// The same texts read in place: valid while `data` stays as it is.
std::vector<std::string_view> textViewsOfMultiString(std::string_view data);
std::uint32_t dwordOfData(std::string_view data);

bool namesEqual(std::string_view a, std::string_view b);  // ASCII case-insensitive
// The order in which the registry lists subkeys: by name, ASCII letters compared as capitals.
bool namesLess(std::string_view a, std::string_view b);

// Limits of the platform's registry: the length of one key name and the depth of a key path.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxKeyDepth = 512;

}  // namespace platform::sim
