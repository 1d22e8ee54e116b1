// keldray-cli trial-balance: a trial balance into a model, each account mapped by the advisor or by
// a mapping file kept with the books.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "advisor/account_mapping.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/model_io.h"
#include "cli/output_guard.h"
#include "cli/period_entry.h"
#include "files/account_map.h"
#include "files/places.h"
#include "files/trial_balance.h"
#include "files/trial_balance_build.h"
#include "model/model.h"

namespace keldray::cli {

namespace {

// Printed after the program name when the arguments do not parse.
constexpr const char* kUsageLine =
    "usage: trial-balance TB OUT.FIN [--map MAP.csv] [--save-map MAP.csv] [--accept-best] [--period N:UNIT] "
    "[--json]";

// Parsed arguments: trial-balance and output paths, the mapping file to read and the one to save
// (empty when not given), whether to take the advisor's guess for unsure accounts, and an optional
// period.
struct TrialBalanceArguments {
  std::string tb, out, map, saveMap;
  bool acceptBest = false;
  std::optional<TimePeriodChoice> period;
};

// Refuses any unknown option starting with --, and an option value must be present and non-empty:
// when it is missing, the option falls to the unknown-option case and is refused. Example:
// "--period 2:years" parses; "--period bad" returns nothing.
std::optional<TrialBalanceArguments> Parse(const Arguments& args) {
  TrialBalanceArguments parsed;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size() && !args[i + 1].empty();
    if (a == "--accept-best") {
      parsed.acceptBest = true;
    } else if ((a == "--map" || a == "--save-map") && hasValue) {
      (a == "--map" ? parsed.map : parsed.saveMap) = args[++i];
    } else if (a == "--period" && hasValue) {
      parsed.period = ParsePeriod(args[++i]);
      if (!parsed.period) return std::nullopt;
    } else if (a.starts_with("--")) {
      return std::nullopt;
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return std::nullopt;
  parsed.tb = positional[0];
  parsed.out = positional[1];
  return parsed;
}

// Field name for a cell, or the "(none)" text for a negative cell, which marks an account placed
// in no field.
std::string Field(const Model& m, int cell) {
  return cell < 0 ? std::string(kNoFieldText) : std::string(m.cells[cell].TrimmedName());
}

// Two decimals, as both outputs print it; callers pass 1 for a confirmed account, shown as 1.00.
std::string Confidence(double confidence) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", confidence);
  return text;
}

// Writes one JSON object: accounts with field and confidence, debit and credit totals, derived
// figures, unmapped accounts and warnings. With build null, as in the run stopped for review,
// derived and warnings stay empty and model is null.
void PrintJson(const Model& m, const std::vector<MappedAccount>& accounts, const TrialBalance& tb,
               const TrialBalanceBuild* build, const std::string& out) {
  std::printf("{\"accounts\":[");
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    const MappedAccount& a = accounts[i];
    // A negative cell is written as JSON null for both cell and field.
    const std::string cell = a.cell < 0 ? "null" : std::to_string(a.cell);
    const std::string field = a.cell < 0 ? "null" : JsonString(Field(m, a.cell));
    std::printf("%s{\"code\":%s,\"name\":%s,\"amount\":%s,\"cell\":%s,\"field\":%s,\"confidence\":%s,\"confirmed\":%s}",
                i ? "," : "", JsonString(a.account.code).c_str(), JsonString(a.account.name).c_str(),
                JsonNumber(a.account.amount).c_str(), cell.c_str(), field.c_str(),
                Confidence(a.confirmed ? 1 : a.proposal.confidence).c_str(), a.confirmed ? "true" : "false");
  }
  const double debit = tb.DebitTotal(), credit = tb.CreditTotal();
  std::printf("],\"totals\":{\"debit\":%s,\"credit\":%s,\"difference\":%s},\"derived\":[", JsonNumber(debit).c_str(),
              JsonNumber(credit).c_str(), JsonNumber(debit - credit).c_str());
  if (build) {
    for (std::size_t i = 0; i < build->derived.size(); ++i) {
      const DerivedFigure& d = build->derived[i];
      std::printf("%s{\"cell\":%d,\"name\":%s,\"value\":%s,\"how\":%s}", i ? "," : "", d.cell,
                  JsonString(Field(m, d.cell)).c_str(), JsonNumber(d.value).c_str(), JsonString(d.how).c_str());
    }
  }
  std::printf("],\"unmapped\":[");
  bool first = true;
  for (const MappedAccount& a : accounts) {
    if (a.cell >= 0) continue;
    std::printf("%s{\"code\":%s,\"name\":%s,\"amount\":%s}", first ? "" : ",", JsonString(a.account.code).c_str(),
                JsonString(a.account.name).c_str(), JsonNumber(a.account.amount).c_str());
    first = false;
  }
  std::printf("],\"warnings\":[");
  if (build) {
    for (std::size_t i = 0; i < build->warnings.size(); ++i) {
      std::printf("%s%s", i ? "," : "", JsonString(build->warnings[i]).c_str());
    }
  }
  std::printf("],\"model\":%s}\n", build ? JsonString(out).c_str() : "null");
}

// Text table; the mark is '=' for a confirmed account, '?' for one needing review, and blank
// otherwise.
void PrintText(const Model& m, const std::vector<MappedAccount>& accounts, const TrialBalance& tb,
               const TrialBalanceBuild* build) {
  for (const MappedAccount& a : accounts) {
    const char* mark = a.confirmed ? "=" : a.NeedsReview() ? "?" : " ";
    std::printf("%-10s  %-40s  %16.2f  %s %-32s  %s\n", a.account.code.c_str(), a.account.name.c_str(),
                a.account.amount, mark, Field(m, a.cell).c_str(),
                Confidence(a.confirmed ? 1 : a.proposal.confidence).c_str());
  }
  std::printf("Debits %.2f  Credits %.2f  Difference %.2f\n", tb.DebitTotal(), tb.CreditTotal(),
              tb.DebitTotal() - tb.CreditTotal());
  if (!build) return;
  for (const DerivedFigure& d : build->derived) {
    std::printf("%s = %.2f: %s\n", Field(m, d.cell).c_str(), d.value, d.how.c_str());
  }
}

}  // namespace

