// The extra-descriptions file: a service name, a text and the file's bytes, separated by zero
// bytes. The details area's view of any file is valid UTF-8 without control characters but the
// tab; once the editor has saved a text into a file with one section of that name, opening the
// section and saving it unchanged keeps the file as it is.
#include <cstdlib>

#include "corvane/catalogue/extra_descriptions.h"
#include "corvane/editors/description_section.h"
#include "corvane/base/text_lines.h"
#include "fuzz/fuzz_input.h"

namespace {

bool isShownText(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size()) {
    const auto lead = static_cast<unsigned char>(line[i]);
    if (lead < 0x20 && lead != '\t')
      return false;
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + length > line.size())
      return false;
    i += length;
  }
  return true;
}

std::string savedUnchanged(const std::string& file, std::string_view name) {
  std::vector<std::string> items = corvane::splitLines(file);
  const std::string text = corvane::EditorTextOf(items, name);
  corvane::PutSection(items, name, corvane::WithCrLf(text));
  return corvane::FileTextOf(items);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = fuzz::splitAtZeros(fuzz::textOf(data, size), 3);
  const std::string_view name = parts[0];
  const std::string_view text = parts.size() > 1 ? parts[1] : std::string_view();
  const std::string_view file = parts.back();

  const std::vector<std::string> lines = corvane::splitLines(file);
  const std::ptrdiff_t header = corvane::findExtraDescriptionHeader(lines, name);
  if (header >= 0) {
    for (const std::string& line :
         corvane::extraDescriptionText(lines, static_cast<std::size_t>(header)))
      if (!isShownText(line))
        std::abort();
  }

  // A second section of the same name comes to light when the first is emptied: skipped.
  if (corvane::SectionProblem(name, text) ||
      (header >= 0 &&
       corvane::findExtraDescriptionHeader({lines.begin() + header + 1, lines.end()}, name) >= 0))
    return 0;
  std::vector<std::string> items = lines;
  corvane::PutSection(items, name, corvane::WithCrLf(text));
  const std::string saved = savedUnchanged(corvane::FileTextOf(items), name);
  if (savedUnchanged(saved, name) != saved)
    std::abort();
  return 0;
}
