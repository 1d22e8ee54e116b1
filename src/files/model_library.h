#pragma once

// The model library: a web folder holding README.txt, catalog.txt and the library's files. A run
// fetches the read-me and the catalogue into the download folder, then every catalogue file the
// folder lacks, one by one:
//
//   profile [Defaults] ModelLibrary, ModelDownload, RequestTimeout
//     -> download folder settled (SetLocalModelDirectory)
//     -> README.txt, catalog.txt fetched (services/library_run.h, Qt Network)
//     -> ParseCatalog -> BuildDownloadList (names the folder lacks)
//     -> each name fetched, checked (IsCompleteDownload, DownloadSizeLimit) and stored (StoreDownload)
//
// This part is the logic without the network, shared by the desktop program and keldray-cli.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keldray {

class Host;
class Profile;

inline constexpr std::string_view kReadmeName = "README.txt";
inline constexpr std::string_view kCatalogName = "catalog.txt";

// The catalogue:
//
//   catalog = [UTF-8 byte order mark] { line } ;   lines end in LF, CR LF or CR
//   line    = ignored | entry ;
//   ignored = a line whose first byte sorts before "0": empty, a blank, "#", "-", "." ...
//   entry   = name [ " " anything ] ;               e.g. "SAMPLE1.FIN 1390"
//
// A name is used only when it is a plain file name (IsPlainFileName); the others are refused, so
// that no catalogue can make the program write outside the download folder.
struct Catalog {
  std::vector<std::string> names;     // in catalogue order, each once
  std::vector<std::string> refused;   // names that are not plain file names
  std::vector<std::string> repeated;  // a name's second and later lines: fetched once only
};
Catalog ParseCatalog(std::string_view text);

// A name that stays inside its folder and reads as what it is: 1 to 255 bytes of valid UTF-8,
// without "/", "\", "..", ":" (drives, streams), control characters (C0, DEL, C1), characters that
// turn the text's direction (U+202A to U+202E, U+2066 to U+2069, ...) or that show as nothing
// (U+200B, U+FEFF, ...).
bool IsPlainFileName(std::string_view name);

// The names of the catalogue not present in the folder (folder ends in "/"), in catalogue order.
std::vector<std::string> BuildDownloadList(const Catalog& catalog, const std::string& folder);

// The most bytes a library file may have: a model file is about 1.5 KB, so 64 KB; the read-me and
// the catalogue 4 MB; anything else 32 MB. A server cannot fill the disk beyond these.
std::int64_t DownloadSizeLimit(std::string_view name);

// A transfer that returned 51 bytes or fewer is a short error page, not a library file.
inline constexpr std::size_t kShortestDownload = 52;
inline bool IsCompleteDownload(std::size_t bytes) { return bytes >= kShortestDownload; }

// Writes a fetched file into place: to a temporary file in the same folder, renamed over the target
// once whole, so a failed write never leaves a partial file nor replaces a good one. A symbolic
// link of the name is never written through. Empty when stored, else the system's text of the error.
std::string StoreDownload(const std::string& path, std::string_view bytes);

// The library's base address ([Defaults] ModelLibrary), ending in "/" when it is not empty.
std::string LibraryAddress(const Profile& profile);

// The download folder when the profile names none: the folder the samples are copied to and the
// open dialog starts in (Documents/Keldray/Models). The hidden data folder that earlier versions
// wrote into the profile counts as no setting.
std::string DefaultDownloadFolder();

// [Defaults] ModelDownload as used, ending in "/"; the default when empty. Reads only.
std::string DownloadFolder(const Profile& profile);

// [Defaults] ModelDownload, ending in "/"; an empty setting becomes the default and is written back.
std::string SettleDownloadFolder(Profile& profile, Host& host);

// Settles the download folder: an empty setting becomes the default and is written back; the folder
// is created. The folder, ending in "/", or nothing after the message
// "The model directory ... cannot be created.".
std::optional<std::string> SetLocalModelDirectory(Profile& profile, Host& host);
// The same for a folder given otherwise (keldray-cli --to).
std::optional<std::string> PrepareDownloadFolder(const std::string& folder, Host& host);

// What one download may take, whatever the catalogue and the server say: a catalogue of 4 MB could
// otherwise name thousands of files and many gigabytes, and a server that trickles a byte now and
// then could hold a run for ever. From [Defaults] (reads only):
//   DownloadFileDeadline   seconds one file may take      default 600; negative: none (0 here)
//   DownloadRunDeadline    seconds one run may take       default 3600; negative: none (0 here)
//   DownloadMostFiles      files one run fetches          default 500
//   DownloadMostMegabytes  MiB one run fetches            default 256
// Missing, 0 or not a number gives the default, and so does a negative count.
struct DownloadLimits {
  int fileSeconds = 600;
  int runSeconds = 3600;
  int mostFiles = 500;
  std::int64_t mostBytes = std::int64_t{256} << 20;
};
DownloadLimits ReadDownloadLimits(const Profile& profile);

// [Defaults] RequestTimeout in seconds, read as an integer: 0, missing or not a number becomes 30 and
// is written back. 0 is returned for no time-out (-1, or any negative number).
int RequestTimeout(Profile& profile, Host& host);

// The read-me's bytes as text for the program's own viewer: a UTF-8 byte order mark dropped, UTF-8
// kept, any other bytes read as Windows-1252; line ends made LF and control characters other than
// tab and line end dropped, so that no byte of the server's changes what the viewer does.
std::string ReadmeText(std::string_view bytes);

// Reads the read-me at path (at most the size a download may have) into text, as ReadmeText gives
// it. Empty when read, else the system's text of the error.
std::string ReadReadme(const std::string& path, std::string& text);

// The read-me in the folder: README.txt as the download writes it, else a file of that name in
// another letter case. Empty when there is none.
std::string FindReadme(const std::string& folder);

}  // namespace keldray
