// The AWR sheet's form and opening (period, folder, node boxes, the report
// right), the snapshot list with its gaps and totals, the settings form and
// the occupants, and the report names as the options change.

#include "halvard/awr/tests/awr_sheet.h"

namespace orvex::halvard {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace testing;

// The three fixture classes add nothing to AwrSheet; deriving one per topic only groups the tests
// under its own suite name.
class AwrOpening : public AwrSheet {};

TEST_F(AwrOpening, TheFormOpensWithTheDefaultPeriodFolderAndTheRunningInstancesBoxes) {
  // Instance 1 must come from the fixture: the test adds only instance 3, yet box 1 is expected
  // enabled as well.
  instance(3);  // instance 2 is not running
  w_ins_awr& w = open();
  EXPECT_EQ(w.tag(), "AWR설정");
  // The fixture's clock stands at 2026-03-15 10:30, and the default period is the day that ends
  // there.
  EXPECT_EQ(w.em_fr_dt.text(), "2026-03-14 10:30");
  EXPECT_EQ(w.em_to_dt.text(), "2026-03-15 10:30");
  EXPECT_EQ(w.sle_file_path.text(), app::root_file_path + "report");
  EXPECT_EQ(w.is_db_name, "ORVX");
  EXPECT_EQ(w.id_dbid, kDbid);
  EXPECT_TRUE(w.cbx_node1.enabled());
  EXPECT_FALSE(w.cbx_node2.enabled());
  EXPECT_TRUE(w.cbx_node3.enabled());
  EXPECT_TRUE(w.cbx_node1.checked());
  EXPECT_FALSE(w.cbx_node3.checked());
  EXPECT_TRUE(w.rb_awr.checked() && w.rb_local.checked() && w.rb_html.checked() && w.rb_snapshot.checked());
  EXPECT_FALSE(w.rb_ash.enabled());
  EXPECT_FALSE(w.cbx_set.checked());
  EXPECT_TRUE(w.dw_base.visible());
  EXPECT_TRUE(w.dw_set.visible());
  EXPECT_FALSE(w.dw_save.visible() || w.dw_occupant.visible() || w.dw_rep.visible());
  EXPECT_EQ(w.cb_save.text(), "Save AWR Memo");
  EXPECT_TRUE(w.cb_save.enabled());
  EXPECT_TRUE(w.sle_file_path.display_only() && w.sle_file_name1.display_only());
  // The settings form without its box ticked: labels and empty fields.
  EXPECT_EQ(w.dw_set.rowcount(), 1);
  // The row is inserted without a query, so the form has a row to draw its labels with while the
  // fields stay null.
  EXPECT_TRUE(w.dw_set.getitem(1, "snap_hour").is_null());

  // The option groups are independent of each other.
  drv.click("rb_global");
  // Were the radio buttons one single group, this click would have cleared rb_awr and rb_html
  // along with rb_local.
  EXPECT_TRUE(w.rb_global.checked() && !w.rb_local.checked() && w.rb_awr.checked() && w.rb_html.checked());
  drv.click("rb_occupant");
  EXPECT_TRUE(w.rb_occupant.checked() && !w.rb_snapshot.checked() && w.rb_global.checked());
}

TEST_F(AwrOpening, TheReportRightIsTheDbaRoleOrTheExecuteGrantByAnyRoute) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> roles;
    std::vector<const char*> execute_to;
    const char* user;
    bool enabled;
  };
  // The "none" case holds a harmless role and a grant to another user, so neither a role as such
  // nor a grant as such is enough. The last two cases show that the roles are looked up for the
  // session's own user, not for a fixed name.
  const Case cases[] = {
      {"DBA directly", {{"SYSTEM", "DBA"}}, {}, "SYSTEM", true},
      {"SYSDBA directly", {{"SYSTEM", "SYSDBA"}}, {}, "SYSTEM", true},
      {"DBA through a role of a role", {{"SYSTEM", "OPS_ROLE"}, {"OPS_ROLE", "ADMIN_ROLE"}, {"ADMIN_ROLE", "DBA"}},
       {}, "SYSTEM", true},
      {"EXECUTE directly", {}, {"SYSTEM"}, "SYSTEM", true},
      {"EXECUTE through a role", {{"SYSTEM", "AWR_ROLE"}}, {"AWR_ROLE"}, "SYSTEM", true},
      {"EXECUTE to PUBLIC", {}, {"PUBLIC"}, "SYSTEM", true},
      {"none", {{"SYSTEM", "CONNECT"}}, {"SCOTT"}, "SYSTEM", false},
      {"another user's DBA", {{"SCOTT", "DBA"}}, {}, "SYSTEM", false},
      {"another session user", {{"OPS", "DBA"}}, {}, "OPS", true},
  };
  // Both privilege tables are wiped on each turn, or a grant left by an earlier case would enable
  // the button in a later one. Grants and user must be in place before open(), because the right
  // is read while the sheet opens.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    exec("DELETE FROM DBA_ROLE_PRIVS");
    exec("DELETE FROM DBA_TAB_PRIVS");
    for (const auto& [grantee, role] : c.roles) grant_role(grantee, role);
    for (const char* grantee : c.execute_to)
      insert("DBA_TAB_PRIVS", {{"GRANTEE", grantee}, {"OWNER", "SYS"}, {"TABLE_NAME", "DBMS_WORKLOAD_REPOSITORY"},
                               {"PRIVILEGE", "EXECUTE"}});
    set_user(c.user);
    w_ins_awr& w = open();
    EXPECT_EQ(w.cb_rep.enabled(), c.enabled);
    // The sheet is closed so that the next turn opens a new one, which reads the grants of its own
    // case.
    w.close();
    drv.drain();
  }
}

