// The manual snapshot sheet's result pages and options: the tab and its
// pages as designed and released, the option controls, each object's
// columns (stored and shown order, headers, alignment), the formats with
// zero and null, suppression over the rows shown, the footer counts, and
// what the option boxes change and leave alone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "halvard/manual_snapshot/tests/manual_snapshot_fixture.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr long kGrey = 8421504;  // RGB 128, 128, 128

TEST_F(ManualSnapshot, TheTabAndItsPagesHoldTheirDesignValues) {
  auto& w = open();
  EXPECT_EQ(w.tb_rs.x(), 37);
  EXPECT_EQ(w.tb_rs.y(), 132);
  EXPECT_EQ(w.tb_rs.width(), 3447);
  EXPECT_EQ(w.tb_rs.height(), 1076);
  EXPECT_EQ(w.tb_rs.font().facename, "Tahoma");
  EXPECT_EQ(w.tb_rs.font().textsize, 9);
  EXPECT_EQ(w.tb_rs.font().weight, 700);
  EXPECT_EQ(w.tb_rs.font().charset, 0);
  EXPECT_TRUE(w.tb_rs.raggedright());
  EXPECT_TRUE(w.tb_rs.focusonbuttondown());
  EXPECT_EQ(w.tb_rs.selectedtab(), 1);
  // tb_rs is the sheet's seventh own control.
  EXPECT_EQ(&w.control(8), &w.tb_rs);  // the base sheet's dw_base comes first

  const struct {
    rt::TabPage* page;
    const char* caption;
    const app::uo_datawindow* grid;
    const char* grid_name;
    const char* object;
    int width, height;
  } pages[] = {
      {&w.tp_tim, "DB Time", w.dw_tim_rs, "dw_tim_rs", "d_ins_manual_awr_stat", 2674, 828},
      {&w.tp_sta, "Statistics", w.dw_sta_rs, "dw_sta_rs", "d_ins_manual_awr_stat", 2674, 828},
      {&w.tp_evn, "Event", w.dw_evn_rs, "dw_evn_rs", "d_ins_manual_awr_stat", 2674, 828},
      {&w.tp_mtr, "Metrics", w.dw_mtr_rs, "dw_mtr_rs", "d_ins_manual_awr_res", 2674, 828},
      {&w.tp_res, "Resource", w.dw_res_rs, "dw_res_rs", "d_ins_manual_awr_res", 0, 880},
      {&w.tp_seg, "Segment", w.dw_seg_rs, "dw_seg_rs", "d_ins_manual_awr_seg", 0, 880},
      {&w.tp_sql, "SQL", w.dw_sql_rs, "dw_sql_rs", "d_ins_manual_awr_sql", 0, 880},
  };
  ASSERT_EQ(w.tb_rs.pages().size(), std::size(pages));
  for (std::size_t i = 0; i < std::size(pages); ++i) {
    const auto& p = pages[i];
    SCOPED_TRACE(p.caption);
    EXPECT_EQ(w.tb_rs.pages()[i], p.page);
    EXPECT_EQ(p.page->text(), p.caption);
    EXPECT_EQ(p.page->x(), 18);
    EXPECT_EQ(p.page->y(), 104);
    EXPECT_EQ(p.page->width(), 3410);
    EXPECT_EQ(p.page->height(), 956);
    // One grid a page, the one the sheet's variable points at.
    ASSERT_EQ(p.page->controls().size(), 1u);
    EXPECT_EQ(p.page->controls()[0], p.grid);
    EXPECT_EQ(p.grid->name(), p.grid_name);
    EXPECT_EQ(p.grid->dataobject(), p.object);
    EXPECT_EQ(p.grid->width(), p.width);
    EXPECT_EQ(p.grid->height(), p.height);
    // The grid type's own defaults: nothing set on them.
    EXPECT_FALSE(p.grid->ib_vresize);
    EXPECT_FALSE(p.grid->ib_hresize);
    EXPECT_TRUE(p.grid->ib_rowselect);
    EXPECT_FALSE(p.grid->has_script("clicked"));
    EXPECT_FALSE(p.grid->has_script("doubleclicked"));
    EXPECT_FALSE(p.grid->has_script("ue_callmenu"));
  }

  // The sheet's destroy releases the pages and their grids.
  w.destroy();
  EXPECT_THAT(w.tb_rs.pages(), IsEmpty());
  EXPECT_THAT(w.tp_tim.controls(), IsEmpty());
  EXPECT_THAT(w.tp_sql.controls(), IsEmpty());
  EXPECT_EQ(w.tp_seg.parent(), nullptr);
}

