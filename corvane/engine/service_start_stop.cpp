#include "corvane/engine/service_start_stop.h"

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/text.h"
#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/engine/Thread_batch.h"
#include "corvane/engine/journal_change.h"
#include "corvane/engine/service_handle.h"
#include "corvane/engine/service_wait.h"
#include "corvane/engine/start_type_change.h"

namespace corvane {

namespace {

constexpr const char* NoneEntry = " - none - ";

// What a routine needs of a catalogue record, copied so that nothing refers into the table.
struct ServiceEntry {
  std::string serviceName;
  std::string displayName;
  std::uint32_t startType = 0;
  std::vector<std::string> dependencies;
  std::vector<std::string> dependents;
};

std::optional<ServiceEntry> FindService(const Catalogue& catalogue, const std::string& name) {
  const std::ptrdiff_t found = findRecordByServiceName(catalogue, name, LetterCase::Ignored);
  if (found < 0)
    return std::nullopt;
  const ServiceRecord& record = catalogue.ServiceTable[static_cast<std::size_t>(found)];
  return ServiceEntry{record.ServiceName, record.DisplayName, record.StartType, record.Dependencies,
                      record.Dependents};
}

bool ListsNothing(const std::vector<std::string>& entries) {
  return entries.empty() || entries.front() == NoneEntry;
}

// The service a tree routine acts on: found in the catalogue, opened and its status read. Each
// failing step is reported as both trees report it; the object then tests false.
class TreeService {
 public:
  TreeService(batch& worker, const std::string& name) {
    platform::Scm& scm = worker.Context().scm;
    entry_ = FindService(worker.Services(), name);
    if (!entry_) {
      worker.ShowMessageBox(BoxOwner::Application, "error finding service !", "error");
      return;
    }
    service_.emplace(scm, worker.Request().ScmHandle, entry_->serviceName, handle_);
    ready_ =
        ReadStatusOfOpened(worker, *service_, "\nerror: can't open service " + entry_->displayName,
                           {"\nerror querying status - service state not changed !"}, status_);
  }
  TreeService(const TreeService&) = delete;
  TreeService& operator=(const TreeService&) = delete;

  explicit operator bool() const { return ready_; }
  const ServiceEntry& Entry() const { return *entry_; }
  platform::ScHandle Handle() const { return service_->Handle(); }
  platform::ServiceStatus& Status() { return status_; }

