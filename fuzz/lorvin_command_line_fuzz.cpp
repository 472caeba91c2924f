// Lorvin's command line: the arguments separated by zero bytes. Any arguments parse; only
// "-pos:" arguments touch the placement, and each malformed one is counted once.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "lorvin/lorvin_command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments;
  for (const std::string_view part : fuzz::splitAtZeros(fuzz::textOf(data, size), 256))
    arguments.emplace_back(part);
  const lorvin::CommandLine line = lorvin::ParseCommandLine(arguments, "index.html");

  int positions = 0;
  for (const std::string& argument : arguments)
    positions += argument.starts_with("-pos:") ? 1 : 0;
  if (line.malformedPositions > positions || (positions == 0 && !line.useSavedPlacement))
    std::abort();
  lorvin::IsHelpCaption(line.caption);
  return 0;
}
