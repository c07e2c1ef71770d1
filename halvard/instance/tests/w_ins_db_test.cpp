// The database and instances sheet: the form with and without the sizes
// and by the setting that ticks the box, the instance figures and the
// gauge, a missing statistic and an O/S share below zero, the start-up
// history with its rules, suppression and bottom line, and the pie rebuilt
// at each move of the focus.

#include "halvard/instance/w_ins_db.h"

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/settings.h"
#include "host/app/tests/sheet_test.h"
#include "host/runtime/tests/temp_folder.h"

namespace orvex::halvard {
namespace {

using ::testing::ElementsAre;
using app::testing::kClock;

// Bytes in a gigabyte (2^30) and a megabyte (2^20), as doubles: 60 * kGiB is far past a 32-bit
// integer, and fractions such as 40.4 must keep their part below one.
constexpr double kGiB = 1073741824.0, kMiB = 1048576.0;

// Three instances of one database, chosen for their memory: one within its means, one over them,
// one without a physical figure. The start-up history is left to the test that needs it.
class DatabaseSheet : public app::testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    // The setting is global and other tests here change it, even to no value at all, so it is put
    // back to a known state before the sheet opens.
    app::gb_show_segment_size = false;
    insert("GV$VERSION", {{"INST_ID", 1}, {"BANNER", "Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production"}});
    insert("GV$VERSION", {{"INST_ID", 1}, {"BANNER", "PL/SQL Release 19.0.0.0.0 - Production"}});
    insert("GV$NLS_PARAMETERS", {{"INST_ID", 1}, {"PARAMETER", "NLS_CHARACTERSET"}, {"VALUE", "KO16MSWIN949"}});
    insert("GV$PARAMETER", {{"INST_ID", 1}, {"NAME", "optimizer_mode"}, {"VALUE", "ALL_ROWS"}});
    insert("GV$PARAMETER", {{"INST_ID", 1}, {"NAME", "db_block_size"}, {"VALUE", "8192"}});
    // Files add up to 100.4 GB and segments to 75.2 GB. The form rounds these to 100 and 75, which
    // leaves 25 free, or 25%.
    insert("DBA_DATA_FILES", {{"FILE_NAME", "a.dbf"}, {"BYTES", 60 * kGiB}});
    insert("DBA_DATA_FILES", {{"FILE_NAME", "b.dbf"}, {"BYTES", 40.4 * kGiB}});
    insert("DBA_SEGMENTS", {{"SEGMENT_NAME", "T"}, {"BYTES", 75.2 * kGiB}});
    exec("INSERT INTO GV$INSTANCE (INST_ID, INSTANCE_NUMBER, INSTANCE_NAME, HOST_NAME) VALUES "
         "(2, 2, 'ORCL2', 'node2'), (3, 3, 'ORCL3', 'node3')");
    // Instance 1 is already in the table when this set-up starts, so it is renamed, while 2 and 3
    // are inserted.
    exec("UPDATE GV$INSTANCE SET INSTANCE_NAME = 'ORCL1', HOST_NAME = 'node1' WHERE INST_ID = 1");
    // Instance 1 fits its memory; 2 asks more than it has; 3 reports no
    // physical memory.
    memory(1, 65536, 32768, 16384);
    // 12288 + 8192 = 20480 MB asked of 16384 MB, which is 125% and leaves the O/S share at -25%.
    memory(2, 16384, 12288, 8192);
    memory(3, 0, 4096, 2048);
  }
  static void memory(int inst, double physical_mb, double sga_mb, double pga_mb) {
    // Zero stands for a statistic that is missing, not for a row holding 0. The CPU rows are
    // skipped with it, which is why the CPU count of instance 3 shows blank.
    if (physical_mb > 0) {
      insert("GV$OSSTAT", {{"INST_ID", inst}, {"STAT_NAME", "PHYSICAL_MEMORY_BYTES"}, {"VALUE", physical_mb * kMiB}});
      insert("GV$OSSTAT", {{"INST_ID", inst}, {"STAT_NAME", "NUM_CPUS"}, {"VALUE", 16}});
      insert("GV$OSSTAT", {{"INST_ID", inst}, {"STAT_NAME", "NUM_CPU_CORES"}, {"VALUE", 8}});
    }
    // The SGA is split over two rows so that the sheet has to add them up: for instance 1, 8192 +
    // 24576 = 32768 MB.
    insert("GV$SGA", {{"INST_ID", inst}, {"NAME", "Fixed Size"}, {"VALUE", 0.25 * sga_mb * kMiB}});
    insert("GV$SGA", {{"INST_ID", inst}, {"NAME", "Database Buffers"}, {"VALUE", 0.75 * sga_mb * kMiB}});
    insert("GV$PGASTAT", {{"INST_ID", inst}, {"NAME", "aggregate PGA target parameter"}, {"VALUE", pga_mb * kMiB}});
    // A second PGA statistic that must stay out of the figure: counted in, it would turn the
    // 16,384 MB of instance 1 into 16,484.
    insert("GV$PGASTAT", {{"INST_ID", inst}, {"NAME", "total PGA inuse"}, {"VALUE", 100 * kMiB}});
  }
  // Read from the database under test instead of being fixed, so that the history rows belong to
  // the same database the sheet is connected to.
  static double dbid() {
    Value v;
    app::sqlnow.select_into("SELECT DBID FROM V$DATABASE", {}, {&v});
    return v.as_number();
  }
  static void startup(int inst, DateTime at) {
    insert("DBA_HIST_DATABASE_INSTANCE", {{"DBID", dbid()},
                                          {"INSTANCE_NUMBER", inst},
                                          {"STARTUP_TIME", Value(at)},
                                          {"DB_NAME", "ORCL"},
                                          {"INSTANCE_NAME", "ORCL" + std::to_string(inst)},
                                          {"HOST_NAME", "node" + std::to_string(inst)},
                                          {"VERSION", "19.0.0.0.0"}});
  }
  w_ins_db& open() { return open_sheet<w_ins_db>("w_ins_db"); }
  // One line for a slice, name and megabytes joined by a bar; a missing figure leaves nothing
  // after the bar.
  static std::vector<std::string> pie(const w_ins_db& w) { return values(w.dw_mem, {"data_type", "memory_size"}); }
};

