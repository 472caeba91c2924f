// The change journal: any file reads without failing, and each record it gives is written as one
// line that reads back as the same record; so is a record made of any fields (a kind chosen by
// the first byte, then service name, display name, was, became and extra).
#include <cstdlib>

#include "corvane/engine/change_journal.h"
#include "fuzz/fuzz_input.h"

namespace {

void expectRoundTrip(const corvane::ChangeRecord& record) {
  const std::string line = corvane::JournalLine(record);
  if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos)
    std::abort();
  if (line.size() > corvane::JournalMaxLineBytes)
    return;  // a line the reader skips by design
  const std::optional<corvane::ChangeRecord> back = corvane::ParseJournalLine(line);
  if (!back || !(*back == record))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::textOf(data, size);
  const std::filesystem::path file = fuzz::freshScratchFolder() / corvane::JournalFileName;
  fuzz::writeBytes(file, input);
  for (const corvane::ChangeRecord& record : corvane::ReadJournal(file))
    expectRoundTrip(record);

  const std::vector<std::string_view> fields = fuzz::splitAtZeros(input, 6);
  if (fields.size() < 2 || fields[0].empty() || fields[1].empty())
    return 0;
  const auto field = [&](std::size_t i) {
    return i < fields.size() ? std::string(fields[i]) : std::string();
  };
  constexpr int kKinds = static_cast<int>(corvane::ChangeKind::Reinstall) + 1;
  const corvane::ChangeRecord record{
      {2007, 3, 5, 9, 5, 3, 0},
      field(1),
      field(2),
      static_cast<corvane::ChangeKind>(static_cast<unsigned char>(fields[0][0]) % kKinds),
      field(3),
      field(4),
      field(5)};
  expectRoundTrip(record);
  return 0;
}
