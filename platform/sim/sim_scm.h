// The service control manager of the simulated computer. Its database is the HKLM hive, read live
// (what it reads of the services is kept until a hive changes): a key under
// SYSTEM\CurrentControlSet\Services with a Type value is a service. Run states follow
// the services' behaviours (services.ini) as time passes on the clock; they are computed from tick
// counts when asked, so nothing runs in the background.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/scm.h"
#include "platform/sim/folder_lock.h"
#include "platform/sim/registry_tree.h"
#include "platform/sim/sim_service_behaviour.h"

namespace platform::sim {

// A record the manager writes into the System log, as the platform's manager does.
struct ScmEvent {
  std::uint16_t type = 0;     // 1 error, 4 information
  std::uint32_t eventId = 0;  // the full identifier
  std::vector<std::string> strings;
  std::int64_t msAgo = 0;  // how long before it is handed over it happened
};

// What the owner of the computer is told, so that it can write the change back.
struct ScmChangeListener {
  // A start type, a delete mark or a removed service key. False when the change could not be
  // kept: a start type or delete mark is then taken back and the call fails with 1016.
  std::function<bool()> registryChanged;
  // The state a service's last control leads to (stateWord), for services.ini.
  std::function<void(const std::string& serviceName, std::uint32_t lastingState)> runStateChanged;
  std::function<void(const std::string& serviceName)> serviceRemoved;
  std::function<void(const ScmEvent& event)> eventWritten;
  // Takes the machine folder for a change and brings the hive and the run states up to date with
  // its files; held until the lock it returns goes. Also taken when a manager handle is opened,
  // so that each pass sees the files as they are.
  std::function<std::unique_lock<FolderLock>()> holdFolder;
};

class SimScm : public Scm {
 public:
  // `hklm` is the root of the local machine's hive and `hklmLock` guards it for everyone who
  // uses it; they and `clock` outlive the manager.
  SimScm(RegistryKey& hklm, std::recursive_mutex& hklmLock, Clock& clock,
         ServiceBehaviours behaviours, ScmChangeListener listener = {});

  ScHandle openSCManager(std::uint32_t access) override;
  bool enumServicesStatus(ScHandle manager, std::uint32_t types, std::uint32_t states,
                          std::size_t bufferSize, std::vector<EnumServiceEntry>& entries,
                          std::size_t& bytesNeeded, std::uint32_t& resumeIndex) override;
  ScHandle openService(ScHandle manager, const std::string& serviceName,
                       std::uint32_t access) override;
  bool queryServiceConfig(ScHandle service, std::size_t bufferSize, ServiceConfig& config,
                          std::size_t& bytesNeeded) override;
  bool queryServiceStatus(ScHandle service, ServiceStatus& status) override;
  bool controlService(ScHandle service, std::uint32_t control, ServiceStatus& status) override;
  bool startService(ScHandle service) override;
  bool changeServiceStartType(ScHandle service, std::uint32_t startType) override;
  bool deleteService(ScHandle service) override;
  bool closeServiceHandle(ScHandle handle) override;
  std::uint32_t lastError() const override;

  // The behaviours as services.ini now holds them, written by another program: a service whose
  // run leads elsewhere than the state the file gives takes that state at once.
  void adoptBehaviours(ServiceBehaviours behaviours);

 private:
  struct Handle {
    bool manager = false;
    std::string serviceName;  // lower case
    std::uint32_t access = 0;
    // Of a service: where it stands among the service keys while they are those of `keysStamp`.
    std::size_t position = 0;
    std::uint64_t keysStamp = 0;
  };

  // The run of one service. While a start waits for its dependencies, `begin` lies ahead.
  struct Run {
    std::uint32_t state = state::Stopped;
    std::int64_t begin = 0;                // when the pending phase began, on the millisecond count
    std::optional<std::int64_t> idleExit;  // when a running `exits` service stops by itself
    std::uint32_t exitCode = 0;
    bool hangWritten = false;  // the record of a hung start, written once
  };