TEST_F(DatabaseSheet, FormWithAndWithoutSizesFollowsTheBoxAndTheSetting) {
  struct Case {
    bool setting;
    bool tick_before_query;
    std::vector<std::string> data_line, segment_line;
  };
  const std::vector<Case> cases{
      {false, false, {"Db Unique Name :", "ORVX", "Data File Size :", "", "Gb", "", "Free"},
       {"Open Mode :", "READ WRITE", "Segment Size :", "", "Gb", "", "Used"}},
      // Whole gigabytes, and shares of those rounded sizes: 25 of 100.
      {true, false, {"Db Unique Name :", "ORVX", "Data File Size :", "100 ", "Gb", "25%", "Free"},
       {"Open Mode :", "READ WRITE", "Segment Size :", "75 ", "Gb", "75%", "Used"}},
      // Ticking the box takes effect at the next query.
      {false, true, {"Db Unique Name :", "ORVX", "Data File Size :", "100 ", "Gb", "25%", "Free"},
       {"Open Mode :", "READ WRITE", "Segment Size :", "75 ", "Gb", "75%", "Used"}},
  };
  // The setting is read when the sheet opens, so it is assigned first, and the sheet is closed at
  // the end of the pass so the next case gets a new one.
  for (const Case& c : cases) {
    app::gb_show_segment_size = c.setting;
    w_ins_db& w = open();
    EXPECT_EQ(w.title(), "Database Information");
    EXPECT_EQ(w.cbx_show_data_size.checked(), c.setting);
    if (c.tick_before_query) {
      // The box is clear in this case, so one click ticks it; the sizes appear only after the
      // query that follows.
      w.cbx_show_data_size.user_click();
      query();
    }
    // Lines count from 0, so 4 and 5 are the fifth and sixth of the form, the two that carry the
    // sizes. The size check on the line before use keeps a short form from being read past its
    // end.
    const auto lines = w.dw_base.form_lines(1);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4], c.data_line) << c.setting << c.tick_before_query;
    EXPECT_EQ(lines[5], c.segment_line) << c.setting << c.tick_before_query;
    EXPECT_EQ(lines[1][3], "KO16MSWIN949");
    EXPECT_EQ(lines[2][3], "ALL_ROWS");
    EXPECT_EQ(lines[3], (std::vector<std::string>{"Platform Name :", "Linux x86 64-bit", "DB Block Size :", "8,192 ", "Byte"}));
    // Two banners are seeded for the instance; the form takes the database one and leaves the
    // PL/SQL one out.
    EXPECT_EQ(lines[6][1], "Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production");
    w.close();
  }
}

