// The .reg reader and writer: a file either loads or is refused with RegFileError, leaving the
// hive as it was; a loaded hive written in either format reads back and writes the same bytes.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "platform/sim/reg_file.h"

using platform::RegRoot;
using platform::sim::exportRegFile;
using platform::sim::importRegFile;
using platform::sim::RegFileError;
using platform::sim::RegFileFormat;
using platform::sim::RegistryKey;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegistryKey hive("HKEY_LOCAL_MACHINE");
  try {
    importRegFile(fuzz::textOf(data, size), "fuzz.reg", RegRoot::LocalMachine, hive);
  } catch (const RegFileError&) {
    if (!hive.values().empty() || !hive.children().empty())
      std::abort();
    return 0;
  }
  for (const RegFileFormat format : {RegFileFormat::Regedit4, RegFileFormat::Version5}) {
    const std::string file = exportRegFile(hive, "HKEY_LOCAL_MACHINE", format);
    RegistryKey copy("HKEY_LOCAL_MACHINE");
    if (importRegFile(file, "exported.reg", RegRoot::LocalMachine, copy) != format)
      std::abort();
    if (exportRegFile(copy, "HKEY_LOCAL_MACHINE", format) != file)
      std::abort();
  }
  return 0;
}