TEST_F(AwrOpening, AFailedOpeningQueryLeavesTheNameEmptyAndEveryBoxDisabled) {
  // Without this view the opening query fails as a whole, so the name, the DBID and the node
  // numbers are all lost together, even for the instance that runs.
  exec("DROP TABLE \"GV$INSTANCE\"");
  w_ins_awr& w = open();
  EXPECT_EQ(w.is_db_name, "");
  EXPECT_EQ(w.id_dbid, 0);
  EXPECT_FALSE(w.cbx_node1.enabled() || w.cbx_node2.enabled() || w.cbx_node3.enabled());
}

class AwrList : public AwrSheet {};

TEST_F(AwrList, ListsTheTickedNodesSnapshotsOfThePeriodWithTheirGapsAndTotals) {
  instance(2);
  // Both start-up times lie before the first snapshot of their instance, so no restart falls
  // between the hourly rows. The seconds of 02:00:05 are there to show that the list cuts its
  // times to the minute.
  const DateTime up1 = day_before(2, 0, 5), up2 = day_before(3, 0);
  // Instance 1: hourly from yesterday 09:00 to 12:00, a missed snapshot,
  // then a restart at 14:20.
  snap(100, 1, day_before(9, 0, 12.345), day_before(10, 0, 12.5), up1);
  snap(101, 1, day_before(10, 0, 12.5), day_before(11, 0, 13), up1);
  snap(102, 1, day_before(11, 0, 13), day_before(12, 0, 11), up1);
  snap(104, 1, day_before(13, 0, 11), day_before(13, 59, 5), up1);  // the gap 12:00 to 13:00
  const DateTime up1b = day_before(14, 20, 30);
  // The gap before this row is 14:21:02 less 13:59:05, or 21 minutes 57 seconds. The list is
  // expected to show 00:22, the difference of the displayed minutes 14:21 and 13:59.
  snap(105, 1, day_before(14, 21, 2), day_before(15, 0, 2), up1b);
  // Instance 2: its first snapshot in the list shows no gap.
  snap(100, 2, day_before(10, 30, 0), day_before(11, 30, 0), up2);
  // Within the last minute of the period, after its first second: not listed.
  snap(120, 1, at(10, 30, 1), at(10, 31, 1), up1b);
  // Another database's snapshot, imported.
  snap(7, 1, day_before(12, 0), day_before(13, 0), DateTime::from_civil(2025, 1, 1), 4242);
  // Instance 4 is never offered nor listed.
  snap(100, 4, day_before(11, 0), day_before(12, 0), up2);

  w_ins_awr& w = open();
  // The default start of 10:30 is moved back so that the snapshots beginning at 09:00 and 10:00
  // fall inside the period.
  drv.set("em_fr_dt", "2026-03-14 09:00");
  // The box is ticked before the query because the ticked nodes are arguments of the retrieval;
  // ticking it later would not add rows by itself.
  drv.check("cbx_node2", true);
  drv.click("cb_sel");
  // Rows come by snapshot id and then by instance, so the two rows of snapshot 100 stand together.
  // Each gap is therefore measured against the previous row of the same instance, not against the
  // row above.
  EXPECT_THAT(shown(w.dw_base),
              ElementsAre("7|1|2026-03-14 12:00|2026-03-14 13:00|60||2025-01-01 00:00|",
                          "100|1|2026-03-14 09:00|2026-03-14 10:00|60||2026-03-14 02:00|",
                          "100|2|2026-03-14 10:30|2026-03-14 11:30|60||2026-03-14 03:00|",
                          "101|1|2026-03-14 10:00|2026-03-14 11:00|60||2026-03-14 02:00|",
                          "102|1|2026-03-14 11:00|2026-03-14 12:00|60||2026-03-14 02:00|",
                          "104|1|2026-03-14 13:00|2026-03-14 13:59|59|01:00|2026-03-14 02:00|",
                          "105|1|2026-03-14 14:21|2026-03-14 15:00|39|00:22|2026-03-14 14:20|"));
  // Contiguous rows hold "00:00", hidden; a gap is drawn in red.
  EXPECT_EQ(w.dw_base.getitem(4, "interval"), Value("00:00"));
  // Row 6 is snapshot 104, whose predecessor 102 ended an hour before it began.
  EXPECT_EQ(w.dw_base.text_color(6, "interval"), 255);
  // The imported snapshot is the only one of its database, so it has no predecessor and its gap is
  // null rather than "00:00".
  EXPECT_TRUE(w.dw_base.getitem(1, "interval").is_null());
  // The totals hold the row count, the earliest begin and the latest end. The imported row counts
  // among the 7.
  EXPECT_THAT(totals(w.dw_base, {"snap_id", "begin_time", "end_time"}),
              ElementsAre("7|2026-03-14 09:00|2026-03-14 15:00"));
  EXPECT_THAT(selected_rows(w.dw_base), ElementsAre(1));

  // A start after the end lists nothing: the totals' times are empty. F5
  // queries as the button does.
  drv.set("em_fr_dt", "2026-03-15 12:00");
  drv.key("em_fr_dt", "F5");
  EXPECT_THAT(shown(w.dw_base), IsEmpty());
  EXPECT_THAT(totals(w.dw_base, {"snap_id", "begin_time", "end_time"}), ElementsAre("0||"));
  EXPECT_THAT(selected_rows(w.dw_base), IsEmpty());
}

