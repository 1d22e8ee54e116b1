/*
 * Holds, in one list, every sample model the program ships: each entry has its file name, a title
 * and notes, the year's account amounts, and flags for a twelve-month period, for being saved in
 * Data Entry Mode, and for what-if entries typed once the mode is left. The make-samples tool
 * walks the list in this order: it builds each model by typing its accounts into a new model,
 * saves it under the entry's file name, then opens it again to check it. Its Make stops the whole
 * run unless the title has 1 to 35 characters and the notes 1 to 600.
 */
#include "sample_models.h"

namespace keldray {

// Returns a view of one static vector, built on the first call; later calls return the same
// entries in the same order. Make types only the nonzero accounts, as a person leaves an empty box
// untouched. With inMonths it stores 12 periods per year and types a Time Period of 12. Without
// savedInDataEntryMode it leaves the mode, running its check, and types the whatIf cells after
// that, as ZLEARN4 does with a Revenue (Volume) Increase % of 10. With the flag set the whatIf
// entries are never typed, and the file is checked to reopen still in the mode.
std::span<const SampleModel> SampleModels() {
  // The figures quoted in the notes are plain arithmetic on the accounts. In ZLEARN1, (800,000 −
  // 280,000) / 800,000 gives the 65 % contribution, taking off 160,000 more gives 45 %, and taking
  // off 16,000 and 214,000 more gives 16.25 %. In ZLEARN2, 4,380,000 / 365 is 12,000 a day and
  // 3,285,000 / 365 is 9,000 a day, so 720,000 is 60 days of Debtors, 540,000 is 60 days of stock
  // and 405,000 is 45 days of creditors, and 60 + 60 − 45 leaves the 75 days. In ZLEARN5, earnings
  // before tax of 715,000 less a tax of 178,750 leave the 536,250 quoted. Changing an amount can
  // leave such a note wrong.
  static const std::vector<SampleModel> samples = {
      {
          .file = "DEMO1.FIN",
          .title = "Demo: Fernhollow Print & Design",
          .notes = "Fernhollow prints brochures, books and packaging: paper is its raw material and jobs on the "
                   "presses its work in progress. The model covers 12 months.\r\n"
                   "Every box of the chart is live. Type a new Revenue and see costs, debtors, stock, profit, "
                   "funding and Business Value follow; Undo puts it back. Type a figure into a calculated box, "
                   "such as Return on Capital Employed %, and the Target window lists the inputs that could "
                   "reach it. The View menu shows the same model as Accounts and as Critical Keldrays.",
          .accounts = {.revenue = 2400000,
                       .variableCogs = 960000,
                       .fixedCogs = 420000,
                       .variableExpenses = 72000,
                       .fixedExpenses = 510000,
                       .sundryIncome = 12000,
                       .debtors = 330000,
                       .rawMaterials = 80000,
                       .workInProgress = 45000,
                       .sundryCurrentAssets = 18000,
                       .tradeCreditors = 150000,
                       .otherCreditors = 60000,
                       .sundryCurrentLiabilities = 35000,
                       .fixedAssets = 1150000,
                       .sundryNonCurrentLiabilities = 40000,
                       .interest = 38000,
                       .tax = 103000,
                       .dividends = 150000,
                       .numberOfShares = 100000,
                       .priceEarningsRatio = 9,
                       .netDebtOpening = 520000,
                       .equityOpening = 820000},
          .inMonths = true,
      },
      {
          .file = "SAMPLE1.FIN",
          .title = "Corrow Valley Castings Ltd",
          .notes = "An iron and aluminium foundry supplying pump and valve makers. Metal and energy move with "
                   "output (Variable COGS); the foundry crew is a fixed cost. Stock is held at three stages: Raw "
                   "Materials (ingots and scrap), Work In Progress (castings being finished) and Finished Goods "
                   "awaiting dispatch, each driven by its days. A restructuring charge shows as an Extraordinary "
                   "Item, and a development loan being repaid as Other Funding.\r\n"
                   "Try cutting Raw Materials days and watch Net Debt Closing fall.",
          .accounts = {.revenue = 6800000,
                       .variableCogs = 3400000,
                       .fixedCogs = 1250000,
                       .variableExpenses = 204000,
                       .fixedExpenses = 980000,
                       .sundryIncome = 25000,
                       .debtors = 1120000,
                       .rawMaterials = 420000,
                       .workInProgress = 310000,
                       .finishedGoods = 560000,
                       .sundryCurrentAssets = 40000,
                       .tradeCreditors = 610000,
                       .otherCreditors = 95000,
                       .sundryCurrentLiabilities = 120000,
                       .fixedAssets = 3900000,
                       .investments = 150000,
                       .sundryNonCurrentLiabilities = 260000,
                       .interest = 142000,
                       .tax = 212250,
                       .extraordinaryItems = -35000,
                       .dividends = 240000,
                       .numberOfShares = 2000000,
                       .priceEarningsRatio = 8,
                       .netDebtOpening = 1850000,
                       .equityOpening = 3100000,
                       .otherFundingOpening = 300000,
                       .otherFundingAdjustment = -50000},
      },
      {
          .file = "SAMPLE2.FIN",
          .title = "Pennyfold Garden Centre",
          .notes = "A garden centre with a plant nursery and a gift shop. Customers pay at the till, so Debtors "
                   "are small, while plants, tools and furniture on the shelves are Finished Goods. All cost of "
                   "sales is bought-in stock (Variable COGS); staff, rent and rates are Fixed Expenses. Sundry "
                   "Income is the rent from the cafe concession, and gift vouchers not yet spent are a Sundry "
                   "Current Liability.\r\n"
                   "Try a Revenue (Price) Increase % of 3 and see what a small price rise does to Profitability %.",
          .accounts = {.revenue = 3150000,
                       .variableCogs = 1795500,
                       .variableExpenses = 63000,
                       .fixedExpenses = 890000,
                       .sundryIncome = 48000,
                       .debtors = 26000,
                       .finishedGoods = 410000,
                       .sundryCurrentAssets = 15000,
                       .tradeCreditors = 235000,
                       .otherCreditors = 70000,
                       .sundryCurrentLiabilities = 60000,
                       .fixedAssets = 1850000,
                       .interest = 41000,
                       .tax = 102125,
                       .dividends = 120000,
                       .numberOfShares = 400000,
                       .priceEarningsRatio = 10,
                       .netDebtOpening = 640000,
                       .equityOpening = 1150000},
      },
      {
          .file = "SAMPLE3.FIN",
          .title = "Ashgrove Surveying Partners",
          .notes = "A practice of four partners surveying and valuing property. There is no stock: unbilled work "
                   "is Work In Progress, and the surveyors' salaries are Fixed COGS. Each partner holds one "
                   "share, so Dividend per Share is one partner's drawings.\r\n"
                   "The model is saved in Data Entry Mode, as it stood when the accounts were typed in: amounts "
                   "in, drivers out. Switch the mode off (Edit menu) and the drivers take over; the check made "
                   "then finds every figure reproduced.",
          .accounts = {.revenue = 1450000,
                       .variableCogs = 145000,
                       .fixedCogs = 610000,
                       .variableExpenses = 29000,
                       .fixedExpenses = 395000,
                       .sundryIncome = 6000,
                       .debtors = 238000,
                       .workInProgress = 95000,
                       .sundryCurrentAssets = 12000,
                       .tradeCreditors = 42000,
                       .otherCreditors = 48000,
                       .sundryCurrentLiabilities = 85000,
                       .fixedAssets = 160000,
                       .interest = 2500,
                       .tax = 54900,
                       .dividends = 180000,
                       .numberOfShares = 4,
                       .priceEarningsRatio = 5,
                       .netDebtOpening = 20000,
                       .equityOpening = 260000},
          .savedInDataEntryMode = true,
      },
      {
          .file = "SAMPLE5.FIN",
          .title = "Brindle & Oake Wholesale Foods",
          .notes = "A food wholesaler delivering to restaurants, schools and corner shops. Margins are thin "
                   "(Gross Profit % about 12) and the money is in working capital: 50 days of Debtors and 42 "
                   "days of stock, part paid for by 45 days of Trade Creditors and an invoice-finance facility "
                   "in Net Debt. A transfer to a reserve for replacing vans appears as Reserve Transfers.\r\n"
                   "Try taking 5 days off Debtors days: the cash released shows in Cash Flow and Net Debt "
                   "Closing.",
          .accounts = {.revenue = 12400000,
                       .variableCogs = 10540000,
                       .fixedCogs = 380000,
                       .variableExpenses = 248000,
                       .fixedExpenses = 760000,
                       .sundryIncome = 30000,
                       .debtors = 1700000,
                       .finishedGoods = 1260000,
                       .sundryCurrentAssets = 35000,
                       .tradeCreditors = 1350000,
                       .otherCreditors = 80000,
                       .sundryCurrentLiabilities = 45000,
                       .fixedAssets = 950000,
                       .interest = 88000,
                       .tax = 103500,
                       .dividends = 100000,
                       .reserveTransfers = 20000,
                       .numberOfShares = 500000,
                       .priceEarningsRatio = 7,
                       .netDebtOpening = 1050000,
                       .equityOpening = 1300000},
      },
      {
          .file = "ZGTOUR.FIN",
          .title = "Guided Tour: Lanternwick Cycles",
          .notes = "A tour of the chart with a shop that builds and sells bicycles.\r\n"
                   "1 Revenue less Cost of Goods & Services is Gross Profit; less Expenses, Earnings Before "
                   "Interest & Tax.\r\n"
                   "2 As a share of Revenue that is Profitability %.\r\n"
                   "3 Debtors and stock less creditors are Working Capital; with Fixed Assets, Net Assets.\r\n"
                   "4 Revenue over Net Assets is Asset Turnover; times Profitability % it gives Return on "
                   "Capital Employed %.\r\n"
                   "5 Interest, Tax and Dividends leave Retained Income, which adds to Equity.\r\n"
                   "6 Now type 1,100,000 into Revenue and watch every box follow; Undo puts it back.",
          .accounts = {.revenue = 1000000,
                       .variableCogs = 550000,
                       .fixedCogs = 90000,
                       .variableExpenses = 30000,
                       .fixedExpenses = 200000,
                       .sundryIncome = 10000,
                       .debtors = 40000,
                       .rawMaterials = 45000,
                       .workInProgress = 8000,
                       .finishedGoods = 120000,
                       .tradeCreditors = 70000,
                       .otherCreditors = 23000,
                       .fixedAssets = 250000,
                       .interest = 7000,
                       .tax = 26600,
                       .dividends = 40000,
                       .numberOfShares = 10000,
                       .priceEarningsRatio = 6,
                       .netDebtOpening = 100000,
                       .equityOpening = 250000},
      },
      {
          .file = "ZLEARN1.FIN",
          .title = "Learn 1: Margins",
          .notes = "Three margins of a bakery, from the top of the chart down.\r\n"
                   "Contribution % (65): what each sale leaves after flour, butter and packaging, the Variable "
                   "COGS.\r\n"
                   "Gross Profit % (45): after the bakers' wages too, the Fixed COGS.\r\n"
                   "Profitability % (16.25): after the shop, delivery and office costs, the Expenses.\r\n"
                   "Try a flour price rise: type 38 into Variable COGS %. Contribution % falls to 62 and "
                   "Profitability % to 13.25: three points of cost take nearly a fifth of the profit. Undo, then "
                   "try a Revenue (Price) Increase % of 5 instead.",
          .accounts = {.revenue = 800000,
                       .variableCogs = 280000,
                       .fixedCogs = 160000,
                       .variableExpenses = 16000,
                       .fixedExpenses = 214000,
                       .debtors = 22000,
                       .rawMaterials = 12000,
                       .finishedGoods = 3000,
                       .tradeCreditors = 24000,
                       .otherCreditors = 15000,
                       .fixedAssets = 310000,
                       .interest = 6000,
                       .tax = 24800,
                       .dividends = 60000,
                       .numberOfShares = 1000,
                       .priceEarningsRatio = 6,
                       .netDebtOpening = 90000,
                       .equityOpening = 210000},
      },
      {
          .file = "ZLEARN2.FIN",
          .title = "Learn 2: Working Capital Days",
          .notes = "Working capital counted in days. Sales are 12,000 a day and goods cost 9,000 a day. "
                   "Customers take 60 days to pay (Debtors 720,000), stock waits 60 days (540,000) and suppliers "
                   "are paid after 45 days (405,000): the cash is out for 75 days.\r\n"
                   "The model is saved in Data Entry Mode, so the days are worked out from the amounts. Switch "
                   "the mode off (Edit menu), then type 45 into Debtors days: Debtors fall by 180,000, and Net "
                   "Debt Closing by a little more, as less debt costs less interest. Then try Finished Goods "
                   "days and Trade Creditors days.",
          .accounts = {.revenue = 4380000,
                       .variableCogs = 3285000,
                       .variableExpenses = 87600,
                       .fixedExpenses = 620000,
                       .debtors = 720000,
                       .finishedGoods = 540000,
                       .tradeCreditors = 405000,
                       .otherCreditors = 50000,
                       .fixedAssets = 300000,
                       .interest = 36000,
                       .tax = 87850,
                       .dividends = 100000,
                       .numberOfShares = 200000,
                       .priceEarningsRatio = 8,
                       .netDebtOpening = 480000,
                       .equityOpening = 600000},
          .savedInDataEntryMode = true,
      },
      {
          .file = "ZLEARN3.FIN",
          .title = "Learn 3: Funding and Interest",
          .notes = "Funding a young business. Nimbleworth Robotics builds warehouse robots and lost 636,000 "
                   "before interest this year. New shares (Equity Adjustment 1,200,000) and an innovation loan "
                   "(Other Funding) pay for the losses, the stock and the equipment. With more cash than debt, "
                   "Net Debt is negative and Interest is income, earned at Interest % 2.84.\r\n"
                   "Cash Flow is the fall in Net Debt over the year. Try Equity Adjustment 0: Net Debt Closing "
                   "turns positive, so without the new shares the firm would end the year borrowing.",
          .accounts = {.revenue = 620000,
                       .variableCogs = 310000,
                       .fixedCogs = 240000,
                       .variableExpenses = 31000,
                       .fixedExpenses = 690000,
                       .sundryIncome = 15000,
                       .debtors = 102000,
                       .rawMaterials = 85000,
                       .workInProgress = 40000,
                       .finishedGoods = 60000,
                       .sundryCurrentAssets = 20000,
                       .tradeCreditors = 55000,
                       .otherCreditors = 48000,
                       .fixedAssets = 420000,
                       .interest = -20000,
                       .numberOfShares = 5000000,
                       .netDebtOpening = -250000,
                       .equityOpening = 900000,
                       .otherFundingOpening = 300000,
                       .equityAdjustment = 1200000},
      },
      {
          .file = "ZLEARN4.FIN",
          .title = "Learn 4: Growth and Dividends",
          .notes = "How fast can a business grow on its own profits? Sustainable Growth % is Retained Income as "
                   "a share of Equity Opening: the rate at which equity grows when nothing is paid in. Harbourne "
                   "Dental Laboratory plans 10 % more work next year (Revenue (Volume) Increase %): debtors, "
                   "stock and variable costs grow with it, fixed costs do not.\r\n"
                   "Paying out less lets a business grow faster without borrowing. Try Dividend per Share 0: "
                   "Sustainable Growth % rises from 22.69 to 30.62 and Net Debt Closing turns to cash. Then try "
                   "a Revenue (Volume) Increase % of 20.",
          .accounts = {.revenue = 2000000,
                       .variableCogs = 500000,
                       .fixedCogs = 700000,
                       .variableExpenses = 40000,
                       .fixedExpenses = 490000,
                       .debtors = 330000,
                       .rawMaterials = 60000,
                       .workInProgress = 40000,
                       .sundryCurrentAssets = 10000,
                       .tradeCreditors = 90000,
                       .otherCreditors = 40000,
                       .sundryCurrentLiabilities = 25000,
                       .fixedAssets = 950000,
                       .interest = 15000,
                       .tax = 63750,
                       .dividends = 76500,
                       .numberOfShares = 500000,
                       .priceEarningsRatio = 9,
                       .netDebtOpening = 200000,
                       .equityOpening = 1000000},
          .whatIf = {{kRevenueVolumeIncreasePct, 10}},
      },
      {
          .file = "ZLEARN5.FIN",
          .title = "Learn 5: Business Value",
          .notes = "What is a business worth? Business Value is a year's Net Income times the Price/Earnings "
                   "Ratio. For Orrin Hill Brewery that is 536,250 x 11 = 5,898,750, about 5.90 for each of its "
                   "1,000,000 shares.\r\n"
                   "The model is saved in Data Entry Mode. Switch the mode off (Edit menu) and try a "
                   "Price/Earnings Ratio of 12, or lower Fixed Expenses for a better Profitability %. Or type "
                   "7,000,000 into Business Value: that is a target, and the Target window lists what could "
                   "reach it.",
          .accounts = {.revenue = 3600000,
                       .variableCogs = 1080000,
                       .fixedCogs = 540000,
                       .variableExpenses = 360000,
                       .fixedExpenses = 850000,
                       .sundryIncome = 20000,
                       .debtors = 444000,
                       .rawMaterials = 90000,
                       .workInProgress = 65000,
                       .finishedGoods = 130000,
                       .sundryCurrentAssets = 25000,
                       .tradeCreditors = 160000,
                       .otherCreditors = 110000,
                       .sundryCurrentLiabilities = 140000,
                       .fixedAssets = 3200000,
                       .investments = 250000,
                       .sundryNonCurrentLiabilities = 180000,
                       .interest = 75000,
                       .tax = 178750,
                       .dividends = 200000,
                       .numberOfShares = 1000000,
                       .priceEarningsRatio = 11,
                       .netDebtOpening = 1100000,
                       .equityOpening = 2400000},
          .savedInDataEntryMode = true,
      },
  };
  // The vector converts to a span over static storage, so the view stays valid for the rest of the
  // run, and callers may keep it while they make and check every file.
  return samples;
}

}  // namespace keldray
