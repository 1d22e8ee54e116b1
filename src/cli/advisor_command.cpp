// keldray-cli advisor: the Data Entry Advisor's list for some words, over the same profile.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "advisor/advisor.h"
#include "advisor/vocabulary_upgrade.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/model_io.h"
#include "files/places.h"
#include "model/cell_display.h"
#include "model/model.h"

namespace keldray::cli {

namespace {

// The parsed advisor command line: the typed words and an optional model file.
struct AdvisorArguments {
  std::string text;  // the words as typed into the key-word box, joined by blanks
  std::string model;
};

// Any argument not starting with "--" is a word. "--model" needs a non-empty next argument, and
// any other "--" argument makes the whole line invalid.
std::optional<AdvisorArguments> ParseAdvisor(const Arguments& args) {
  AdvisorArguments parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--model") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return std::nullopt;
      parsed.model = args[++i];
    } else if (args[i].starts_with("--")) {
      return std::nullopt;
    } else {
      parsed.text += (parsed.text.empty() ? "" : " ") + args[i];
    }
  }
  return parsed;
}

// A field row's score as the list ranked it: three decimals are enough to compare rows by.
std::string ShownScore(const DataEntryAdvisor& advisor, int cell) {
  // A cell that is not among the search's fields shows 0; when a cell appears more than once, the
  // last entry's score is used.
  double score = 0;
  for (const FieldMatch& field : advisor.LastSearch().fields) {
    if (field.cell == cell) score = field.score;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", score);
  std::string shown = text;
  while (shown.back() == '0') shown.pop_back();
  if (shown.back() == '.') shown.pop_back();
  return shown;
}

// The pointer refers into the advisor's last search and is null when the cell has no field entry
// there.
const std::vector<std::string>* MatchedWords(const DataEntryAdvisor& advisor, int cell) {
  for (const FieldMatch& field : advisor.LastSearch().fields) {
    if (field.cell == cell) return &field.matched;
  }
  return nullptr;
}

std::string JsonStrings(const std::vector<std::string>& strings) {
  std::string json = "[";
  for (std::size_t i = 0; i < strings.size(); ++i) json += (i ? "," : "") + JsonString(strings[i]);
  return json + "]";
}

// Synonym rows are indented by kAdvisorSynonymIndent. Field rows show the cell number, and show
// the cell's text only when a model was opened.
void PrintRows(const Model& model, const std::vector<AdvisorRow>& rows, bool withValues) {
  for (const AdvisorRow& row : rows) {
    if (row.kind == AdvisorRow::Kind::Synonym) {
      std::printf("%*s%s\n", kAdvisorSynonymIndent, "", row.text.c_str());
    } else if (withValues) {
      std::printf("%-40s  #%-2d  %s\n", row.text.c_str(), row.cell,
                  CellText(model.cells, row.cell, model.DeltaMode).c_str());
    } else {
      std::printf("%-40s  #%d\n", row.text.c_str(), row.cell);
    }
  }
}

void PrintJson(const Model& model, const DataEntryAdvisor& advisor, const std::vector<AdvisorRow>& rows,
               bool withValues) {
  const RankedResult& search = advisor.LastSearch();
  // One JSON object: the words the search used, the ones it ignored, then each row.
  std::printf("{\"words\":%s,\"ignored\":%s,\"rows\":[", JsonStrings(search.words).c_str(),
              JsonStrings(search.ignored).c_str());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AdvisorRow& row = rows[i];
    const bool field = row.kind == AdvisorRow::Kind::Field;
    std::printf("%s{\"kind\":\"%s\",\"cell\":%d,\"text\":%s", i ? "," : "", field ? "field" : "synonym", row.cell,
                JsonString(row.text).c_str());
    // Field rows carry a value only when a model was opened. Every field row carries a score and
    // matched words, with matched as [] when the cell has no entry.
    if (field && withValues) std::printf(",\"value\":%s", JsonNumber(model.cells[row.cell].Value).c_str());
    if (field) {
      const std::vector<std::string>* matched = MatchedWords(advisor, row.cell);
      std::printf(",\"score\":%s,\"matched\":%s", ShownScore(advisor, row.cell).c_str(),
                  JsonStrings(matched ? *matched : std::vector<std::string>{}).c_str());
    }
    std::printf("}");
  }
  std::printf("]}\n");
}

}  // namespace

void ReadAdvisor(const Options& options, Host& host, const CellTable& cells, DataEntryAdvisor& advisor) {
  // Without --profile the person's own profile is opened; a profile named with --profile is opened
  // directly.
  Profile profile = options.profile.empty() ? OpenUserProfile(DefaultProfilePath(), &host) : Profile(options.profile);
  // A profile named on the command line is only read.
  if (options.profile.empty()) {
    // Before the sections are read, the user profile's vocabulary is brought up to the one in the
    // program folder's KELDRAY.INI. The returned outcome is not looked at.
    UpgradeAdvisorVocabulary(profile, Profile((std::filesystem::path(ProgramFolder()) / "KELDRAY.INI").string()),
                             EarlierVocabularies(ProgramFolder()));
  }
  advisor.ReadAdvisorSections(profile, cells, host);
}

int RunAdvisor(const Options& options, const Arguments& args) {
  const auto parsed = ParseAdvisor(args);
  if (!parsed) {
    std::fprintf(stderr, "keldray-cli: usage: advisor [WORDS...] [--model MODEL.FIN] [--json]\n");
    return kUsage;
  }
  CliHost host(options.answer);
  Model model(host);
  if (!parsed->model.empty()) {
    // Without --model no file is opened, and the search runs over the cells of the Model as
    // constructed.
    if (const int opened = OpenInputModel(model, parsed->model); opened != kSuccess) return opened;
  }

  DataEntryAdvisor advisor;
  // The sections must be read before Match_KeyWords searches with them; CandidateRows then lists
  // what that search found.
  ReadAdvisor(options, host, model.cells, advisor);
  advisor.Match_KeyWords(model.cells, parsed->text);
  const std::vector<AdvisorRow> rows = advisor.CandidateRows(model.cells);
  const bool withValues = !parsed->model.empty();
  if (options.json) {
    PrintJson(model, advisor, rows, withValues);
  } else {
    PrintRows(model, rows, withValues);
    // The list says when the words found nothing, and which of them it did not know.
    if (rows.empty() && !advisor.LastSearch().words.empty() && !advisor.SynonymList().empty()) {
      std::printf("%s\n", NothingFoundText(advisor.LastSearch().ignored).c_str());
    }
  }
  // kWarned when any warning, error or question reached stderr during the run.
  return host.Warned() ? kWarned : kSuccess;
}

}  // namespace keldray::cli
