/*
 * Builds an .xlsx of the model and writes it. EncodeWorkbook uses libxlsxwriter to write a file in
 * a private temporary folder, then reads that file back as bytes, and the folder is removed when
 * the function returns. The one sheet has labels in column A and values in column B, laid out
 * section by section in kSections order. Each cell gets a defined name pointing at its B cell, so
 * the formulas from FormulasOfPass can refer to cells by name. ExportWorkbook chooses the path,
 * encodes, writes the bytes through ReplaceFile and warns through the model on failure.
 * WorkbookSections hands out the same section table.
 */
#include "files/workbook_export.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <array>
#include <filesystem>
#include <string_view>

#include "files/file_io.h"
#include "files/workbook_formulas.h"
#include "model/cell_display.h"
#include "model/model.h"
#include "model/version.h"

namespace keldray {

namespace {

// Each list gives its section's cells top to bottom, in the order they are written to the sheet.
constexpr int kProfitAndLoss[] = {kRevenue, kVariableCOGS, kFixedCOGS, kCostOfGoodsServices, kGrossProfit,
                                  kFixedExpenses, kVariableExpenses, kSundryIncome, kExpenses,
                                  kEarningsBeforeInterestTax, kInterest, kTax, kNetProfitAfterTax,
                                  kExtraordinaryItems, kNetIncome, kDividends, kReserveTransfers, kRetainedIncome};
constexpr int kBalanceSheet[] = {kDebtors, kRawMaterials, kWorkInProgress, kFinishedGoods, kSundryCurrentAssets,
                                 kCurrentAssets, kTradeCreditors, kOtherCreditors, kSundryCurrentLiabilities,
                                 kCurrentLiabilities, kWorkingCapital, kFixedAssets, kInvestments,
                                 kSundryNonCurrentAssets, kSundryNonCurrentLiabilities, kNonCurrentAssetsLiabilities,
                                 kNetAssets};
constexpr int kFunding[] = {kNetDebtOpening, kNetDebtMovement, kNetDebtClosing, kEquityOpening, kEquityAdjustment,
                            kEquityMovement, kEquityClosing, kOtherFundingOpening, kOtherFundingAdjustment,
                            kOtherFundingClosing, kTotalFundingOpening, kTotalFundingAdjustment,
                            kTotalFundingMovement, kTotalFundingClosing};
constexpr int kResults[] = {kReturnOnCapitalEmployedPct, kProfitabilityPct, kAssetTurnover, kGrossProfitPct,
                            kContributionPct, kWorkingCapitalToRevenueRatio, kInventoryDays, kSustainableGrowthPct,
                            kBusinessValue, kCashFlow, kDebtToEquity};
constexpr int kDrivers[] = {kBaseRevenue, kRevenueVolumeIncreasePct, kVolumeRevenue, kRevenuePriceIncreasePct,
                            kVariableCOGSPct, kVariableExpensesPct, kOtherCreditorsPct, kDebtorsDays,
                            kRawMaterialsDays, kWorkInProgressDays, kFinishedGoodsDays, kTradeCreditorsDays,
                            kInterestPct, kTaxPct, kNumberOfShares, kDividendPerShare, kPriceEarningsRatio};
constexpr int kPeriod[] = {kTimePeriod, kPeriodsPerYear, kDays};
// The closed form of the interest and net debt circle needs three intermediate figures.
constexpr int kWorkings[] = {kTemporary1, kTemporary2, kTemporary3};

// N is deduced from the array, so a section's count always matches its list.
template <size_t N>
constexpr WorkbookSection Section(const char* title, const int (&cells)[N]) {
  return {title, cells, int(N)};
}

// This order is the order of the sections on the sheet.
constexpr std::array kSections = {
    Section("Profit and Loss", kProfitAndLoss), Section("Balance Sheet", kBalanceSheet),
    Section("Funding", kFunding),               Section("DuPont Results", kResults),
    Section("Drivers", kDrivers),               Section("Period", kPeriod),
    Section("Workings", kWorkings),
};

constexpr const char* kSheet = "Model";
// Column B. CellAddress hard-codes $B, so the two must agree.
constexpr int kValueColumn = 1;

// A folder of our own for the library's file: it writes only to a named file.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "keldray-book-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place. On failure path_ stays empty, and EncodeWorkbook
    // checks for that.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing. Removing the folder also deletes
    // the workbook file written inside it.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Absolute address from a zero-based row: row 5 gives "$B$6".
std::string CellAddress(int row) { return "$B$" + std::to_string(row + 1); }

}  // namespace

const WorkbookSection* WorkbookSections(int* count) {
  *count = int(kSections.size());
  return kSections.data();
}

std::optional<std::string> EncodeWorkbook(const Model& model, std::string* error) {
  PrivateFolder folder;
  if (folder.Path().empty()) {
    *error = "No temporary folder could be made for the workbook.";
    return std::nullopt;
  }
  // The fixed file name is safe because the folder belongs to this call alone.
  const std::string file = folder.Path() + "/model.xlsx";
  lxw_workbook* book = workbook_new(file.c_str());
  if (!book) {
    *error = "The workbook could not be started.";
    return std::nullopt;
  }
  // These copies supply the char pointers that lxw_doc_properties takes, and they live until the
  // function returns.
  std::string title = model.ModelTitle;
  std::string creator = "Keldray " + std::string(kVersionText);
  lxw_doc_properties properties{};
  properties.title = title.data();
  properties.author = creator.data();
  workbook_set_properties(book, &properties);

  lxw_worksheet* sheet = workbook_add_worksheet(book, kSheet);
  lxw_format* heading = workbook_add_format(book);
  format_set_bold(heading);
  format_set_font_size(heading, 14);
  lxw_format* section = workbook_add_format(book);
  format_set_bold(section);
  format_set_bottom(section, LXW_BORDER_THIN);
  // Inputs blue, formulas black, each in the box's display format.
  std::array<lxw_format*, 4> figure{};
  // The index is two-decimals plus twice input: 0 is a whole-number formula, 1 a two-decimal
  // formula, 2 a whole-number input in blue, 3 a two-decimal input in blue.
  for (int i = 0; i < 4; ++i) {
    figure[size_t(i)] = workbook_add_format(book);
    format_set_num_format(figure[size_t(i)], i % 2 ? "#,##0.00" : "#,##0");
    if (i >= 2) format_set_font_color(figure[size_t(i)], LXW_COLOR_BLUE);
  }
  worksheet_set_column(sheet, 0, 0, 36, nullptr);
  worksheet_set_column(sheet, 1, 1, 16, nullptr);

  const CellTable& cells = model.cells;
  // An empty formula marks the cell as an input, written as a plain number.
  const WorkbookFormulas formulas = FormulasOfPass(cells, model.DataEntryMode);
  const WorkbookNameList names = WorkbookNames(cells);
  lxw_row_t row = 0;
  worksheet_write_string(sheet, row++, 0, model.ModelTitle.c_str(), heading);
  if (!model.ModelNotes.empty()) worksheet_write_string(sheet, row++, 0, model.ModelNotes.c_str(), nullptr);
  worksheet_write_string(sheet, row++, 0, PeriodDisplayFor(cells).caption.c_str(), nullptr);
  worksheet_write_string(sheet, row++, 0, "Blue figures are inputs; the others are formulas of them.", nullptr);
  for (const WorkbookSection& part : kSections) {
    // A blank row goes before each section's title.
    ++row;
    worksheet_write_string(sheet, row++, 0, part.title, section);
    for (int i = 0; i < part.count; ++i, ++row) {
      const int cell = part.cells[i];
      const std::string label(cells[cell].TrimmedName());
      const std::string& formula = formulas.formula[size_t(cell)];
      // A two-decimal cell with no formula gives 1 + 2 = 3, a blue figure with two decimals.
      lxw_format* format = figure[size_t((cells[cell].Has(flags::TwoDecimals) ? 1 : 0) + (formula.empty() ? 2 : 0))];
      worksheet_write_string(sheet, row, 0, label.c_str(), nullptr);
      if (formula.empty()) {
        worksheet_write_number(sheet, row, kValueColumn, cells[cell].Value, format);
      } else {
        // The model's present value is cached with the formula for viewers that do not
        // recalculate.
        worksheet_write_formula_num(sheet, row, kValueColumn, ("=" + formula).c_str(), format, cells[cell].Value);
      }
      // For a figure on row 12 the name points at "=Model!$B$13".
      const std::string target = "=" + std::string(kSheet) + "!" + CellAddress(int(row));
      workbook_define_name(book, names[size_t(cell)].c_str(), target.c_str());
    }
  }
  // The file is only written when the workbook is closed, so write errors first show up here.
  if (const lxw_error closed = workbook_close(book); closed != LXW_NO_ERROR) {
    *error = std::string("The workbook could not be written: ") + lxw_strerror(closed);
    return std::nullopt;
  }
  std::string bytes;
  // The file is read back, with its size capped at 64 MiB.
  if (const FileResult read = ReadWholeFile(file, std::size_t{64} << 20, bytes); !read.ok) {
    *error = read.error;
    return std::nullopt;
  }
  return bytes;
}

bool ExportWorkbook(Model& model, std::optional<std::string> path) {
  // Delta mode is switched off before exporting, and it stays off afterwards.
  if (model.DeltaMode) model.ToggleDelta();
  if (!path) {
    FileDialog dialog;
    dialog.kind = FileDialog::Kind::Save;
    dialog.title = "Keldray Spreadsheet Export";
    dialog.defaultExtension = "xlsx";
    dialog.filter = "Spreadsheets(*.xlsx)|*.xlsx|All Files (*.*)|*.*";
    // The suggested name is the saved file's stem, or the model's title if the model has never
    // been saved.
    dialog.fileName = model.ModelFileName.empty() ? model.ModelTitle + ".xlsx"
                                                  : std::filesystem::path(model.ModelFileName).stem().string() + ".xlsx";
    path = model.host().ChooseFile(dialog);
    // A cancelled dialog or an empty path writes nothing and returns false.
    if (!path || path->empty()) return false;
  }
  // The busy pointer covers both encoding and writing, and it is restored before any warning
  // appears.
  model.host().SetPointer(Pointer::Busy);
  std::string error;
  const std::optional<std::string> bytes = EncodeWorkbook(model, &error);
  FileResult written;
  // Nothing is written unless encoding succeeded.
  if (bytes) written = ReplaceFile(*path, *bytes);
  model.host().SetPointer(Pointer::Normal);
  if (!bytes) {
    model.Warn(*path + "\n" + error);
    return false;
  }
  if (!written.ok) {
    // A read-only target gets its own message; every other failure shows the writer's error.
    model.Warn(written.readOnly ? *path + " is a READ ONLY FILE" : *path + "\n" + written.error);
    return false;
  }
  return true;
}

}  // namespace keldray
