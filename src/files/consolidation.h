#pragma once

// Consolidation: several model files combined into one model, cell by cell, by the cells'
// consolidation classes (Flow, Balance, Opening, DaysTotal).

#include <cstdint>
#include <string>
#include <vector>

#include "model/cells.h"

namespace keldray {

class Model;

enum class ConsolidateBy {
  Units,    // business units of one period: everything adds up, Days is the first file's
  Periods,  // consecutive periods of one unit: flows and days add up, balances are the last file's
};

inline constexpr std::uint32_t kUnitsMask = flags::Flow | flags::Balance | flags::Opening;
inline constexpr std::uint32_t kPeriodsMask = flags::Flow | flags::DaysTotal;
inline constexpr std::uint32_t kPeriodsLastMask = flags::Flow | flags::Balance | flags::DaysTotal;

// Adds the cells of one model file that share a bit with mask into the model. The last file's
// cells are committed one by one, which recalculates the result. False after a message when the
// file cannot be read; the model then has none of its figures.
bool MergeModelFile(Model& model, const std::string& path, std::uint32_t mask, bool last);

// Opens the first file and merges the others in order: the result is "Consolidated Model", without
// a file, in Data Entry Mode. False when the first file is not opened (the model is as it was).
bool Consolidate(Model& model, ConsolidateBy by, const std::vector<std::string>& paths);

}  // namespace keldray
