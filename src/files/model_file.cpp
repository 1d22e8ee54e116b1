/*
 * Turns a model into the program's binary model file and back. Every field is little-endian: a
 * six-byte header, then sections each led by a 16-bit type and length, an end marker, and an
 * optional block tagged "KLNK" holding the links. The sections carry description texts in
 * Windows-1252, settings pairs, and cells as a file number and a double. DecodeModelFile checks
 * each read against the bytes left and returns Damaged with a message instead of reading past the
 * end. It marks what it skips or cannot use as not fully understood, so the opener can warn.
 */
#include "files/model_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "files/cp1252.h"
#include "files/workbook_reader.h"
#include "model/model.h"
#include "model/version.h"

namespace keldray {

namespace {

constexpr std::int16_t kSignature = 0x5344;  // "DS"
// Section types; -1 marks the end, after which only the links block may follow.
constexpr std::int16_t kDescription = 1, kSettings = 2, kCells = 3, kEnd = -1;
constexpr std::int16_t kTextTag = 8;
// Keeps a description section's length within its 16-bit field.
constexpr size_t kMaxDescriptionBytes = 16000;
constexpr std::string_view kLinksTag = "KLNK";
// One link a cell at most; a path is at most this long on the systems the program runs on.
constexpr size_t kMaxLinks = 100;
constexpr size_t kMaxLinkTextBytes = 4096;

// Appends fields low byte first; Text writes tag 8 and a 16-bit size before the bytes, Counted
// only the size.
class Writer {
 public:
  void Int16(std::int16_t v) {
    bytes_ += static_cast<char>(v & 0xFF);
    bytes_ += static_cast<char>((v >> 8) & 0xFF);
  }
  void Double(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) bytes_ += static_cast<char>((bits >> (8 * i)) & 0xFF);
  }
  void UInt32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  void Byte(char c) { bytes_ += c; }
  void Bytes(std::string_view s) { bytes_ += s; }
  void Counted(std::string_view s) {
    Int16(static_cast<std::int16_t>(s.size()));
    bytes_ += s;
  }
  void Text(std::string_view s) {
    Int16(kTextTag);
    Int16(static_cast<std::int16_t>(s.size()));
    bytes_ += s;
  }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Reads the same fields back from a view; no read checks its bounds, so each caller checks Left()
// first.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  size_t Left() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  std::int16_t Int16() {
    const auto lo = static_cast<unsigned char>(bytes_[pos_]);
    const auto hi = static_cast<unsigned char>(bytes_[pos_ + 1]);
    pos_ += 2;
    return static_cast<std::int16_t>(lo | (hi << 8));
  }
  double Double() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= std::uint64_t{static_cast<unsigned char>(bytes_[pos_ + i])} << (8 * i);
    pos_ += 8;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  std::uint32_t UInt32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<unsigned char>(bytes_[pos_ + i])} << (8 * i);
    pos_ += 4;
    return v;
  }
  char Byte() { return bytes_[pos_++]; }
  std::string_view Take(size_t n) {
    const auto s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

// Keeps what was read so far, such as the version, for the caller's message.
ModelFileRead Damaged(ModelFileRead read, std::string problem) {
  read.result = ModelFileRead::Result::Damaged;
  read.problem = std::move(problem);
  return read;
}

constexpr const char* kEndsEarly = "The file ends before its sections do.";

void WriteLinks(Writer& w, const Model& model) {
  std::vector<const CellLink*> kept;
  for (const CellLink& link : model.Links) {
    // Links with a document or sheet over 4096 bytes are dropped, and only the first 100 others
    // are written.
    if (link.document.size() <= kMaxLinkTextBytes && link.sheet.size() <= kMaxLinkTextBytes &&
        kept.size() < kMaxLinks) {
      kept.push_back(&link);
    }
  }
  // With no links the file ends at the end marker.
  if (kept.empty()) return;
  w.Bytes(kLinksTag);
  w.Int16(static_cast<std::int16_t>(kept.size()));
  // Each record is 16 fixed bytes (file number 2, row 4, column 2, last figure 8), then the sheet
  // and the document, each with a 16-bit size.
  for (const CellLink* link : kept) {
    w.Int16(model.cells[link->cell].FileNumber);
    w.UInt32(link->row);
    w.Int16(static_cast<std::int16_t>(link->column));
    w.Double(link->lastValue);
    w.Counted(link->sheet);
    w.Counted(link->document);
  }
}

// The links after the end marker; false when they are garbled (none are taken then). Bytes that
// do not begin with the tag are none of this program's: they are left alone, as they always were.
bool ReadLinks(Reader& r, ModelFileContents& c) {
  // Fewer than six bytes, or another tag, is no links block and counts as fine.
  if (r.Left() < kLinksTag.size() + 2 || r.Take(kLinksTag.size()) != kLinksTag) return true;
  const auto count = static_cast<std::uint16_t>(r.Int16());
  // The count is read unsigned, so a value with the top bit set counts as too many.
  if (count > kMaxLinks) return false;
  for (std::uint16_t i = 0; i < count; ++i) {
    // 18 is the fixed 16 bytes plus the sheet's size field.
    if (r.Left() < 16 + 2) return false;
    const std::int16_t fileNumber = r.Int16();
    CellLink link;
    link.row = r.UInt32();
    link.column = static_cast<std::uint16_t>(r.Int16());
    link.lastValue = r.Double();
    for (std::string* text : {&link.sheet, &link.document}) {
      if (r.Left() < 2) return false;
      const auto size = static_cast<std::uint16_t>(r.Int16());
      if (size > kMaxLinkTextBytes || r.Left() < size) return false;
      *text = std::string(r.Take(size));
    }
    // One bad record rejects the whole block: an empty document, a row or column beyond the sheet
    // limits, or a non-finite figure.
    if (link.document.empty() || link.row >= kMaxSheetRows || link.column >= kMaxSheetColumns || !std::isfinite(link.lastValue)) {
      return false;
    }
    c.links.emplace_back(fileNumber, std::move(link));
  }
  return true;
}

}  // namespace

