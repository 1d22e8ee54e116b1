#pragma once

// The zip container of .xlsx and .ods documents, through libzip. Parts are inflated in chunks as
// they are read, never whole, and every byte counts against the limits of workbook_reader.h, so a
// zip bomb ends in a message after at most those bytes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/workbook_parts.h"

struct zip;

namespace keldray::workbook {

class ZipArchive {
 public:
  ZipArchive() = default;
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Opens the zip at path for reading; a file that is no zip, or one cut short, fails.
  std::optional<Failure> Open(const std::string& path);

  // True when the archive holds a part of that name (ignoring case, as the formats do).
  bool Has(std::string_view name) const;

  // Hands the part's bytes to sink in chunks; sink returns false to stop early, which is no
  // failure. A missing part is a Damaged failure.
  std::optional<Failure> Read(std::string_view name, const std::function<bool(std::string_view)>& sink);

 private:
  zip* archive_ = nullptr;
  std::uint64_t unpacked_ = 0;  // by every Read so far
};

}  // namespace keldray::workbook
