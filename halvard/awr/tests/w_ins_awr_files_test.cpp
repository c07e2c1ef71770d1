// The memo file and the SYSAUX size history file byte for byte, as the save
// button writes them and the view switch reads them back, and the three
// views with the save button's text and state.

#include "halvard/awr/tests/awr_sheet.h"

namespace orvex::halvard {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace testing;

// "메모" in CP949 and in UTF-8.
const std::string kMemoAnsi = "\xB8\xDE\xB8\xF0";
const std::string kMemo = "\xEB\xA9\x94\xEB\xAA\xA8";

class AwrFiles : public AwrSheet {
 protected:
  void SetUp() override {
    AwrSheet::SetUp();
    instance(2);
    const DateTime up = day_before(1, 0);
    hourly(101, 103, 1, day_before(12, 0), up);
    hourly(101, 103, 2, day_before(12, 0), up);
  }
  w_ins_awr& listed() {
    w_ins_awr& w = open();
    drv.check("cbx_node2", true);
    drv.click("cb_sel");
    return w;
  }
  static std::vector<std::string> memos(const w_ins_awr& w) { return values(w.dw_base, {"snap_id", "instance_number", "awr_memo"}, ":"); }
  fs::path memo_file() const { return tuning() / "AWR-MEMO.sql"; }
  fs::path history_file() const { return tuning() / "AWR.sql"; }

