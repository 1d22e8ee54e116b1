#pragma once

// Writes zip archives for the spreadsheet reader's tests and benchmark, through libzip: documents
// made to order, and hostile ones.

#include <zip.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace keldray::testing {

struct ZipEntry {
  std::string name;
  std::string bytes;
};

// Writes the entries, deflated, to a new archive at path; throws when libzip fails.
inline void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive == nullptr) throw std::runtime_error("zip_open failed for " + path);
  for (const ZipEntry& entry : entries) {
    zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    if (source == nullptr || zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
      zip_source_free(source);
      zip_discard(archive);
      throw std::runtime_error("zip_file_add failed for " + entry.name);
    }
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("zip_close failed for " + path);
  }
}

// The parts of a one-sheet .xlsx whose sheet data is sheetData and whose shared texts are shared.
inline std::vector<ZipEntry> XlsxParts(const std::string& sheetData, const std::vector<std::string>& shared = {}) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string strings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"" + main + "\">";
  for (const std::string& s : shared) strings += "<si><t>" + s + "</t></si>";
  strings += "</sst>";
  return {
      {"xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" +
                              rel +
                              "\"><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId2\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId2\" "
       "Type=\"" +
           rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + main +
                                       "\"><sheetData>" + sheetData + "</sheetData></worksheet>"},
      {"xl/sharedStrings.xml", strings},
  };
}

// The one part of an .ods that the reader needs, holding these tables.
inline std::vector<ZipEntry> OdsParts(const std::string& tables) {
  return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
          {"content.xml",
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>" +
               tables + "</office:spreadsheet></office:body></office:document-content>"}};
}

}  // namespace keldray::testing