TEST_F(ManualSnapshot, TheOptionAndExportControlsHoldTheirDesignValues) {
  auto& w = open();
  const struct {
    rt::Control* control;
    const char* text;
    int x, y, width, height;
    long textcolor;
  } controls[] = {
      {&w.gb_1, "제외항목", 731, 0, 1115, 136, kGrey},
      {&w.cbx_exc_mtr, "Metrics,Resource", 763, 52, 489, 72, kGrey},
      {&w.cbx_exc_seg, "Segment", 1275, 52, 325, 72, kGrey},
      {&w.cbx_exc_sql, "SQL", 1623, 52, 187, 72, kGrey},
      {&w.cbx_value_check, "Delta Value > 0", 1975, 152, 462, 72, rt::kWindowTextColor},
      {&w.st_1, "Segment, SQL Limit TOP:", 2706, 152, 654, 56, rt::kWindowTextColor},
      {&w.em_limit, "100", 3374, 140, 256, 84, rt::kWindowTextColor},
      {&w.st_2, "Rows", 3630, 152, 174, 56, rt::kWindowTextColor},
      {&w.cbx_stat_prime, "Prime Statistics Only", 3831, 152, 571, 72, rt::kWindowTextColor},
      {&w.cb_save2, "Save Snaoshot File1", 2025, 4, 539, 128, rt::kWindowTextColor},
      {&w.cb_save1, "Save Snaoshot File2", 2574, 4, 539, 128, rt::kWindowTextColor},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.control->name());
    EXPECT_EQ(c.control->text(), c.text);
    EXPECT_EQ(c.control->x(), c.x);
    EXPECT_EQ(c.control->y(), c.y);
    EXPECT_EQ(c.control->width(), c.width);
    EXPECT_EQ(c.control->height(), c.height);
    EXPECT_EQ(c.control->textcolor(), c.textcolor);
    EXPECT_EQ(c.control->font().facename, "Tahoma");
    EXPECT_EQ(c.control->font().textsize, 9);
    EXPECT_EQ(c.control->font().weight, 400);
  }
  EXPECT_FALSE(w.cbx_exc_mtr.checked());
  EXPECT_TRUE(w.cbx_exc_seg.checked());
  EXPECT_TRUE(w.cbx_exc_sql.checked());
  EXPECT_EQ(w.cb_save1.taborder(), 20);
  EXPECT_EQ(w.cb_save2.taborder(), 30);
  EXPECT_EQ(w.sle_file_path.taborder(), 60);
  EXPECT_EQ(w.em_limit.mask(), "####");
  EXPECT_TRUE(w.em_limit.spin());
  EXPECT_EQ(w.em_limit.minmax(), "1~1000");
}

