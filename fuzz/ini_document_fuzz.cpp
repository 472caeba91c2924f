// The INI document: any text parses; what it writes reads back as the same document; every name
// it lists is found again.
#include <cstdlib>

#include "common/ini_document.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const common::IniDocument document = common::IniDocument::parse(fuzz::textOf(data, size));
  const std::string written = document.serialize();
  if (common::IniDocument::parse(written).serialize() != written)
    std::abort();
  for (const std::string& section : document.sectionNames()) {
    if (!document.sectionExists(section))
      std::abort();
    for (const std::string& key : document.keyNames(section))
      if (!document.valueExists(section, key))
        std::abort();
  }
  return 0;
}
