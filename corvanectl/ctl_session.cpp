/*
 * Connects corvanectl to the machine's service control manager and its catalogue. The constructor
 * points the program state at the install folder and the machine's registry. RefreshCatalogue
 * rebuilds the catalogue through a manager handle that it opens and closes itself. Resolve and
 * FindService turn a user's NAME into a record index, so commands call RefreshCatalogue before
 * Resolve, because the lookup reads whatever the catalogue last held.
 */
#include "corvanectl/ctl_session.h"

#include <vector>

#include "common/text.h"
#include "corvane/catalogue/catalogue_lookups.h"
#include "corvane/catalogue/refresh_catalogue.h"

namespace corvanectl {

std::optional<std::size_t> FindService(const corvane::Catalogue& catalogue,
                                       const std::string& name) {
  // Key names are tried first, so a service whose display name equals another service's key name
  // never wins over that key name.
  std::ptrdiff_t record =
      corvane::findRecordByServiceName(catalogue, name, corvane::LetterCase::Ignored);
  if (record < 0)
    record = corvane::findRecordByDisplayName(catalogue, name, corvane::LetterCase::Ignored);
  if (record < 0)
    return std::nullopt;
  return static_cast<std::size_t>(record);
}

Session::Session(platform::Platform& machine, const std::string& installDir, std::ostream& output,
                 std::ostream& errors)
    : computer(machine), out(output), err(errors), dialogs(errors) {
  program.InstallDir = installDir;
  program.MainRegistry = &machine.registry();
  program.RequestsBlocked = false;
}

bool Session::RefreshCatalogue() {
  platform::Scm& scm = computer.scm();
  const platform::ScHandle manager = scm.openSCManager(platform::access::ScManagerAll);
  if (manager == 0) {
    const std::uint32_t error = scm.lastError();
    err << "corvanectl: unable to open the service control manager: error " << error << ": "
        << common::trim(computer.messages().messageText(error)) << '\n';
    return false;
  }
  std::vector<platform::EnumServiceEntry> enumBuffer;
  corvane::RefreshCatalogue({scm, computer.registry(), dialogs, true, manager, enumBuffer,
                             program.ConfigBuffer, program.StatusBuffer},
                            program.catalogue);
  // The handle exists only on this path, since a failed open has already returned.
  scm.closeServiceHandle(manager);
  return true;
}

std::optional<std::size_t> Session::Resolve(const std::string& name) {
  const std::optional<std::size_t> record = FindService(program.catalogue, name);
  if (!record)
    err << "corvanectl: no service has the name or display name '" << name << "'\n";
  return record;
}

}  // namespace corvanectl
