// libFuzzer target: .xlsx and .ods documents. The first byte chooses what the rest is: the bytes of
// a file as they are (0), the parts of an .xlsx (1: workbook.xml, its relationships, a sheet and
// the shared texts, split at "@@"), or the content.xml of an .ods (2); parts are zipped uncompressed
// so that mutations reach the XML. Every document is read whole and for one cell; the reader must
// answer with cells or a message, never crash, hang or allocate without bound.
#include <zip.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "files/workbook_reader.h"
#include "fuzz_files.h"

namespace {

constexpr std::string_view kXlsxParts[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml",
                                           "xl/sharedStrings.xml"};

void WriteStoredZip(const std::vector<std::pair<std::string_view, std::string_view>>& parts) {
  int code = 0;
  zip_t* archive = zip_open(fuzzing::ScratchFile().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive == nullptr) std::abort();
  for (const auto& [name, bytes] : parts) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, std::string(name).c_str(), source, ZIP_FL_OVERWRITE);
    if (index < 0) std::abort();
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  if (zip_close(archive) != 0) std::abort();
}

void ExpectSound(keldray::WorkbookError error, const std::string& message) {
  if ((error == keldray::WorkbookError::None) != message.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int mode = data[0] % 3;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (mode == 0) {
    fuzzing::WriteScratch(rest);
  } else if (mode == 1) {
    std::vector<std::pair<std::string_view, std::string_view>> parts;
    for (std::string_view name : kXlsxParts) {
      const auto end = rest.find("@@");
      parts.emplace_back(name, rest.substr(0, end));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    }
    WriteStoredZip(parts);
  } else {
    WriteStoredZip({{"content.xml", rest}});
  }

  const keldray::WorkbookRead whole = keldray::ReadWorkbook(fuzzing::ScratchFile());
  ExpectSound(whole.error, whole.message);
  for (const keldray::Sheet& sheet : whole.workbook.sheets) {
    for (const auto& [ref, cell] : sheet.cells) {
      if (ref.row >= keldray::kMaxSheetRows || ref.column >= keldray::kMaxSheetColumns) std::abort();
      if (cell.kind == keldray::CellValue::Kind::Number && !std::isfinite(cell.number)) std::abort();
    }
  }
  const keldray::CellRead one = keldray::ReadOneCell(
      fuzzing::ScratchFile(), "",
      keldray::CellRef{static_cast<std::uint32_t>(size % 5), static_cast<std::uint32_t>(size % 3)});
  ExpectSound(one.error, one.message);
  return 0;
}