  std::int64_t now();
  bool fail(std::uint32_t error);
  ScHandle failHandle(std::uint32_t error);
  bool keepRegistryChange();
  std::unique_lock<FolderLock> holdFolder();
  // A record for the System log about something that happened at `at` (millisecond count).
  void writeEvent(std::uint16_t type, std::uint32_t eventId, std::vector<std::string> strings,
                  std::int64_t at);
  std::string displayName(const std::string& lowerName);

  // What the manager reads of a subkey of the Services key: a service when it has a type.
  // The names are copies, so that a listing runs through this table alone.
  struct ServiceKey {
    std::string lowerName;
    std::string name;  // the key's
    RegistryKey* key = nullptr;
    std::optional<std::uint32_t> type;
    std::string displayName;  // the key's value, or its name
    bool markedForDelete = false;
    Run* run = nullptr;  // of a service
    const ServiceBehaviour* rules = nullptr;
  };

  RegistryKey* servicesKey() const;
  // Every subkey of the Services key in the order of its lower-case name, the order in which the
  // manager lists services; read again when a hive has changed since.
  const std::vector<ServiceKey>& serviceKeys();
  // The entry of a service (a subkey with a type), or null.
  const ServiceKey* findService(const std::string& lowerName);
  // Its configuration, read from its key when first asked for after the keys were read.
  const ServiceConfig& configOf(const ServiceKey& service);
  RegistryKey* serviceKey(const std::string& lowerName);
  // The service an open handle refers to, when the handle has the access; null (and the last
  // error) otherwise.
  const ServiceKey* serviceOf(ScHandle handle, std::uint32_t neededAccess);
  // The service a handle was opened for, or null when it has gone.
  const ServiceKey* serviceOf(Handle& open);

  const ServiceBehaviour& behaviour(const std::string& lowerName) const;
  Run& run(const std::string& lowerName);
  Run& settled(const std::string& lowerName);
  Run& settled(const ServiceKey& service);
  Run& settled(Run& current, const ServiceBehaviour& rules, const std::string& lowerName);
  ServiceStatus statusOf(const ServiceKey& service);
  std::uint32_t lastingState(const std::string& lowerName);
  void reportRunState(const std::string& lowerName);

  bool hasActiveDependents(const std::string& lowerName);
  // Schedules the start of a stopped service, after its dependencies, from `at` on: the time it
  // will be running. Nothing when it will not come up: with `error` set when it cannot be started
  // at all (disabled, marked, a dependency that will not come up), with `error` untouched when it
  // starts but fails or hangs.
  std::optional<std::int64_t> scheduleStart(const std::string& lowerName, std::int64_t at,
                                            std::vector<std::string>& visiting,
                                            std::uint32_t& error);
  // When the service runs (or will), or nothing with the error number of why it will not.
  std::optional<std::int64_t> bringUp(const std::string& lowerName, std::int64_t at,
                                      std::vector<std::string>& visiting, std::uint32_t& error);
  std::optional<std::int64_t> bringUpGroup(const std::string& group, std::int64_t at,
                                           std::vector<std::string>& visiting);
  bool removeIfDeleted(const std::string& lowerName);  // true when it was removed
  void removeDeletedServices();

  RegistryKey& hklm_;
  std::recursive_mutex& mutex_;
  Clock& clock_;
  // By lower-case key name, as every look-up of a run and its rules is.
  std::unordered_map<std::string, ServiceBehaviour> behaviours_;
  ScmChangeListener listener_;
  std::unordered_map<std::string, Run> runs_;
  std::map<ScHandle, Handle> handles_;
  std::vector<ServiceKey> serviceKeys_;
  // Their configurations, read from the keys when first asked for.
  std::vector<std::optional<ServiceConfig>> configs_;
  std::uint64_t serviceKeysStamp_ = 0;  // of the Services key they were taken from; 0: none
  std::uint64_t serviceKeysRead_ = 0;   // the hives' last change when they were read
  ScHandle nextHandle_ = 0x1000;
  std::uint32_t lastTick_ = 0;
  std::int64_t nowMs_ = 0;
};

}  // namespace platform::sim
