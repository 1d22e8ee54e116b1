/*
 * Checks the workbook export and import through the command-line tool, with LibreOffice Calc
 * recalculating the exported formulas. Each shipped model is exported to .xlsx, converted by Calc
 * to CSV, and its labelled figures are matched to the model's by SheetFigures and
 * ExpectSameFigures. Inputs edited in a flat ODS copy and recalculated must give the same figures
 * as the same entries made with the tool's enter command. Import is checked from .xlsx, .ods and
 * .csv, including refusals that must leave no model file. WorkbookTest skips when Calc is missing,
 * while WorkbookFormulasTest needs only the formula tables.
 */
#include "files/workbook_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files/model_document.h"
#include "files/workbook_formulas.h"
#include "model/model.h"
#include "support/calc.h"
#include "support/cli_run.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace keldray {
namespace {

namespace fs = std::filesystem;

// The directory's order is unspecified, so the paths are sorted to keep the test order and the
// failure output the same on every run. The extension match is case-sensitive.
std::vector<std::string> ShippedModels() {
  std::vector<std::string> models;
  for (const auto& entry : fs::directory_iterator(KELDRAY_DATA)) {
    if (entry.path().extension() == ".FIN") models.push_back(entry.path().string());
  }
  std::sort(models.begin(), models.end());
  return models;
}

// The figures of a sheet saved as CSV by Calc: the label in the first column, the figure in the
// second, for the rows whose label names a cell.
std::map<int, double> SheetFigures(const std::string& csv, const CellTable& cells) {
  // Each cell's trimmed name maps to its 1-based cell number. If two cells shared a name, the
  // later one would win.
  std::map<std::string, int> byName;
  for (int cell = 1; cell <= kCellCount; ++cell) byName[std::string(cells[cell].TrimmedName())] = cell;
  std::map<int, double> figures;
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    // The line is split at its last comma, so a label that itself holds commas stays whole:
    // "\"Sales, net\",1200" gives the label Sales, net once the outer quotes are dropped. Lines
    // whose label names no cell, such as the title, are passed over. std::stod throws if the text
    // after the comma is not a number.
    const size_t comma = line.rfind(',');
    if (comma == std::string::npos) continue;
    std::string label = line.substr(0, comma);
    if (label.size() >= 2 && label.front() == '"') label = label.substr(1, label.size() - 2);
    const auto found = byName.find(label);
    if (found == byName.end()) continue;
    figures[found->second] = std::stod(line.substr(comma + 1));
  }
  return figures;
}

// The tolerance is 1e-9 of the larger magnitude, and never less than 1e-9. For example, 1,000,000
// and 1,000,000.0005 differ by less than 0.001 and count as equal.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

void ExpectSameFigures(const std::map<int, double>& sheet, const Model& model) {
  // The size check requires every cell's label to appear on the sheet. The loop alone would pass a
  // sheet with rows missing.
  EXPECT_EQ(sheet.size(), size_t(kCellCount));
  for (const auto& [cell, figure] : sheet) {
    EXPECT_TRUE(Near(figure, model.cells[cell].Value))
        << model.cells[cell].TrimmedName() << ": sheet " << figure << ", model " << model.cells[cell].Value;
  }
}

class WorkbookTest : public ::testing::Test {
 protected:
  // Skipping in SetUp skips the test body too, so Calc-dependent tests report as skipped rather
  // than failed.
  void SetUp() override {
    if (!testing::Calc::Installed()) GTEST_SKIP() << "LibreOffice Calc (soffice) is not installed";
  }
  testing::TempDir folder;
  testing::Calc calc;
};