// Each object: stored order, shown order with its headers, and alignments.
TEST_F(ManualSnapshot, EachObjectStoresAndShowsItsColumnsInTheirOrder) {
  using dw::Align;
  const struct {
    const char* object;
    std::vector<std::string> stored;
    std::vector<std::string> headers;  // shown, line breaks as one blank
    std::vector<std::string> centred, right;
  } objects[] = {
      {"d_ins_manual_awr_stat",
       {"begin_time", "end_time", "cls", "inst_id", "name", "value_total", "value_delta", "value_per_sec", "prim_yn"},
       {"Begin Time", "End Time", "Inst Id", "Name", "Total Value", "Delta Value", "Value Per Sec", "Prime"},
       {"begin_time", "end_time", "inst_id", "prim_yn"},
       {"value_total", "value_delta", "value_per_sec"}},
      {"d_ins_manual_awr_res",
       {"begin_time", "end_time", "cls", "inst_id", "name", "begin_value", "end_value"},
       {"Begin Time", "End Time", "Inst Id", "Name", "Begin Value", "End Value"},
       {"begin_time", "end_time", "inst_id"},
       {"begin_value", "end_value"}},
      {"d_ins_manual_awr_seg",
       {"begin_time", "end_time", "owner", "object_name", "object_type", "lgio_total", "psio_total", "chng_total",
        "lock_total", "lgio_delta", "psio_delta", "chng_delta", "lock_delta"},
       {"Begin Time", "End Time", "Owner", "Object Name", "Object Type", "Logical Reads Delta",
        "Physical Reads Delta", "Block Changes Delta", "Row Lock Waits Delta", "Logical Reads Total",
        "Physical Reads Total", "Block Changes Total", "Row Lock Waits Total"},
       {"begin_time", "end_time"},
       {"lgio_delta", "psio_delta", "chng_delta", "lock_delta", "lgio_total", "psio_total", "chng_total",
        "lock_total"}},
      {"d_ins_manual_awr_sql",
       {"begin_time", "end_time", "sql_id", "sql_text", "exec_delta", "rows_delta", "lgio_delta", "psio_delta",
        "writ_delta", "time_delta", "cpu_delta", "iowt_delta", "apwt_delta", "clwt_delta", "ccwt_delta",
        "exec_total", "rows_total", "lgio_total", "psio_total", "writ_total", "time_total", "cpu_total",
        "iowt_total", "apwt_total", "clwt_total", "ccwt_total", "plan_hash_value", "first_load_time",
        "last_active_time", "schema_name", "module", "action", "program_id", "program_name", "inst_id"},
       {"Begin Time", "End Time", "SQL ID", "Sql Text", "Exec Delta", "Rows Delta", "Lgio Delta", "Psio Delta",
        "Writ Delta", "Time Delta", "Cpu Delta", "Iowt Delta", "Apwt Delta", "Clwt Delta", "Ccwt Delta",
        "First Load Time", "Last Active Time", "Plan Hash Value", "Schema Name", "Module", "Action",
        "Program Name", "Exec Total", "Rows Total", "Lgio Total", "Psio Total", "Writ Total", "Time Total",
        "Cpu Total", "Iowt Total", "Apwt Total", "Clwt Total", "Ccwt Total"},
       {},
       {"exec_delta", "rows_delta", "lgio_delta", "psio_delta", "writ_delta", "time_delta", "cpu_delta",
        "iowt_delta", "apwt_delta", "clwt_delta", "ccwt_delta", "plan_hash_value", "exec_total", "rows_total",
        "lgio_total", "psio_total", "writ_total", "time_total", "cpu_total", "iowt_total", "apwt_total",
        "clwt_total", "ccwt_total"}},
  };
  for (const auto& o : objects) {
    SCOPED_TRACE(o.object);
    dw::DataWindow grid;
    ASSERT_EQ(grid.set_dataobject(o.object), 1);
    std::vector<std::string> stored;
    for (const dw::Column& c : grid.definition().columns) {
      stored.push_back(c.name);
      const auto in = [&](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), c.name) != list.end();
      };
      const Align expected = in(o.centred) ? Align::Center : in(o.right) ? Align::Right : Align::Left;
      EXPECT_EQ(c.align, expected) << c.name;
    }
    EXPECT_THAT(stored, ElementsAreArray(o.stored));
    EXPECT_THAT(grid.shown_headers(), ElementsAreArray(o.headers));
    // Each header text is named after its column.
    for (const std::string& name : grid.shown_names())
      EXPECT_NE(grid.describe(name + "_t.text"), "!") << name;
  }
  dw::DataWindow seg;
  seg.set_dataobject("d_ins_manual_awr_seg");
  EXPECT_EQ(seg.describe("lock_delta_t.text"), "Row Lock\nWaits Delta");
  EXPECT_EQ(seg.describe("compute_1.expression"), "RowCount()");
  EXPECT_EQ(seg.describe("compute_1.format"), "#,##0");
  dw::DataWindow sql;
  sql.set_dataobject("d_ins_manual_awr_sql");
  EXPECT_EQ(sql.describe("compute_1.format"), "#,##0 ");
  for (const char* o : {"d_ins_manual_awr_seg", "d_ins_manual_awr_sql"}) {
    const dw::TotalCell& count = dw::find_object(o).totals.at(0).at(0);
    EXPECT_EQ(count.under, std::string(o) == "d_ins_manual_awr_seg" ? "object_name" : "sql_id");
    EXPECT_EQ(count.align, Align::Center);
  }
  for (const char* o : {"d_ins_manual_awr_stat", "d_ins_manual_awr_res"}) EXPECT_THAT(dw::find_object(o).totals, IsEmpty());
}