  static void sysaux(double file_mb, double seg_mb, double awr_kb) {
    exec("DELETE FROM DBA_DATA_FILES");
    exec("DELETE FROM DBA_SEGMENTS");
    exec("DELETE FROM GV$SYSAUX_OCCUPANTS");
    insert("DBA_DATA_FILES", {{"FILE_ID", 2}, {"TABLESPACE_NAME", "SYSAUX"}, {"BYTES", file_mb * 1048576},
                              {"AUTOEXTENSIBLE", "NO"}});
    insert("DBA_DATA_FILES", {{"FILE_ID", 3}, {"TABLESPACE_NAME", "SYSAUX"}, {"BYTES", 1048576.0},
                              {"AUTOEXTENSIBLE", "YES"}});
    insert("DBA_SEGMENTS", {{"OWNER", "SYS"}, {"SEGMENT_NAME", "S"}, {"TABLESPACE_NAME", "SYSAUX"},
                            {"BYTES", seg_mb * 1048576}});
    insert("GV$SYSAUX_OCCUPANTS", {{"INST_ID", 1}, {"OCCUPANT_NAME", "SM/OTHER"}, {"SPACE_USAGE_KBYTES", 2048}});
    if (awr_kb > 0)
      insert("GV$SYSAUX_OCCUPANTS", {{"INST_ID", 1}, {"OCCUPANT_NAME", "SM/AWR"}, {"SPACE_USAGE_KBYTES", awr_kb}});
  }
};

TEST_F(AwrFiles, MemosAreSavedOnePerSnapshotIdAndReadBackIntoEveryRowOfIt) {
  w_ins_awr& w = listed();
  // First use: the folders are made, no memo file yet, every memo null.
  EXPECT_TRUE(fs::is_directory(tuning()));
  EXPECT_FALSE(fs::exists(memo_file()));
  EXPECT_THAT(memos(w), ElementsAre("101:1:", "101:2:", "102:1:", "102:2:", "103:1:", "103:2:"));

  // The first save: the header, then the typed memos (a line break as a
  // blank); rows left null write nothing.
  ASSERT_TRUE(w.dw_base.user_edit(1, "awr_memo", kMemo + " batch"));
  ASSERT_TRUE(w.dw_base.user_edit(5, "awr_memo", "two\r\nlines"));
  drv.click("cb_save");
  EXPECT_EQ(bytes_of(memo_file()), "[ORVX]\r\n101=" + kMemoAnsi + " batch\r\n103=two lines\r\n");

  // Read back into every row of the snapshot, the empty text where none.
  drv.click("cb_sel");
  EXPECT_THAT(memos(w), ElementsAre("101:1:" + kMemo + " batch", "101:2:" + kMemo + " batch", "102:1:", "102:2:",
                                    "103:1:two lines", "103:2:two lines"));
  // Unchanged: nothing is written.
  const auto stamp = fs::last_write_time(memo_file());
  drv.click("cb_save");
  EXPECT_EQ(bytes_of(memo_file()), "[ORVX]\r\n101=" + kMemoAnsi + " batch\r\n103=two lines\r\n");
  EXPECT_EQ(fs::last_write_time(memo_file()), stamp);

  // One changed in the second instance's row: it wins over the first row,
  // which still shows the stored text; emptied, another is stored empty.
  ASSERT_TRUE(w.dw_base.user_edit(2, "awr_memo", "edited"));
  ASSERT_TRUE(w.dw_base.user_edit(3, "awr_memo", "new"));
  drv.click("cb_save");
  EXPECT_EQ(bytes_of(memo_file()), "[ORVX]\r\n101=edited\r\n103=two lines\r\n102=new\r\n");
  EXPECT_THAT(message_texts(), IsEmpty());

  // A memo of a snapshot the list does not hold stays in the file.
  put(memo_file(), "[ORVX]\r\n999=kept\r\n101=edited\r\n");
  drv.click("cb_sel");
  // An emptied memo is stored as an empty value.
  ASSERT_TRUE(w.dw_base.user_edit(1, "awr_memo", ""));
  drv.click("cb_save");
  EXPECT_EQ(bytes_of(memo_file()), "[ORVX]\r\n999=kept\r\n101=\r\n");
}

TEST_F(AwrFiles, SamplesAreAppendedAsBlocksAndTheGridAgreesWithTheFile) {
  w_ins_awr& w = listed();
  drv.click("rb_size_trend");
  EXPECT_TRUE(w.dw_save.visible());
  EXPECT_EQ(w.dw_save.rowcount(), 0);
  sysaux(1000, 600.4, 200 * 1024);
  drv.click("cb_save");
  EXPECT_EQ(bytes_of(history_file()),
            "[2026/03/15 10:30:00]\r\n"
            "AUTOEXTEND=Y\r\n"
            "FILESIZE=1001\r\n"
            "SEGMENTSIZE=600\r\n"
            "OCCUPANTSIZE=202\r\n"
            "AWRSIZE=200\r\n");
  // Within the same second: nothing appended, and the user is told.
  drv.click("cb_save");
  EXPECT_THAT(message_texts(), ElementsAre(HasSubstr("2026/03/15 10:30:00의 SYSAUX 크기는 이미 저장되어 있어")));
  EXPECT_EQ(w.dw_save.rowcount(), 1);

  // A later sample: an empty line, then its block; no SM/AWR gives an empty
  // value, which reads back as 0.
  set_clock(at(11, 0, 5));
  sysaux(1000, 700, 0);
  drv.click("cb_save");
  EXPECT_EQ(bytes_of(history_file()),
            "[2026/03/15 10:30:00]\r\n"
            "AUTOEXTEND=Y\r\nFILESIZE=1001\r\nSEGMENTSIZE=600\r\nOCCUPANTSIZE=202\r\nAWRSIZE=200\r\n"
            "\r\n"
            "[2026/03/15 11:00:05]\r\n"
            "AUTOEXTEND=Y\r\nFILESIZE=1001\r\nSEGMENTSIZE=700\r\nOCCUPANTSIZE=2\r\nAWRSIZE=\r\n");
  EXPECT_EQ(w.dw_save.getrow(), 2);
  EXPECT_THAT(shown(w.dw_save), ElementsAre("2026-03-15 10:30:00|[x]|1,001 |600 ||60 % |202 |200 |",
                                            "2026-03-15 11:00:05|[x]|1,001 |700 |100 |70 % |2 ||"));
  drv.click("rb_snapshot");
  drv.click("rb_size_trend");
  EXPECT_THAT(shown(w.dw_save), ElementsAre("2026-03-15 10:30:00|[x]|1,001 |600 ||60 % |202 |200 |",
                                            "2026-03-15 11:00:05|[x]|1,001 |700 |100 |70 % |2 |0 |-200 "));
  EXPECT_THAT(totals(w.dw_save, {"check_date"}), ElementsAre("2"));

  // A failed sample query adds no row and writes nothing.
  const std::string before = bytes_of(history_file());
  exec("DROP TABLE DBA_SEGMENTS");
  set_clock(at(12, 0, 0));
  drv.click("cb_save");
  EXPECT_THAT(message_texts().back(), HasSubstr("SYSAUX 크기를 측정할 수 없어"));
  EXPECT_EQ(bytes_of(history_file()), before);
  EXPECT_EQ(w.dw_save.rowcount(), 2);
}

TEST_F(AwrFiles, TheHistoryIsReadByItsHeaderLinesInFileOrder) {
  put(history_file(),
      "[2026/03/15 09:00:00]\r\n"
      "filesize=100\r\nSEGMENTSIZE=40\r\nAWRSIZE=x\r\n"
      "\r\n"
      " [2026/03/15 09:30:00]\r\n"
      "FILESIZE=999\r\n"
      "[2026/03/14 23:00:00]\r\n"
      "AUTOEXTEND=Y\r\nFILESIZE=200\r\nSEGMENTSIZE=50\r\nOCCUPANTSIZE=7\r\nAWRSIZE=5\r\n"
      "[2026/03/15 09:00:00]\r\n"
      "FILESIZE=555\r\n"
      "[bad]\r\n");
  w_ins_awr& w = listed();
  drv.click("rb_size_trend");
  // A header with a blank before it is no sample; a second section of the
  // same name reads the first's values; missing or non-numeric sizes are 0;
  // a name that is no date reads as 1900-01-01 00:00:00.
  EXPECT_THAT(values(w.dw_save, {"check_date", "autoext_yn", "file_size", "seg_size", "occ_size", "awr_size"}),
              ElementsAre("2026-03-15 09:00:00||100|40|0|0", "2026-03-14 23:00:00|Y|200|50|7|5",
                          "2026-03-15 09:00:00||100|40|0|0", "1900-01-01 00:00:00||0|0|0|0"));
  (void)w;
}

TEST_F(AwrFiles, EachViewShowsItsGridAndSetsTheSaveButton) {
  w_ins_awr& w = listed();
  struct Case {
    const char* radio;
    bool base, occupant, save;
    const char* text;
    bool enabled;
  };
  const Case cases[] = {
      {"rb_size_trend", false, false, true, "Save SYSAUX Size", true},
      {"rb_occupant", false, true, false, "Save SYSAUX Size", false},  // the text of the view before
      {"rb_snapshot", true, false, false, "Save AWR Memo", true},
      {"rb_occupant", false, true, false, "Save AWR Memo", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    drv.click(c.radio);
    EXPECT_EQ(w.dw_base.visible(), c.base);
    EXPECT_EQ(w.dw_occupant.visible(), c.occupant);
    EXPECT_EQ(w.dw_save.visible(), c.save);
    EXPECT_EQ(w.cb_save.text(), c.text);
    EXPECT_EQ(w.cb_save.enabled(), c.enabled);
  }
  // A memo typed and not saved is gone after a switch away and back.
  put(memo_file(), "[ORVX]\r\n102=stored\r\n");
  drv.click("rb_snapshot");
  ASSERT_TRUE(w.dw_base.user_edit(3, "awr_memo", "typed"));
  drv.click("rb_occupant");
  drv.click("rb_snapshot");
  EXPECT_EQ(w.dw_base.getitem(3, "awr_memo"), Value("stored"));
  EXPECT_EQ(w.dw_base.getitem(1, "awr_memo"), Value(""));
}

TEST_F(AwrFiles, ASectionThatCannotNameAFolderWritesNothingAndSaysSo) {
  w_ins_awr& w = listed();
  app::gs_db_section = "..";
  ASSERT_TRUE(w.dw_base.user_edit(1, "awr_memo", "x"));
  drv.click("cb_save");
  EXPECT_THAT(message_texts(), ElementsAre(HasSubstr("Tuning 폴더를 만들 수 없어 저장하지 않았습니다.\n..: ")));
  EXPECT_FALSE(fs::exists(root_ / "AWR-MEMO.sql"));
  EXPECT_EQ(w.wf_data_reset(), 0);
  app::gs_db_section = "ORVX";
}

}  // namespace
}  // namespace orvex::halvard
