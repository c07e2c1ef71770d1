// The parameter record: unbounded arrays from 1, null past the upper bound,
// 64-bit numbers.

#include <gtest/gtest.h>

#include <limits>

#include "host/app/functions.h"
#include "host/app/parameter.h"
#include "host/runtime/errors.h"
#include "host/runtime/tests/value_printer.h"

namespace orvex::app {
namespace {

TEST(Parameter, ArraysGrowFromOneAndReadNullPastTheEnd) {
  struct_parameter p;
  EXPECT_EQ(p.str.upperbound(), 0);
  EXPECT_TRUE(p.str.value(1).is_null());
  p.str.set(3, "c");
  EXPECT_EQ(p.str.upperbound(), 3);
  // The elements in between hold the empty text, not null.
  EXPECT_EQ(p.str.value(1), Value(""));
  EXPECT_EQ(p.str.value(3), Value("c"));
  EXPECT_TRUE(p.str.value(4).is_null());
  EXPECT_TRUE(p.str.value(0).is_null());
  EXPECT_FALSE(p.str.get(4).has_value());
  EXPECT_THROW(p.str.set(0, "x"), rt::RuntimeError);
}

TEST(Parameter, NumbersKeepSixtyFourBits) {
  struct_parameter p;
  p.num.set(1, 40000);  // a SID that a 16-bit slot would wrap
  p.num.set(2, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(p.num.value(1), Value(40000));
  EXPECT_EQ(p.num.get(2), std::numeric_limits<std::int64_t>::max());
  EXPECT_TRUE(p.num.value(3).is_null());
}

TEST(Parameter, InitEmptiesTheGlobalRecord) {
  gst_parm.str.set(1, "a");
  gst_parm.num.set(2, 7);
  f_com_parm_init();
  EXPECT_EQ(gst_parm.str.upperbound(), 0);
  EXPECT_EQ(gst_parm.num.upperbound(), 0);
}

}  // namespace
}  // namespace orvex::app