// The statistics pages as a user reads them, after a first and a second
// capture: formats with zero and null, suppression over the shown rows.
TEST_F(ManualSnapshot, TheStatisticsPagesShowZeroNullAndRepeatsAsDesigned) {
  time_model(1, "DB time", 10e6);
  time_model(2, "DB time", 20e6);
  time_model(2, "DB CPU", 5e6);
  time_model(1, "parse time elapsed", 1e6);  // not prime
  auto& w = open();
  press();
  // First capture: no end time, no delta, no rate (a null is blank under
  // every format); the largest total first.
  EXPECT_THAT(shown(*w.dw_tim_rs),
              ElementsAre("2026-03-15 10:30:00||2|DB time|20 |||[x]", "||1|DB time|10 |||[x]", "||2|DB CPU|5 |||[x]"));
  EXPECT_THAT(shown(*w.dw_evn_rs), IsEmpty());
  later(10);
  exec("UPDATE GV$SYS_TIME_MODEL SET VALUE = 30000000 WHERE INST_ID = 1 AND STAT_NAME = 'DB time'");
  press();
  // Largest delta first; a delta of 0 shows no digit under "#,### " but its
  // rate shows "0.00 "; the instance shows only where it changes.
  EXPECT_THAT(shown(*w.dw_tim_rs), ElementsAre("2026-03-15 10:30:00|2026-03-15 10:30:10|1|DB time|10 |20 |2.00 |[x]",
                                               "||2|DB time|20 | |0.00 |[x]", "|||DB CPU|5 | |0.00 |[x]"));
  drv.check("cbx_stat_prime", false);
  EXPECT_THAT(shown(*w.dw_tim_rs), ElementsAre("2026-03-15 10:30:00|2026-03-15 10:30:10|1|DB time|10 |20 |2.00 |[x]",
                                               "||2|DB time|20 | |0.00 |[x]", "|||DB CPU|5 | |0.00 |[x]",
                                               "||1|parse time elapsed|1 | |0.00 |[ ]"));
}

TEST_F(ManualSnapshot, MetricsKeepTwoDecimalsWhereResourceShowsWholeNumbers) {
  insert("GV$SYSMETRIC", {{"INST_ID", 1}, {"GROUP_ID", 3}, {"METRIC_NAME", "Host CPU Utilization (%)"}, {"VALUE", 0}});
  insert("GV$SYSMETRIC", {{"INST_ID", 1}, {"GROUP_ID", 3}, {"METRIC_NAME", "Soft Parse Ratio"}, {"VALUE", 2.5}});
  insert("GV$SGA", {{"INST_ID", 1}, {"NAME", "Fixed Size"}, {"VALUE", 0}});
  insert("GV$SGA", {{"INST_ID", 1}, {"NAME", "Redo Buffers"}, {"VALUE", 2.5}});
  auto& w = open();
  press();
  // Both pages hold the same rows, each its own class.
  EXPECT_EQ(w.dw_mtr_rs->rowcount() + w.dw_mtr_rs->filteredcount(),
            w.dw_res_rs->rowcount() + w.dw_res_rs->filteredcount());
  EXPECT_THAT(shown(*w.dw_mtr_rs), ElementsAre("2026-03-15 10:30:00||1|Host CPU Utilization (%)|0.00 |",
                                               "|||Soft Parse Ratio|2.50 |"));
  EXPECT_THAT(shown(*w.dw_res_rs), ElementsAre("2026-03-15 10:30:00||1|Fixed Size|0 |", "|||Redo Buffers|3 |"));
}