TEST_F(DatabaseSheet, TheSettingsFileAsksForTheSizes) {
  const std::filesystem::path root = orvex::unique_temp_folder("orvex_ins_db");
  app::set_root_directory(root);
  // Only a Y under [Option] ticks the box. The same key in another section and an empty file both
  // count as no.
  for (const auto& [ini, on] : std::vector<std::pair<std::string, bool>>{
           {"[Option]\nSHOW_SEGMENT_SIZE=Y\n", true}, {"[Option]\nSHOW_SEGMENT_SIZE=N\n", false},
           {"[Other]\nSHOW_SEGMENT_SIZE=Y\n", false}, {"", false}}) {
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // settings are read. Opening it also empties the file of the case before.
    std::ofstream(root / "orvex.ini") << ini;
    app::read_host_settings();
    // A missing key has to give false and not an absent value, because an empty optional does not
    // compare equal to false.
    EXPECT_EQ(app::gb_show_segment_size, on) << ini;
    w_ins_db& w = open();
    EXPECT_EQ(w.cbx_show_data_size.checked(), on) << ini;
    EXPECT_EQ(w.dw_base.form_lines(1)[4][3], on ? "100 " : "") << ini;
    w.close();
  }
  std::filesystem::remove_all(root);
  // No setting at all leaves the box as designed.
  app::gb_show_segment_size = std::nullopt;
  EXPECT_FALSE(open().cbx_show_data_size.checked());
}

TEST_F(DatabaseSheet, InstanceFiguresAndTheGauge) {
  w_ins_db& w = open();
  EXPECT_EQ(w.dw_inst.shown_headers()[12], "Database vs OS");
  // The order puts amounts beside their shares: compute_1 is SGA plus PGA over physical memory,
  // compute_4 what is left for the O/S, compute_2 the SGA share and compute_3 the PGA share.
  const auto cols = std::vector<std::string>{"inst_id", "physical_memory", "cf_db_memory", "compute_1", "compute_4",
                                             "sga_size", "compute_2", "pga_size", "compute_3"};
  std::vector<std::string> lines;
  for (long r = 1; r <= w.dw_inst.rowcount(); ++r) {
    std::string line;
    // The bar is written before blank cells too, so a missing figure keeps its place: instance 3
    // has its SGA and PGA but none of the four shares.
    for (const std::string& c : cols) line += (line.empty() ? "" : "|") + w.dw_inst.display_text(r, c);
    lines.push_back(line);
  }
  EXPECT_THAT(lines, ElementsAre("1|65,536 |49,152 |75.0 % |25.0 % |32,768 |50.0 % |16,384 |25.0 % ",
                                 "2|16,384 |20,480 |125.0 % |-25.0 % |12,288 |75.0 % |8,192 |50.0 % ",
                                 "3||6,144 |||4,096 ||2,048 |"));
  // The full cell is 599 wide, so 75% gives 449.25. The 125% of instance 2 would give 748.75 and
  // is held at 599.
  EXPECT_DOUBLE_EQ(w.dw_inst.bar_width(1, "r_1"), 599 * 0.75);
  EXPECT_DOUBLE_EQ(w.dw_inst.bar_width(2, "r_1"), 599);  // past all of it: the full cell
  EXPECT_DOUBLE_EQ(w.dw_inst.bar_width(3, "r_1"), 0);    // no figure, no bar
  EXPECT_EQ(w.dw_inst.display_text(1, "num_cpus"), "16");
  EXPECT_EQ(w.dw_inst.display_text(3, "num_cpus"), "");
}