TEST_F(AwrList, TheSettingsFormAndTheOccupantsAreReadWhenAsked) {
  // The interval and the retention are given in microseconds: 86400 + 1800 seconds make one day
  // and 30 minutes, shown as 24 hours 30 minutes, and 8 * 86400 seconds make 8 days. The blanks
  // around DEFAULT must be trimmed away.
  insert("DBA_HIST_WR_CONTROL", {{"DBID", kDbid}, {"SNAP_INTERVAL", (86400 + 1800) * 1e6}, {"RETENTION", 8 * 86400e6},
                                 {"TOPNSQL", "  DEFAULT  "}});
  insert("GV$PARAMETER", {{"INST_ID", 1}, {"NAME", "statistics_level"}, {"VALUE", "TYPICAL"}});
  const double mb = 1024 * 1024;
  // The two SYSAUX files allocate 1000 + 1000 = 2000 MB. Against the 1500 MB of segments that
  // gives 75 % used and 500 MB, or 25 %, free. The USERS file below must not enter any of these
  // sums.
  insert("DBA_DATA_FILES", {{"FILE_ID", 2}, {"TABLESPACE_NAME", "SYSAUX"}, {"BYTES", 1000 * mb},
                            {"AUTOEXTENSIBLE", "YES"}, {"MAXBYTES", 4000 * mb}});
  insert("DBA_DATA_FILES", {{"FILE_ID", 3}, {"TABLESPACE_NAME", "SYSAUX"}, {"BYTES", 1000 * mb},
                            {"AUTOEXTENSIBLE", "NO"}, {"MAXBYTES", 0}});
  insert("DBA_DATA_FILES", {{"FILE_ID", 4}, {"TABLESPACE_NAME", "USERS"}, {"BYTES", 500 * mb}});
  insert("DBA_SEGMENTS", {{"OWNER", "SYS"}, {"SEGMENT_NAME", "WRH$_SQLSTAT"}, {"TABLESPACE_NAME", "SYSAUX"},
                          {"BYTES", 1500 * mb}});
  // 256000 KB are 250 MB, which is 5.0 % of the 5000 MB limit; the 1024000 KB of SM/AWR are 1000
  // MB and 20.0 %. The smaller occupant is inserted first so that the expected order proves a
  // sort.
  insert("GV$SYSAUX_OCCUPANTS", {{"INST_ID", 1}, {"OCCUPANT_NAME", "SM/OPTSTAT"}, {"SPACE_USAGE_KBYTES", 256000}});
  insert("GV$SYSAUX_OCCUPANTS", {{"INST_ID", 1}, {"OCCUPANT_NAME", "SM/AWR"}, {"SPACE_USAGE_KBYTES", 1024000},
                                 {"SCHEMA_NAME", "SYS"}});
  // The same occupant seen from instance 2 must be left out, or the total would be 3 rows and
  // 2,250 MB instead of 2 and 1,250.
  insert("GV$SYSAUX_OCCUPANTS", {{"INST_ID", 2}, {"OCCUPANT_NAME", "SM/AWR"}, {"SPACE_USAGE_KBYTES", 1024000}});
  // The flag must be set before open(), which reads it to tick cbx_set; the settings are then
  // queried without a click.
  app::gb_show_segment_size = true;
  w_ins_awr& w = open();
  EXPECT_TRUE(w.cbx_set.checked());
  // A daily interval counts its day as 24 hours.
  EXPECT_THAT(w.dw_set.form_lines(1),
              ElementsAre(ElementsAre("AWR 설정"), ElementsAre("수집주기 :", "24", "시간", "30", "분"),
                          ElementsAre("보관주기 :", "8", "일"), ElementsAre("Top N SQL :", "DEFAULT"),
                          ElementsAre("수집수준:", "TYPICAL"), ElementsAre("SYSAUX 사용"),
                          ElementsAre("할당량 :", "2,000 ", "Mb"), ElementsAre("사용량 :", "1,500 ", "Mb"),
                          ElementsAre("여유량 :", "500 ", "Mb"), ElementsAre("사용율 :", "75 %", "여유율 :", "25 %"),
                          ElementsAre("SYSAUX Data Files"),
                          ElementsAre("All Data Files : 2, AutoExtensible Data Files : 1"),
                          ElementsAre("AutoExtensible :", "[ ]")));
  // The current instance's occupants, the largest first, against the
  // limit 4000 + 1000 MB.
  EXPECT_THAT(shown(w.dw_occupant), ElementsAre("SM/AWR||1,000 |20.0 % |SYS||", "SM/OPTSTAT||250 |5.0 % |||"));
  EXPECT_THAT(totals(w.dw_occupant, {"occupant_name", "used_size"}), ElementsAre("2|1,250 "));
}