// The footers count the rows in view: 0 before a capture, never more than
// the limit; repeated objects and statements blank only under equal times.
TEST_F(ManualSnapshot, FootersCountTheRowsInViewUnderTheLimit) {
  auto& w = open();
  EXPECT_THAT(totals(*w.dw_seg_rs, {"object_name"}), ElementsAre("0"));
  EXPECT_THAT(totals(*w.dw_sql_rs, {"sql_id"}), ElementsAre("0 "));
  drv.check("cbx_exc_seg", false);
  drv.check("cbx_exc_sql", false);
  for (int i = 1; i <= 7; ++i) {
    object(i, "APP", ("T" + std::to_string(i)).c_str(), "TABLE");
    segstat(1, i, "logical reads", 10 * i);
  }
  cursor(1, "aaaaaaaaaaaaa", 10, 1e6);
  cursor(2, "aaaaaaaaaaaaa", 20, 1e6);
  cursor(1, "bbbbbbbbbbbbb", 5, 1e6);
  press();
  later(60);
  exec("UPDATE GV$SEGSTAT SET VALUE = VALUE * 2");
  exec("UPDATE GV$SQLAREA SET EXECUTIONS = EXECUTIONS + 1, ELAPSED_TIME = ELAPSED_TIME * 3");
  press();
  EXPECT_THAT(totals(*w.dw_seg_rs, {"object_name"}), ElementsAre("7"));
  // One statement on two instances: its id and text shown once.
  EXPECT_THAT(values(*w.dw_sql_rs, {"sql_id", "inst_id"}), ElementsAre("aaaaaaaaaaaaa|1", "aaaaaaaaaaaaa|2",
                                                                       "bbbbbbbbbbbbb|1"));
  EXPECT_EQ(w.dw_sql_rs->display_text(2, "sql_id"), "");
  EXPECT_EQ(w.dw_sql_rs->display_text(2, "sql_text"), "");
  EXPECT_EQ(w.dw_sql_rs->display_text(3, "sql_id"), "bbbbbbbbbbbbb");
  EXPECT_THAT(totals(*w.dw_sql_rs, {"sql_id"}), ElementsAre("3 "));
  for (auto [limit, seg_rows, sql_rows] : {std::tuple{"5", "5", "3 "}, std::tuple{"0", "0", "0 "},
                                           std::tuple{"2", "2", "2 "}, std::tuple{"", "7", "3 "}}) {
    SCOPED_TRACE(limit);
    drv.set("em_limit", limit);
    EXPECT_THAT(totals(*w.dw_seg_rs, {"object_name"}), ElementsAre(seg_rows));
    EXPECT_THAT(totals(*w.dw_sql_rs, {"sql_id"}), ElementsAre(sql_rows));
    EXPECT_EQ(w.dw_tim_rs->rowcount() + w.dw_tim_rs->filteredcount(), 0);  // untouched
  }
  drv.set("em_limit", "5");
  // The biggest change first, so the limit keeps the busiest objects.
  EXPECT_THAT(values(*w.dw_seg_rs, {"object_name", "lgio_delta"}),
              ElementsAre("T7|70", "T6|60", "T5|50", "T4|40", "T3|30"));
}

