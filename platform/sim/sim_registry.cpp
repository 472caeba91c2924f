/*
 * Serves two registry hives. The local machine tree is shared with the machine and guarded by its
 * lock; the current-user tree lives in this object and is saved whole to a .reg file. Every change
 * takes the root's lock, then (for the machine) the optional folder hold, checks mayChange and
 * takes a snapshot of the user tree. It then changes the tree and calls changed(), which notifies
 * the machine or rewrites the user file. A failed save restores the user tree from the snapshot,
 * and a user file that failed to load at construction leaves the user tree read-only.
 */
#include "platform/sim/sim_registry.h"

#include <algorithm>
#include <cstdlib>

#include "common/atomic_file.h"
#include "platform/sim/reg_file_text.h"

namespace platform::sim {

namespace {

// The non-empty parts of a backslash path, as the tree reads it.
std::vector<std::string_view> keyParts(std::string_view path) {
  // Example: "\\A\\\\B\\" gives {"A", "B"}, and "" gives no parts, meaning the root.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('\\', start), path.size());
    if (end > start)
      parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// A name a .reg file can hold: the file is read line by line and texts end at a zero.
bool storableName(std::string_view name) {
  // The view is built with length 3 so that the zero byte is searched for too; a plain literal
  // would stop before it.
  return name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Also keeps the depth within kMaxKeyDepth and each name within kMaxKeyNameLength UTF-16 units.
bool storableKeyPath(std::string_view path) {
  if (!storableName(path))
    return false;
  const std::vector<std::string_view> parts = keyParts(path);
  return parts.size() <= kMaxKeyDepth &&
         std::all_of(parts.begin(), parts.end(),
                     [](std::string_view part) { return utf16Length(part) <= kMaxKeyNameLength; });
}

}  // namespace

SimRegistry::SimRegistry(RegistryKey& machine, std::recursive_mutex& machineLock,
                         std::function<void()> machineChanged, std::filesystem::path userFile,
                         std::function<std::unique_lock<FolderLock>()> holdMachine)
    : machine_(machine),
      machineLock_(machineLock),
      machineChanged_(std::move(machineChanged)),
      holdMachine_(std::move(holdMachine)),
      userFile_(std::move(userFile)) {
  // A missing user file starts an empty user tree. When existence cannot be checked, the import is
  // still tried and its error kept.
  std::error_code error;
  if (!std::filesystem::exists(userFile_, error) && !error)
    return;
  try {
    importRegFile(userFile_, RegRoot::CurrentUser, user_);
  } catch (const RegFileError& failure) {
    // A non-empty message makes mayChange refuse every user change, and importFile reports it.
    userFileError_ = failure.what();
  }
}

std::filesystem::path SimRegistry::defaultUserFile() {
  return userFileFor(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

// configHome counts only when it is set, non-empty and absolute. Otherwise the base is
// home/.config, or ./.config without a home. Example: configHome "x" with home "/h" gives the base
// /h/.config.
std::filesystem::path SimRegistry::userFileFor(const char* configHome, const char* home) {
  std::filesystem::path base;
  if (configHome && *configHome && std::filesystem::path(configHome).is_absolute())
    base = configHome;
  else
    base = std::filesystem::path(home && *home ? home : ".") / ".config";
  return base / "Corvane" / "user.reg";
}

std::recursive_mutex& SimRegistry::lockOf(RegRoot root) {
  return root == RegRoot::LocalMachine ? machineLock_ : userLock_;
}

// Only the local machine hive has a folder to hold, and only when holdMachine_ was given;
// otherwise the lock is empty.
std::unique_lock<FolderLock> SimRegistry::holdFor(RegRoot root) {
  if (root != RegRoot::LocalMachine || !holdMachine_)
    return {};
  return holdMachine_();
}

RegistryKey& SimRegistry::hiveOf(RegRoot root) {
  return root == RegRoot::LocalMachine ? machine_ : user_;
}

bool SimRegistry::mayChange(RegRoot root) const {
  return root == RegRoot::LocalMachine || userFileError_.empty();
}

// The user tree as Regedit4 text, taken before a change so that changed() can restore it; the
// machine hive needs none.
std::string SimRegistry::userSnapshot(RegRoot root) const {
  if (root == RegRoot::LocalMachine)
    return {};
  return exportRegFile(user_, rootName(RegRoot::CurrentUser), RegFileFormat::Regedit4);
}

// For the user hive the whole tree is written atomically. When that fails, the tree is rebuilt
// from userBefore under its own root name so memory matches the file again, and false is returned.
bool SimRegistry::changed(RegRoot root, const std::string& userBefore) {
  if (root == RegRoot::LocalMachine) {
    if (machineChanged_)
      machineChanged_();
    return true;
  }
  try {
    std::error_code ignored;  // a failure to make the folder shows in the write
    std::filesystem::create_directories(userFile_.parent_path(), ignored);
    common::writeFileAtomically(userFile_, userSnapshot(root));
    return true;
  } catch (const common::FileError&) {
    RegistryKey restored(user_.name());
    importRegFile(userBefore, userFile_.string(), RegRoot::CurrentUser, restored);
    user_ = std::move(restored);
    return false;
  }
}

bool SimRegistry::keyExists(RegRoot root, const std::string& path) {
  std::lock_guard lock(lockOf(root));
  return hiveOf(root).find(path) != nullptr;
}

// An existing key returns true before mayChange is checked, so asking for it works even when the
// user tree is read-only.
bool SimRegistry::createKey(RegRoot root, const std::string& path) {
  if (!storableKeyPath(path))
    return false;
  std::lock_guard lock(lockOf(root));
  const std::unique_lock held = holdFor(root);
  RegistryKey& hive = hiveOf(root);
  if (hive.find(path))
    return true;
  if (!mayChange(root))
    return false;
  const std::string before = userSnapshot(root);
  hive.create(path);
  return changed(root, before);
}

std::optional<RegKind> SimRegistry::valueKind(RegRoot root, const std::string& path,
                                              const std::string& name) {
  std::lock_guard lock(lockOf(root));
  const RegistryKey* key = hiveOf(root).find(path);
  const RegValue* value = key ? key->value(name) : nullptr;
  if (!value)
    return std::nullopt;
  return value->kind;
}

std::optional<std::string> SimRegistry::readText(RegRoot root, const std::string& path,
                                                 const std::string& name) {
  std::lock_guard lock(lockOf(root));
  const RegistryKey* key = hiveOf(root).find(path);
  const RegValue* value = key ? key->value(name) : nullptr;
  if (!value || (value->kind != RegKind::String && value->kind != RegKind::ExpandString))
    return std::nullopt;
  return textOfData(value->data);
}

// The key must exist already, and the value is always stored as a String.
bool SimRegistry::writeText(RegRoot root, const std::string& path, const std::string& name,
                            const std::string& value) {
  if (!storableName(name))
    return false;
  std::lock_guard lock(lockOf(root));
  const std::unique_lock held = holdFor(root);
  RegistryKey* key = hiveOf(root).find(path);
  if (!key || !mayChange(root))
    return false;
  const std::string before = userSnapshot(root);
  const RegValue* existing = key->value(name);  // an overwritten value keeps its name's case
  key->setValue(RegValue{existing ? existing->name : name, RegKind::String, stringData(value)});
  return changed(root, before);
}

std::optional<std::string> SimRegistry::readBytes(RegRoot root, const std::string& path,
                                                  const std::string& name, std::size_t maxBytes) {
  std::lock_guard lock(lockOf(root));
  const RegistryKey* key = hiveOf(root).find(path);
  const RegValue* value = key ? key->value(name) : nullptr;
  // A value over maxBytes gives nothing, the same as a missing one.
  if (!value || value->data.size() > maxBytes)
    return std::nullopt;
  return value->data;
}

std::vector<std::string> SimRegistry::subkeyNames(RegRoot root, const std::string& path) {
  std::lock_guard lock(lockOf(root));
  std::vector<std::string> names;
  if (const RegistryKey* key = hiveOf(root).find(path))
    for (const auto& child : key->children())
      names.push_back(child->name());
  // Names are sorted with namesLess, whatever order the children are kept in.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return namesLess(a, b); });
  return names;
}

std::vector<RegValue> SimRegistry::values(RegRoot root, const std::string& path) {
  std::lock_guard lock(lockOf(root));
  const RegistryKey* key = hiveOf(root).find(path);
  return key ? key->values() : std::vector<RegValue>{};
}

bool SimRegistry::deleteKeyTree(RegRoot root, const std::string& path) {
  const std::vector<std::string_view> parts = keyParts(path);
  if (parts.empty())
    return false;  // a root cannot be deleted
  std::lock_guard lock(lockOf(root));
  const std::unique_lock held = holdFor(root);
  RegistryKey* parent = &hiveOf(root);
  // Walks to the parent of the last part; a missing step ends with null and false.
  for (std::size_t i = 0; parent && i + 1 < parts.size(); ++i)
    parent = parent->find(parts[i]);
  if (!parent || !parent->find(parts.back()) || !mayChange(root))
    return false;
  const std::string before = userSnapshot(root);
  parent->removeChild(parts.back());
  return changed(root, before);
}

bool SimRegistry::exportKey(RegRoot root, const std::string& path,
                            const std::filesystem::path& filePath, RegFileFormat format) {
  std::string bytes;
  {
    std::lock_guard lock(lockOf(root));
    const RegistryKey* key = &hiveOf(root);
    // The path is rebuilt from each key's stored name, so the export uses the tree's letter case.
    // The text is made under the lock and written to the file after the lock is released.
    std::string fullPath(rootName(root));
    for (const std::string_view part : keyParts(path)) {
      key = key->find(part);
      if (!key)
        return false;
      fullPath += "\\" + key->name();
    }
    bytes = exportRegFile(*key, fullPath, format);
  }
  try {
    common::writeFileAtomically(filePath, bytes);
    return true;
  } catch (const common::FileError&) {
    return false;
  }
}

bool SimRegistry::importFile(RegRoot root, const std::filesystem::path& filePath,
                             std::string& errorText) {
  // The file is read before any lock is taken, and only up to kMaxRegFileBytes.
  std::string bytes;
  try {
    bytes = common::readFile(filePath, kMaxRegFileBytes);
  } catch (const common::FileError& failure) {
    errorText = failure.what();
    return false;
  }
  std::lock_guard lock(lockOf(root));
  const std::unique_lock held = holdFor(root);
  if (!mayChange(root)) {
    errorText = userFileError_;
    return false;
  }
  const std::string before = userSnapshot(root);
  try {
    importRegFile(bytes, common::pathText(filePath), root, hiveOf(root));
  } catch (const RegFileError& failure) {
    errorText = failure.what();
    return false;
  }
  // For the user hive, a failed save has already restored the tree from the snapshot.
  if (!changed(root, before)) {
    errorText = "the registry could not be saved";
    return false;
  }
  return true;
}

}  // namespace platform::sim
