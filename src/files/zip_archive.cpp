/*
 * Opens a zip read-only with consistency checks and streams named parts to a caller's sink in 64
 * KB chunks. Before inflating, Read checks the part's encryption and its declared sizes. As bytes
 * come out, it counts them again against per-part, whole-archive and packing-ratio limits.
 * unpacked_ carries the whole-archive total across every Read on one archive. Open must succeed
 * before Has or Read is called, since both pass archive_ straight to libzip.
 */
#include "files/zip_archive.h"

#include <zip.h>

#include <array>
#include <memory>

namespace keldray::workbook {

namespace {

// Parts smaller than this unpack as they like: the ratio of a tiny part says nothing.
constexpr std::uint64_t kRatioFloorBytes = std::uint64_t{1} << 20;

// Shared by the declared-size check and the running count, so both report a bomb in the same
// words.
Failure PackedTooTightly() {
  return TooLarge("a part of the document unpacks to more than " + std::to_string(kMaxPackingRatio) +
                  " times its packed size (a zip bomb)");
}

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

// zip_discard closes without writing anything back; archive_ is still null if Open failed or was
// never called.
ZipArchive::~ZipArchive() {
  if (archive_ != nullptr) zip_discard(archive_);
}

// Only file-system open and read errors become CannotRead. Any other libzip error, such as an
// inconsistency found by ZIP_CHECKCONS, is reported as a damaged archive.
std::optional<Failure> ZipArchive::Open(const std::string& path) {
  int code = 0;
  archive_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive_ == nullptr) {
    if (code == ZIP_ER_OPEN || code == ZIP_ER_READ) {
      zip_error_t error;
      zip_error_init_with_code(&error, code);
      Failure failure{WorkbookError::CannotRead, std::string("cannot read the file: ") + zip_error_strerror(&error)};
      zip_error_fini(&error);
      return failure;
    }
    return Damaged("it is not a whole zip archive");
  }
  if (zip_get_num_entries(archive_, 0) > static_cast<zip_int64_t>(kMaxZipEntries)) {
    return TooLarge("more than " + std::to_string(kMaxZipEntries) + " parts in the document");
  }
  return std::nullopt;
}

bool ZipArchive::Has(std::string_view name) const {
  return zip_name_locate(archive_, std::string(name).c_str(), ZIP_FL_NOCASE) >= 0;
}

std::optional<Failure> ZipArchive::Read(std::string_view name, const std::function<bool(std::string_view)>& sink) {
  const zip_int64_t index = zip_name_locate(archive_, std::string(name).c_str(), ZIP_FL_NOCASE);
  if (index < 0) return Damaged("it has no " + std::string(name));
  zip_stat_t stat;
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
    return Damaged("its part " + std::string(name) + " cannot be read");
  }
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
    return Failure{WorkbookError::NotSupported,
                   "password-protected documents are not supported: save it without a password"};
  }
  // When the archive gives no packed size it counts as 0, which makes both ratio tests as strict
  // as they can be.
  const std::uint64_t packed = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMaxPartBytes) {
    return TooLarge("a part of the document unpacks to more than " + std::to_string(kMaxPartBytes >> 20) + " MB");
  }
  // Dividing the size, instead of multiplying the packed size by the ratio, cannot overflow. With
  // a ratio of 100, for example, a 3 MB part packed into 20 KB gives 3145728 / 100 = 31457, which
  // is more than 20480, so it is refused.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kRatioFloorBytes && stat.size / kMaxPackingRatio > packed) {
    return PackedTooTightly();
  }
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0));
  if (!file) return Damaged("its part " + std::string(name) + " cannot be unpacked");

  // The declared sizes are checked above, but a hostile zip may lie: count what really comes out.
  std::array<char, 64 * 1024> buffer;
  std::uint64_t partBytes = 0;
  for (;;) {
    // A CRC mismatch shows up as a failed read, usually once the part's data ends, and is told
    // apart so the message can name the checksum.
    const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
    if (got < 0) {
      const bool crc = zip_error_code_zip(zip_file_get_error(file.get())) == ZIP_ER_CRC;
      return Damaged(crc ? "its part " + std::string(name) + " fails its checksum"
                         : "its part " + std::string(name) + " cannot be unpacked");
    }
    if (got == 0) return std::nullopt;
    partBytes += static_cast<std::uint64_t>(got);
    // unpacked_ grows before the limits are tested, so the bytes of a refused or stopped part
    // still count against later Reads.
    unpacked_ += static_cast<std::uint64_t>(got);
    if (partBytes > kMaxPartBytes) {
      return TooLarge("a part of the document unpacks to more than " + std::to_string(kMaxPartBytes >> 20) + " MB");
    }
    if (unpacked_ > kMaxUnpackedBytes) {
      return TooLarge("the document unpacks to more than " + std::to_string(kMaxUnpackedBytes >> 20) + " MB");
    }
    // The running ratio uses the declared packed size, which catches a part whose real output goes
    // past what its header promised.
    if (partBytes > kRatioFloorBytes && partBytes / kMaxPackingRatio > packed) return PackedTooTightly();
    // A false from sink ends the read with no failure and leaves the rest of the part uninflated.
    if (!sink(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) return std::nullopt;
  }
}

}  // namespace keldray::workbook