// Order matters: output clashes are checked, then the trial balance and mapping file are read,
// accounts mapped, unsure ones stopped unless --accept-best, both outputs checked, and only then
// is the model built and written, followed by the mapping file.
int RunTrialBalance(const Options& options, const Arguments& args) {
  const auto parsed = Parse(args);
  if (!parsed) {
    std::fprintf(stderr, "keldray-cli: %s\n", kUsageLine);
    return kUsage;
  }
  const std::string profilePath = options.profile.empty() ? DefaultProfilePath() : options.profile;
  // The profile and any mapping file read are inputs the model output must not replace.
  std::vector<std::string> inputs = {parsed->tb, profilePath};
  if (!parsed->map.empty()) inputs.push_back(parsed->map);
  if (OutputIsAnInput(parsed->out, inputs)) return kUsage;
  // The mapping file may be brought up to date in place; no other input may be written over.
  if (!parsed->saveMap.empty() && OutputIsAnInput(parsed->saveMap, {parsed->tb, profilePath, parsed->out})) {
    return kUsage;
  }

  CliHost host(options.answer);
  Model model(host);
  const TrialBalanceRead read = ReadTrialBalanceFile(parsed->tb);
  if (!read.ok()) {
    model.Warn(parsed->tb + "\n" + read.error);
    return kUsage;
  }
  AccountMap map;
  if (!parsed->map.empty()) {
    AccountMapRead mapRead = ReadAccountMap(parsed->map, model.cells);
    if (!mapRead.ok()) {
      model.Warn(parsed->map + "\n" + mapRead.error);
      return kUsage;
    }
    map = std::move(mapRead.map);
  }
  DataEntryAdvisor advisor;
  ReadAdvisor(options, host, model.cells, advisor);
  // The mapping file, when given, is passed alongside the advisor's mapper; without --map the
  // pointer is null.
  const std::vector<MappedAccount> accounts =
      MapTrialBalance(read.balance, AccountMapper(advisor, model.cells), parsed->map.empty() ? nullptr : &map);

  // Pointers into accounts, which stays unchanged for the rest of the run.
  std::vector<const MappedAccount*> unsure;
  for (const MappedAccount& a : accounts) {
    if (a.NeedsReview()) unsure.push_back(&a);
  }
  // Without --accept-best any unsure account stops the run with kUsage: the accounts go to stderr
  // and the proposed mapping is still printed, with no model built.
  if (!unsure.empty() && !parsed->acceptBest) {
    std::fprintf(stderr,
                 "keldray-cli: %zu of %zu accounts need their field confirmed: name it in a mapping file (--map) "
                 "or take the advisor's best guess (--accept-best). Nothing was written.\n",
                 unsure.size(), accounts.size());
    for (const MappedAccount* a : unsure) {
      std::fprintf(stderr, "  %s %s: %s? (confidence %s)\n", a->account.code.c_str(), a->account.name.c_str(),
                   Field(model, a->cell).c_str(), Confidence(a->proposal.confidence).c_str());
    }
    if (options.json) {
      PrintJson(model, accounts, read.balance, nullptr, parsed->out);
    } else {
      PrintText(model, accounts, read.balance, nullptr);
    }
    return kUsage;
  }
  // Both outputs are checked before the build, so an unwritable path fails before any model is
  // made.
  if (!CheckOutput(model, parsed->out)) return kNotWritten;
  if (!parsed->saveMap.empty() && !CheckOutput(model, parsed->saveMap)) return kNotWritten;

  TrialBalanceSettings settings;
  if (parsed->period) settings.period = *parsed->period;
  // Example: a trial balance at books/march.csv gives the title march.
  settings.title = std::filesystem::path(parsed->tb).stem().string();
  const TrialBalanceBuild build = BuildTrialBalanceModel(model, read.balance, accounts, settings);
  if (!WriteModel(model, parsed->out)) return kNotWritten;
  // Saved only after the model is written, from the accounts as mapped in this run.
  if (!parsed->saveMap.empty()) {
    if (const FileResult saved = WriteAccountMap(parsed->saveMap, MapOf(accounts), model.cells); !saved.ok) {
      model.Warn(WriteFailureText(parsed->saveMap, saved));
      return kNotWritten;
    }
  }
  if (options.json) {
    PrintJson(model, accounts, read.balance, &build, parsed->out);
  } else {
    PrintText(model, accounts, read.balance, &build);
  }
  // Accepted best guesses still make the exit kWarned, as does any host warning.
  return !unsure.empty() || host.Warned() ? kWarned : kSuccess;
}

}  // namespace keldray::cli
