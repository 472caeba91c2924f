/*
 * Simulates the service control manager over the Services key of the computer's registry hive.
 * Each subkey with a DWORD Type is a service, and its configuration, start type and delete mark
 * live in its values, while its run state lives only in memory in Run records driven by
 * ServiceBehaviour rules and the clock. Every public call takes the hive's recursive mutex, and
 * calls that may change the registry also hold the listener's folder lock; the listener's
 * registryChanged answer decides whether a change is kept or undone. Runs advance lazily:
 * settled() moves a run through every phase that has ended whenever it is read. The service list
 * is cached in sorted order and refreshed when the registry's change counter moves, and failures
 * leave their code in a per-thread last error.
 */
#include "platform/sim/sim_scm.h"

#include <algorithm>
#include <string_view>

#include "common/text.h"

namespace platform::sim {

namespace {

// Per thread, so lastError() answers for the calling thread's own last call even when several
// threads share one manager.
thread_local std::uint32_t threadLastError = err::Success;

constexpr const char* kServicesPath = "SYSTEM\\CurrentControlSet\\Services";
// validServiceName refuses names longer than this.
constexpr std::size_t kMaxServiceNameLength = 256;
// Returned by the calls that write a service's registry values when the listener's registryChanged
// refuses the change and the write is undone.
constexpr std::uint32_t kRegistryIoFailed = 1016;
// The error quoted for a dependency whose own start hangs, as bringUp's outcomeError chooses it.
constexpr std::uint32_t kServiceRequestTimeout = 1053;

// The records of the service control manager: identifiers with their severity bits, and the
// texts its insertion strings use.
namespace record {
constexpr std::uint16_t Error = 1;
constexpr std::uint16_t Information = 4;
constexpr std::uint32_t ErrorSeverity = 0xC0000000;
constexpr std::uint32_t InformationSeverity = 0x40000000;
constexpr std::uint32_t StartFailed = ErrorSeverity | 7000;
constexpr std::uint32_t DependencyFailed = ErrorSeverity | 7001;
constexpr std::uint32_t GroupFailed = ErrorSeverity | 7002;
constexpr std::uint32_t HungOnStarting = ErrorSeverity | 7022;
constexpr std::uint32_t TerminatedWithError = ErrorSeverity | 7023;
constexpr std::uint32_t TerminatedWithSpecificError = ErrorSeverity | 7024;
constexpr std::uint32_t ControlSent = InformationSeverity | 7035;
constexpr std::uint32_t EnteredState = InformationSeverity | 7036;
constexpr std::uint32_t StartTypeChanged = InformationSeverity | 7040;
// The platform writes no record of its own for a delete mark; this one is the computer's.
constexpr std::uint32_t MarkedForDeletion = InformationSeverity | 7990;
}  // namespace record

// An error number as such records quote it, for the description to explain.
std::string quotedError(std::uint32_t error) {
  // For example, 5 becomes "%5".
  std::string quoted(1, '%');
  return quoted.append(std::to_string(error));
}

std::string_view startTypeWords(std::uint32_t startType) {
  // Any value other than the four named start types, Disabled among them, reads as "disabled".
  switch (startType) {
    case start::Boot:
      return "boot start";
    case start::System:
      return "system start";
    case start::Automatic:
      return "auto start";
    case start::Manual:
      return "demand start";
    default:
      return "disabled";
  }
}

// Access rights of service handles and of the manager.
namespace right {
// Manager rights reuse the low bit values of service rights (ManagerConnect and QueryConfig are
// both 0x1); which one a bit means depends on the kind of handle it is checked on.
constexpr std::uint32_t QueryConfig = 0x1;
constexpr std::uint32_t ChangeConfig = 0x2;
constexpr std::uint32_t QueryStatus = 0x4;
constexpr std::uint32_t EnumerateDependents = 0x8;
constexpr std::uint32_t Start = 0x10;
constexpr std::uint32_t Stop = 0x20;
constexpr std::uint32_t PauseContinue = 0x40;
constexpr std::uint32_t Interrogate = 0x80;
constexpr std::uint32_t UserDefined = 0x100;
constexpr std::uint32_t Delete = 0x10000;
constexpr std::uint32_t ReadControl = 0x20000;
constexpr std::uint32_t ManagerConnect = 0x1;
constexpr std::uint32_t ManagerEnumerate = 0x4;
constexpr std::uint32_t GenericRead = 0x80000000;
constexpr std::uint32_t GenericWrite = 0x40000000;
constexpr std::uint32_t GenericExecute = 0x20000000;
constexpr std::uint32_t GenericAll = 0x10000000;
}  // namespace right

// Generic rights as the service control manager maps them on a service handle.
std::uint32_t serviceAccess(std::uint32_t requested) {
  // Strips the four generic bits first, then ORs in the specific rights each maps to; GenericRead
  // alone gives 0x2008D, that is ReadControl, QueryConfig, QueryStatus, Interrogate and
  // EnumerateDependents.
  std::uint32_t access = requested & ~(right::GenericRead | right::GenericWrite |
                                       right::GenericExecute | right::GenericAll);
  if (requested & right::GenericRead)
    access |= right::ReadControl | right::QueryConfig | right::QueryStatus | right::Interrogate |
              right::EnumerateDependents;
  if (requested & right::GenericWrite)
    access |= right::ReadControl | right::ChangeConfig;
  if (requested & right::GenericExecute)
    access |=
        right::ReadControl | right::Start | right::Stop | right::PauseContinue | right::UserDefined;
  if (requested & right::GenericAll)
    access |= access::ServiceAll;
  return access;
}

std::uint32_t managerAccess(std::uint32_t requested) {
  // Read or execute only add ManagerConnect and ManagerEnumerate; a request of 0 still yields 0x1
  // because connect is added at the end.
  std::uint32_t access = requested & ~(right::GenericRead | right::GenericWrite |
                                       right::GenericExecute | right::GenericAll);
  if (requested & (right::GenericRead | right::GenericExecute))
    access |= right::ManagerConnect | right::ManagerEnumerate;
  if (requested & right::GenericAll)
    access |= access::ScManagerAll;
  return access | right::ManagerConnect;  // every manager handle may connect
}

std::optional<std::uint32_t> dwordValue(const RegistryKey& key, std::string_view name) {
  const RegValue* value = key.value(name);
  // Only a value of DWORD kind counts; a missing value and one of another kind both give nullopt,
  // so the callers' value_or defaults cover both.
  if (!value || value->kind != RegKind::Dword)
    return std::nullopt;
  return dwordOfData(value->data);
}

// The text of a string value, read in place: valid while the value stays as it is.
std::string_view textValue(const RegistryKey& key, std::string_view name) {
  const RegValue* value = key.value(name);
  if (!value || (value->kind != RegKind::String && value->kind != RegKind::ExpandString))
    return {};
  // Cut at the first NUL, so a terminator carried in the data is not part of the text; a missing
  // value or one of any other kind reads as empty.
  const std::string_view data = value->data;
  return data.substr(0, data.find('\0'));
}

// The texts of a multi-string value, or the text of a string value that has one; read in place.
std::vector<std::string_view> multiStringValue(const RegistryKey& key, std::string_view name) {
  const RegValue* value = key.value(name);
  if (!value)
    return {};
  if (value->kind == RegKind::MultiString)
    return textViewsOfMultiString(value->data);
  // A plain or expandable string stands for a one-element list; an empty one gives no elements.
  const std::string_view text = textValue(key, name);
  if (!text.empty())
    return {text};
  return {};
}

std::optional<RegValue> valueCopy(const RegistryKey& key, std::string_view name) {
  const RegValue* value = key.value(name);
  return value ? std::optional<RegValue>(*value) : std::nullopt;
}

// Pairs with valueCopy to undo a write: a value that existed is put back as copied, and one that
// did not exist is removed again.
void restoreValue(RegistryKey& key, std::string_view name, const std::optional<RegValue>& value) {
  if (value)
    key.setValue(*value);
  else
    key.removeValue(name);
}

bool markedForDelete(const RegistryKey& key) {
  // A missing or non-DWORD DeleteFlag counts as not marked.
  return dwordValue(key, "DeleteFlag").value_or(0) != 0;
}

std::uint32_t startTypeOf(const RegistryKey& key) {
  // A missing or non-DWORD Start value reads as Manual.
  return dwordValue(key, "Start").value_or(start::Manual);
}

std::string_view displayNameOf(const RegistryKey& key) {
  const std::string_view name = textValue(key, "DisplayName");
  // Falls back to the key's own name as written, not lower-cased.
  return name.empty() ? std::string_view(key.name()) : name;
}

// The computer's SystemRoot, as NT keeps it beside its version; C:\WINDOWS when it has none.
std::string_view systemRootOf(const RegistryKey& hklm) {
  const RegistryKey* version = hklm.find("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
  const std::string_view root = version ? textValue(*version, "SystemRoot") : std::string_view();
  return root.empty() ? "C:\\WINDOWS" : root;
}

// `text` into `expanded` with its "%name%" references expanded as the platform expands them, with
// the variables the service control manager has: SystemRoot and windir (the computer's
// SystemRoot) and SystemDrive (its drive), in any letter case. An unknown or empty name stays as
// written, with its "%" signs, and so does a "%" that is not closed.
void expandEnvironmentReferences(std::string_view text, std::string_view systemRoot,
                                 std::string& expanded) {
  expanded.clear();
  std::size_t position = 0;
  // Each pass copies the text up to the next "%" and looks for its closing "%"; after any
  // reference, known or not, scanning resumes past the closing sign, so that sign never opens
  // another reference. For example "%x%SystemRoot%" stays as written, because "%x%" is unknown and
  // the last "%" has no partner.
  while (position < text.size()) {
    const std::size_t open = text.find('%', position);
    const std::size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
    if (close == std::string_view::npos) {
      expanded += text.substr(position);
      break;
    }
    expanded += text.substr(position, open - position);
    const std::string_view name = text.substr(open + 1, close - open - 1);
    if (common::equalsIgnoreCase(name, "SystemRoot") || common::equalsIgnoreCase(name, "windir"))
      expanded += systemRoot;
    else if (common::equalsIgnoreCase(name, "SystemDrive"))
      expanded += systemRoot.substr(0, systemRoot.find('\\'));
    else
      expanded += text.substr(open, close - open + 1);
    position = close + 1;
  }
}

// The ImagePath as the configuration query answers it, into `path`: an expandable one expanded.
void readImagePath(const RegistryKey& key, const RegistryKey& hklm, std::string& path) {
  const std::string_view text = textValue(key, "ImagePath");
  const RegValue* value = key.value("ImagePath");
  // Only an expandable string is expanded; a plain string is copied as is, and a missing value or
  // any other kind gives an empty path, since textValue reads it as empty.
  if (!value || value->kind != RegKind::ExpandString)
    path.assign(text);
  else
    expandEnvironmentReferences(text, systemRootOf(hklm), path);
}

// The configuration of a service as its key holds it.
ServiceConfig configOfKey(const RegistryKey& key, const RegistryKey& hklm) {
  ServiceConfig config;
  // Missing DWORDs read as 0 here; the start type defaults to Manual through startTypeOf.
  config.serviceType = dwordValue(key, "Type").value_or(0);
  config.startType = startTypeOf(key);
  config.errorControl = dwordValue(key, "ErrorControl").value_or(0);
  readImagePath(key, hklm, config.binaryPathName);
  config.loadOrderGroup.assign(textValue(key, "Group"));
  config.tagId = dwordValue(key, "Tag").value_or(0);
  // Builds a NUL-separated list ended by an extra NUL, services first and then groups marked by a
  // leading "+": DependOnService {"a"} with DependOnGroup {"g"} gives "a\0+g\0\0". With neither
  // value the string stays empty rather than holding a lone NUL.
  for (const std::string_view dependency : multiStringValue(key, "DependOnService")) {
    config.dependencies += dependency;
    config.dependencies.push_back('\0');
  }
  for (const std::string_view group : multiStringValue(key, "DependOnGroup")) {
    config.dependencies.push_back('+');
    config.dependencies += group;
    config.dependencies.push_back('\0');
  }
  if (!config.dependencies.empty())
    config.dependencies.push_back('\0');
  config.serviceStartName.assign(textValue(key, "ObjectName"));
  // A process service with no ObjectName is reported as running under LocalSystem; other types
  // keep an empty name.
  if (config.serviceStartName.empty() &&
      (config.serviceType & (svctype::OwnProcess | svctype::ShareProcess)))
    config.serviceStartName = "LocalSystem";
  config.displayName.assign(displayNameOf(key));
  return config;
}

bool isPending(std::uint32_t state) {
  return state == state::StartPending || state == state::StopPending ||
         state == state::PausePending || state == state::ContinuePending;
}

bool validServiceName(const std::string& name) {
  // A name must be 1 to 256 characters and hold neither kind of slash.
  return !name.empty() && name.size() <= kMaxServiceNameLength &&
         name.find_first_of("\\/") == std::string::npos;
}

}  // namespace

SimScm::SimScm(RegistryKey& hklm, std::recursive_mutex& hklmLock, Clock& clock,
               ServiceBehaviours behaviours, ScmChangeListener listener)
    : hklm_(hklm),
      mutex_(hklmLock),
      clock_(clock),
      behaviours_(behaviours.begin(), behaviours.end()),
      listener_(std::move(listener)),
      lastTick_(clock.tickCount()) {
  // The hive lock is held because run() reads the clock and removeDeletedServices() reads and may
  // change the Services key.
  std::lock_guard lock(mutex_);
  // In name order, so that the runs lie in memory in the order in which the services are listed.
  for (const auto& [name, behaviour] : behaviours)
    run(name);
  // Services still marked for deletion when the computer was saved go now if they are stopped; no
  // handles exist yet, so only their run state can keep them.
  removeDeletedServices();
}

// Milliseconds since the manager was created, carried past the wrap of the 32-bit tick count.
std::int64_t SimScm::now() {
  const std::uint32_t tick = clock_.tickCount();
  // The difference is taken in 32 bits, so it stays right across a wrap of the tick count: going
  // from 0xFFFFFFF0 to 0x10 adds 32 ms.
  nowMs_ += static_cast<std::uint32_t>(tick - lastTick_);
  lastTick_ = tick;
  return nowMs_;
}

bool SimScm::fail(std::uint32_t error) {
  // Stores the error for this thread and returns false, so callers can write `return fail(...)`.
  threadLastError = error;
  return false;
}

ScHandle SimScm::failHandle(std::uint32_t error) {
  threadLastError = error;
  return 0;
}

bool SimScm::keepRegistryChange() {
  // With no listener every change is kept; otherwise the listener decides, and a false answer
  // makes the caller undo its write.
  return !listener_.registryChanged || listener_.registryChanged();
}

std::unique_lock<FolderLock> SimScm::holdFolder() {
  // An empty lock when the listener gives none, so callers hold the result the same way either
  // way.
  return listener_.holdFolder ? listener_.holdFolder() : std::unique_lock<FolderLock>();
}

void SimScm::writeEvent(std::uint16_t type, std::uint32_t eventId, std::vector<std::string> strings,
                        std::int64_t at) {
  // A record carries the age of the moment it describes, now minus `at`, rather than the time of
  // writing; a moment still in the future counts as age 0.
  if (listener_.eventWritten)
    listener_.eventWritten(
        ScmEvent{type, eventId, std::move(strings), std::max<std::int64_t>(now() - at, 0)});
}

std::string SimScm::displayName(const std::string& lowerName) {
  const ServiceKey* service = findService(lowerName);
  // For a name with no service the lower-case name itself is shown.
  return service ? service->displayName : lowerName;
}

void SimScm::adoptBehaviours(ServiceBehaviours behaviours) {
  std::lock_guard lock(mutex_);
  // Cached service entries hold pointers into behaviours_ and runs_, both of which this replaces
  // or thins; resetting the read mark below makes the next serviceKeys() call point them again.
  behaviours_ = {behaviours.begin(), behaviours.end()};
  std::vector<std::string> changed;
  // Runs whose lasting state differs from the new behaviour's state are dropped and recreated from
  // the new rules; the others keep their current phase and timing. Names are gathered first
  // because erasing from runs_ while walking it would break the loop.
  for (const auto& [name, current] : runs_)
    if (lastingState(name) != behaviour(name).state)
      changed.push_back(name);
  for (const std::string& name : changed) {
    runs_.erase(name);
    run(name);
  }
  serviceKeysRead_ = 0;  // their runs and rules are new
}

std::uint32_t SimScm::lastError() const {
  return threadLastError;
}

const SimScm::ServiceKey* SimScm::serviceOf(ScHandle handle, std::uint32_t neededAccess) {
  const auto found = handles_.find(handle);
  // A manager handle is refused as invalid here. The access check comes before the existence
  // check, so a handle whose key was removed still reports AccessDenied for a right it lacks, and
  // a needed access of 0 only validates the handle.
  if (found == handles_.end() || found->second.manager) {
    fail(err::InvalidHandle);
    return nullptr;
  }
  if ((found->second.access & neededAccess) != neededAccess) {
    fail(err::AccessDenied);
    return nullptr;
  }
  const ServiceKey* service = serviceOf(found->second);
  if (!service) {
    fail(err::ServiceDoesNotExist);  // its key was removed through the registry
    return nullptr;
  }
  return service;
}

const SimScm::ServiceKey* SimScm::serviceOf(Handle& open) {
  const std::vector<ServiceKey>& keys = serviceKeys();
  // While the list has not been rebuilt since the handle last found its service, the stored
  // position still names the same key, and the Type check tells whether it is still a service;
  // otherwise the name is searched again and position and stamp are refreshed.
  if (open.keysStamp == serviceKeysStamp_)
    return keys[open.position].type ? &keys[open.position] : nullptr;
  const ServiceKey* service = findService(open.serviceName);
  if (service) {
    open.position = static_cast<std::size_t>(service - keys.data());
    open.keysStamp = serviceKeysStamp_;
  }
  return service;
}

RegistryKey* SimScm::servicesKey() const {
  return hklm_.find(kServicesPath);
}

const std::vector<SimScm::ServiceKey>& SimScm::serviceKeys() {
  // Two levels of caching: nothing is reread while the global change counter is the one last read;
  // any registry change rereads each entry's values, and only a change of the Services key's
  // children rebuilds and re-sorts the list, which is what moves serviceKeysStamp_.
  const std::uint64_t change = RegistryKey::lastChange();
  if (change == serviceKeysRead_)
    return serviceKeys_;
  const RegistryKey* services = servicesKey();
  // A missing Services key counts as stamp 0.
  const std::uint64_t stamp = services ? services->childrenStamp() : 0;
  if (stamp != serviceKeysStamp_) {
    serviceKeys_.clear();
    if (services) {
      for (const auto& child : services->children()) {
        ServiceKey& entry = serviceKeys_.emplace_back();
        entry.lowerName = common::toLowerAscii(child->name());
        entry.name = child->name();
        entry.key = child.get();
      }
    }
    // Sorted by lower-case name, so lookups are case-insensitive binary searches and enumeration
    // follows that order.
    std::sort(serviceKeys_.begin(), serviceKeys_.end(),
              [](const ServiceKey& a, const ServiceKey& b) { return a.lowerName < b.lowerName; });
    serviceKeysStamp_ = stamp;
  }
  for (ServiceKey& entry : serviceKeys_) {
    entry.type = dwordValue(*entry.key, "Type");
    entry.displayName.assign(displayNameOf(*entry.key));
    entry.markedForDelete = markedForDelete(*entry.key);
    // Keys without a DWORD Type stay in the list with no run, so positions stay aligned with the
    // keys, and findService treats them as absent.
    entry.run = entry.type ? &run(entry.lowerName) : nullptr;
    entry.rules = &behaviour(entry.lowerName);
  }
  // Every cached configuration is dropped after any registry change, since configOf builds it from
  // values that may have changed.
  configs_.assign(serviceKeys_.size(), std::nullopt);
  serviceKeysRead_ = change;
  return serviceKeys_;
}

const ServiceConfig& SimScm::configOf(const ServiceKey& service) {
  // `service` must be an element of serviceKeys_, because its index there selects the cache slot;
  // the configuration is built on the first request after each reread.
  std::optional<ServiceConfig>& config =
      configs_[static_cast<std::size_t>(&service - serviceKeys_.data())];
  if (!config)
    config = configOfKey(*service.key, hklm_);
  return *config;
}

// A search of the sorted keys rather than a hash: services are mostly asked for in the order in
// which they were listed, so each search runs through the keys its predecessor has just read.
const SimScm::ServiceKey* SimScm::findService(const std::string& lowerName) {
  const std::vector<ServiceKey>& keys = serviceKeys();
  const auto found = std::lower_bound(
      keys.begin(), keys.end(), lowerName,
      [](const ServiceKey& key, const std::string& name) { return key.lowerName < name; });
  // Found only when the same lower-case name exists and its key has a DWORD Type.
  if (found == keys.end() || found->lowerName != lowerName || !found->type)
    return nullptr;
  return &*found;
}

RegistryKey* SimScm::serviceKey(const std::string& lowerName) {
  const ServiceKey* service = findService(lowerName);
  return service ? service->key : nullptr;
}

const ServiceBehaviour& SimScm::behaviour(const std::string& lowerName) const {
  // A service with no behaviour of its own uses a default-constructed one, shared by all such
  // services.
  static const ServiceBehaviour defaults;
  const auto found = behaviours_.find(lowerName);
  return found == behaviours_.end() ? defaults : found->second;
}

SimScm::Run& SimScm::run(const std::string& lowerName) {
  // Runs are created on first use and then persist across registry rereads, so a service's state
  // survives changes of its key.
  auto found = runs_.find(lowerName);
  if (found != runs_.end())
    return found->second;
  const ServiceBehaviour& rules = behaviour(lowerName);
  Run initial;
  initial.state = rules.state;
  initial.begin = now();
  // A service that starts out running but whose outcome is Exits stops by itself startMs after its
  // run is created.
  if (rules.state == state::Running && rules.outcome == StartOutcome::Exits)
    initial.idleExit = initial.begin + rules.startMs;
  initial.hangWritten = true;  // a hung start kept from before is no new record
  return runs_.emplace(lowerName, initial).first->second;
}

// Moves the run through every phase that has ended by now, writing the records of the states it
// enters.
SimScm::Run& SimScm::settled(const std::string& lowerName) {
  return settled(run(lowerName), behaviour(lowerName), lowerName);
}

SimScm::Run& SimScm::settled(const ServiceKey& service) {
  return settled(*service.run, *service.rules, service.lowerName);
}

SimScm::Run& SimScm::settled(Run& current, const ServiceBehaviour& rules,
                             const std::string& lowerName) {
  // The time is read once, and each phase is compared against its own deadline, so one call can
  // cross several phases.
  const std::int64_t time = now();
  const auto entered = [&](std::uint32_t state, const char* word, std::int64_t at) {
    current.state = state;
    writeEvent(record::Information, record::EnteredState, {displayName(lowerName), word}, at);
  };
  const auto reachRunning = [&](std::int64_t at) {
    current.exitCode = 0;
    if (rules.outcome == StartOutcome::Exits)
      current.idleExit = at + rules.startMs;
    entered(state::Running, "running", at);
  };
  for (;;) {
    switch (current.state) {
      case state::StartPending: {
        const std::int64_t due = current.begin + rules.startMs;
        if (time < due)
          return current;
        // A hang keeps StartPending for good; its record is written once, only after scheduleStart
        // has cleared hangWritten.
        if (rules.outcome == StartOutcome::Hangs) {
          if (!current.hangWritten)
            writeEvent(record::Error, record::HungOnStarting, {displayName(lowerName)}, due);
          current.hangWritten = true;
          return current;
        }
        if (rules.outcome == StartOutcome::Fails) {
          current.state = state::Stopped;
          current.exitCode = rules.exitCode;
          writeEvent(record::Error, record::StartFailed,
                     {displayName(lowerName), quotedError(rules.exitCode)}, due);
          return current;
        }
        // Continuing lets a run that then exits idle also stop in this call: with begin 1000,
        // startMs 500 and outcome Exits, a read at 2100 enters running at 1500 and stops at 2000,
        // each record with its own time.
        reachRunning(due);
        continue;
      }
      case state::Running: {
        if (!current.idleExit || time < *current.idleExit)
          return current;
        const std::int64_t at = *current.idleExit;
        current.exitCode = rules.exitCode;
        current.idleExit.reset();
        // A service-specific exit quotes its own code unquoted, any other nonzero exit code is
        // quoted, and a zero exit writes only the stopped record.
        if (rules.exitCode == err::ServiceSpecificError)
          writeEvent(record::Error, record::TerminatedWithSpecificError,
                     {displayName(lowerName), std::to_string(rules.serviceSpecificExitCode)}, at);
        else if (rules.exitCode != 0)
          writeEvent(record::Error, record::TerminatedWithError,
                     {displayName(lowerName), quotedError(rules.exitCode)}, at);
        entered(state::Stopped, "stopped", at);
        return current;
      }
      case state::StopPending:
        if (time < current.begin + rules.stopMs)
          return current;
        // A requested stop always ends with exit code 0, whatever the rules' exitCode.
        current.exitCode = 0;
        entered(state::Stopped, "stopped", current.begin + rules.stopMs);
        return current;
      case state::PausePending:
        if (time < current.begin + rules.pauseMs)
          return current;
        entered(state::Paused, "paused", current.begin + rules.pauseMs);
        return current;
      case state::ContinuePending:
        if (time < current.begin + rules.continueMs)
          return current;
        reachRunning(current.begin + rules.continueMs);
        continue;
      // Stopped and Paused have no timed phase to leave.
      default:
        return current;
    }
  }
}

ServiceStatus SimScm::statusOf(const ServiceKey& service) {
  const Run& current = settled(service);
  const ServiceBehaviour& rules = *service.rules;
  ServiceStatus status;
  status.serviceType = service.type.value_or(0);
  status.currentState = current.state;
  status.win32ExitCode = current.exitCode;
  if (current.exitCode == err::ServiceSpecificError)
    status.serviceSpecificExitCode = rules.serviceSpecificExitCode;
  // Controls are offered only while running or paused; pending states and Stopped accept none.
  if (current.state == state::Running || current.state == state::Paused) {
    status.controlsAccepted = (rules.acceptsStop ? control::AcceptStop : 0) |
                              (rules.acceptsPause ? control::AcceptPauseContinue : 0);
  }
  if (isPending(current.state)) {
    const std::uint32_t duration = current.state == state::StartPending   ? rules.startMs
                                   : current.state == state::StopPending  ? rules.stopMs
                                   : current.state == state::PausePending ? rules.pauseMs
                                                                          : rules.continueMs;
    const std::int64_t elapsed = now() - current.begin;
    // The checkpoint counts the equal slices of the phase already passed, capped at checkPoints:
    // with a 3000 ms phase and two checkpoints, 1600 ms elapsed gives 1600*3/3000 = 1 and 2999
    // gives 2. A phase that begins in the future, has zero length or has no checkpoints leaves the
    // field untouched.
    if (elapsed > 0 && duration > 0 && rules.checkPoints > 0) {
      const std::int64_t reached = elapsed * (rules.checkPoints + 1) / duration;
      status.checkPoint =
          static_cast<std::uint32_t>(std::min<std::int64_t>(reached, rules.checkPoints));
    }
    status.waitHint = rules.waitHint;
  }
  return status;
}

// The state the service's run leads to when left alone, which is what the computer keeps.
std::uint32_t SimScm::lastingState(const std::string& lowerName) {
  // The listener saves this rather than the current state, so a stop pending is kept as Stopped
  // and a running service due to exit idle as Stopped.
  const Run& current = settled(lowerName);
  const ServiceBehaviour& rules = behaviour(lowerName);
  switch (current.state) {
    case state::StartPending:
      if (rules.outcome == StartOutcome::Hangs)
        return state::StartPending;
      return rules.outcome == StartOutcome::Runs ? state::Running : state::Stopped;
    case state::Running:
      return current.idleExit ? state::Stopped : state::Running;
    case state::ContinuePending:
      return rules.outcome == StartOutcome::Exits ? state::Stopped : state::Running;
    case state::PausePending:
      return state::Paused;
    case state::StopPending:
      return state::Stopped;
    default:
      return current.state;
  }
}

void SimScm::reportRunState(const std::string& lowerName) {
  if (!listener_.runStateChanged)
    return;
  const RegistryKey* key = serviceKey(lowerName);
  // The key's own spelling is reported while the key exists.
  listener_.runStateChanged(key ? key->name() : lowerName, lastingState(lowerName));
}

ScHandle SimScm::openSCManager(std::uint32_t access) {
  std::lock_guard lock(mutex_);
  const std::unique_lock held = holdFolder();
  const ScHandle handle = nextHandle_++;
  // A manager handle carries no service name and its access mapped by managerAccess.
  handles_[handle] = Handle{true, {}, managerAccess(access), 0, 0};
  threadLastError = err::Success;
  return handle;
}

bool SimScm::enumServicesStatus(ScHandle manager, std::uint32_t types, std::uint32_t states,
                                std::size_t bufferSize, std::vector<EnumServiceEntry>& entries,
                                std::size_t& bytesNeeded, std::uint32_t& resumeIndex) {
  std::lock_guard lock(mutex_);
  bytesNeeded = 0;
  const auto found = handles_.find(manager);
  if (found == handles_.end() || !found->second.manager)
    return fail(err::InvalidHandle);
  if (!(found->second.access & right::ManagerEnumerate))
    return fail(err::AccessDenied);
  constexpr std::uint32_t kKnownTypes = 0x3F | svctype::Interactive;
  // `types` must name at least one kind in its low six bits and may add only Interactive beyond
  // them; `states` must be nonzero and no greater than EnumAll.
  if ((types & 0x3F) == 0 || (types & ~kKnownTypes) != 0)
    return fail(err::InvalidParameter);
  if (states < 1 || states > state::EnumAll)
    return fail(err::InvalidParameter);
  // Marked services that can go are removed first, so they never appear in the listing.
  removeDeletedServices();

  std::size_t used = 0;
  bool full = false;
  std::uint32_t position = 0;
  std::uint32_t nextResume = resumeIndex;
  for (const ServiceKey& service : serviceKeys()) {
    if (!service.type || (*service.type & types & 0x3F) == 0)
      continue;
    // `position` counts services of a requested type, this one included; with resumeIndex 2 the
    // first two are skipped and the listing starts at the third.
    if (position++ < resumeIndex)
      continue;
    const std::string& keyName = service.name;
    // Past what fits, an entry only adds its size, and needs its state only for a state filter.
    if (full && states == state::EnumAll) {
      bytesNeeded += enumEntryBytes(keyName, service.displayName);
      continue;
    }
    EnumServiceEntry entry{keyName, service.displayName, statusOf(service)};
    const bool active = entry.status.currentState != state::Stopped;
    // Bit 1 of `states` asks for active services, meaning any state but Stopped, bit 2 for stopped
    // ones. A service filtered out before the buffer fills still moves the resume point past it.
    if (!(states & (active ? 1u : 2u))) {
      if (!full)
        nextResume = position;
      continue;
    }
    const std::size_t size = enumEntryBytes(entry);
    if (!full && used + size <= bufferSize) {
      used += size;
      entries.push_back(std::move(entry));
      nextResume = position;
    } else {
      full = true;
      bytesNeeded += size;
    }
  }
  // With five matching services and room for two, the call returns the first two, bytesNeeded
  // holds the sizes of the other three, resumeIndex becomes 2 and the last error is MoreData;
  // calling again with that index continues at the third.
  if (full) {
    resumeIndex = nextResume;
    return fail(err::MoreData);
  }
  // A complete listing resets resumeIndex to 0 for a fresh start next time.
  resumeIndex = 0;
  threadLastError = err::Success;
  return true;
}

ScHandle SimScm::openService(ScHandle manager, const std::string& serviceName,
                             std::uint32_t access) {
  std::lock_guard lock(mutex_);
  const auto found = handles_.find(manager);
  if (found == handles_.end() || !found->second.manager)
    return failHandle(err::InvalidHandle);
  if (!validServiceName(serviceName))
    return failHandle(err::InvalidName);
  // Names match regardless of ASCII case; the handle keeps the lower-case name.
  const std::string name = common::toLowerAscii(serviceName);
  const ServiceKey* service = findService(name);
  if (!service)
    return failHandle(err::ServiceDoesNotExist);
  if (service->markedForDelete)
    return failHandle(err::ServiceMarkedForDelete);
  const ScHandle handle = nextHandle_++;
  // The position and stamp let serviceOf skip the search while the list is not rebuilt.
  handles_[handle] =
      Handle{false, name, serviceAccess(access),
             static_cast<std::size_t>(service - serviceKeys_.data()), serviceKeysStamp_};
  threadLastError = err::Success;
  return handle;
}

bool SimScm::queryServiceConfig(ScHandle service, std::size_t bufferSize, ServiceConfig& config,
                                std::size_t& bytesNeeded) {
  std::lock_guard lock(mutex_);
  bytesNeeded = 0;
  const ServiceKey* found = serviceOf(service, right::QueryConfig);
  if (!found)
    return false;
  const ServiceConfig& answer = configOf(*found);
  const std::size_t size = configBytes(answer);
  // When too small, only bytesNeeded is set and `config` is left as it was.
  if (size > bufferSize) {
    bytesNeeded = size;
    return fail(err::InsufficientBuffer);
  }
  config = answer;
  threadLastError = err::Success;
  return true;
}

bool SimScm::queryServiceStatus(ScHandle service, ServiceStatus& status) {
  std::lock_guard lock(mutex_);
  const ServiceKey* found = serviceOf(service, right::QueryStatus);
  if (!found)
    return false;
  status = statusOf(*found);
  threadLastError = err::Success;
  return true;
}

bool SimScm::hasActiveDependents(const std::string& lowerName) {
  for (const ServiceKey& service : serviceKeys()) {
    if (service.lowerName == lowerName || !service.type)
      continue;
    // Only direct dependents named in DependOnService count, not group dependencies, and a
    // dependent in any state but Stopped, pending ones included, blocks a stop.
    const auto dependencies = multiStringValue(*service.key, "DependOnService");
    const bool dependent =
        std::any_of(dependencies.begin(), dependencies.end(),
                    [&](std::string_view d) { return common::equalsIgnoreCase(d, lowerName); });
    if (dependent && settled(service).state != state::Stopped)
      return true;
  }
  return false;
}

bool SimScm::controlService(ScHandle service, std::uint32_t code, ServiceStatus& status) {
  std::lock_guard lock(mutex_);
  const std::unique_lock held = holdFolder();
  std::uint32_t needed = 0;
  switch (code) {
    case control::Stop:
      needed = right::Stop;
      break;
    case control::Pause:
    case control::Continue:
      needed = right::PauseContinue;
      break;
    case control::Interrogate:
      needed = right::Interrogate;
      break;
    default:
      // An unknown code reports InvalidParameter only for a valid service handle; otherwise
      // serviceOf's own error, such as InvalidHandle, stays.
      if (serviceOf(service, 0))
        fail(err::InvalidParameter);
      return false;
  }
  const ServiceKey* found = serviceOf(service, needed);
  if (!found)
    return false;
  const std::string name = found->lowerName;
  const ServiceBehaviour& rules = *found->rules;
  Run& current = settled(*found);
  // Filled before the checks, so a refused control still reports the service's current status.
  status = statusOf(*found);

  if (current.state == state::Stopped)
    return fail(err::ServiceNotActive);
  if (isPending(current.state))
    return fail(err::ServiceCannotAcceptControl);
  if (code == control::Stop && hasActiveDependents(name))
    return fail(err::DependentServicesRunning);
  // Interrogate is always accepted and changes nothing; Pause and Continue both depend on
  // acceptsPause.
  const bool accepted = code == control::Interrogate ||
                        (code == control::Stop ? rules.acceptsStop : rules.acceptsPause);
  if (!accepted)
    return fail(err::InvalidServiceControl);

  const std::uint32_t before = current.state;
  // A Pause of a paused service or a Continue of a running one is accepted but changes no state
  // and writes no record.
  if (code == control::Stop) {
    current.state = state::StopPending;
  } else if (code == control::Pause && current.state == state::Running) {
    current.state = state::PausePending;
  } else if (code == control::Continue && current.state == state::Paused) {
    current.state = state::ContinuePending;
  }
  if (current.state != before) {
    const char* word = code == control::Stop    ? "stop"
                       : code == control::Pause ? "pause"
                                                : "continue";
    writeEvent(record::Information, record::ControlSent, {displayName(name), word}, now());
    // The new phase starts now and any pending idle exit is dropped; settling at once completes a
    // zero-length phase before the status is taken.
    current.begin = now();
    current.idleExit.reset();
    settled(name);
    reportRunState(name);
  }
  status = statusOf(*found);
  threadLastError = err::Success;
  return true;
}

std::optional<std::int64_t> SimScm::bringUp(const std::string& lowerName, std::int64_t at,
                                            std::vector<std::string>& visiting,
                                            std::uint32_t& error) {
  // Returns the time at which the service is or will be up, never earlier than `at`, or nullopt
  // with `error` set.
  const Run& current = settled(lowerName);
  const ServiceBehaviour& rules = behaviour(lowerName);
  // A start that fails or hangs, as the service's own start would end.
  const auto outcomeError = [&] {
    return rules.outcome == StartOutcome::Fails ? rules.exitCode : kServiceRequestTimeout;
  };
  switch (current.state) {
    // A service that is running, paused or moving between the two already counts as up.
    case state::Running:
    case state::Paused:
    case state::PausePending:
    case state::ContinuePending:
      return at;
    case state::StartPending:
      if (rules.outcome != StartOutcome::Runs && rules.outcome != StartOutcome::Exits) {
        error = outcomeError();
        return std::nullopt;
      }
      // A start already under way is up when it ends, or at `at` if that is later.
      return std::max(at, current.begin + rules.startMs);
    case state::Stopped: {
      std::uint32_t scheduleError = err::Success;
      const auto up = scheduleStart(lowerName, at, visiting, scheduleError);
      if (!up)
        error = scheduleError != err::Success ? scheduleError : outcomeError();
      return up;
    }
    default:  // stopping
      // A service that is stopping cannot serve as a dependency.
      error = err::ServiceDependencyFail;
      return std::nullopt;
  }
}

std::optional<std::int64_t> SimScm::bringUpGroup(const std::string& group, std::int64_t at,
                                                 std::vector<std::string>& visiting) {
  std::vector<std::string> members;
  for (const ServiceKey& service : serviceKeys()) {
    if (service.type && !service.markedForDelete &&
        common::equalsIgnoreCase(textValue(*service.key, "Group"), group))
      members.push_back(service.lowerName);
  }
  std::optional<std::int64_t> ready;
  std::int64_t time = at;
  // Members start one after another in name order, each once the previous one is up, skipping
  // those already on the visiting path. The group counts as up, at the time its last successful
  // member is, when at least one member came up; an empty group never does, and members' errors
  // are not reported.
  for (const std::string& member : members) {
    if (std::find(visiting.begin(), visiting.end(), member) != visiting.end())
      continue;
    std::uint32_t ignored = err::Success;
    if (const auto up = bringUp(member, time, visiting, ignored)) {
      time = *up;
      ready = time;
    }
  }
  return ready;
}

std::optional<std::int64_t> SimScm::scheduleStart(const std::string& lowerName, std::int64_t at,
                                                  std::vector<std::string>& visiting,
                                                  std::uint32_t& error) {
  // These checks run before the service joins the visiting path, so a refusal leaves the path as
  // it was; `leave` undoes the push for the later failures.
  const RegistryKey* key = serviceKey(lowerName);
  if (!key) {
    error = err::ServiceDoesNotExist;
    return std::nullopt;
  }
  if (markedForDelete(*key)) {
    error = err::ServiceMarkedForDelete;
    return std::nullopt;
  }
  if (startTypeOf(*key) == start::Disabled) {
    error = err::ServiceDisabled;
    return std::nullopt;
  }
  if (std::find(visiting.begin(), visiting.end(), lowerName) != visiting.end()) {
    error = err::ServiceDependencyFail;  // a circle of dependencies never comes up
    return std::nullopt;
  }
  visiting.push_back(lowerName);
  const auto leave = [&](std::uint32_t code) -> std::optional<std::int64_t> {
    visiting.pop_back();
    error = code;
    return std::nullopt;
  };

  std::int64_t time = at;
  const std::string name = displayName(lowerName);
  // Dependencies come up in order, each starting when the previous one is up, so the service's own
  // start begins at the latest ready time. A failed dependency is named by its display name when
  // its key exists, or as written otherwise.
  for (const std::string_view dependency : multiStringValue(*key, "DependOnService")) {
    const std::string dependencyName = common::toLowerAscii(dependency);
    std::uint32_t dependencyError = err::ServiceDependencyFail;
    const auto up = bringUp(dependencyName, time, visiting, dependencyError);
    if (!up) {
      const std::string shown =
          serviceKey(dependencyName) ? displayName(dependencyName) : std::string(dependency);
      writeEvent(record::Error, record::DependencyFailed,
                 {name, shown, quotedError(dependencyError)}, now());
      return leave(err::ServiceDependencyFail);
    }
    time = *up;
  }
  for (const std::string_view group : multiStringValue(*key, "DependOnGroup")) {
    const auto up = bringUpGroup(std::string(group), time, visiting);
    if (!up) {
      writeEvent(record::Error, record::GroupFailed, {name, std::string(group)}, now());
      return leave(err::ServiceDependencyFail);
    }
    time = *up;
  }
  visiting.pop_back();

  Run& current = run(lowerName);
  current.state = state::StartPending;
  // `begin` may lie in the future while dependencies are still starting; the run then stays
  // StartPending until begin plus startMs.
  current.begin = time;
  current.exitCode = 0;
  current.idleExit.reset();
  current.hangWritten = false;
  // Settling at once completes a zero-length start and writes its records now.
  settled(lowerName);
  reportRunState(lowerName);
  const ServiceBehaviour& rules = behaviour(lowerName);
  // A start that fails or hangs returns nullopt with `error` untouched; bringUp then supplies the
  // outcome's own error.
  if (rules.outcome == StartOutcome::Fails || rules.outcome == StartOutcome::Hangs)
    return std::nullopt;
  return time + rules.startMs;
}

bool SimScm::startService(ScHandle service) {
  std::lock_guard lock(mutex_);
  const std::unique_lock held = holdFolder();
  const ServiceKey* found = serviceOf(service, right::Start);
  if (!found)
    return false;
  const std::string name = found->lowerName;
  if (found->markedForDelete)
    return fail(err::ServiceMarkedForDelete);
  // A service in any state but Stopped, pending ones included, counts as already running.
  if (settled(*found).state != state::Stopped)
    return fail(err::ServiceAlreadyRunning);
  if (startTypeOf(*found->key) == start::Disabled)
    return fail(err::ServiceDisabled);
  writeEvent(record::Information, record::ControlSent, {displayName(name), "start"}, now());
  std::vector<std::string> visiting;
  std::uint32_t error = err::Success;
  // A start whose own outcome fails or hangs still succeeds here, since scheduleStart sets no
  // error for it; its failure shows later through the status and the records.
  scheduleStart(name, now(), visiting, error);
  if (error != err::Success)
    return fail(error);
  threadLastError = err::Success;
  return true;
}

bool SimScm::changeServiceStartType(ScHandle service, std::uint32_t startType) {
  std::lock_guard lock(mutex_);
  const std::unique_lock held = holdFolder();
  const ServiceKey* found = serviceOf(service, right::ChangeConfig);
  if (!found)
    return false;
  const std::string name = found->lowerName;
  RegistryKey& key = *found->key;
  if (found->markedForDelete)
    return fail(err::ServiceMarkedForDelete);
  const bool driver =
      (found->type.value_or(0) &
       (svctype::KernelDriver | svctype::FileSystemDriver | svctype::RecognizerDriver)) != 0;
  // Drivers may take any start type up to Disabled; other services only one from Automatic up to
  // Disabled.
  if (startType > start::Disabled || (!driver && startType < start::Automatic))
    return fail(err::InvalidParameter);
  // The previous value is copied so a refused save can put the key back exactly, including
  // removing a Start value that was not there.
  const std::optional<RegValue> previous = valueCopy(key, "Start");
  const std::uint32_t before = startTypeOf(key);
  key.setValue(RegValue{"Start", RegKind::Dword, dwordData(startType)});
  if (!keepRegistryChange()) {
    restoreValue(key, "Start", previous);
    return fail(kRegistryIoFailed);
  }
  // `before` reads a missing Start as Manual, so setting Manual on such a key writes no record.
  if (before != startType)
    writeEvent(record::Information, record::StartTypeChanged,
               {displayName(name), std::string(startTypeWords(before)),
                std::string(startTypeWords(startType))},
               now());
  threadLastError = err::Success;
  return true;
}

bool SimScm::deleteService(ScHandle service) {
  std::lock_guard lock(mutex_);
  const std::unique_lock held = holdFolder();
  const ServiceKey* found = serviceOf(service, right::Delete);
  if (!found)
    return false;
  const std::string name = found->lowerName;
  RegistryKey& key = *found->key;
  if (found->markedForDelete)
    return fail(err::ServiceMarkedForDelete);
  // The service is only marked here; it stays until removeIfDeleted finds it stopped with no
  // handle open, while openService and the changing calls already refuse it.
  const std::optional<RegValue> previous = valueCopy(key, "DeleteFlag");
  key.setValue(RegValue{"DeleteFlag", RegKind::Dword, dwordData(1)});
  if (!keepRegistryChange()) {
    restoreValue(key, "DeleteFlag", previous);
    return fail(kRegistryIoFailed);
  }
  writeEvent(record::Information, record::MarkedForDeletion, {displayName(name)}, now());
  threadLastError = err::Success;
  return true;
}

bool SimScm::closeServiceHandle(ScHandle handle) {
  std::lock_guard lock(mutex_);
  const auto found = handles_.find(handle);
  if (found == handles_.end())
    return fail(err::InvalidHandle);
  // The service is resolved and its name copied before erasing, since the handle entry holds both;
  // afterwards removeIfDeleted can see whether any other handle still names it.
  const ServiceKey* service = found->second.manager ? nullptr : serviceOf(found->second);
  const std::string name = found->second.serviceName;
  handles_.erase(found);
  // A removal that cannot be written now is written with the next change; until then the file
  // keeps the delete mark, and the service goes when the computer is next opened.
  if (service && service->markedForDelete) {
    // The folder is held only when a removal may change the registry.
    const std::unique_lock held = holdFolder();
    if (removeIfDeleted(name))
      keepRegistryChange();
  }
  threadLastError = err::Success;
  return true;
}

// A service marked for deletion goes when it has stopped and no handle refers to it.
bool SimScm::removeIfDeleted(const std::string& lowerName) {
  const ServiceKey* service = findService(lowerName);
  if (!service || !service->markedForDelete)
    return false;
  RegistryKey* key = service->key;
  // Handles are matched by lower-case name, so any other handle to the same service keeps it.
  const bool open = std::any_of(handles_.begin(), handles_.end(), [&](const auto& entry) {
    return entry.second.serviceName == lowerName;
  });
  if (open || settled(lowerName).state != state::Stopped)
    return false;
  const std::string keyName = key->name();
  // Removing the child changes the Services key's children, so the next serviceKeys() call
  // rebuilds the list and `service` must not be used after this. The run is dropped so a new
  // service of the same name starts from its behaviour.
  servicesKey()->removeChild(keyName);
  runs_.erase(lowerName);
  if (listener_.serviceRemoved)
    listener_.serviceRemoved(keyName);
  return true;
}

void SimScm::removeDeletedServices() {
  // Names are collected first because each removal makes serviceKeys() rebuild the vector this
  // loop would be walking. All removals are then saved with one keepRegistryChange call, and only
  // if at least one happened.
  std::vector<std::string> marked;
  for (const ServiceKey& service : serviceKeys())
    if (service.type && service.markedForDelete)
      marked.push_back(service.lowerName);
  if (marked.empty())
    return;
  const std::unique_lock held = holdFolder();
  bool removed = false;
  for (const std::string& name : marked)
    removed |= removeIfDeleted(name);
  if (removed)
    keepRegistryChange();
}

}  // namespace platform::sim
