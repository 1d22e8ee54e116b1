// keldray-cli advisor: the Data Entry Advisor's list for some words, over the same profile.
#include <cstdio>
#include <string>
#include <vector>

#include "advisor/advisor.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/model_io.h"
#include "files/places.h"
#include "model/cell_display.h"
#include "model/model.h"

namespace keldray::cli {

namespace {

struct AdvisorArguments {
  std::string text;  // the words as typed into the key-word box, joined by blanks
  std::string model;
};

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

// The words the search reads from the text: upper case, split as the key-word box splits them.
std::vector<std::string> SearchWords(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::vector<std::string> words;
  for (std::string word = Next_Word(text); !word.empty(); word = Next_Word(text)) words.push_back(word);
  return words;
}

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

void PrintJson(const Model& model, const std::vector<std::string>& words, const std::vector<AdvisorRow>& rows,
               bool withValues) {
  std::printf("{\"words\":[");
  for (std::size_t i = 0; i < words.size(); ++i) std::printf("%s%s", i ? "," : "", JsonString(words[i]).c_str());
  std::printf("],\"rows\":[");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AdvisorRow& row = rows[i];
    const bool field = row.kind == AdvisorRow::Kind::Field;
    std::printf("%s{\"kind\":\"%s\",\"cell\":%d,\"text\":%s", i ? "," : "", field ? "field" : "synonym", row.cell,
                JsonString(row.text).c_str());
    if (field && withValues) std::printf(",\"value\":%s", JsonNumber(model.cells[row.cell].Value).c_str());
    std::printf("}");
  }
  std::printf("]}\n");
}

}  // namespace

int RunAdvisor(const Options& options, const Arguments& args) {
  const auto parsed = ParseAdvisor(args);
  if (!parsed) {
    std::fprintf(stderr, "keldray-cli: usage: advisor [WORDS...] [--model MODEL.FIN] [--json]\n");
    return kUsage;
  }
  CliHost host(options.answer);
  Model model(host);
  if (!parsed->model.empty()) {
    if (const int opened = OpenInputModel(model, parsed->model); opened != kSuccess) return opened;
  }

  const Profile profile = options.profile.empty() ? OpenUserProfile(DefaultProfilePath(), &host) : Profile(options.profile);
  DataEntryAdvisor advisor;
  advisor.ReadAdvisorSections(profile, model.cells, host);
  advisor.Match_KeyWords(model.cells, parsed->text);
  const std::vector<AdvisorRow> rows = advisor.CandidateRows(model.cells);
  const bool withValues = !parsed->model.empty();
  if (options.json) {
    PrintJson(model, SearchWords(parsed->text), rows, withValues);
  } else {
    PrintRows(model, rows, withValues);
  }
  return host.Warned() ? kWarned : kSuccess;
}

}  // namespace keldray::cli
