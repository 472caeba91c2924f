/*
 * Test worlds for the engine: EngineWorld owns a simulated registry hive, clock, service
 * behaviours, program and request state, and builds on demand the simulated SCM over that hive,
 * the RecordingHost over the SCM and program, and the worker's process layer. Behaviours are read
 * when the SCM is built, so tests must set them before anything calls Scm(), host(), Context() or
 * StateOf(). AddService only writes registry keys. RecordingHost::RefreshCatalogue rebuilds the
 * program's catalogue from what the SCM enumerates, including each service's dependencies and
 * dependents. RunRequest runs a batch worker inline to its end, while Start and Stop reuse one
 * lazily made worker to call the dependency-aware start and stop directly.
 */
#include "engine_fixture.h"

#include <unordered_map>

#include "common/text.h"
#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/catalogue/service_texts.h"
#include "corvane/engine/service_start_stop.h"

namespace corvane::testing {

using namespace platform;
using namespace platform::sim;

void RecordingHost::RefreshCatalogue() {
  events.push_back("refreshCatalogue");
  Catalogue& catalogue = program_.catalogue;
  const ScHandle manager = scm_.openSCManager(access::ScManagerAll);
  std::vector<EnumServiceEntry> entries;
  std::size_t needed = 0;
  std::uint32_t resume = 0;
  // Enumeration is repeated until it reports success, each time with a 1 MiB buffer size and the
  // same resume value and output vectors.
  while (!scm_.enumServicesStatus(manager, svctype::AllEnumerated, state::EnumAll, 1 << 20, entries,
                                  needed, resume)) {
  }
  // The table never shrinks. ServiceCount marks how many leading rows are valid, and each of those
  // rows is reset before it is filled, so no field from an earlier refresh survives.
  catalogue.ServiceTable.resize(std::max(catalogue.ServiceTable.size(), entries.size()));
  catalogue.ServiceCount = entries.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ServiceRecord& record = catalogue.ServiceTable[i];
    record = ServiceRecord{};
    record.ServiceName = entries[i].serviceName;
    record.DisplayName = entries[i].displayName;
    record.State = entries[i].status.currentState;
    record.StateText = StateText(record.State);
    const ScHandle service = scm_.openService(manager, record.ServiceName, access::ServiceAll);
    ServiceConfig config;
    std::size_t configNeeded = 0;
    scm_.queryServiceConfig(service, 1 << 16, config, configNeeded);
    scm_.closeServiceHandle(service);
    record.StartType = config.startType;
    record.StartTypeText = StartTypeText(record.StartType);
    // The dependency list is NUL-separated, and empty pieces are skipped. A leading '+' marks a
    // group, which is stored with GroupDependencyPrefix in place of the '+'. A service with no
    // dependencies gets the " - none - " entry.
    for (const std::string_view name : common::split(config.dependencies, '\0')) {
      if (name.empty())
        continue;
      record.Dependencies.push_back(
          name[0] == '+' ? GroupDependencyPrefix + std::string(name.substr(1)) : std::string(name));
    }
    if (record.Dependencies.empty())
      record.Dependencies.push_back(" - none - ");
  }
  // Each service's dependents in table order, once each; found by name, as tests build long
  // chains.
  std::unordered_map<std::string, std::vector<std::size_t>> recordsOfName;
  for (std::size_t j = 0; j < entries.size(); ++j)
    recordsOfName[common::toLowerAscii(catalogue.ServiceTable[j].ServiceName)].push_back(j);
  // Dependencies are matched to rows by lowercased name, so matching ignores case.
  // lastDependent[j] holds the last row added to j's dependents, and its start value,
  // entries.size(), is never a row. A row that lists the same dependency twice therefore adds
  // itself once, and because rows are visited in ascending order, dependents come out in table
  // order. For example, if App lists Rpc twice, Rpc gets App once.
  std::vector<std::size_t> lastDependent(entries.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    for (const std::string& dependency : catalogue.ServiceTable[i].Dependencies) {
      const auto named = recordsOfName.find(common::toLowerAscii(dependency));
      if (named == recordsOfName.end())
        continue;
      for (const std::size_t j : named->second) {
        if (lastDependent[j] != i) {
          lastDependent[j] = i;
          catalogue.ServiceTable[j].Dependents.push_back(catalogue.ServiceTable[i].ServiceName);
        }
      }
    }
  }
  for (std::size_t j = 0; j < entries.size(); ++j) {
    if (catalogue.ServiceTable[j].Dependents.empty())
      catalogue.ServiceTable[j].Dependents.push_back(" - none - ");
  }
  // Indexing runs only after every row and its dependents are filled.
  IndexCatalogue(catalogue);
  scm_.closeServiceHandle(manager);
}

