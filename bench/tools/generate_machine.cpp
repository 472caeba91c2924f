// corvane_generate_machine FOLDER SERVICES [EVENT_RECORDS]: writes the benchmarks' generated
// computer into FOLDER, to open it with Corvane or corvanectl by hand. With EVENT_RECORDS its
// three event logs hold that many records together.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>

#include "bench/sim_machine_generator.h"

namespace {

bool readCount(std::string_view text, int& count) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() && count >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  int services = 0, records = 0;
  if ((argc != 3 && argc != 4) || !readCount(argv[2], services) ||
      (argc == 4 && !readCount(argv[3], records))) {
    std::fprintf(stderr, "Usage: corvane_generate_machine FOLDER SERVICES [EVENT_RECORDS]\n");
    return 2;
  }
  try {
    bench::writeGeneratedMachine(argv[1], services);
    if (argc == 4)
      bench::writeGeneratedEventLogs(argv[1], bench::eventLogsOfSize(records));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "corvane_generate_machine: %s\n", failure.what());
    return 1;
  }
  return 0;
}
