#pragma once

// The model file (".FIN"). Little-endian throughout; texts in Windows-1252.
//
//   header    "DS"  version:int16  revision:char (blank if none)  format:'C'
//   section   type:int16  length:int16  body[length]      repeated, any order
//     1 description  items of  code:int16 tag:int16(8) length:int16 chars[length]
//                    (1 title, 2 notes)
//     2 settings     items of  code:int16 value:int16   (1 colour scheme, 2 Data Entry Mode -1/0)
//     3 cells        records of  fileNumber:int16 value:double
//    -1 end marker   length 0; nothing after it is read
//   links     "KLNK" count:uint16, then count records of       only when the model has links
//               fileNumber:int16 row:uint32 column:uint16 lastValue:double
//               sheet:uint16-counted bytes  document:uint16-counted bytes   (UTF-8)
//
// The links come after the end marker, where readers of this format stop: a model without links
// is written exactly as before, and a reader that knows no links reads the model with them whole.
// The paths are UTF-8, not Windows-1252, because a path must name the very same file.
//
// A file without a cell section or without the end marker is damaged: it has been cut short.
// Unknown section types are skipped by their length. The reader walks the items of a known section
// while its declared length lasts, reading each item whole, exactly as the format always has.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/cell_link.h"

namespace keldray {

class Model;

inline constexpr std::string_view kModelFileFilter = "Keldray Files(*.FIN)|*.FIN|All Files (*.*)|*.*";

// Files larger than this cannot be model files; refusing them bounds what a read allocates.
inline constexpr size_t kMaxModelFileSize = 4 << 20;

struct ModelFileContents {
  std::int16_t version = 0;                 // of the program that wrote the file
  std::optional<std::string> title, notes;  // UTF-8
  std::optional<int> colourScheme;
  bool dataEntryMode = false;
  std::vector<std::pair<std::int16_t, double>> cells;  // file number, value, in file order
  // The links after the end marker, each with the file number of its cell (its cell field unset).
  std::vector<std::pair<std::int16_t, CellLink>> links;
  bool notFullyUnderstood = false;  // unknown items or sections were skipped, or links were garbled
};

struct ModelFileRead {
  enum class Result {
    Ok,
    NotModelFile,  // no "DS" signature
    OtherFormat,   // a format letter other than "C": contents.version says who wrote it
    Damaged,       // cut short (before its end marker, or with no cells), or a length or tag no
                   // writer produces
  } result = Result::Ok;
  ModelFileContents contents;
  std::string problem;  // for Damaged: what is wrong, in a sentence
};

ModelFileRead DecodeModelFile(std::string_view bytes);

// The model's file image, byte for byte.
std::string EncodeModelFile(const Model& model);

// "7.02" for 702, "7.1" for 710, "7" for 700.
std::string VersionText(int version);

}  // namespace keldray