class AwrNames : public AwrSheet {};

TEST_F(AwrNames, TheNamesFollowTheOptionsTheBoxesAndTheListedSpan) {
  instance(2);
  instance(3);
  const DateTime up = day_before(1, 0);
  snap(101, 1, day_before(9, 0, 12.345), day_before(10, 0, 12), up);
  snap(101, 2, day_before(9, 0, 30), day_before(10, 0, 30), up);
  // The end of 11:59:59.9 must appear as 1159 in the names, cut to the minute and not rounded up
  // to 1200.
  snap(102, 2, day_before(10, 0, 30), day_before(11, 59, 59.9), up);
  // Another database's rows are listed but widen no span.
  snap(90, 1, day_before(6, 0), day_before(16, 0), up, 4242);
  w_ins_awr& w = open();
  // The period starts at midnight so that the other database's row from 06:00 is listed too; the
  // ASSERT on 4 rows makes sure that it is.
  drv.set("em_fr_dt", "2026-03-14 00:00");
  drv.check("cbx_node2", true);
  drv.click("cb_sel");
  ASSERT_EQ(w.dw_base.rowcount(), 4);
  // The stem spans 09:00 to 11:59, the rows of the connected database over both nodes. Had the
  // imported row counted, it would read 0600 to 1600.
  const std::string stem = "ORVX_20260314_0900-20260314_1159_AWR_";
  struct Case {
    const char* what;
    const char* click;
    std::vector<std::string> names;
  };
  // The cases run in order on one sheet and each builds on the options left by those before it, so
  // they can't be reordered or removed singly. A null click leaves the options as they are.
  const Case cases[] = {
      {"Local, HTML, nodes 1 and 2", nullptr, {stem + "Node1.html", stem + "Node2.html", ""}},
      {"node 3 ticked though nothing of it is listed", "cbx_node3",
       {stem + "Node1.html", stem + "Node2.html", stem + "Node3.html"}},
      {"node 1 unticked: its place stays empty", "cbx_node1", {"", stem + "Node2.html", stem + "Node3.html"}},
      {"TEXT", "rb_text", {"", stem + "Node2.txt", stem + "Node3.txt"}},
      {"Global: one name whatever the boxes", "rb_global", {stem + "Global.txt", "", ""}},
      {"HTML again", "rb_html", {stem + "Global.html", "", ""}},
      {"the selected radio clicked again", "rb_html", {stem + "Global.html", "", ""}},
      {"Local again", "rb_local", {"", stem + "Node2.html", stem + "Node3.html"}},
      {"no box ticked", nullptr, {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.click) drv.click(c.click);
    // This case needs two clicks, which the table can't hold. Node 1 is already unticked since the
    // third case.
    if (std::string(c.what) == "no box ticked") {
      drv.click("cbx_node2");
      drv.click("cbx_node3");
    }
    EXPECT_EQ(names(w), c.names);
  }
  // A disabled box that is ticked still names its report.
  w.cbx_node3.set_enabled(false);
  // The tick is set by code instead of a click, so the test calls wf_file_name() itself to have
  // the names rebuilt.
  w.cbx_node3.set_checked(true);
  w.wf_file_name();
  EXPECT_EQ(names(w), (std::vector<std::string>{"", "", stem + "Node3.html"}));
  // Editing the period changes no name until the next retrieval; an empty
  // list names nothing.
  drv.set("em_fr_dt", "2026-03-15 00:00");
  EXPECT_EQ(names(w), (std::vector<std::string>{"", "", stem + "Node3.html"}));
  // The new period, 00:00 to 10:30 on the 15th, holds no snapshot, so the retrieval empties the
  // list and the names with it.
  drv.click("cb_sel");
  EXPECT_EQ(names(w), (std::vector<std::string>{"", "", ""}));
}

}  // namespace
}  // namespace orvex::halvard
