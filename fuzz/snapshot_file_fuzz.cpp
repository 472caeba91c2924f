// The snapshot file: any file is read or refused with a reason; the entries read from a file,
// written again, read back as they were (a section repeated in the file is one entry then).
#include <algorithm>
#include <cstdlib>

#include "common/text.h"
#include "corvane/snapshot/snapshot_file.h"
#include "fuzz/fuzz_input.h"

using corvane::SnapshotEntry;
using corvane::SnapshotReading;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& scratch = fuzz::freshScratchFolder();
  fuzz::writeBytes(scratch / "read.snapshot", fuzz::textOf(data, size));
  const SnapshotReading reading = corvane::ReadSnapshotFile(scratch / "read.snapshot");
  if (!reading.Read && !reading.error)
    std::abort();
  if (!reading.ApplyStatus || !reading.ApplyStartType)
    return 0;

  std::vector<SnapshotEntry> entries;
  for (const SnapshotEntry& entry : reading.Entries) {
    const auto sameName = [&](const SnapshotEntry& kept) {
      return common::equalsIgnoreCase(kept.Name, entry.Name);
    };
    if (!common::equalsIgnoreCase(entry.Name, corvane::SnapshotOptionsSection) &&
        std::none_of(entries.begin(), entries.end(), sameName))
      entries.push_back(entry);
  }
  try {
    corvane::WriteSnapshotFile(scratch / "written.snapshot", *reading.ApplyStatus,
                               *reading.ApplyStartType, entries);
  } catch (const std::runtime_error&) {
    return 0;  // a text the file cannot hold
  }
  const SnapshotReading again = corvane::ReadSnapshotFile(scratch / "written.snapshot");
  if (again.error || again.ApplyStatus != reading.ApplyStatus ||
      again.ApplyStartType != reading.ApplyStartType)
    std::abort();
  std::vector<SnapshotEntry> readBack;
  for (const SnapshotEntry& entry : again.Entries)
    if (!common::equalsIgnoreCase(entry.Name, corvane::SnapshotOptionsSection))
      readBack.push_back(entry);
  if (readBack != entries)
    std::abort();
  return 0;
}
