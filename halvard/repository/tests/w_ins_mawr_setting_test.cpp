// The repository settings sheet: its form, the outcomes of opening, the
// three grids, the settings change and the install script.

#include "halvard/repository/w_ins_mawr_setting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "halvard/repository/mawr_script.h"
#include "halvard/repository/tests/mawr_fixture.h"
#include "host/app/globals.h"
#include "host/app/w_com_showtext.h"
#include "host/runtime/tests/temp_folder.h"

namespace orvex::halvard {
namespace {

using testing::MawrTest;

// Shared base for the fixtures below. open() goes through open_sheet with the window's registered
// name, so the sheet runs its opening steps, unlike the form test, which only creates the window.
class MawrSetting : public MawrTest {
 protected:
  w_ins_mawr_setting& open() { return open_sheet<w_ins_mawr_setting>("w_ins_mawr_setting"); }
};

// Only create() runs here, so these are the values before any SQL. Both check boxes start disabled
// because they report state; opening ticks them but they are not for input.
TEST_F(MawrSetting, FormBeforeOpening) {
  w_ins_mawr_setting w;
  w.create();
  EXPECT_EQ(w.title(), "Sheet");
  EXPECT_TRUE(w.ib_start_retrieve);
  EXPECT_FALSE(w.cbx_exist.checked());
  EXPECT_FALSE(w.cbx_exist.enabled());
  EXPECT_FALSE(w.cbx_enable.checked());
  EXPECT_FALSE(w.cbx_enable.enabled());
  EXPECT_TRUE(w.cb_mod.enabled());
  EXPECT_TRUE(w.cb_script.enabled());
  EXPECT_EQ(w.cb_script.text(), "Manual AWR Script 보기");
  EXPECT_EQ(w.dw_base.dataobject(), "d_ins_mawr_setting_control");
  EXPECT_EQ(w.dw_table.dataobject(), "d_ins_mawr_setting_table");
  EXPECT_EQ(w.dw_snap.dataobject(), "d_ins_mawr_setting_snapshot");
  // None of the three grids asks for automatic binding through ib_settransobject. Opening binds
  // them itself, and only once a repository is found, as the bound() checks in the later tests
  // show.
  EXPECT_FALSE(w.dw_base.ib_settransobject || w.dw_base.ib_vresize || w.dw_base.ib_hresize || w.dw_base.ib_rowselect);
  EXPECT_TRUE(w.dw_table.ib_vresize);
  EXPECT_FALSE(w.dw_table.ib_settransobject);
  EXPECT_TRUE(w.dw_snap.ib_vresize && w.dw_snap.ib_hresize);
  EXPECT_FALSE(w.dw_snap.ib_settransobject);
  // Row counts cannot be negative, so a zero sum means each grid is empty.
  EXPECT_EQ(w.dw_base.rowcount() + w.dw_table.rowcount() + w.dw_snap.rowcount(), 0);
  EXPECT_TRUE(w.is_mawr_owner.empty());
  EXPECT_EQ(w.dw_base.shown_headers(),
            (std::vector<std::string>{"수집주기 (시간)", "보관주기 (일자)", "수집수준", "SQL TOP N"}));
  EXPECT_EQ(w.dw_table.shown_headers(), (std::vector<std::string>{"Table Owner", "Table Name", "Table Size(Kb)"}));
  EXPECT_EQ(w.dw_snap.shown_headers(),
            (std::vector<std::string>{"Snap Id", "From Time", "To Time", "요일", "Elap Time(초)", "Startup Time",
                                      "수집수준", "SQL TOP N", "유효여부"}));
}

// Runs one repository owned by SYSTEM through four job situations. The job changes nothing but the
// cbx_enable tick; having no job at all still leaves the repository usable and the settings
// changeable.
TEST_F(MawrSetting, OwnRepository) {
  struct Case {
    const char* state;
    const char* enabled;
    bool ticked;
  };
  // A null state stands for no row in DBA_SCHEDULER_JOBS. RUNNING is listed beside SCHEDULED so
  // that a job caught in the middle of a run still counts as enabled.
  for (const Case& c : {Case{"SCHEDULED", "TRUE", true}, Case{"RUNNING", "TRUE", true},
                        Case{"DISABLED", "FALSE", false}, Case{nullptr, nullptr, false}}) {
    SCOPED_TRACE(c.state ? c.state : "no job");
    // SetUp runs once per test, not once per pass, so each pass clears the messages and the rows
    // left by the one before. Otherwise a previous job or a duplicate settings row would decide
    // the result.
    rt::runtime().reset();
    exec("DELETE FROM DBA_OBJECTS");
    exec("DELETE FROM DBA_SCHEDULER_JOBS");
    exec("DELETE FROM MAWR_CONTROL");
    exec("DELETE FROM DBA_TABLES");
    exec("DELETE FROM DBA_SEGMENTS");
    object("SYSTEM", "MAWR_CONTROL", "TABLE");
    // The arguments are interval, days kept, level and top N. Level 2 is stored as a number and
    // shown by the form's drop-down as "2.+TABLE".
    settings(1, 7, 2, 30);
    if (c.state) job("SYSTEM", c.enabled, c.state);
    // The size list needs both a table row and a segment row: 65536 bytes / 1024 gives the 64
    // expected below.
    insert("DBA_TABLES", {{"OWNER", "SYSTEM"}, {"TABLE_NAME", "MAWR_CONTROL"}});
    insert("DBA_SEGMENTS", {{"OWNER", "SYSTEM"}, {"SEGMENT_NAME", "MAWR_CONTROL"}, {"SEGMENT_TYPE", "TABLE"},
                            {"BYTES", 65536}});
    auto& w = open();
    EXPECT_TRUE(w.cbx_exist.checked());
    EXPECT_EQ(w.cbx_exist.text(), "Manual AWR Exist");
    EXPECT_EQ(w.cbx_enable.checked(), c.ticked);
    EXPECT_TRUE(w.cb_mod.enabled());
    EXPECT_TRUE(w.dw_base.bound() && w.dw_table.bound() && w.dw_snap.bound());
    EXPECT_EQ(w.is_mawr_owner, "SYSTEM");
    EXPECT_TRUE(message_texts().empty());
    EXPECT_EQ(shown(w.dw_base), (std::vector<std::string>{"1|7|2.+TABLE|30"}));
    EXPECT_EQ(shown(w.dw_table), (std::vector<std::string>{"SYSTEM|MAWR_CONTROL|64 "}));
    // The table list takes one retrieval argument, and its rows follow the owner found at opening.
    // The snapshot list takes none.
    EXPECT_EQ(w.dw_table.retrieval_args().size(), 1U);
    EXPECT_TRUE(w.dw_snap.retrieval_args().empty());
    w.close();
  }
}

// SYSTEM has no MAWR_CONTROL of its own, only a private synonym leading to OPS_MON. The sheet must
// follow it, name the owner in the check box text and allow viewing, but keep cb_mod disabled.
TEST_F(MawrSetting, AnotherOwnersRepositoryBehindASynonym) {
  synonym("SYSTEM", "MAWR_CONTROL", "OPS_MON");
  job("OPS_MON", "TRUE", "SCHEDULED");
  // A decoy: this disabled job belongs to the session's owner. cbx_enable is ticked only if the
  // job is looked up under the repository's owner.
  job("SYSTEM", "FALSE", "DISABLED");
  settings(2, 14, 3, 50);
  // Both owners get the same table and size, so a list not narrowed by owner would show two rows
  // instead of one.
  for (const char* owner : {"OPS_MON", "SYSTEM"}) {
    insert("DBA_TABLES", {{"OWNER", owner}, {"TABLE_NAME", "MAWR_CONTROL"}});
    insert("DBA_SEGMENTS", {{"OWNER", owner}, {"SEGMENT_NAME", "MAWR_CONTROL"}, {"SEGMENT_TYPE", "TABLE"},
                            {"BYTES", 8192}});
  }
  auto& w = open();
  EXPECT_TRUE(w.cbx_exist.checked());
  EXPECT_EQ(w.cbx_exist.text(), "Manual AWR Exist [OPS_MON]");
  EXPECT_TRUE(w.cbx_enable.checked());
  EXPECT_FALSE(w.cb_mod.enabled());
  EXPECT_EQ(w.is_mawr_owner, "OPS_MON");
  EXPECT_EQ(shown(w.dw_table), (std::vector<std::string>{"OPS_MON|MAWR_CONTROL|8 "}));
  EXPECT_EQ(shown(w.dw_base), (std::vector<std::string>{"2|14|3.+SQL|50"}));
  EXPECT_TRUE(message_texts().empty());
}

// A public synonym alone gives the same outcome as nothing at all: one message, no bound grid and
// no owner. The script button stays enabled, since that is how a site gets the install script.
TEST_F(MawrSetting, NoRepositoryTellsOnceAndQueriesNothing) {
  for (bool public_only : {false, true}) {
    SCOPED_TRACE(public_only ? "public synonym only" : "nothing");
    rt::runtime().reset();
    exec("DELETE FROM DBA_OBJECTS");
    exec("DELETE FROM DBA_SYNONYMS");
    exec("DELETE FROM MAWR_CONTROL");
    // A settings row is present on purpose. The empty dw_base below then proves that no query ran,
    // not that there was nothing to read.
    settings(1, 7, 3, 30);
    if (public_only) synonym("PUBLIC", "MAWR_CONTROL", "OPS_MON");
    auto& w = open();
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"확인: Manual AWR을 사용할 수 없는 환경입니다"}));
    EXPECT_FALSE(w.cbx_exist.checked());
    EXPECT_EQ(w.cbx_exist.text(), "Manual AWR Exist");
    EXPECT_FALSE(w.cbx_enable.checked());
    EXPECT_FALSE(w.cb_mod.enabled());
    EXPECT_TRUE(w.cb_script.enabled());
    EXPECT_FALSE(w.dw_base.bound() || w.dw_table.bound() || w.dw_snap.bound());
    EXPECT_TRUE(w.is_mawr_owner.empty());
    EXPECT_FALSE(w.ib_sel);
    EXPECT_FALSE(w.ib_start_retrieve);
    // The statement counter catches SQL that would leave no trace in the grids. The message count
    // below also shows that the query command does not repeat the notice.
    const auto before = app::sqlnow.statements();
    query();  // the frame's query command does nothing here
    EXPECT_EQ(app::sqlnow.statements(), before);
    EXPECT_EQ(w.dw_base.rowcount() + w.dw_table.rowcount() + w.dw_snap.rowcount(), 0);
    EXPECT_EQ(message_texts().size(), 1U);
    w.close();
  }
}