void EngineWorld::AddService(const ServiceSpec& spec) {
  // Writes the service's key under the Services tree: Type, Start, ErrorControl 1, an ImagePath
  // under System32 named after the service, and DisplayName, which defaults to the name plus "
  // display". Group and the two dependency lists are written only when given.
  RegistryKey& key = hklm.create("SYSTEM\\CurrentControlSet\\Services\\" + spec.name);
  key.setValue({"Type", RegKind::Dword, dwordData(spec.type)});
  key.setValue({"Start", RegKind::Dword, dwordData(spec.startType)});
  key.setValue({"ErrorControl", RegKind::Dword, dwordData(1)});
  key.setValue({"ImagePath", RegKind::ExpandString,
                stringData("%SystemRoot%\\System32\\" + spec.name + ".exe")});
  key.setValue({"DisplayName", RegKind::String,
                stringData(spec.displayName.empty() ? spec.name + " display" : spec.displayName)});
  if (!spec.group.empty())
    key.setValue({"Group", RegKind::String, stringData(spec.group)});
  if (!spec.dependOnService.empty()) {
    key.setValue({"DependOnService", RegKind::MultiString, multiStringData(spec.dependOnService)});
  }
  if (!spec.dependOnGroup.empty()) {
    key.setValue({"DependOnGroup", RegKind::MultiString, multiStringData(spec.dependOnGroup)});
  }
}

ServiceBehaviour& EngineWorld::Behaviour(const std::string& name) {
  // The SCM takes the behaviours when it is built, so this flags any change made after that. Names
  // are lowercased, so lookups ignore case.
  EXPECT_EQ(scm_, nullptr) << "behaviours are read when the computer starts";
  return behaviours[common::toLowerAscii(name)];
}

SimScm& EngineWorld::Scm() {
  if (!scm_)
    scm_ = std::make_unique<SimScm>(hklm, hklmLock, clock, behaviours);
  return *scm_;
}

RecordingHost& EngineWorld::host() {
  if (!host_)
    host_ = std::make_unique<RecordingHost>(Scm(), program);
  return *host_;
}

// Each call builds a fresh context, but it refers to the same world objects, and it creates the
// SCM, host and processes if they do not exist yet.
WorkerContext EngineWorld::Context(UiThread& ui) {
  return WorkerContext{Scm(),   clock,   messages,          host(),    ui,
                       program, request, WorkerProcesses(), &eventLogs};
}

// Injected processes take priority. Otherwise they are built once, over a SimRegistry that shares
// hklm and its lock, with the per-user hive file in the temp folder.
platform::Processes& EngineWorld::WorkerProcesses() {
  if (processes != nullptr)
    return *processes;
  if (!simProcesses_) {
    // The per-user hive is never changed by the worker: its file is never written.
    registry_ = std::make_unique<SimRegistry>(
        hklm, hklmLock, [] {},
        std::filesystem::temp_directory_path() / "corvane-engine-tests-user.reg");
    simProcesses_ = std::make_unique<SimProcesses>(*registry_);
  }
  return *simProcesses_;
}

// running_ points at the stack worker only while it runs, so a hook such as onLine can reach it
// through RunningWorker. WaitFor returns once the request has finished.
void EngineWorld::RunRequest(std::int32_t code) {
  request.WorkerIdle = false;
  batch worker(code, Context(inlineUi));
  running_ = &worker;
  worker.Resume();
  worker.WaitFor();
  running_ = nullptr;
}

// The worker is made only once, so the code matters on the first call alone, and later calls
// return the same worker.
batch& EngineWorld::Worker(std::int32_t code) {
  if (!worker_)
    worker_ = std::make_unique<batch>(code, Context(inlineUi));
  return *worker_;
}

// Reads the live state from the SCM, not the catalogue, opening and closing both handles on each
// call. A failed query is reported through EXPECT.
std::uint32_t EngineWorld::StateOf(const std::string& name) {
  const ScHandle manager = Scm().openSCManager(access::ScManagerAll);
  const ScHandle service = Scm().openService(manager, name, access::ServiceAll);
  ServiceStatus status;
  EXPECT_TRUE(Scm().queryServiceStatus(service, status)) << name;
  Scm().closeServiceHandle(service);
  Scm().closeServiceHandle(manager);
  return status.currentState;
}

// Reads the Start value from the registry, not the SCM. A missing key gives all bits set.
std::uint32_t EngineWorld::StartTypeOf(const std::string& name) {
  const RegistryKey* key = hklm.find("SYSTEM\\CurrentControlSet\\Services\\" + name);
  return key ? dwordOfData(key->value("Start")->data) : 0xFFFFFFFF;
}

// Starts the service straight through the SCM, bypassing the engine, then moves the simulated
// clock forward 60000.
void EngineWorld::RunService(const std::string& name) {
  const ScHandle manager = Scm().openSCManager(access::ScManagerAll);
  const ScHandle service = Scm().openService(manager, name, access::ServiceAll);
  EXPECT_TRUE(Scm().startService(service)) << name;
  clock.advance(60000);
  Scm().closeServiceHandle(service);
  Scm().closeServiceHandle(manager);
}

// Refreshes the catalogue, makes sure the worker exists, and then clears what the host recorded,
// so a test sees only the output of the call that follows.
void EngineWorld::Prepare() {
  FillCatalogue();
  Worker();
  host().events.clear();
  host().lines.clear();
}

// Start and Stop call the dependency-aware start and stop on the shared worker without going
// through a request.
std::int32_t EngineWorld::Start(const std::string& name) {
  Prepare();
  return StartWithDependencies(Worker(), name, true);
}

std::int32_t EngineWorld::Stop(const std::string& name) {
  Prepare();
  return StopWithDependents(Worker(), name, true);
}

}  // namespace corvane::testing
