// The SQL Tuning Advisor sheet's opening: what the hand-over puts into the
// parameter record, which it reads and does not clear.

#include <gtest/gtest.h>

#include "host/app/tests/sheet_test.h"
#include "sennic/tuning/w_sql_advisor.h"

namespace orvex::sennic {
namespace {

class SqlAdvisor : public app::testing::SheetTest {};

TEST_F(SqlAdvisor, TakesTheSqlIdTheDataClassAndTheSnapshotOfTheHandOver) {
  struct Case {
    const char* what;
    std::vector<const char*> str;
    std::int64_t snap;
    Value data_cls;
    bool hist;
  };
  const std::vector<Case> cases = {
      {"history, a snapshot id past 32767", {"a1b2c3d4e5f6g", "HIST"}, 40001, Value("HIST"), true},
      {"current data", {"a1b2c3d4e5f6g", "NOW"}, 7, Value("NOW"), false},
      {"the SQL ID alone", {"a1b2c3d4e5f6g"}, 7, Value(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::runtime().reset();
    app::f_com_parm_init();
    for (std::size_t i = 0; i < c.str.size(); ++i) app::gst_parm.str.set(static_cast<long>(i) + 1, c.str[i]);
    app::gst_parm.num.set(1, c.snap);
    auto& w = open_sheet<w_sql_advisor>("w_sql_advisor");
    EXPECT_EQ(w.is_sql_id, "a1b2c3d4e5f6g");
    EXPECT_EQ(w.sle_sql_id.text(), "a1b2c3d4e5f6g");
    EXPECT_EQ(w.is_data_cls, c.data_cls);
    EXPECT_EQ(w.rb_hist.checked(), c.hist);
    EXPECT_EQ(w.rb_now.checked(), !c.hist);
    EXPECT_EQ(w.il_snap_id, c.hist ? c.snap : 0);
    EXPECT_EQ(app::gst_parm.str.upperbound(), static_cast<long>(c.str.size()));  // not cleared
  }
}

TEST_F(SqlAdvisor, OpenedWithoutARecordShowsCurrentData) {
  auto& w = open_sheet<w_sql_advisor>("w_sql_advisor");
  EXPECT_EQ(w.is_data_cls, Value("NOW"));
  EXPECT_TRUE(w.rb_now.checked());
  EXPECT_EQ(w.sle_sql_id.text(), "");
  EXPECT_EQ(w.title(), app::menu_text_of("w_sql_advisor"));
  EXPECT_TRUE(message_texts().empty());
}

TEST_F(SqlAdvisor, TheTypedOpenerFillsTheRecordAsTheSheetReadsIt) {
  app::open_sql_advisor("a1b2c3d4e5f6g", "HIST", 123456);
  drv.drain();
  auto& hist = window<w_sql_advisor>("w_sql_advisor");
  EXPECT_EQ(hist.il_snap_id, 123456);
  EXPECT_TRUE(hist.rb_hist.checked());
  rt::runtime().reset();
  app::gst_parm.num.set(1, 99);
  app::open_sql_advisor("a1b2c3d4e5f6g", "NOW", 123456);
  drv.drain();
  EXPECT_EQ(app::gst_parm.num.upperbound(), 0);  // cleared, and no snapshot for current data
  EXPECT_TRUE(window<w_sql_advisor>("w_sql_advisor").rb_now.checked());
}

}  // namespace
}  // namespace orvex::sennic
