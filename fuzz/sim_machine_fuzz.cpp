// The simulated computer's loader: registry.reg, services.ini and eventlogs/System.ini,
// separated by zero bytes. A folder either loads or is refused with the file at fault; a loaded
// computer answers for every service it lists.
#include <cstdlib>
#include <stdexcept>

#include "fuzz/fuzz_input.h"
#include "platform/sim/reg_file.h"
#include "platform/sim/sim_machine_error.h"
#include "platform/sim/simulated_machine.h"

namespace {

// Time stands still: nothing that is pending ends while the computer is read.
void readEveryService(platform::Scm& scm) {
  // Any failure to open, enumerate or query a listed service aborts, because a computer that
  // loaded must answer for every service it lists.
  const platform::ScHandle manager = scm.openSCManager(platform::access::ScManagerAll);
  if (manager == 0)
    std::abort();
  std::vector<platform::EnumServiceEntry> entries;
  std::size_t bytesNeeded = 0;
  std::uint32_t resumeIndex = 0;
  // A buffer size of SIZE_MAX leaves room for every entry in one call, so the resume index is not
  // looked at again.
  if (!scm.enumServicesStatus(manager, platform::svctype::AllEnumerated, platform::state::EnumAll,
                              SIZE_MAX, entries, bytesNeeded, resumeIndex))
    std::abort();
  for (const platform::EnumServiceEntry& entry : entries) {
    const platform::ScHandle service =
        scm.openService(manager, entry.serviceName, platform::access::ServiceAll);
    if (service == 0)
      std::abort();
    platform::ServiceConfig config;
    platform::ServiceStatus status;
    if (!scm.queryServiceConfig(service, SIZE_MAX, config, bytesNeeded) ||
        !scm.queryServiceStatus(service, status))
      std::abort();
    // Each service handle is closed before the next one is opened, and the manager handle last.
    scm.closeServiceHandle(service);
  }
  scm.closeServiceHandle(manager);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // At most three parts. A later part that is absent leaves its file unwritten, so the loader
  // finds no such file.
  const std::vector<std::string_view> parts = fuzz::splitAtZeros(fuzz::textOf(data, size), 3);
  const std::filesystem::path& scratch = fuzz::freshScratchFolder();
  const std::filesystem::path folder = scratch / "machine";
  // The eventlogs folder is made on every run, because freshScratchFolder has just removed the
  // previous one.
  std::filesystem::create_directories(folder / "eventlogs");
  fuzz::writeBytes(folder / "registry.reg", parts[0]);
  if (parts.size() > 1)
    fuzz::writeBytes(folder / "services.ini", parts[1]);
  if (parts.size() > 2)
    fuzz::writeBytes(folder / "eventlogs" / "System.ini", parts[2]);

  platform::VirtualClock clock;
  try {
    // user.reg lies beside the machine folder in the scratch folder, so the next
    // freshScratchFolder call removes it too.
    platform::sim::SimulatedMachine machine(folder, clock, scratch / "user.reg");
    // Problem reports are dropped. Only MachineFileError and RegFileError count as a refusal, and
    // any other exception reaches the fuzzer.
    machine.setProblemReport([](const std::string&) {});
    readEveryService(machine.scm());
    // The results are discarded, because these calls only have to return.
    machine.systemInfo().version();
    std::uint32_t error = 0;
    // A log that does not open is skipped. Otherwise every record's description is fetched.
    if (const std::unique_ptr<platform::EventLog> log = machine.eventLogs().open("System", error))
      for (std::uint32_t index = 0; index < log->count(); ++index)
        log->description(index);
  } catch (const platform::sim::MachineFileError&) {
  } catch (const platform::sim::RegFileError&) {
  }
  return 0;
}
