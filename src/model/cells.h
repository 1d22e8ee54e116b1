#pragma once

#include <cstdint>

namespace keldray {

// A cell's number is its index in the CellTable; loops over the model run 1..kCellCount.
enum CellNumber : int {
  kEquityAdjustment = 1,
  kOtherFundingAdjustment = 2,
  kFixedAssets = 3,
  kInvestments = 4,
  kSundryNonCurrentAssets = 5,
  kSundryCurrentLiabilities = 6,
  kRevenueVolumeIncreasePct = 7,
  kRevenuePriceIncreasePct = 8,
  kRevenue = 9,
  kVariableCOGSPct = 10,
  kVariableCOGS = 11,
  kFixedCOGS = 12,
  kCostOfGoodsServices = 13,
  kOtherFundingOpening = 14,
  kNumberOfShares = 15,
  kDividendPerShare = 16,
  kDebtorsDays = 17,
  kDays = 18,
  kVariableExpensesPct = 19,
  kVariableExpenses = 20,
  kFixedExpenses = 21,
  kOtherCreditorsPct = 22,
  kSundryIncome = 23,
  kGrossProfit = 24,
  kExpenses = 25,
  kEarningsBeforeInterestTax = 26,
  kFinishedGoodsDays = 27,
  kRawMaterialsDays = 28,
  kWorkInProgressDays = 29,
  kInventoryDays = 30,
  kDebtors = 31,
  kRawMaterials = 32,
  kWorkInProgress = 33,
  kFinishedGoods = 34,
  kSundryCurrentAssets = 35,
  kTradeCreditorsDays = 36,
  kTradeCreditors = 37,
  kOtherCreditors = 38,
  kCurrentAssets = 39,
  kCurrentLiabilities = 40,
  kWorkingCapital = 41,
  kNonCurrentAssetsLiabilities = 42,
  kNetAssets = 43,
  kNetDebtOpening = 44,
  kEquityOpening = 45,
  kOtherFundingClosing = 46,
  kInterestPct = 47,
  kTaxPct = 48,
  kExtraordinaryItems = 49,
  kDividends = 50,
  kReserveTransfers = 51,
  kTotalFundingAdjustment = 52,
  kRetainedIncome = 53,
  kAssetTurnover = 54,
  kEquityMovement = 55,
  kNetDebtClosing = 56,
  kReturnOnCapitalEmployedPct = 57,
  kInterest = 58,
  kTax = 59,
  kNetProfitAfterTax = 60,
  kPriceEarningsRatio = 61,
  kNetIncome = 62,
  kEquityClosing = 63,
  kNetDebtMovement = 64,
  kBusinessValue = 65,
  kWorkingCapitalToRevenueRatio = 66,
  kCashFlow = 67,
  kTotalFundingClosing = 68,
  kContributionPct = 69,
  kDebtToEquity = 70,
  kGrossProfitPct = 71,
  kTotalFundingMovement = 72,
  kTotalFundingOpening = 73,
  kPeriodsPerYear = 74,
  kProfitabilityPct = 75,
  kSundryNonCurrentLiabilities = 76,
  kSustainableGrowthPct = 77,
  kTimePeriod = 78,
  kTemporary1 = 79,
  kTemporary2 = 80,
  kTemporary3 = 81,
  kBaseRevenue = 82,
  kVolumeRevenue = 83,
};

inline constexpr int kCellCount = 83;
inline constexpr int kTableSize = 100;  // records 0..99; record 0 is scratch

inline constexpr bool IsTableIndex(int cell) { return cell >= 0 && cell < kTableSize; }
inline constexpr bool IsModelCell(int cell) { return cell >= 1 && cell <= kCellCount; }

// Bits of CellDef::Flags.
namespace flags {
inline constexpr std::uint32_t Total = 0x1;        // headline total of the chart
inline constexpr std::uint32_t Amount = 0x2;       // money amount, input or entered total
inline constexpr std::uint32_t Ratio = 0x8;        // driver: percentage, days, per share
inline constexpr std::uint32_t Result = 0x10;      // result ratio or figure
inline constexpr std::uint32_t Funding = 0x20;     // funding table cell
inline constexpr std::uint32_t Internal = 0x40;    // calculation only, never shown in the chart
inline constexpr std::uint32_t Derived = 0x80;     // calculated; typing into it sets a target
inline constexpr std::uint32_t Variable = 0x8000;  // the target solver may move it
inline constexpr std::uint32_t TwoDecimals = 0x10000;
inline constexpr std::uint32_t NeverEntered = 0x40000;
inline constexpr std::uint32_t EntryModeLocked = 0x80000;  // read-only in Data Entry Mode
inline constexpr std::uint32_t SumTarget = 0x100000;       // parts may be zero: solver tries them
inline constexpr std::uint32_t Flow = 0x200000;            // consolidation classes
inline constexpr std::uint32_t Balance = 0x400000;
inline constexpr std::uint32_t Opening = 0x800000;
inline constexpr std::uint32_t DaysTotal = 0x1000000;
inline constexpr std::uint32_t Reportable = Total | Amount | Ratio | Result | Funding;
}  // namespace flags

// Bits of CellDef::Marks; each user clears its own bits before use.
namespace marks {
inline constexpr std::uint16_t Candidate = 0x1;  // candidate variable of the current target
inline constexpr std::uint16_t Partial = 0x2;    // candidate that reaches the target only partly
inline constexpr std::uint16_t AdvisorA = 0x4;
inline constexpr std::uint16_t AdvisorB = 0x8;
inline constexpr std::uint16_t Explained = 0x10;  // named in the explanation being built
}  // namespace marks

}  // namespace keldray
