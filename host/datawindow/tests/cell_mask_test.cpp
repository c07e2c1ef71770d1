// Edit masks of cells edited in place: what a numeric mask takes, and the
// spin's bounds as a stored range gives them.

#include <gtest/gtest.h>

#include "host/datawindow/object_def.h"

namespace orvex::dw {
namespace {

TEST(CellMask, WhatANumericMaskTakes) {
  const struct {
    const char* mask;
    const char* text;
    bool taken;
  } cases[] = {
      {"###", "7", true},     {"###", "999", true},  {"###", "1000", false}, {"###", "1.5", false},
      {"###", "", true},      {"###", " 12 ", true}, {"###", "a1", false},   {"###", "-1", false},
      {"#,##0", "1,234", true}, {"##0.00", "12.34", true}, {"##0.00", "1.234", false}, {"@@@", "abc", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mask_accepts(CellMask{.mask = c.mask}, c.text), c.taken) << c.mask << " " << c.text;
}

TEST(CellMask, AnUpperBoundBelowTheLowerLeavesTheMasksDigits) {
  const struct {
    const char* mask;
    const char* range;
    std::optional<double> low, high;
  } cases[] = {
      {"###", "1~0", 1, 999}, {"###", "10~0", 10, 999}, {"###", "1~50", 1, 50}, {"##", "", std::nullopt, 99}};
  for (const auto& c : cases) {
    const SpinBounds b = spin_bounds(CellMask{.mask = c.mask, .spin = true, .spin_range = c.range});
    EXPECT_EQ(b.low, c.low) << c.range;
    EXPECT_EQ(b.high, c.high) << c.range;
  }
}

}  // namespace
}  // namespace orvex::dw