// A table's size is its own segments plus those of its indexes, partitions included, in Kb. Tables
// without a segment, of another owner or without the MAWR_ prefix stay off the list.
TEST_F(MawrSetting, TableSizes) {
  own_repository();
  const auto table = [](const char* owner, const char* name) {
    insert("DBA_TABLES", {{"OWNER", owner}, {"TABLE_NAME", name}});
  };
  const auto segment = [](const char* owner, const char* name, const char* type, double bytes,
                          const char* partition = "") {
    insert("DBA_SEGMENTS", {{"OWNER", owner}, {"SEGMENT_NAME", name}, {"PARTITION_NAME", partition},
                            {"SEGMENT_TYPE", type}, {"BYTES", bytes}});
  };
  // Inserted in the reverse of the expected order, so the list cannot pass by returning rows as
  // stored. The expected order is not alphabetical either: MAWR_SYSSTAT comes before MAWR_SQLSTAT.
  for (const char* t : {"MAWR_ARCHIVE", "MAWR_SQLSTAT", "MAWR_SEGSTAT", "MAWR_SYSSTAT", "MAWR_SNAPSHOT",
                        "MAWR_CONTROL_X", "MAWR_CONTROL"})
    table("SYSTEM", t);
  table("OPS_MON", "MAWR_CONTROL");
  table("SYSTEM", "AWR_SNAP");
  insert("DBA_TAB_COMMENTS", {{"OWNER", "SYSTEM"}, {"TABLE_NAME", "MAWR_CONTROL"}, {"COMMENTS", "설정"}});
  // 1536 / 1024 is 1.5, which the grid shows as 2, so this row covers rounding.
  segment("SYSTEM", "MAWR_CONTROL", "TABLE", 1536);
  segment("SYSTEM", "MAWR_CONTROL_X", "TABLE", 8192);
  segment("SYSTEM", "MAWR_SNAPSHOT", "TABLE", 65536);
  segment("SYSTEM", "MAWR_SNAPSHOT", "LOBSEGMENT", 1048576);  // a LOB segment is not counted
  segment("SYSTEM", "SYS_LOB0000090001C00003$$", "LOBSEGMENT", 1048576);
  segment("SYSTEM", "MAWR_SYSSTAT", "TABLE PARTITION", 1048576, "P20260314");
  segment("SYSTEM", "MAWR_SYSSTAT", "TABLE PARTITION", 1048576, "P20260315");
  // DBA_INDEXES links an index segment to its table. For MAWR_SYSSTAT, two partitions of 1048576
  // and two index partitions of 32768 make 2162688 bytes, or 2,112 Kb.
  insert("DBA_INDEXES", {{"OWNER", "SYSTEM"}, {"INDEX_NAME", "MAWR_SYSSTAT_PK"}, {"TABLE_OWNER", "SYSTEM"},
                         {"TABLE_NAME", "MAWR_SYSSTAT"}});
  segment("SYSTEM", "MAWR_SYSSTAT_PK", "INDEX PARTITION", 32768, "P20260314");
  segment("SYSTEM", "MAWR_SYSSTAT_PK", "INDEX PARTITION", 32768, "P20260315");
  segment("SYSTEM", "MAWR_SQLSTAT", "TABLE", 65536);
  // The index and its segment belong to OPS_IDX, while TABLE_OWNER is SYSTEM. The match must use
  // the table's owner: 65536 + 16384 bytes is 80 Kb.
  insert("DBA_INDEXES", {{"OWNER", "OPS_IDX"}, {"INDEX_NAME", "MAWR_SQLSTAT_PK"}, {"TABLE_OWNER", "SYSTEM"},
                         {"TABLE_NAME", "MAWR_SQLSTAT"}});
  segment("OPS_IDX", "MAWR_SQLSTAT_PK", "INDEX", 16384);  // an index of another owner counts
  segment("SYSTEM", "MAWR_ARCHIVE", "TABLE", 8192);
  segment("OPS_MON", "MAWR_CONTROL", "TABLE", 8192);
  segment("SYSTEM", "AWR_SNAP", "TABLE", 8192);
  auto& w = open();
  EXPECT_EQ(shown(w.dw_table), (std::vector<std::string>{
                                   "SYSTEM|MAWR_CONTROL|2 ",
                                   "SYSTEM|MAWR_CONTROL_X|8 ",
                                   "SYSTEM|MAWR_SNAPSHOT|64 ",
                                   "SYSTEM|MAWR_SYSSTAT|2,112 ",
                                   "SYSTEM|MAWR_SQLSTAT|80 ",
                                   "SYSTEM|MAWR_ARCHIVE|8 ",
                               }));  // MAWR_SEGSTAT has no segment yet
  // The table comment is read from the row directly because shown() does not include this column.
  EXPECT_EQ(w.dw_table.getitem(1, "entity_name").to_string(), "설정");
  // 2 + 8 + 64 + 2112 + 80 + 8 = 2274. The unrounded sum, 2273.5, is displayed the same way.
  EXPECT_EQ(totals(w.dw_table, {"table_size_kb"}), (std::vector<std::string>{"2,274 "}));
}

