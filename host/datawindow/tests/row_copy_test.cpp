// The assignment of a grid's data and of one row's data to another grid, and
// the keyed row index that answers as `find` does.

#include <gtest/gtest.h>

#include "host/datawindow/row_index.h"
#include "host/datawindow/tests/grid_fixture.h"

namespace orvex::dw::testing {
namespace {

TEST(RowCopy, DataCopiesTheShownRowsInOrderAndReplacesWhatTheTargetHeld) {
  DataWindow src, dst;
  src.set_dataobject(session_object());
  dst.set_dataobject(session_object());
  load(src, session_rows());
  load(dst, session_rows());
  src.setfilter("inst_id = 1");
  src.filter();
  src.setsort("sid A");
  src.sort();
  dst.setfilter("sid > 1000");
  dst.filter();
  ASSERT_EQ(dst.set_data(src), 1);
  EXPECT_EQ(dst.rowcount(), 4);
  EXPECT_EQ(dst.filteredcount(), 0);
  EXPECT_EQ(dst.getitem(1, "sid"), Value(7.0));
  EXPECT_EQ(dst.getitem(4, "sid"), Value(100.0));
  // One row into a row of the target, every column.
  ASSERT_EQ(dst.set_row_data(1, src, 4), 1);
  EXPECT_EQ(dst.getitem(1, "username"), Value("SCOTT"));
  EXPECT_EQ(dst.set_row_data(9, src, 1), -1);
  DataWindow other;
  other.set_dataobject(ObjectDef{.name = "d_other", .columns = {{.name = "x"}}});
  EXPECT_EQ(other.set_data(src), -1);
}

TEST(RowCopy, TheIndexGivesTheFirstRowFindGives) {
  DataWindow dw;
  dw.set_dataobject(session_object());
  load(dw, session_rows());
  load(dw, session_rows());  // every key twice
  RowIndex index(dw, {"inst_id", "username"});
  const struct {
    Value inst;
    Value user;
    long last;
  } cases[] = {{1.0, "HR", 100}, {2.0, "SCOTT", 100}, {1.0, "HR", 2}, {1.0, "hr", 100}, {3.0, "HR", 100},
               {1.0, Value(), 100}, {2.0, "SYS", 0}};
  for (const auto& c : cases) {
    std::string expr = "inst_id = " + c.inst.to_string() + " and username = " +
                       (c.user.is_null() ? std::string("''") : quote_text(c.user.as_text()));
    const long found = c.user.is_null() ? 0 : dw.find(expr, 1, c.last);
    EXPECT_EQ(index.first({c.inst, c.user}, c.last), found) << expr;
  }
  const long added = dw.insertrow(0);
  dw.setitem(added, "inst_id", Value(3.0));
  dw.setitem(added, "username", Value("O'NEIL"));
  index.add(added);
  EXPECT_EQ(index.first({Value(3.0), Value("O'NEIL")}, added), added);
  EXPECT_EQ(index.first({Value(3.0), Value("O'NEIL")}, added - 1), 0);
}

}  // namespace
}  // namespace orvex::dw::testing
