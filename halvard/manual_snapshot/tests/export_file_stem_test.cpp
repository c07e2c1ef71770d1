#include "halvard/manual_snapshot/export_file_stem.h"

#include <gtest/gtest.h>

namespace orvex::halvard {
namespace {

TEST(ExportFileStem, NamesTheServerAndBothTimes) {
  const DateTime begin = DateTime::from_civil(2026, 3, 5, 9, 7, 1);
  const DateTime end = DateTime::from_civil(2026, 3, 5, 10, 8, 2);
  EXPECT_EQ(export_file_stem("sim", begin, end), "Manual_AWR_sim_20260305_090701-20260305_100802");
  EXPECT_EQ(export_file_stem("sim:empty", begin, end), "Manual_AWR_sim_empty_20260305_090701-20260305_100802");
  EXPECT_EQ(export_file_stem("", begin, end), "Manual_AWR__20260305_090701-20260305_100802");
  EXPECT_EQ(export_file_stem("sim:../../x", begin, end), "Manual_AWR_sim_.._.._x_20260305_090701-20260305_100802");
}

}  // namespace
}  // namespace orvex::halvard