// Each cell must appear in exactly one section, since insert returns false for a repeat, and all
// kCellCount cells must be covered. The names at indices 1..kCellCount must be distinct (index 0
// is not used). In both passes, every identifier in every formula must be one of those names; IF
// is the only function word allowed.
TEST(WorkbookFormulasTest, EveryCellStandsOnceAndEveryFormulaReadsOnlyNamedCells) {
  testing::RecordingHost host;
  Model model(host);
  std::set<int> seen;
  int count = 0;
  const WorkbookSection* sections = WorkbookSections(&count);
  for (int s = 0; s < count; ++s) {
    for (int i = 0; i < sections[s].count; ++i) EXPECT_TRUE(seen.insert(sections[s].cells[i]).second);
  }
  EXPECT_EQ(seen.size(), size_t(kCellCount));
  const WorkbookNameList names = WorkbookNames(model.cells);
  EXPECT_EQ(std::set<std::string>(names.begin() + 1, names.begin() + kCellCount + 1).size(), size_t(kCellCount));
  EXPECT_EQ(names[kReturnOnCapitalEmployedPct], "Return_on_Capital_Employed_pct");
  for (bool entryMode : {false, true}) {
    const WorkbookFormulas formulas = FormulasOfPass(model.cells, entryMode);
    for (int cell = 1; cell <= kCellCount; ++cell) {
      const std::string& formula = formulas.formula[size_t(cell)];
      const std::regex nameText("[A-Za-z_][A-Za-z0-9_]*");
      for (std::sregex_iterator word(formula.begin(), formula.end(), nameText), end; word != end; ++word) {
        if (word->str() == "IF") continue;
        EXPECT_NE(std::find(names.begin(), names.end(), word->str()), names.end()) << word->str() << " in " << formula;
      }
    }
  }
}

