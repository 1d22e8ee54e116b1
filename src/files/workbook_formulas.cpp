#include "files/workbook_formulas.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "model/calculation_steps.h"
#include "model/cell_table.h"

namespace keldray {

namespace {

// A formula being built, with how tightly its outermost operator binds, so that parentheses
// keep the pass's order of evaluation exactly: floating-point sums are not associative.
struct Formula {
  enum Binding { kSum = 1, kProduct = 2, kAtom = 3 };
  std::string text;
  Binding binding = kAtom;
};

std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

Formula Combine(const Formula& left, char op, const Formula& right) {
  const Formula::Binding binding = op == '+' || op == '-' ? Formula::kSum : Formula::kProduct;
  const bool wrapLeft = left.binding < binding;
  const bool wrapRight = right.binding <= binding;  // a op (b op c) is not (a op b) op c
  return {(wrapLeft ? "(" + left.text + ")" : left.text) + op + (wrapRight ? "(" + right.text + ")" : right.text),
          binding};
}

Formula Constant(double value) { return {NumberText(value), Formula::kAtom}; }

Formula operator+(const Formula& a, const Formula& b) { return Combine(a, '+', b); }
Formula operator-(const Formula& a, const Formula& b) { return Combine(a, '-', b); }
Formula operator*(const Formula& a, const Formula& b) { return Combine(a, '*', b); }
Formula operator/(const Formula& a, const Formula& b) { return Combine(a, '/', b); }
Formula operator+(const Formula& a, double b) { return a + Constant(b); }
Formula operator*(const Formula& a, double b) { return a * Constant(b); }
Formula operator/(const Formula& a, double b) { return a / Constant(b); }
Formula operator-(double a, const Formula& b) { return Constant(a) - b; }

// The pass stores 0 for a quotient whose divisor is 0; IF evaluates only the branch it takes.
Formula Guard(const Formula& divisor, const Formula& quotient) {
  return {"IF(" + divisor.text + "=0,0," + quotient.text + ")", Formula::kAtom};
}

// The store the pass's steps write formulas into.
class FormulaStore {
 public:
  FormulaStore(const CellTable& cells, WorkbookFormulas& out) : names_(WorkbookNames(cells)), out_(out) {}

  Formula operator[](int cell) const { return {names_[size_t(cell)], Formula::kAtom}; }
  bool Set(int cell, const Formula& value) {
    out_.formula[size_t(cell)] = value.text;
    return true;
  }

 private:
  WorkbookNameList names_;
  WorkbookFormulas& out_;
};

std::string BareName(std::string_view name) {
  std::string bare;
  auto add = [&bare](std::string_view part) {
    if (!bare.empty() && bare.back() != '_') bare += '_';
    bare += part;
  };
  std::string word;
  for (const char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += c;
      continue;
    }
    if (!word.empty()) add(std::exchange(word, {}));
    if (c == '%') add("pct");
    if (c == '&') add("and");
  }
  if (!word.empty()) add(word);
  if (bare.empty() || std::isdigit(static_cast<unsigned char>(bare.front()))) bare.insert(0, "Cell_");
  return bare;
}

}  // namespace

WorkbookNameList WorkbookNames(const CellTable& cells) {
  WorkbookNameList bare, names;
  for (int cell = 1; cell <= kCellCount; ++cell) bare[size_t(cell)] = BareName(cells[cell].TrimmedName());
  for (int cell = 1; cell <= kCellCount; ++cell) {
    names[size_t(cell)] = bare[size_t(cell)];
    // A name two cells share gets the cell's number, so that each name stands for one cell.
    for (int other = 1; other <= kCellCount; ++other) {
      if (other != cell && bare[size_t(other)] == bare[size_t(cell)]) {
        names[size_t(cell)] += "_" + std::to_string(cell);
        break;
      }
    }
  }
  return names;
}

WorkbookFormulas FormulasOfPass(const CellTable& cells, bool entryMode) {
  WorkbookFormulas formulas;
  FormulaStore store(cells, formulas);
  entryMode ? EntryModeSteps(store) : NormalSteps(store);
  return formulas;
}

}  // namespace keldray
