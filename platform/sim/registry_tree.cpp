/*
 * Each key owns its children through unique_ptr and keeps a hash index over them by case-folded
 * name, updated by an insert when a child is added and rebuilt whole when one is removed. A
 * process-wide atomic counter hands out stamps: every new key and every added or removed child
 * takes a fresh one, and setting or removing a value advances it too, so lastChange shows whether
 * anything changed since a read. Paths are split on backslashes with empty parts skipped. Free
 * functions build and read back the byte forms of string, multi-string and dword values.
 */
#include "platform/sim/registry_tree.h"

#include <algorithm>
#include <atomic>

#include "common/text.h"

namespace platform::sim {

namespace {

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
// Returning unsigned char makes bytes from 0x80 sort after all ASCII in namesLess.
unsigned char upper(char c) {
  return static_cast<unsigned char>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c);
}

// Counts every change of every hive; its values stamp keys' children and are never given twice.
std::atomic<std::uint64_t> changes{1};

// Post-increment hands out the current value, so lastChange, which reads the counter, is above
// every stamp given so far.
std::uint64_t newStamp() {
  return changes++;
}

// Splits off the first part of a backslash path; empty parts (doubled or edge separators) are
// skipped.
std::string_view firstPart(std::string_view& path) {
  while (!path.empty() && path.front() == '\\')
    path.remove_prefix(1);
  const std::size_t end = path.find('\\');
  const std::string_view part = path.substr(0, end);
  path.remove_prefix(end == std::string_view::npos ? path.size() : end);
  return part;
}

}  // namespace

bool namesEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

// Comparing as capitals matters for characters between the alphabets: b counts as B (0x42) and
// sorts before _ (0x5F), where a lower-case comparison would put _ first.
bool namesLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return upper(x) < upper(y); });
}

// Every key takes a fresh stamp when made, so no two keys share a childrenStamp even if neither
// ever changes.
RegistryKey::RegistryKey(std::string name) : name_(std::move(name)), childrenStamp_(newStamp()) {}

std::uint64_t RegistryKey::lastChange() {
  return changes;
}

RegistryKey* RegistryKey::child(std::string_view name) const {
  // A hash match is confirmed with namesEqual, since different names can share a hash.
  return childIndex_.find(common::hashIgnoringCase(name),
                          [&](const RegistryKey* key) { return namesEqual(key->name(), name); });
}

void RegistryKey::indexChildren() {
  childIndex_.clear(children_.size());
  for (const auto& key : children_)
    childIndex_.insert(common::hashIgnoringCase(key->name()), key.get());
}

RegistryKey* RegistryKey::find(std::string_view path) {
  RegistryKey* key = this;
  // An empty path, or one of separators only, returns this key; the walk stops at the first
  // missing part.
  for (std::string_view part = firstPart(path); !part.empty() && key; part = firstPart(path))
    key = key->child(part);
  return key;
}

const RegistryKey* RegistryKey::find(std::string_view path) const {
  return const_cast<RegistryKey*>(this)->find(path);
}

RegistryKey& RegistryKey::create(std::string_view path) {
  RegistryKey* key = this;
  for (std::string_view part = firstPart(path); !part.empty(); part = firstPart(path)) {
    RegistryKey* next = key->child(part);
    if (!next) {
      // A missing part is appended, indexed and its parent's stamp renewed; an existing part is
      // reused with the case it was first created with.
      key->children_.push_back(std::make_unique<RegistryKey>(std::string(part)));
      next = key->children_.back().get();
      key->childIndex_.insert(common::hashIgnoringCase(next->name()), next);
      key->childrenStamp_ = newStamp();
    }
    key = next;
  }
  return *key;
}

bool RegistryKey::removeChild(std::string_view name) {
  const auto found = std::find_if(children_.begin(), children_.end(),
                                  [&](const auto& key) { return namesEqual(key->name(), name); });
  if (found == children_.end())
    return false;
  children_.erase(found);
  // The index is rebuilt from the remaining children instead of having one entry taken out.
  indexChildren();
  childrenStamp_ = newStamp();
  return true;
}

const RegValue* RegistryKey::value(std::string_view name) const {
  for (const RegValue& value : values_)
    if (namesEqual(value.name, name))
      return &value;
  return nullptr;
}

void RegistryKey::setValue(RegValue value) {
  // The counter advances before the search, so even replacing a value with equal data changes
  // lastChange.
  newStamp();
  for (RegValue& existing : values_) {
    if (namesEqual(existing.name, value.name)) {
      // A replacement keeps the value's place in values_ and takes the new name's case.
      existing = std::move(value);
      return;
    }
  }
  values_.push_back(std::move(value));
}

bool RegistryKey::removeValue(std::string_view name) {
  const auto found = std::find_if(values_.begin(), values_.end(), [&](const RegValue& value) {
    return namesEqual(value.name, name);
  });
  if (found == values_.end())
    return false;
  values_.erase(found);
  newStamp();
  return true;
}

std::string stringData(std::string_view text) {
  std::string data(text);
  data.push_back('\0');
  return data;
}

std::string multiStringData(const std::vector<std::string>& texts) {
  std::string data;
  for (const std::string& text : texts) {
    data += text;
    data.push_back('\0');
  }
  // The extra zero ends the list: a and b give a, zero, b, zero, zero.
  data.push_back('\0');
  return data;
}

std::string dwordData(std::uint32_t value) {
  // Little-endian: 0x12345678 is stored as 78 56 34 12.
  std::string data(4, '\0');
  for (int i = 0; i < 4; ++i)
    data[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return data;
}

std::string textOfData(std::string_view data) {
  // Without a zero find gives npos, so the whole data is the text.
  const std::size_t end = data.find('\0');
  return std::string(data.substr(0, end));
}

std::vector<std::string_view> textViewsOfMultiString(std::string_view data) {
  std::vector<std::string_view> texts;
  while (!data.empty()) {
    const std::size_t end = data.find('\0');
    const std::string_view text = data.substr(0, end);
    // An empty text is the closing zero, so anything after it is ignored; data without the final
    // zeros still yields its texts.
    if (text.empty())
      break;
    texts.push_back(text);
    data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
  }
  return texts;
}

std::vector<std::string> textsOfMultiString(std::string_view data) {
  const std::vector<std::string_view> views = textViewsOfMultiString(data);
  return std::vector<std::string>(views.begin(), views.end());
}

std::uint32_t dwordOfData(std::string_view data) {
  std::uint32_t value = 0;
  // Fewer than four bytes leave the high bytes zero: 78 56 reads as 0x5678.
  for (std::size_t i = 0; i < 4 && i < data.size(); ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
  return value;
}

}  // namespace platform::sim
