#pragma once
// The rows of a grid by the values of some of its columns: the first row,
// in the grid's current order, whose key columns equal given values, as
// `find` with "a = x and b = y" over rows 1 to `last` gives it, without
// evaluating the expression row by row. For a loop that looks up many keys
// in a grid whose rows it does not reorder; a row appended (or whose key
// columns were written) while it runs is told to `add`.
//
// Equality is the expression's: texts exactly, numbers by value, dates by
// the instant; a null equals nothing.

#include <string>
#include <unordered_map>
#include <vector>

#include "host/datawindow/datawindow.h"

namespace orvex::dw {

class RowIndex {
 public:
  // Indexes every row the grid shows; a column the grid lacks matches nothing.
  RowIndex(const DataWindow& dw, std::vector<std::string> columns);
  // Takes row `row` into the index (after the rows it holds).
  void add(long row);
  // The first row up to `last` whose key equals `key` (one value per column,
  // in the columns' order); 0 when none.
  long first(const std::vector<Value>& key, long last) const;

 private:
  static bool encode(const std::vector<Value>& key, std::string& out);
  const DataWindow& dw_;
  std::vector<std::string> columns_;
  bool usable_ = true;
  std::unordered_map<std::string, std::vector<long>> rows_;   // rows in ascending order
};

}  // namespace orvex::dw