TEST_F(MawrSetting, SnapshotList) {
  own_repository();
  // Each snapshot covers one hour from the given hour. Id, times, level and validity vary; the
  // other columns are fixed, so SNAP_DATE and SNAP_HOUR do not follow the hour.
  const auto snap = [](double id, int hour, double level, double valid) {
    insert("AWR_SNAP", {{"SNAP_ID", id},
                        {"FR_TIME", Value(DateTime::from_civil(2026, 3, 15, hour, 0, 0))},
                        {"TO_TIME", Value(DateTime::from_civil(2026, 3, 15, hour + 1, 0, 0))},
                        {"SNAP_DATE", "20260315"},
                        {"SNAP_HOUR", "08"},
                        {"SNAP_DAY", "SUN"},
                        {"ELAP_TIME", 3600},
                        {"STARTUP_TIME", Value(DateTime::from_civil(2026, 3, 1, 6, 0, 0))},
                        {"SNAP_LEVEL", level},
                        {"SNAP_TOPN", 30},
                        {"VALID_YN", valid}});
  };
  {
    // With no snapshots the summary still has to work: the count shows 0 and the three times stay
    // blank. The sheet is closed before rows are added, so the second opening does a fresh read.
    auto& w = open();
    EXPECT_EQ(w.dw_snap.rowcount(), 0);
    EXPECT_EQ(totals(w.dw_snap, {"snap_id", "fr_time", "to_time", "startup_time"}),
              (std::vector<std::string>{"0 |||"}));
    w.close();
  }
  snap(1201, 8, 2, 1);
  snap(1202, 9, 3, 0);
  auto& w = open();
  // This grid writes the level as "2)+TABLE", while the settings form uses "2.+TABLE". VALID_YN 1
  // appears as a ticked box and 0 as an empty one.
  EXPECT_EQ(shown(w.dw_snap),
            (std::vector<std::string>{
                "1,201 |2026-03-15 08:00:00|2026-03-15 09:00:00|SUN|3,600 |2026-03-01 06:00:00|2)+TABLE|30|[x]",
                "1,202 |2026-03-15 09:00:00|2026-03-15 10:00:00|SUN|3,600 |2026-03-01 06:00:00|3)+SQL|30|[ ]"}));
  // Under snap_id the summary is the row count, 2, not an id. The times span the list, from the
  // earliest start at 08:00 to the latest end at 10:00.
  EXPECT_EQ(totals(w.dw_snap, {"snap_id", "fr_time", "to_time", "startup_time"}),
            (std::vector<std::string>{"2 |2026-03-15 08:00:00|2026-03-15 10:00:00|2026-03-01 06:00:00"}));
}