TEST_F(WorkbookTest, EverySampleRecalculatedByCalcGivesTheModelsFigures) {
  std::vector<std::string> books;
  for (const std::string& model : ShippedModels()) {
    const std::string book = folder.File(fs::path(model).stem().string() + ".xlsx");
    // Each model is exported by the command-line tool with its paths in single quotes, and must
    // exit with status 0.
    const testing::CliRun run = testing::RunCli(folder, "export '" + model + "' '" + book + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    books.push_back(book);
  }
  // Requiring at least ten books means an empty or wrong data directory cannot pass with nothing
  // checked.
  ASSERT_GE(books.size(), 10u);
  // One Convert call recalculates every book and writes each one's CSV under csv/ with the same
  // stem.
  ASSERT_TRUE(calc.Convert(books, testing::Calc::kCsv, folder.File("csv")));
  for (const std::string& model : ShippedModels()) {
    SCOPED_TRACE(model);
    testing::RecordingHost host;
    Model loaded(host);
    ASSERT_EQ(OpenModelFile(loaded, model), OpenResult::Opened);
    const std::string csv = testing::ReadFileBytes(folder.File("csv/" + fs::path(model).stem().string() + ".csv"));
    ASSERT_FALSE(csv.empty());
    EXPECT_NE(csv.find(loaded.ModelTitle), std::string::npos);
    ExpectSameFigures(SheetFigures(csv, loaded.cells), loaded);
  }
}

// Three inputs changed in Calc move every formula as the same entries move the model.
TEST_F(WorkbookTest, InputsChangedInCalcMoveTheFiguresAsEntriesDo) {
  // DEMO1 is opened outside data entry mode. The three changes are rounded so their text is short:
  // fixed COGS is raised by 10%, debtors days by 5, and tax by 2.5 points on its value rounded to
  // hundredths, so 19 becomes 21.5.
  const std::string model = std::string(KELDRAY_DATA) + "/DEMO1.FIN";
  testing::RecordingHost host;
  Model loaded(host);
  ASSERT_EQ(OpenModelFile(loaded, model), OpenResult::Opened);
  ASSERT_FALSE(loaded.DataEntryMode);
  const std::map<int, double> changes = {{kFixedCOGS, std::round(loaded.cells[kFixedCOGS].Value * 1.1)},
                                         {kDebtorsDays, std::round(loaded.cells[kDebtorsDays].Value) + 5},
                                         {kTaxPct, std::round(loaded.cells[kTaxPct].Value * 100) / 100 + 2.5}};

  ASSERT_EQ(testing::RunCli(folder, "export '" + model + "' book.xlsx").status, 0);
  ASSERT_TRUE(calc.Convert({folder.File("book.xlsx")}, "fods", folder.File("flat")));
  std::string flat = testing::ReadFileBytes(folder.File("flat/book.fods"));
  std::string entries;
  for (const auto& [cell, value] : changes) {
    const std::string label(loaded.cells[cell].TrimmedName());
    // The label is escaped against regex special characters. The pattern then finds the label's
    // text paragraph, the end of its cell and the next cell's office:value, and it captures
    // everything up to the opening quote so only the old figure is replaced.
    const std::regex figure("(<text:p>" + std::regex_replace(label, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                            "</text:p>\\s*</table:table-cell>\\s*<table:table-cell[^>]*?office:value=\")[^\"]*\"");
    ASSERT_TRUE(std::regex_search(flat, figure)) << label;
    std::ostringstream text;
    // Seventeen significant digits write the double so that it reads back to the same value. The
    // same text goes both into the sheet and into the enter arguments.
    text.precision(17);
    text << value;
    flat = std::regex_replace(flat, figure, "$01" + text.str() + "\"");  // $01: two digits, as a figure may follow
    entries += " '" + label + "=" + text.str() + "'";
  }
  testing::WriteFileBytes(folder.File("changed.fods"), flat);
  // Saved as a workbook the figures of the formulas are still the old ones; opening it again
  // must work them out afresh.
  ASSERT_TRUE(calc.Convert({folder.File("changed.fods")}, "xlsx", folder.File("book")));
  ASSERT_TRUE(calc.Convert({folder.File("book/changed.xlsx")}, testing::Calc::kCsv, folder.File("csv")));

  // The changes are passed as 'label=value' arguments. The tool applies them and saves
  // entered.FIN, which is then compared with the sheet Calc recalculated.
  const testing::CliRun entered = testing::RunCli(folder, "enter '" + model + "' entered.FIN" + entries);
  ASSERT_EQ(entered.status, 0) << entered.err;
  Model after(host);
  ASSERT_EQ(OpenModelFile(after, folder.File("entered.FIN")), OpenResult::Opened);
  for (const auto& [cell, value] : changes) EXPECT_DOUBLE_EQ(after.cells[cell].Value, value);
  ExpectSameFigures(SheetFigures(testing::ReadFileBytes(folder.File("csv/changed.csv")), after.cells), after);
  // The return on capital must have moved, so a test where the changes had no effect on the
  // figures could not pass.
  EXPECT_FALSE(Near(after.cells[kReturnOnCapitalEmployedPct].Value, loaded.cells[kReturnOnCapitalEmployedPct].Value));
}

// A read-only target must make the export fail with status 3 and READ ONLY in the error, and the
// old bytes must be untouched. A folder that does not exist also gives status 3.
TEST_F(WorkbookTest, AWorkbookThatCannotBeWrittenLeavesTheOldFileAndSaysWhy) {
  const std::string model = std::string(KELDRAY_DATA) + "/DEMO1.FIN";
  testing::WriteFileBytes(folder.File("kept.xlsx"), "old");
  fs::permissions(folder.File("kept.xlsx"), fs::perms::owner_read);
  const testing::CliRun run = testing::RunCli(folder, "export '" + model + "' kept.xlsx");
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("READ ONLY"), std::string::npos) << run.err;
  EXPECT_EQ(testing::ReadFileBytes(folder.File("kept.xlsx")), "old");
  EXPECT_EQ(testing::RunCli(folder, "export '" + model + "' no/such/folder/book.xlsx").status, 3);
}

// The shipped sheet, saved as each program saves it, imports in one step.
TEST_F(WorkbookTest, TheAccountsSheetImportsFromEachFormatAsOneStep) {
  // The shipped sheet is converted by Calc to .ods and .csv in the test folder. Each of the three
  // files must import into a model in data entry mode with the same four figures.
  const std::string sheet = std::string(KELDRAY_DATA) + "/Excel_to_Keldray.xlsx";
  ASSERT_TRUE(calc.Convert({sheet}, "ods", folder.Path().string()));
  ASSERT_TRUE(calc.Convert({sheet}, testing::Calc::kCsv, folder.Path().string()));
  for (const std::string& book : {sheet, folder.File("Excel_to_Keldray.ods"), folder.File("Excel_to_Keldray.csv")}) {
    SCOPED_TRACE(book);
    const testing::CliRun run = testing::RunCli(folder, "import '" + book + "' imported.FIN");
    ASSERT_EQ(run.status, 0) << run.err;
    testing::RecordingHost host;
    Model model(host);
    ASSERT_EQ(OpenModelFile(model, folder.File("imported.FIN")), OpenResult::Opened);
    EXPECT_TRUE(model.DataEntryMode);
    EXPECT_EQ(model.cells[kRevenue].Value, 2400000);
    EXPECT_EQ(model.cells[kVariableCOGS].Value, 960000);
    EXPECT_EQ(model.cells[kFixedCOGS].Value, 420000);
    EXPECT_EQ(model.cells[kDebtors].Value, 330000);
  }
}

TEST_F(WorkbookTest, ASheetOfFiguresAsAccountantsPrintThemOrOfTextLinesImports) {
  // The figures use a thousands separator, a currency sign and brackets, and "(5000)" must import
  // as -5000. In lines.csv the third field unquotes to "Revenue", 900: a text line holding the
  // quoted cell name and its figure.
  testing::WriteFileBytes(folder.File("figures.csv"),
                          "Cell name,Amount\nRevenue,\"1,200,000\"\nFixed COGS,$300000\nSundry Income,(5000)\n");
  testing::WriteFileBytes(folder.File("lines.csv"), ",,\"\"\"Revenue\"\", 900\"\n");
  struct Case {
    const char* book;
    double revenue;
  };
  for (const Case& c : {Case{"figures.csv", 1200000}, Case{"lines.csv", 900}}) {
    SCOPED_TRACE(c.book);
    const testing::CliRun run = testing::RunCli(folder, std::string("import ") + c.book + " out.FIN");
    ASSERT_EQ(run.status, 0) << run.err;
    testing::RecordingHost host;
    Model model(host);
    ASSERT_EQ(OpenModelFile(model, folder.File("out.FIN")), OpenResult::Opened);
    EXPECT_EQ(model.cells[kRevenue].Value, c.revenue);
    if (c.revenue == 1200000) {
      EXPECT_EQ(model.cells[kFixedCOGS].Value, 300000);
      EXPECT_EQ(model.cells[kSundryIncome].Value, -5000);
    }
  }
}

TEST_F(WorkbookTest, WhatIsNotAReadableWorkbookIsRefusedAndNothingIsWritten) {
  testing::WriteFileBytes(folder.File("notes.xlsx"), "these are notes, not a workbook");
  struct Case {
    std::string book;
    const char* says;
  };
  // The cases are a text file named .xlsx, the shipped .XLS workbook, whose message must name
  // .xlsx, and a file that does not exist. Every case writes to out.FIN, so its absence is checked
  // after each one.
  const Case cases[] = {
      {folder.File("notes.xlsx"), "damaged"},
      {std::string(KELDRAY_DATA) + "/Excel_to_Keldray.XLS", ".xlsx"},
      {folder.File("missing.ods"), "no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.book);
    const testing::CliRun run = testing::RunCli(folder, "import '" + c.book + "' out.FIN");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder.File("out.FIN")));
  }
}

}  // namespace
}  // namespace keldray