 private:
  std::optional<ServiceEntry> entry_;
  platform::ScHandle handle_ = 0;
  std::optional<OpenedService> service_;
  platform::ServiceStatus status_;
  bool ready_ = false;
};

// What differs between starting a service of a tree and stopping one, once its list is done.
struct TreeControl {
  bool (*send)(platform::Scm& scm, platform::ScHandle service, platform::ServiceStatus& status);
  const char* refused;     // + display name
  const char* topLine;     // + display name + " ..."
  const char* nestedLine;  // + display name + " ..."
  WaitGoal goal;
  // Written with the exit code when the service settled in another state than the goal's.
  const char* notReached;
  // Written instead when it settled stopped with exit code 0; nullptr: no such case.
  const char* stoppedQuietly;
  const char* succeeded;  // of the top-level service; a nested one ends with " done."
  ChangeKind journaled;
};

// Both trees wait alike: while the service is in the control's pending state, allowing at
// least 3000 ms without a new check point.
constexpr WaitPolicy TreeWait{
    .whilePending = true,
    .readsBeforeSleeping = true,
    .progressSlowsPastHalf = true,
    .firstPollDelay = FirstPollDelay,
    .pollFromWaitHint = true,
    .noProgressLimit = NoProgressLimit{.hintFloor = 3000, .hintFactor = WaitHintFactor},
    .zeroCheckPointEnds = false,
    .watchesTermination = false,
    .timeOutsWithExitCode = true,
    .queryFailure = {"\nerror querying status !"}};

// Sends the tree's control to a service whose list is done and judges the state it settles in.
std::int32_t SendAndWait(batch& worker, TreeService& service, bool top,
                         const TreeControl& control) {
  platform::Scm& scm = worker.Context().scm;
  const std::string& display = service.Entry().displayName;
  platform::ServiceStatus& status = service.Status();
  const std::uint32_t before = status.currentState;
  worker.AdvanceConsoleProgress(ProgressStep);
  if (!control.send(scm, service.Handle(), status)) {
    worker.ConsoleWriteError(control.refused + display, scm.lastError());
    return -1;
  }
  worker.ConsoleWrite((top ? control.topLine : control.nestedLine) + display + " ...");
  if (!WaitForService(worker, service.Handle(), TreeWait, control.goal, status))
    return -1;
  if (status.currentState != control.goal.target) {
    if (control.stoppedQuietly != nullptr && status.currentState == platform::state::Stopped &&
        status.win32ExitCode == 0) {
      worker.ConsoleWrite(control.stoppedQuietly);
    } else {
      worker.ConsoleWriteError(control.notReached, status.win32ExitCode);
    }
    return -1;
  }
  worker.ConsoleWrite(top ? control.succeeded : " done.");
  JournalChange(worker, control.journaled, service.Entry().serviceName, display, StateWord(before),
                StateWord(status.currentState));
  return 0;
}

// What differs between the start tree and the stop tree. A service is first opened; `arrive`
// may then end its visit with a result (already in the wanted state, or a failure); otherwise
// the services of its list are visited in turn, each with its own list first, and then `control`
// is sent to it.
struct TreeSteps {
  std::vector<std::string> ServiceEntry::*list;
  std::optional<std::int32_t> (*arrive)(batch& worker, TreeService& service, bool top);
  TreeControl control;
  // A list of dependencies also names groups, which are only named on the console.
  bool namesGroups;
  const char* notFoundLine;
  const char* failedLine;
};

// A service of the walk and the position in its list.
struct Visit {
  Visit(batch& worker, const std::string& name, bool isTop) : service(worker, name), top(isTop) {}
  TreeService service;
  bool top;
  std::size_t next = 0;
};

// Visits the tree of `name` depth first, in list order. The services whose lists are being
// walked wait on a stack of their own, so a tree of any depth is walked; one met again on that
// path is reported, not visited again.
std::int32_t WalkTree(batch& worker, const std::string& name, bool top, const TreeSteps& steps) {
  std::vector<std::unique_ptr<Visit>> path;
  std::unordered_set<std::string> onPath;  // their key names in lower case
  // Opens a service and, unless its visit ends there with `result`, puts it on the path.
  std::int32_t result = 0;
  const auto arrive = [&](const std::string& key, bool isTop) {
    auto visit = std::make_unique<Visit>(worker, key, isTop);
    if (!visit->service) {
      result = -1;
      return false;
    }
    if (const std::optional<std::int32_t> ended = steps.arrive(worker, visit->service, isTop)) {
      result = *ended;
      return false;
    }
    onPath.insert(common::toLowerAscii(visit->service.Entry().serviceName));
    path.push_back(std::move(visit));
    return true;
  };
  if (!arrive(name, top))
    return result;
  for (;;) {
    Visit& visit = *path.back();
    const std::vector<std::string>& list = visit.service.Entry().*steps.list;
    if (!ListsNothing(list) && visit.next < list.size()) {
      const std::string& entry = list[visit.next++];
      if (steps.namesGroups &&
          common::equalsIgnoreCase(std::string_view(entry).substr(0, 3), GroupDependencyPrefix)) {
        worker.ConsoleWrite("\ndependent on a group: " + entry.substr(3));
        continue;
      }
      const std::ptrdiff_t found =
          findRecordByServiceName(worker.Services(), entry, LetterCase::Ignored);
      if (found < 0) {
        worker.ConsoleWrite(steps.notFoundLine + entry);
        continue;
      }
      const std::string key =
          worker.Services().ServiceTable[static_cast<std::size_t>(found)].ServiceName;
      if (onPath.count(common::toLowerAscii(key)) != 0) {
        worker.ConsoleWrite("\nerror circular dependency: " + entry);
      } else if (!arrive(key, false) && result == -1) {
        worker.ConsoleWrite(steps.failedLine + entry);
      }
      continue;
    }
    result = SendAndWait(worker, visit.service, visit.top, steps.control);
    onPath.erase(common::toLowerAscii(visit.service.Entry().serviceName));
    path.pop_back();
    if (path.empty())
      return result;
    if (result == -1) {
      const Visit& parent = *path.back();
      worker.ConsoleWrite(steps.failedLine + (parent.service.Entry().*steps.list)[parent.next - 1]);
    }
  }
}

std::optional<std::int32_t> ArriveToStart(batch& worker, TreeService& service, bool top) {
  platform::Scm& scm = worker.Context().scm;
  const ServiceEntry& entry = service.Entry();
  const std::string& display = entry.displayName;
  if (service.Status().currentState == platform::state::Running) {
    worker.ConsoleWrite(top ? "\nalready running."
                            : "\ndependency -> " + display + ": already running.");
    return 0;
  }
  if (entry.startType == platform::start::Disabled) {
    worker.ConsoleWrite("\n" + display + ":");
    worker.ConsoleWrite(" changing starttype to manual ...");
    if (!ChangeServiceStartType(worker, service.Handle(), entry.serviceName, display,
                                platform::start::Manual)) {
      worker.ConsoleWriteError("\nunable to update config !", scm.lastError());
      return -1;
    }
    worker.ConsoleWrite(" done.");
  }
  return std::nullopt;
}

std::optional<std::int32_t> ArriveToStop(batch& worker, TreeService& service, bool top) {
  if (service.Status().currentState == platform::state::Stopped) {
    worker.ConsoleWrite(top ? "\nalready stopped."
                            : "\ndependent -> " + service.Entry().displayName + ": not running.");
    return 0;
  }
  return std::nullopt;
}

constexpr TreeSteps StartTree{
    .list = &ServiceEntry::dependencies,
    .arrive = ArriveToStart,
    .control = {.send = [](platform::Scm& scm, platform::ScHandle service,
                           platform::ServiceStatus&) { return scm.startService(service); },
                .refused = "\nerror: can't start service ",
                .topLine = "\nstarting: ",
                .nestedLine = "\ndependency -> starting: ",
                .goal = {.pending = platform::state::StartPending,
                         .target = platform::state::Running},
                .notReached = "\nerror: service did not start",
                .stoppedQuietly = "\nservice started and then stopped. some services "
                                  "stop automatically if they have nothing to do.",
                .succeeded = "\nservice successfully started.",
                .journaled = ChangeKind::Start},
    .namesGroups = true,
    .notFoundLine = "\nerror dependency not found: ",
    .failedLine = "\nerror starting dependency: "};
constexpr TreeSteps StopTree{
    .list = &ServiceEntry::dependents,
    .arrive = ArriveToStop,
    .control = {.send =
                    [](platform::Scm& scm, platform::ScHandle service,
                       platform::ServiceStatus& status) {
                      return scm.controlService(service, platform::control::Stop, status);
                    },
                .refused = "\nerror: can't stop service ",
                .topLine = "\nstopping: ",
                .nestedLine = "\ndependent -> stopping: ",
                .goal = {.pending = platform::state::StopPending,
                         .target = platform::state::Stopped,
                         .pendingTimedOut = "\nservice pending timed out !"},
                .notReached = "\nerror: service did not stop !",
                .stoppedQuietly = nullptr,
                .succeeded = "\nservice successfully stopped.",
                .journaled = ChangeKind::Stop},
    .namesGroups = false,
    .notFoundLine = "\nerror dependent not found: ",
    .failedLine = "\nerror stopping dependent: "};

}  // namespace

std::int32_t StartWithDependencies(batch& worker, const std::string& serviceName, bool topLevel) {
  return WalkTree(worker, serviceName, topLevel, StartTree);
}

std::int32_t StopWithDependents(batch& worker, const std::string& serviceName, bool topLevel) {
  return WalkTree(worker, serviceName, topLevel, StopTree);
}

}  // namespace corvane