// --- Modify Setting ---------------------------------------------------------

class MawrModify : public MawrSetting {
 protected:
  // The base SetUp comes first, then the repository is added. The tests below rely on its stored
  // values 1, 7, 3, 30 and on the PKG_MAWR package being there.
  void SetUp() override {
    MawrSetting::SetUp();
    own_repository();
  }
};

TEST_F(MawrModify, SendsTheRowAfterYesAndShowsWhatIsStored) {
  auto& w = open();
  // The answer is queued before the click because the question is asked and answered inside it.
  drv.answer("No");
  ASSERT_TRUE(w.dw_base.user_edit(1, "snap_store", "14"));
  drv.click("cb_mod");
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(shown(w.dw_base), (std::vector<std::string>{"1|14|3.+SQL|30"})) << "the edit stays";
  EXPECT_EQ(stored_settings(), "1,7,3,30");

  drv.answer("Yes");
  ASSERT_TRUE(w.dw_base.user_edit(1, "snap_level", "2.+TABLE"));
  drv.click("cb_mod");
  ASSERT_EQ(calls().size(), 1U);
  // The row goes out as interval, days, level, top N. The 14 was typed before the No and is still
  // sent now; the level travels as its code 2, not as the drop-down text.
  EXPECT_EQ(calls()[0], (std::vector<std::string>{"1", "14", "2", "30"}));
  EXPECT_EQ(stored_settings(), "1,14,2,30");
  EXPECT_EQ(shown(w.dw_base), (std::vector<std::string>{"1|14|2.+TABLE|30"}));
  // Storing the settings must also keep the scheduler job in step: an interval of 1 hour becomes
  // INTERVAL=1 in the job's repeat rule.
  Value interval;
  app::sqlnow.select_into("SELECT REPEAT_INTERVAL FROM DBA_SCHEDULER_JOBS", {}, {&interval});
  EXPECT_EQ(interval.to_string(), "FREQ=HOURLY;INTERVAL=1;BYMINUTE=0;BYSECOND=0");
  // Two questions and nothing else: a successful change is not announced.
  EXPECT_EQ(message_texts(), (std::vector<std::string>{"확인: Manual AWR 설정을 변경하겠습니까?",
                                                       "확인: Manual AWR 설정을 변경하겠습니까?"}));
  EXPECT_EQ(rt::runtime().messages()[0].icon, rt::Icon::Question);
  EXPECT_EQ(rt::runtime().messages()[0].buttons, rt::Buttons::YesNo);
}