TEST_F(DatabaseSheet, HistoryOfStartupsWithItsRulesAndBottomLine) {
  // Midnight of the test clock's day, 2026-03-15, so that the offsets below give round times: 40
  // days back and 2 hours on is 2026-02-03 02:00.
  const DateTime day = kClock.date_part();
  startup(1, day.add_days(-40).add_seconds(2 * 3600));
  startup(1, day.add_days(-10).add_seconds(3 * 3600));
  startup(1, day.add_days(-10).add_seconds(3 * 3600 + 17 * 60 + 42));
  startup(1, day.add_days(-2).add_seconds(8 * 3600));
  startup(2, day.add_days(-1));
  w_ins_db& w = open();
  // Turned into a whole number first, since the text of a double would carry decimals and not
  // match the shown id.
  const std::string id = std::to_string(static_cast<long long>(dbid()));
  // Newest first; the same day as the start-up before it: 0 days and the
  // time between; the oldest has neither.
  EXPECT_THAT(shown(w.dw_inst_hist),
              ElementsAre("1|" + id + "|ORCL|1|ORCL1|node1|19.0.0.0.0|2026-03-13|08:00:00|8 |",
                          "2|||||||2026-03-05|03:17:42| |00:17:42", "3||||||||03:00:00|30 |",
                          "4|||||||2026-02-03|02:00:00||"));
  // These are the stored values, where the same-day start-up has 0; the display above leaves that
  // cell blank and shows the 17 minutes 42 seconds instead.
  EXPECT_THAT(values(w.dw_inst_hist, {"diff_days"}), ElementsAre("8", "0", "30", ""));
  // The bottom line counts the start-ups and gives the oldest one, not the newest.
  EXPECT_THAT(totals(w.dw_inst_hist, {"compute_1", "start_date", "start_time"}),
              ElementsAre("4|2026-02-03|02:00:00"));
  // Another instance: its own start-ups only; one without any shows 0.
  w.dw_inst.user_select_row(2);
  // A single start-up has nothing before it to measure from, so both differences are empty.
  EXPECT_THAT(values(w.dw_inst_hist, {"inst_id", "diff_days", "diff_time"}), ElementsAre("2||"));
  w.dw_inst.user_select_row(3);
  EXPECT_EQ(w.dw_inst_hist.rowcount(), 0);
  EXPECT_THAT(totals(w.dw_inst_hist, {"compute_1"}), ElementsAre("0"));
}

TEST_F(DatabaseSheet, PieIsRebuiltToThreeSlicesAtEachFocus) {
  w_ins_db& w = open();
  // Row 1's focus at the retrieval filled it at once.
  EXPECT_THAT(pie(w), ElementsAre("1.O/S|16384", "2.SGA|32768", "3.PGA|16384"));
  EXPECT_EQ(w.dw_mem.describe("gr_1.title"), "Node1 Memory (Total : 65,536Mb)");
  EXPECT_TRUE(w.dw_mem.redraw());
  w.dw_inst.user_select_row(2);
  // The O/S slice is what the other two leave: 16384 - 12288 - 8192 = -4096. It is kept below zero
  // and not cut to 0.
  EXPECT_THAT(pie(w), ElementsAre("1.O/S|-4096", "2.SGA|12288", "3.PGA|8192"));
  EXPECT_EQ(w.dw_mem.describe("gr_1.title"), "Node2 Memory (Total : 16,384Mb)");
  EXPECT_EQ(w.dw_mem.graph_data().slice_labels[0], "1.O/S : -4,096Mb (-25.0%)");
  // No physical memory: no O/S slice figure and no title.
  w.dw_inst.user_select_row(3);
  EXPECT_THAT(pie(w), ElementsAre("1.O/S|", "2.SGA|4096", "3.PGA|2048"));
  EXPECT_EQ(w.dw_mem.describe("gr_1.title"), "");
  w.dw_inst.user_select_row(1);
  // The pie has been filled four times by now, so rows added without clearing the old ones would
  // make 12.
  EXPECT_EQ(w.dw_mem.rowcount(), 3);
  // A focus event without a row changes nothing.
  w.dw_inst.trigger_event("rowfocuschanged", {Value(0)});
  EXPECT_THAT(pie(w), ElementsAre("1.O/S|16384", "2.SGA|32768", "3.PGA|16384"));
}

}  // namespace
}  // namespace orvex::halvard
