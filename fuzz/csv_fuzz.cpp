// libFuzzer target: separated text, in any encoding, read whole and for one cell. The reader must
// answer with cells or a message, never crash or allocate without bound, and a whole read must
// hold the one cell's value.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/workbook_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  using namespace keldray;
  Workbook whole;
  const bool wholeRead = !workbook::ReadCsv(bytes, "fuzz", workbook::ReadScope{}, whole);
  const CellRef ref{static_cast<std::uint32_t>(size % 4), static_cast<std::uint32_t>(size % 3)};
  Workbook one;
  const bool oneRead = !workbook::ReadCsv(bytes, "fuzz", workbook::ReadScope{true, "", ref}, one);
  if (wholeRead) {
    if (!oneRead) std::abort();
    const CellValue* expected = whole.sheets.at(0).Find(ref);
    const CellValue* got = one.sheets.at(0).Find(ref);
    if ((expected == nullptr) != (got == nullptr)) std::abort();
    if (expected != nullptr && expected->text != got->text) std::abort();
    for (const auto& [place, cell] : whole.sheets[0].cells) {
      if (cell.kind == CellValue::Kind::Number && !std::isfinite(cell.number)) std::abort();
      if (cell.text.empty()) std::abort();
    }
  }
  return 0;
}