// Ticking or clearing an exclusion box changes no row, no filter and no
// tab selection; only the pages' enabled state.
TEST_F(ManualSnapshot, ExclusionBoxesOnlyEnableAndDisableTheirPages) {
  time_model(1, "DB time", 10e6);
  insert("GV$SYSMETRIC", {{"INST_ID", 1}, {"GROUP_ID", 3}, {"METRIC_NAME", "Host CPU Utilization (%)"}, {"VALUE", 1}});
  auto& w = open();
  press();
  drv.tab("tb_rs", 4);
  const auto state = [&] {
    std::vector<std::string> out;
    for (const app::uo_datawindow* g : {w.dw_tim_rs, w.dw_sta_rs, w.dw_evn_rs, w.dw_mtr_rs, w.dw_res_rs, w.dw_seg_rs,
                                        w.dw_sql_rs})
      out.push_back(std::to_string(g->rowcount()) + "/" + std::to_string(g->filteredcount()) + " " +
                    g->describe("datawindow.table.filter"));
    out.push_back("tab " + std::to_string(w.tb_rs.selectedtab()));
    return out;
  };
  const auto enabled = [&] {
    std::string out;
    for (rt::TabPage* p : w.tb_rs.pages()) out += p->enabled() ? '1' : '0';
    return out;
  };
  const std::vector<std::string> before = state();
  EXPECT_EQ(enabled(), "1111100");
  const struct {
    const char* box;
    bool on;
    const char* pages;
  } clicks[] = {{"cbx_exc_mtr", true, "1110000"},  {"cbx_exc_sql", false, "1110001"},
                {"cbx_exc_seg", false, "1110011"}, {"cbx_exc_mtr", false, "1111111"},
                {"cbx_exc_seg", true, "1111101"},  {"cbx_exc_sql", true, "1111100"}};
  for (const auto& c : clicks) {
    drv.check(c.box, c.on);
    EXPECT_EQ(enabled(), c.pages) << c.box << " " << c.on;
    EXPECT_EQ(state(), before) << c.box << " " << c.on;
  }
}

// The display options on the "DB Time" and "Statistics" pages; "Event"
// always asks for a delta; "Metrics" and "Resource" take none.
TEST_F(ManualSnapshot, DisplayOptionsNarrowTheirPagesOnly) {
  time_model(1, "DB time", 10e6);
  time_model(1, "parse time elapsed", 1e6);
  statname(1, 1, "execute count");
  statname(1, 2, "users calls");
  sysstat(1, 1, 100);
  sysstat(1, 2, 100);
  event(1, 10, "db file sequential read", "User I/O");
  waited(1, 10, "db file sequential read", 1e6);
  insert("GV$SYSMETRIC", {{"INST_ID", 1}, {"GROUP_ID", 3}, {"METRIC_NAME", "Host CPU Utilization (%)"}, {"VALUE", 1}});
  auto& w = open();
  // Before a capture an option changes nothing visible.
  drv.check("cbx_value_check", true);
  EXPECT_EQ(w.dw_tim_rs->rowcount(), 0);
  press();
  // After the first capture no row has a delta: the delta option empties both.
  EXPECT_EQ(w.dw_tim_rs->rowcount(), 0);
  EXPECT_EQ(w.dw_sta_rs->rowcount(), 0);
  drv.check("cbx_value_check", false);
  later(10);
  exec("UPDATE GV$SYS_TIME_MODEL SET VALUE = VALUE * 2 WHERE STAT_NAME = 'parse time elapsed'");
  exec("UPDATE GV$SYSSTAT SET VALUE = 150 WHERE STATISTIC# = 1");
  press();
  const auto names = [&] {
    std::vector<std::string> out;
    for (const app::uo_datawindow* g : {w.dw_tim_rs, w.dw_sta_rs, w.dw_evn_rs, w.dw_mtr_rs})
      out.push_back(::testing::PrintToString(values(*g, {"name"})));
    return out;
  };
  const struct {
    bool delta, prime;
    const char* tim;
    const char* sta;
  } cases[] = {
      {false, true, "{ \"DB time\" }", "{ \"execute count\" }"},
      {true, true, "{}", "{ \"execute count\" }"},
      {true, false, "{ \"parse time elapsed\" }", "{ \"execute count\" }"},
      {false, false, "{ \"parse time elapsed\", \"DB time\" }", "{ \"execute count\", \"users calls\" }"},
  };
  for (const auto& c : cases) {
    drv.check("cbx_value_check", c.delta);
    drv.check("cbx_stat_prime", c.prime);
    // The wait event did not grow: the "Event" page stays empty either way.
    EXPECT_THAT(names(), ElementsAre(c.tim, c.sta, "{}", "{ \"Host CPU Utilization (%)\" }"))
        << c.delta << c.prime;
  }
  EXPECT_EQ(w.dw_tim_rs->describe("datawindow.table.filter"), "cls = 'SYS_TIME_MODEL'");
}

}  // namespace
}  // namespace orvex::halvard::testing