// The spun value is still pending when the button is clicked, so the click must accept it first.
// Without that step the old interval of 1 would be sent.
TEST_F(MawrModify, AValueBeingTypedIsSent) {
  auto& w = open();
  ASSERT_TRUE(w.dw_base.user_spin(1, "snap_interval", 2));  // 1 -> 3, still in the edit
  drv.answer("Yes");
  drv.click("cb_mod");
  ASSERT_EQ(calls().size(), 1U);
  EXPECT_EQ(calls()[0], (std::vector<std::string>{"3", "7", "3", "30"}));
  EXPECT_EQ(stored_settings(), "3,7,3,30");
}

// In each case the call is made once and fails in the database, the stored row stays at 1,7,3,30
// and the grid keeps what the user entered. Range checks are left to the procedure, whose text is
// shown.
TEST_F(MawrModify, FailuresShowOracleOnceAndKeepTheEdits) {
  struct Case {
    const char* name;
    std::function<void(w_ins_mawr_setting&)> act;
    const char* shown;
    const char* error;
  };
  const Case cases[] = {
      {"a null cell", [](w_ins_mawr_setting& w) { w.dw_base.setitem(1, "snap_topn", Value()); }, "1|7|3.+SQL|",
       "ORA-20001: SNAP_TOPN must be a whole number from 10 to 999 (null given)"},
      {"a refused value", [](w_ins_mawr_setting& w) { w.dw_base.user_edit(1, "snap_interval", "0"); },
       "0|7|3.+SQL|30", "ORA-20001: SNAP_INTERVAL must be a whole number from 1 to 999 (0 given)"},
      {"the package missing", [](w_ins_mawr_setting&) { exec("DELETE FROM DBA_OBJECTS WHERE OBJECT_NAME = 'PKG_MAWR'"); },
       "1|7|3.+SQL|30",
       "ORA-06550: line 1, column 7:\nPLS-00201: identifier 'PKG_MAWR.MAWR_SETTING' must be declared"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::runtime().reset();
    // The recorded calls are cleared apart from the runtime reset, so the count below covers this
    // pass only.
    calls().clear();
    auto& w = open();
    c.act(w);
    drv.answer("Yes");
    drv.click("cb_mod");
    EXPECT_EQ(calls().size(), 1U);
    EXPECT_EQ(stored_settings(), "1,7,3,30");
    EXPECT_EQ(shown(w.dw_base), (std::vector<std::string>{c.shown}));
    // The first message is the question, the second the failure. A third would mean the Oracle
    // error was reported twice.
    ASSERT_EQ(rt::runtime().messages().size(), 2U);
    EXPECT_EQ(rt::runtime().messages()[1].text, std::string("Manual AWR 설정을 변경하지 못했습니다.\n") + c.error);
    EXPECT_EQ(rt::runtime().messages()[1].icon, rt::Icon::StopSign);
    w.close();
    // Puts back the package deleted by the last case, so a case added after it would still find
    // it.
    object("SYSTEM", "PKG_MAWR", "PACKAGE");
  }
}

TEST_F(MawrModify, NothingIsSentForATextTheGridRefusesOrWithoutARow) {
  auto& w = open();
  // user_edit succeeds in typing the text, yet the item keeps 30 because the text is not accepted.
  // The refusal message comes after the question, as the second message.
  ASSERT_TRUE(w.dw_base.user_edit(1, "snap_topn", "1000"));  // four digits: the mask takes three
  EXPECT_EQ(w.dw_base.getitem(1, "snap_topn").to_string(), "30");
  drv.answer("Yes");
  drv.click("cb_mod");
  EXPECT_TRUE(calls().empty());
  ASSERT_EQ(message_texts().size(), 2U);
  EXPECT_EQ(message_texts()[1], "확인: 입력 중인 값이 올바르지 않아 설정을 변경하지 않았습니다.");

  // Replaces the refused text with a valid one and accepts it. Otherwise the leftover edit would
  // bring up the first refusal again and the check for a missing row would not be reached.
  w.dw_base.set_edit_text(1, "snap_topn", "40");
  w.dw_base.accepttext();
  exec("DELETE FROM MAWR_CONTROL");
  w.dw_base.retrieve();
  ASSERT_EQ(w.dw_base.rowcount(), 0);
  drv.answer("Yes");
  drv.click("cb_mod");
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(message_texts().back(), "확인: 변경할 Manual AWR 설정 행이 없습니다.");
}

TEST_F(MawrModify, TheSpinKeepsItsLowerBoundAndTheMasksThreeDigits) {
  auto& w = open();
  // 30 - 100 is held at the lower bound of 10, and 7 + 5000 below at 999, the largest three-digit
  // number. Both stay pending edits rather than items.
  ASSERT_TRUE(w.dw_base.user_spin(1, "snap_topn", -100));
  EXPECT_EQ(*w.dw_base.pending_edit(1, "snap_topn"), "10");
  ASSERT_TRUE(w.dw_base.user_spin(1, "snap_store", 5000));
  EXPECT_EQ(*w.dw_base.pending_edit(1, "snap_store"), "999");
  EXPECT_FALSE(w.dw_base.user_spin(1, "snap_level", 1)) << "the level is a drop-down";
  // Typed, the value goes as it is: the procedure judges it.
  ASSERT_TRUE(w.dw_base.user_edit(1, "snap_topn", "5"));
  EXPECT_EQ(w.dw_base.getitem(1, "snap_topn").to_string(), "5");
}

// --- the install script -----------------------------------------------------

class MawrScript : public MawrSetting {
 protected:
  std::filesystem::path help() const { return app::root_directory() / "help"; }
  std::filesystem::path script() const { return help() / "mawr.sql"; }
  // Each test gets its own root folder, so the script is written and read there and not in a real
  // help folder.
  void SetUp() override {
    MawrSetting::SetUp();
    root_ = orvex::unique_temp_folder("orvex_mawr_script");
    app::set_root_directory(root_);
  }
  void TearDown() override {
    std::error_code ec;
    // Full rights come back first so that the removal can succeed. The error_code overloads keep a
    // cleanup failure from throwing out of TearDown.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root_, ec);
    MawrSetting::TearDown();
  }
  static std::string bytes_of(const std::filesystem::path& p) {
    // Binary mode, so line endings and byte marks are compared exactly as stored.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The text the viewer shows; nullopt when none opened.
  std::optional<std::string> viewer_text() const {
    // dynamic_cast gives null both for a window not found and for one of another type, so either
    // case counts as no viewer.
    auto* v = dynamic_cast<app::w_com_showtext*>(rt::runtime().find_window("w_com_showtext"));
    if (v == nullptr) return std::nullopt;
    return v->mle_text.text();
  }
  std::filesystem::path root_;
};

// The help folder does not exist yet, so the click has to create it as well as the file. The
// single message comes from opening without a repository; the script button adds none and works
// regardless.
TEST_F(MawrScript, TheShippedScriptIsWrittenWhenMissingAndShownWhole) {
  auto& w = open();
  (void)w;
  drv.click("cb_script");
  ASSERT_TRUE(std::filesystem::exists(script()));
  EXPECT_EQ(bytes_of(script()), std::string(shipped_mawr_script()));
  ASSERT_TRUE(viewer_text().has_value());
  EXPECT_EQ(*viewer_text(), std::string(shipped_mawr_script()));
  EXPECT_EQ(message_texts(), (std::vector<std::string>{"확인: Manual AWR을 사용할 수 없는 환경입니다"}));
}

TEST_F(MawrScript, ASitesOwnScriptIsKeptAndReadByItsMark) {
  std::filesystem::create_directories(help());
  // UTF-16LE with its mark, longer than 64 KB.
  std::string text = "-- 사이트 스크립트\n";
  while (text.size() < 70000) text += "SELECT 1 FROM DUAL;\n";
  std::string bytes = "\xFF\xFE";
  // The first line holds Korean text, so each UTF-16 unit is split into its low byte, then its
  // high byte.
  for (char16_t u : std::u16string(u"-- 사이트 스크립트\n")) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  // Starts after the first line's UTF-8 length, 26 bytes, although that line took only 12 units
  // above. The rest is ASCII, so each byte just gains a zero high byte.
  for (std::size_t i = std::string("-- 사이트 스크립트\n").size(); i < text.size(); ++i) {
    bytes += text[i];
    bytes += '\0';
  }
  { std::ofstream(script(), std::ios::binary) << bytes; }
  open();
  drv.click("cb_script");
  EXPECT_EQ(bytes_of(script()), bytes) << "never written over";
  ASSERT_TRUE(viewer_text().has_value());
  // The viewer's text is UTF-8 without the mark and complete to the last line.
  EXPECT_EQ(*viewer_text(), text);
}

TEST_F(MawrScript, AScriptThatCannotBeWrittenOrReadSaysWhyAndOpensNoViewer) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& help)> seed;
    const char* message;
  };
  // The first case blocks creating the folder. In the second, mawr.sql exists, so nothing is
  // written and the failure comes from reading it.
  const Case cases[] = {
      {"the help folder is a file", [](const std::filesystem::path& h) { std::ofstream(h) << "x"; },
       "Manual AWR 스크립트 폴더를 만들 수 없습니다.\n"},
      {"the script is a folder",
       [](const std::filesystem::path& h) { std::filesystem::create_directories(h / "mawr.sql"); },
       "Manual AWR 스크립트 파일을 읽을 수 없습니다.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::runtime().reset();
    // Clears either kind of leftover, since the first case leaves help as a plain file and the
    // second needs it as a folder.
    std::filesystem::remove_all(help());
    c.seed(help());
    open();
    drv.click("cb_script");
    EXPECT_FALSE(viewer_text().has_value());
    ASSERT_EQ(rt::runtime().messages().size(), 2U);
    const std::string text = rt::runtime().messages()[1].text;
    // Only the start is compared, because the reason after it comes from the system and differs
    // between platforms. The path must appear too, so the user knows where to look.
    EXPECT_EQ(text.rfind(c.message, 0), 0U) << text;
    EXPECT_NE(text.find(help().string()), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace orvex::halvard
