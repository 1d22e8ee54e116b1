#pragma once

// What the Bridge compares the model on screen with: the model's file as last saved, the model in
// memory (the model before the last entry, or what Memory holds), or another model file. Each comes
// with the plain words that say what is compared, or with the reason no comparison can be made.

#include <string>

#include "model/cell_table.h"

namespace keldray {

class Model;

enum class CompareWith { SavedFile, Memory, OtherFile };

struct Comparison {
  bool possible = false;
  CellTable from;          // the model compared with, its cells worked out as opening it would
  std::string since;       // "Since DEMO1.FIN was saved"
  std::string fromName;    // the first row and bar: "DEMO1.FIN as saved", "Model in memory", "PLAN.FIN"
  std::string why;         // when not possible: why, in the program's words
};

// The choice a window starts with: the saved file when the model has one, else the memory.
CompareWith DefaultComparison(const Model& model);

// otherPath: the file chosen for OtherFile; ignored otherwise.
Comparison CompareModelWith(const Model& model, CompareWith with, const std::string& otherPath = {});

}  // namespace keldray