std::string VersionText(int version) {
  char text[32];
  // The version is in hundredths: 310 becomes "3.10" then "3.1", 300 becomes "3", 305 stays
  // "3.05".
  std::snprintf(text, sizeof text, "%.2f", version / 100.0);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string EncodeModelFile(const Model& model) {
  // Cutting at 16000 bytes keeps the description length, title + 6 + notes + 6, at most 32012,
  // within the 16-bit field.
  const std::string title = Utf8ToCp1252(model.ModelTitle).substr(0, kMaxDescriptionBytes);
  const std::string notes = Utf8ToCp1252(model.ModelNotes).substr(0, kMaxDescriptionBytes);
  Writer w;
  w.Int16(kSignature);
  w.Int16(kProgramVersion);
  // Six header bytes: signature, version, revision letter (a space when there is none) and format
  // 'C'.
  w.Byte(kRevisionLetter.empty() ? ' ' : kRevisionLetter.front());
  w.Byte('C');

  w.Int16(kDescription);
  w.Int16(static_cast<std::int16_t>(title.size() + 6 + notes.size() + 6));
  w.Int16(1);
  w.Text(title);
  w.Int16(2);
  w.Text(notes);

  w.Int16(kSettings);
  // Two settings items of four bytes each: colour scheme, then Data Entry Mode as -1 or 0.
  w.Int16(8);
  w.Int16(1);
  w.Int16(static_cast<std::int16_t>(model.ColourScheme));
  w.Int16(2);
  w.Int16(model.DataEntryMode ? -1 : 0);

  int records = 0;
  // Only cells with Flags set are written; they are counted first because the section's length, 10
  // bytes a cell, comes before them.
  for (int i = 1; i <= model.cells.CellCount(); ++i) records += model.cells[i].Flags != 0;
  w.Int16(kCells);
  w.Int16(static_cast<std::int16_t>(records * 10));
  for (int i = 1; i <= model.cells.CellCount(); ++i) {
    if (model.cells[i].Flags == 0) continue;
    w.Int16(model.cells[i].FileNumber);
    w.Double(model.cells[i].Value);
  }
  w.Int16(kEnd);
  // The end marker is type -1 with length 0.
  w.Int16(0);
  WriteLinks(w, model);
  return w.Take();
}

ModelFileRead DecodeModelFile(std::string_view bytes) {
  ModelFileRead read;
  ModelFileContents& c = read.contents;
  Reader r(bytes);
  // Fewer than six bytes or another signature is no model file at all.
  if (r.Left() < 6 || r.Int16() != kSignature) {
    read.result = ModelFileRead::Result::NotModelFile;
    return read;
  }
  c.version = r.Int16();
  r.Byte();  // revision letter
  const char format = r.Byte();
  // Either case of the format letter is accepted; any other letter is another format.
  if (format != 'C' && format != 'c') {
    read.result = ModelFileRead::Result::OtherFormat;
    return read;
  }

  // A file cut short between two sections would otherwise pass for a model of zeros.
  bool cellsSeen = false;
  bool endSeen = false;
  while (!r.AtEnd()) {
    if (r.Left() < 4) return Damaged(std::move(read), kEndsEarly);
    const std::int16_t type = r.Int16();
    const std::int16_t length = r.Int16();
    if (type == kEnd) {
      endSeen = true;
      // A garbled links block costs only the links: the model still opens, marked as not fully
      // understood.
      if (!ReadLinks(r, c)) {
        c.links.clear();
        c.notFullyUnderstood = true;
      }
      // Nothing after the end marker and the links block is read.
      break;
    }
    int remaining = length;
    switch (type) {
      case kDescription:
        while (remaining > 0) {
          if (r.Left() < 6) return Damaged(std::move(read), kEndsEarly);
          const std::int16_t item = r.Int16();
          const std::int16_t tag = r.Int16();
          const std::int16_t size = r.Int16();
          // Each description item has a 6-byte header (item number, tag 8, size), which is why
          // remaining drops by size + 6.
          if (tag != kTextTag || size < 0) return Damaged(std::move(read), "The model's description is garbled.");
          if (r.Left() < static_cast<size_t>(size)) return Damaged(std::move(read), kEndsEarly);
          std::string text = Cp1252ToUtf8(r.Take(size));
          if (item == 1) {
            c.title = std::move(text);
          } else if (item == 2) {
            c.notes = std::move(text);
          } else {
            c.notFullyUnderstood = true;
          }
          remaining -= size + 6;
        }
        break;
      case kSettings:
        while (remaining > 0) {
          if (r.Left() < 4) return Damaged(std::move(read), kEndsEarly);
          const std::int16_t item = r.Int16();
          const std::int16_t value = r.Int16();
          // A colour scheme outside 0..2 is not taken and counts as not understood.
          if (item == 1 && value >= 0 && value <= 2) {
            c.colourScheme = value;
          } else if (item == 2) {
            // Any value but -1 means the model was saved out of Data Entry Mode.
            c.dataEntryMode = value == -1;
          } else {
            c.notFullyUnderstood = true;
          }
          remaining -= 4;
        }
        break;
      case kCells:
        cellsSeen = true;
        while (remaining > 0) {
          if (r.Left() < 10) return Damaged(std::move(read), kEndsEarly);
          const std::int16_t fileNumber = r.Int16();
          // Values are kept as read; OpenModelImage matches file numbers to cells and drops
          // non-finite figures.
          c.cells.emplace_back(fileNumber, r.Double());
          remaining -= 10;
        }
        break;
      default:
        // An unknown section is skipped by its length; only one with content marks the model as
        // not fully understood.
        if (length < 0) return Damaged(std::move(read), "A section of the file has a negative length.");
        if (r.Left() < static_cast<size_t>(length)) return Damaged(std::move(read), kEndsEarly);
        r.Take(length);
        if (length > 0) c.notFullyUnderstood = true;
        break;
    }
  }
  if (!endSeen) return Damaged(std::move(read), "The file ends before its end marker.");
  // An empty cells section still counts as seen.
  if (!cellsSeen) return Damaged(std::move(read), "The file holds no figures.");
  return read;
}

}  // namespace keldray
