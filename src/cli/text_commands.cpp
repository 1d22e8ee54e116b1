// keldray-cli export and import: the model as "Keldray Text", and text files read through a profile.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/model_io.h"
#include "cli/output_guard.h"
#include "files/file_io.h"
#include "files/import_profile.h"
#include "files/places.h"
#include "files/text_export.h"
#include "files/text_import.h"
#include "files/workbook_export.h"
#include "files/workbook_import.h"
#include "files/workbook_reader.h"
#include "model/model.h"

namespace keldray::cli {

namespace {

// Profile name used when --with is not given.
constexpr const char* kDefaultImportProfile = "KeldrayText";

struct ImportArguments {
  std::string text;
  std::string out;
  std::string profile = kDefaultImportProfile;
  // Set by --with even when it names the default; it decides whether a .csv is read as a sheet.
  bool profileGiven = false;
};

// --with needs a non-empty value; every other argument is positional and exactly two are needed,
// text then output. Example: "a.csv out.fin --with Bank" gives profile Bank with profileGiven
// true.
std::optional<ImportArguments> ParseImport(const Arguments& args) {
  ImportArguments parsed;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--with") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return std::nullopt;
      parsed.profile = args[++i];
      parsed.profileGiven = true;
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 2) return std::nullopt;
  parsed.text = positional[0];
  parsed.out = positional[1];
  return parsed;
}

}  // namespace

int RunExport(const Options& options, const Arguments& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "keldray-cli: usage: export MODEL.FIN OUT.TXT|OUT.xlsx\n");
    return kUsage;
  }
  // Refused before anything is opened, so a model cannot be exported over its own file.
  if (OutputIsAnInput(args[1], {args[0]})) return kUsage;
  CliHost host(options.answer);
  Model model(host);
  if (const int opened = OpenInputModel(model, args[0]); opened != kSuccess) return opened;
  // Only the .xlsx extension picks the workbook export; any other output gets the text format.
  const bool workbook = ExtensionOf(args[1]) == ".xlsx";
  if (!(workbook ? ExportWorkbook(model, args[1]) : ExportText(model, args[1]))) return kNotWritten;
  return host.Warned() ? kWarned : kSuccess;
}

int RunImport(const Options& options, const Arguments& args) {
  const auto parsed = ParseImport(args);
  if (!parsed) {
    std::fprintf(stderr, "keldray-cli: usage: import TEXT.TXT|BOOK.xlsx|BOOK.ods|BOOK.csv OUT.FIN [--with PROFILE]\n");
    return kUsage;
  }
  const std::string profilePath = options.profile.empty() ? DefaultProfilePath() : options.profile;
  // The profile file counts as an input too, so the import cannot write over the profile it reads.
  if (OutputIsAnInput(parsed->out, {parsed->text, profilePath})) return kUsage;
  CliHost host(options.answer);
  Model model(host);
  // Without --profile the user's profile is opened through the host; otherwise the given path is
  // used as it stands.
  const Profile ini = options.profile.empty() ? OpenUserProfile(profilePath, &host) : Profile(options.profile);
  ImportProfile loaded;
  std::string bytes;
  // Standard input is read into bytes first, up to kMaxTextFileSize, and is always imported as
  // text, never as a workbook.
  if (parsed->text == kStandardInput) {
    if (const FileResult read = ReadStandardInput(kMaxTextFileSize, bytes); !read.ok) {
      model.Warn(parsed->text + "\n" + read.error);
      return kUsage;
    }
  }
  // A .csv without a profile named is a sheet in the spreadsheet's layout.
  const bool workbook = IsWorkbookName(parsed->text) || (!parsed->profileGiven && ExtensionOf(parsed->text) == ".csv");
  // Order of choice: standard input first, then a workbook name or a .csv with no profile named,
  // else text through the named profile.
  const ImportStatus status = parsed->text == kStandardInput
                                  ? ImportTextBytes(model, loaded, ini, parsed->profile, parsed->text, bytes)
                              : workbook ? ImportWorkbook(model, loaded, ini, parsed->text)
                                         : ImportText(model, loaded, ini, parsed->profile, parsed->text);
  // Any status other than Imported leaves no output file and exits with kUsage.
  switch (status) {
    case ImportStatus::Imported:
      break;
    case ImportStatus::NoUsefulData:  // nothing to write
    case ImportStatus::Cancelled:  // a new model never asks to save the one before it
    case ImportStatus::NoProfile:
    case ImportStatus::FileError:
      return kUsage;
  }
  if (!WriteModel(model, parsed->out)) return kNotWritten;
  return host.Warned() ? kWarned : kSuccess;
}

}  // namespace keldray::cli
