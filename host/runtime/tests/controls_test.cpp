// The controls' own behaviour: masks, check boxes, lists, progress bars,
// multi-line edits, properties and finding controls by path.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/runtime/functions.h"
#include "host/runtime/tests/runtime_fixture.h"
#include "host/runtime/tests/value_printer.h"

namespace orvex::rt {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A row passes when the text assigned under the mask reads back in the mask's form. An empty
// result stands for text that gives no value, such as 30 February or 25:00, and also for a zero
// under a picture made only of "#".
TEST(EditMaskText, ReadsAndWritesThroughTheMask) {
  struct Case {
    MaskType type;
    const char* mask;
    const char* set;
    const char* shown;
  };
  const Case cases[] = {
      // A date alone under a date-time mask is at 00:00:00.
      {MaskType::DateTime, "yyyy-mm-dd hh:mm:ss", "2026-12-20", "2026-12-20 00:00:00"},
      {MaskType::DateTime, "yyyy-mm-dd hh:mm:ss", "2026-12-20 15:30:45", "2026-12-20 15:30:45"},
      {MaskType::DateTime, "YYYY-MM-DD HH:MM:SS", "2026-12-20 23:59:59", "2026-12-20 23:59:59"},
      {MaskType::DateTime, "yyyy-MM-DD HH:MM", "2026-12-20 15:30", "2026-12-20 15:30"},
      {MaskType::DateTime, "yyyy-MM-DD HH:MM", "202612201530", "2026-12-20 15:30"},
      {MaskType::DateTime, "dd/mm/yyyy hh:mm", "20/12/2026 07:05", "20/12/2026 07:05"},  // in the mask's layout
      {MaskType::DateTime, "yyyy-mm-dd hh:mm:ss", "2026-02-30", ""},                  // no such day
      {MaskType::DateTime, "yyyy-mm-dd hh:mm:ss", "none", ""},
      {MaskType::DateTime, "yyyy-mm-dd hh:mm:ss", "", ""},
      {MaskType::Date, "yyyy-mm-dd", "2026-12-20 15:30:00", "2026-12-20"},
      {MaskType::Date, "yyyymmdd", "20261220", "20261220"},
      {MaskType::Time, "hh:mm:ss", "15:30", "15:30:00"},
      {MaskType::Time, "hh:mm", "2026-12-20 07:05:00", "07:05"},
      {MaskType::Time, "hh:mm", "25:00", ""},
      {MaskType::Numeric, "###", "20", "20"},
      {MaskType::Numeric, "###", " 7 ", "7"},
      {MaskType::Numeric, "###", "0", ""},  // an all-"#" picture shows zero as empty
      {MaskType::Numeric, "###", "abc", ""},
      {MaskType::Numeric, "#,##0", "1234567", "1,234,567"},
      {MaskType::Numeric, "#,##0", "1,234", "1,234"},
      {MaskType::Numeric, "00", "00", "00"},  // two places always shown
      {MaskType::Numeric, "00", "9", "09"},
      {MaskType::Numeric, "00", "23", "23"},
      {MaskType::Numeric, "00", "", ""},  // an emptied field holds no value
      {MaskType::String, "@@@@-@@-@@ @@:@@", "202612201530", "2026-12-20 15:30"},
      {MaskType::String, "@@@@-@@-@@ @@:@@", "2026-12-20 15:30", "2026-12-20 15:30"},  // in the mask's shape
      {MaskType::String, "@@@@-@@-@@ @@:@@", "2026122015", "2026-12-20 15:  "},
      {MaskType::String, "@@@@-@@-@@ @@:@@", "", ""},
      {MaskType::String, "###-####", "12a3456789", "123-4567"},
      {MaskType::String, "!!!-^^", "abcDE", "ABC-de"},
      {MaskType::String, "@@-@@", "가나다라", "가나-다라"},
  };
  for (const Case& c : cases) {
    // A fresh control for each row keeps a refused text from being hidden by the value of the row
    // before.
    EditMask em{"em_x"};
    em.set_mask(c.type, c.mask);
    em.set_text(c.set);
    EXPECT_EQ(em.text(), c.shown) << c.mask << " set to \"" << c.set << "\"";
  }
}

// The value's type comes from the mask, not from what was assigned. A date put under a date-time
// mask gains midnight, and going back to a date mask drops the time again.
TEST(EditMaskText, TheValueFollowsTheMaskKind) {
  EditMask em{"em_fr_time"};
  em.set_mask(MaskType::DateTime, "yyyy-mm-dd hh:mm:ss");
  em.set_text("2026-12-20");
  EXPECT_EQ(em.value(), Value::datetime(DateTime::from_civil(2026, 12, 20)));
  // A plain date is accepted under the date-time mask and shown with 00:00:00 added.
  em.set_value(Value::date(DateTime::from_civil(2026, 1, 2)));
  EXPECT_EQ(em.text(), "2026-01-02 00:00:00");
  em.set_mask(MaskType::Date, "yyyy-mm-dd");  // the shown text is read again under the new mask
  EXPECT_EQ(em.value(), Value::date(DateTime::from_civil(2026, 1, 2)));
  EditMask sec{"em_sec"};
  // Text given before any mask is kept and read again when the mask arrives, so "20" ends up as
  // the number 20 and not as a string.
  sec.set_text("20");  // the design text comes before the mask
  sec.set_mask(MaskType::Numeric, "###");
  EXPECT_EQ(sec.value(), Value(20));
  EXPECT_EQ(Integer(Value(sec.text())), Value(20));
}

// A spin adds steps times the increment and then holds the result within the range: two steps of 5
// take 20 to 30, while one step up from 999 stays at 999.
TEST(EditMaskSpin, StepsByTheIncrementWithinTheRange) {
  EditMask em{"em_sec"};
  // The range is one string, the lowest and the highest value joined by "~".
  em.set_mask(MaskType::Numeric, "###").set_spin(true).set_minmax("1~999");
  struct Step {
    const char* start;
    int steps;
    double increment;
    const char* shown;
  };
  const Step steps[] = {
      {"20", 1, 1, "21"}, {"20", -3, 1, "17"}, {"999", 1, 1, "999"}, {"1", -1, 1, "1"},
      {"20", 2, 5, "30"}, {"", 1, 1, "2"},  // without a value it starts from the lowest
  };
  for (const Step& s : steps) {
    // The rows share one control, so each sets its own increment; otherwise the 5 of one row would
    // carry into the next.
    em.set_increment(s.increment);
    em.set_text(s.start);
    // A spin that is stopped by the end of the range still counts as taken and returns true.
    EXPECT_TRUE(em.user_spin(s.steps));
    EXPECT_EQ(em.text(), s.shown) << s.start << " stepped " << s.steps;
  }
  EditMask day{"em_day"};
  // For a date mask the two ends of the range are written as dates. Five steps from 30 December
  // would leave the year, so the field stops at the 31st.
  day.set_mask(MaskType::Date, "yyyy-mm-dd").set_spin(true).set_minmax("2026-01-01~2026-12-31");
  day.set_text("2026-12-30");
  day.user_spin(5);
  EXPECT_EQ(day.text(), "2026-12-31");
  EditMask plain{"em_plain"};
  plain.set_mask(MaskType::Numeric, "###");
  // Without set_spin(true) the control refuses the user's spin and says so by returning false.
  EXPECT_FALSE(plain.user_spin(1));

  // A time-of-day field: two digits, stepping within 0 to 23.
  EditMask hour{"em_hour"};
  hour.set_mask(MaskType::Numeric, "00").set_spin(true).set_increment(1).set_minmax("0~23");
  // The pairs cover both ends, a carry and an empty field: "00" cannot go below 0, "09" becomes
  // "10", "23" does not wrap round to 0, and an empty field starts from 0 and steps to "01".
  const std::pair<const char*, int> hours[] = {{"00", -1}, {"09", 1}, {"23", 1}, {"", 1}};
  std::vector<std::string> shown;
  for (const auto& [start, by] : hours) {
    hour.set_text(start);
    hour.user_spin(by);
    shown.push_back(hour.text());
  }
  EXPECT_THAT(shown, ElementsAre("00", "10", "23", "01"));
}

// The window adds the edit and sets its mask before its text, then records the text the control
// holds whenever modified runs.
class w_masks : public Window {
 public:
  EditMask em_sec{"em_sec"};
  void create() override {
    add(em_sec).set_mask(MaskType::Numeric, "###").set_spin(true).set_minmax("1~999");
    em_sec.set_text("20");
    em_sec.on("modified", [this](const Args&) {
      note("modified " + em_sec.text());
      return 0L;
    });
  }
};

// The refused "abc" leaves both the text and the trace alone. The spin and the Enter after it give
// a single modified with 21, and clearing the field gives one with empty text.
TEST_F(RuntimeTest, TypingIntoAMaskThatRefusesTheTextChangesNothing) {
  // The runtime takes ownership of the window. The cast to a reference throws if the opened window
  // is not a w_masks, so the test cannot go on with a wrong object.
  auto& w = dynamic_cast<w_masks&>(*runtime().open(std::make_unique<w_masks>()));
  EXPECT_THROW(drv.set("em_sec", "abc"), DriverError);
  EXPECT_EQ(w.em_sec.text(), "20");
  drv.spin("em_sec", 1);
  drv.key("em_sec", "Enter");
  drv.set("em_sec", "");  // clearing is typing too
  EXPECT_THAT(trace(), ElementsAre("modified 21", "modified "));
}

// Typed digits are counted on each side of the point. "#0.000" has two places before it and three
// after, so 0.125 fits, while 0.1250 is refused for its fourth decimal and 100.5 for its third
// whole digit.
TEST(EditMaskTyping, ANumericMaskTakesAsManyDigitsAsItHasPlaces) {
  const struct {
    const char* mask;
    const char* typed;
    const char* shown;  // nullptr: refused, the edit keeps the 1 it held
  } cases[] = {
      {"00", "23", "23"},         {"00", "7", "07"},           {"00", "123", nullptr},
      {"00", "", ""},             {"##0", "999", "999"},       {"##0", "1500", nullptr},
      {"####", "9999", "9999"},   {"####", "10000", nullptr},  {"####", "0012", "12"},
      {"#,##0", "1,234", "1,234"}, {"#,##0", "12345", nullptr}, {"###", "12,3", nullptr},
      {"#0.000", "0.125", "0.125"}, {"#0.000", "0.1250", nullptr}, {"#0.000", "100.5", nullptr},
      {"###", "1.5", nullptr},    {"###", "abc", nullptr},     {"###", " 12 ", "12"},
  };
  for (const auto& c : cases) {
    EditMask em{"em_x"};
    em.set_mask(MaskType::Numeric, c.mask);
    em.set_text("1");
    // The control shows the 1 in the mask's form, "01" under "00" and "1.000" under "#0.000", so a
    // refusal is compared with that form and not with "1".
    const std::string held = em.text();
    // user_type reports whether the typing was taken; the next check proves that a refusal also
    // left the shown text as it was.
    EXPECT_EQ(em.user_type(c.typed), c.shown != nullptr) << c.mask << " typed \"" << c.typed << "\"";
    EXPECT_EQ(em.text(), c.shown ? c.shown : held) << c.mask << " typed \"" << c.typed << "\"";
  }
  // A script's text is not the user's typing: it is read whole.
  EditMask em{"em_limit"};
  // "##0" has three places and would refuse 1500 from the keyboard, yet the script's text goes in
  // and the value is the full 1500.
  em.set_mask(MaskType::Numeric, "##0");
  em.set_text("1500");
  EXPECT_EQ(em.value(), Value(1500));
}

// Whether modified runs is decided by comparing values, not shown texts. From 100, "" gives no
// value and "0" gives zero, two changes although both show as empty; "00" is zero again and raises
// nothing.
TEST_F(RuntimeTest, ModifiedFollowsTheValueWhereTheShownTextStaysTheSame) {
  Window& w = *runtime().open(std::make_unique<Window>("w_plain"));
  EditMask em_limit{"em_limit"};
  w.add(em_limit).set_mask(MaskType::Numeric, "####");
  em_limit.set_text("100");
  em_limit.on("modified", [&](const Args&) {
    note("modified " + em_limit.value().to_string());
    return 0L;
  });
  drv.set("em_limit", "");
  drv.set("em_limit", "0");  // shown as "" like no value, yet the value is another
  drv.set("em_limit", "00");  // the same value again
  EXPECT_THAT(trace(), ElementsAre("modified ", "modified 0"));
  // The edit is a local object while the window belongs to the runtime and outlives it. It has to
  // be taken out before the end of the test, or the window would keep a control that no longer
  // exists.
  w.remove(em_limit);
}

// The limit counts characters, not bytes. The name typed has seven Hangul syllables of three bytes
// each in UTF-8, and five whole ones remain; a cut at five bytes would end inside the second.
TEST_F(RuntimeTest, AnEditsLimitCutsWhatTheUserTypesInCharacters) {
  Window& w = *runtime().open(std::make_unique<Window>("w_plain"));
  SingleLineEdit sle_job_name{"sle_job_name"}, sle_memo{"sle_memo"};
  w.add(sle_job_name).set_limit(5);
  w.add(sle_memo);
  drv.set("sle_job_name", "작업이름입니다");
  drv.set("sle_memo", std::string(300, 'x'));
  EXPECT_EQ(sle_job_name.text(), "작업이름입");
  EXPECT_EQ(sle_memo.text().size(), 300u);  // 0: no limit
  sle_job_name.set_text("a script's text is not cut");
  EXPECT_EQ(sle_job_name.text(), "a script's text is not cut");
  w.remove(sle_job_name);
  w.remove(sle_memo);
}

// Each click moves a box one state on. Two states go off, on, off; three states go off, on, third,
// off, so after four clicks the first box is off and the second is on again.
TEST(CheckBoxState, ClicksCycleThroughTheStates) {
  CheckBox two{"cbx_two"};
  CheckBox three{"cbx_three"};
  three.set_three_state(true);
  std::string seen;
  for (int i = 0; i < 4; ++i) {
    two.user_click();
    three.user_click();
    // The third state is asked for first, so the text does not depend on what checked() answers
    // while a box is in it.
    seen += std::string(two.checked() ? "on" : "off") + "/" +
            (three.third_state() ? "third" : three.checked() ? "on" : "off") + " ";
  }
  EXPECT_EQ(seen, "on/on off/third on/off off/on ");
  three.set_checked(true);
  EXPECT_FALSE(three.third_state());
  two.set_third_state(true);  // a two-state box has no third state
  EXPECT_FALSE(two.third_state());
}

// Item indexes start at 1. A search or selection that finds nothing gives 0, and an index outside
// the list gives -1.
TEST(ListControls, ItemsSelectionAndSortedInsertion) {
  ListBox lb{"lb_x"};
  lb.set_sorted(true);
  for (const char* i : {"SYS", "APP", "SCOTT", "HR"}) lb.add_item(i);
  EXPECT_THAT(lb.items(), ElementsAre("APP", "HR", "SCOTT", "SYS"));
  EXPECT_EQ(lb.select_item("SCOTT"), 3);
  EXPECT_EQ(lb.text(), "SCOTT");
  // BOB sorts between APP and HR and takes index 2, which pushes the selected SCOTT from 3 to 4.
  // The selection stays with the item, not with the number.
  EXPECT_EQ(lb.add_item("BOB"), 2);  // inserting before the selection moves it
  EXPECT_EQ(lb.selected_index(), 4);
  // The search matches the beginning of an item and starts after the index given: "S" finds SCOTT
  // at 4, and from 4 onwards it finds SYS at 5.
  EXPECT_EQ(lb.find_item("S"), 4);
  EXPECT_EQ(lb.find_item("S", 4), 5);
  EXPECT_EQ(lb.select_item("NOBODY"), 0);
  EXPECT_EQ(lb.delete_item(4), 4);
  EXPECT_EQ(lb.selected_index(), 0);
  EXPECT_EQ(lb.text(), "");
  EXPECT_EQ(lb.delete_item(9), -1);
  EXPECT_EQ(lb.select_index(9), -1);
}

// Two lists that differ in one rule: ddlb_freq takes only its own items, while ddlb_owner also
// accepts typed text. Both record selectionchanged with the new index, and modified with the text.
class w_lists : public Window {
 public:
  DropDownListBox ddlb_freq{"ddlb_freq"};
  DropDownListBox ddlb_owner{"ddlb_owner"};
  void create() override {
    add(ddlb_freq).set_items({"DAILY", "WEEKLY", "MONTHLY"});
    add(ddlb_owner).set_allow_edit(true);
    ddlb_owner.set_items({"SYS", "APP"});
    // The loop reaches only controls already added, so it has to come after both calls of add.
    for (Control* c : controls()) {
      const std::string name = c->name();
      // The name is captured by copy because it is a local of the loop body. The pointer may be
      // kept because the control is a member of the window.
      c->on("selectionchanged", [name, c](const Args& a) {
        note(name + ".selectionchanged " + a.at(0).to_string() + " " + c->text());
        return 0L;
      });
      c->on("modified", [name, c](const Args&) {
        note(name + ".modified " + c->text());
        return 0L;
      });
    }
  }
};

// Picking WEEKLY twice raises one event, and the refused YEARLY raises none. SCOTT is not an item,
// so typing it is a modified; picking APP afterwards is a change of selection to item 2.
TEST_F(RuntimeTest, PickingAnItemRaisesSelectionChangedWhenTheItemChanges) {
  auto& w = dynamic_cast<w_lists&>(*runtime().open(std::make_unique<w_lists>()));
  drv.pick("ddlb_freq", "WEEKLY");
  drv.pick("ddlb_freq", "WEEKLY");
  EXPECT_THROW(drv.pick("ddlb_freq", "YEARLY"), DriverError);
  EXPECT_THROW(drv.set("ddlb_freq", "YEARLY"), DriverError);  // a list that cannot be typed into
  drv.set("ddlb_owner", "SCOTT");
  drv.pick("ddlb_owner", "APP");
  EXPECT_EQ(w.ddlb_owner.text(), "APP");
  EXPECT_THAT(trace(), ElementsAre("ddlb_freq.selectionchanged 2 WEEKLY", "ddlb_owner.modified SCOTT",
                                   "ddlb_owner.selectionchanged 2 APP"));
  // A script's text on a list without editing works as a selection: MONTHLY selects item 3, while
  // YEARLY matches no item and leaves the text empty.
  w.ddlb_freq.set_text("MONTHLY");
  EXPECT_EQ(w.ddlb_freq.selected_index(), 3);
  w.ddlb_freq.set_text("YEARLY");
  EXPECT_EQ(w.ddlb_freq.text(), "");
}

TEST_F(RuntimeTest, ADatePickerHoldsADateShownByItsFormat) {
  // The client's clock has to be set before the picker is made, since the picker's first date is
  // today by that clock.
  runtime().set_client_now(DateTime::from_civil(2026, 12, 27, 14, 1, 40));
  Window& w = *runtime().open(std::make_unique<Window>("w_plain"));
  DatePicker dp{"dp_day"};
  w.add(dp);
  EXPECT_EQ(dp.text(), "2026-12-27");  // today, at first
  dp.on("valuechanged", [&dp](const Args&) {
    note("valuechanged " + dp.text());
    return 0L;
  });
  // The time typed with the date is dropped, so the same day typed alone on the next line is no
  // change and raises no event.
  drv.set("dp_day", "2026-12-20 10:00:00");
  drv.set("dp_day", "2026-12-20");  // the same day: no change
  EXPECT_THROW(drv.set("dp_day", "someday"), DriverError);
  // The format governs only what is shown: text in the yyyy-mm-dd form is still read, and comes
  // back as 20270102.
  dp.set_format("yyyymmdd");
  dp.set_text("2027-01-02");  // a script: no event
  EXPECT_EQ(dp.text(), "20270102");
  EXPECT_THAT(trace(), ElementsAre("valuechanged 2026-12-20"));
  w.remove(dp);
}

// Both ends of the range are allowed days. A script's value outside the range is ignored and the
// old date stays, while the same day typed through the driver is refused with an error.
TEST_F(RuntimeTest, ADatePickerRefusesADayOutsideItsRange) {
  Window& w = *runtime().open(std::make_unique<Window>("w_plain"));
  DatePicker dp{"dp_day"};
  w.add(dp);
  dp.set_range(DateTime::from_civil(1800, 1, 1), DateTime::from_civil(2999, 12, 31));
  dp.set_value(DateTime::from_civil(2999, 12, 31, 23, 59, 0));  // the last day, at any hour
  EXPECT_EQ(dp.text(), "2999-12-31");
  dp.set_value(DateTime::from_civil(3000, 1, 1));
  dp.set_text("1799-12-31");
  EXPECT_EQ(dp.text(), "2999-12-31");
  EXPECT_THROW(drv.set("dp_day", "1799-12-31"), DriverError);
  drv.set("dp_day", "1800-01-01");
  EXPECT_EQ(dp.text(), "1800-01-01");
  w.remove(dp);
}

// The bar starts with a range of 0 to 100 and holds each position within it, so 150 becomes 100
// and -5 becomes 0.
TEST(ProgressBarPosition, StaysWithinTheRange) {
  ProgressBar hpb{"hpb_1"};
  const std::pair<long, long> cases[] = {{50, 50}, {150, 100}, {-5, 0}, {100, 100}};
  for (const auto& [set, kept] : cases) EXPECT_EQ(hpb.set_position(set).position(), kept) << set;
  // The loop left the position at 100, so narrowing the range pulls it down to 40. That correction
  // is not recorded among the positions set.
  hpb.set_range(0, 40);
  EXPECT_EQ(hpb.position(), 40);
  hpb.set_position(35);
  // One step adds 10 to the 35. The 45 asked for is what gets recorded, while the position stops
  // at the end of the range, 40.
  EXPECT_EQ(hpb.stepit(), 40);
  // What scripts asked for is kept as they asked for it.
  EXPECT_EQ(hpb.positions_set(), (std::vector<long>{50, 150, -5, 100, 35, 45}));
}

// Positions start at 1 and count characters: the two Hangul syllables are characters 8 and 9, and
// DUAL begins at 16. copy returns the number of characters copied, and with nothing selected it
// leaves the clipboard alone.
TEST_F(RuntimeTest, SelectTextCountsCharactersAndCopyFillsTheClipboard) {
  MultiLineEdit mle{"mle_sql"};
  mle.set_text("SELECT 한글 FROM DUAL");
  runtime().set_clipboard("before");
  EXPECT_EQ(mle.copy(), 0);  // nothing selected
  EXPECT_EQ(runtime().clipboard(), "before");
  EXPECT_EQ(mle.selecttext(8, 2), 2);
  EXPECT_EQ(mle.selectedtext(), "한글");
  EXPECT_EQ(mle.copy(), 2);
  EXPECT_EQ(runtime().clipboard(), "한글");
  EXPECT_EQ(mle.selecttext(16, 100), 4);  // kept within the text
  EXPECT_EQ(mle.selectedtext(), "DUAL");
  // New text drops the selection, which belonged to the old one.
  mle.set_text("new");
  EXPECT_EQ(mle.selectedlength(), 0);
}

// The controls are laid out for lookups by name: sle_a and sle_b each exist on one page only,
// while sle_dup exists on both.
class w_paths : public Window {
 public:
  w_paths() : Window("w_paths") {}
  StaticText st_1{"st_1"};
  Tab tab_sql{"tab_sql"};
  TabPage tp_plan{"tp_plan"}, tp_text{"tp_text"};
  SingleLineEdit sle_a{"sle_a"}, sle_b{"sle_b"}, sle_dup1{"sle_dup"}, sle_dup2{"sle_dup"};
  void create() override {
    add(st_1, {.text = "SQL ID :", .x = 46, .y = 64, .width = 238, .height = 64, .tag = "label"});
    add(tab_sql);
    tab_sql.add_page(tp_plan, {.text = "SQL PLAN"});
    tab_sql.add_page(tp_text, {.text = "SQL Text"});
    tp_plan.add(sle_a);
    tp_plan.add(sle_dup1);
    tp_text.add(sle_b);
    tp_text.add(sle_dup2);
  }
};

// The untouched edit shows the defaults, and the other shows that a change to some parts of the
// font leaves size and weight at theirs.
TEST(ControlLook, TabOrderFontAlignmentAndColourAsProperties) {
  SingleLineEdit plain{"sle_plain"};
  MultiLineEdit mle_text{"mle_text"};
  mle_text.apply({.x = 3013, .y = 284, .taborder = 40});
  mle_text.set_font({.facename = "Fixedsys", .charset = 129, .pitch = FontPitch::Fixed, .family = FontFamily::Modern});
  mle_text.set_alignment(Alignment::Right).set_textcolor(134217857);
  // A property the control does not have comes out as "?", so a missing name shows up in the
  // comparison at its own place in the list.
  const auto props = [](const Control& c) {
    std::vector<std::string> out;
    for (const char* name : {"taborder", "alignment", "facename", "textsize", "weight", "fontcharset", "fontpitch",
                             "fontfamily", "textcolor"})
      out.push_back(c.property(name).value_or(Value("?")).to_string());
    return out;
  };
  EXPECT_THAT(props(plain), ElementsAre("0", "left", "Tahoma", "9", "400", "0", "variable", "swiss", "33554432"));
  EXPECT_THAT(props(mle_text),
              ElementsAre("40", "right", "Fixedsys", "9", "400", "129", "fixed", "modern", "134217857"));
  Window w("w_x");
  // The window's properties are read as a list and in its order, so the checks also hold minbox
  // before clientedge.
  const auto window_props = [&w] {
    std::vector<std::string> out;
    for (const auto& [name, value] : w.properties())
      if (name == "minbox" || name == "clientedge") out.push_back(name + " " + value.to_string());
    return out;
  };
  EXPECT_THAT(window_props(), ElementsAre("minbox true", "clientedge false"));
  w.set_minbox(false);
  w.set_clientedge(true);
  EXPECT_THAT(window_props(), ElementsAre("minbox false", "clientedge true"));
}

// Addresses are compared, which proves that the driver returns the window's own member and not
// another control of the same name.
TEST_F(RuntimeTest, TheDriverFindsControlsByNameAndPath) {
  auto& w = dynamic_cast<w_paths&>(*runtime().open(std::make_unique<w_paths>()));
  EXPECT_EQ(&drv.control("tab_sql.tp_plan.sle_a"), &w.sle_a);
  EXPECT_EQ(&drv.control("sle_b"), &w.sle_b);  // unique on the pages
  EXPECT_EQ(&drv.control("ST_1"), &w.st_1);    // names are not case-sensitive
  EXPECT_EQ(&drv.control_as<TabPage>("tab_sql.tp_text"), &w.tp_text);
  // The bare name fits a control on each page, so the driver refuses it rather than choosing one.
  EXPECT_THROW(drv.control("sle_dup"), DriverError);
  // sle_b exists, but on the other page; a path has to be right at every step.
  EXPECT_THROW(drv.control("tab_sql.tp_plan.sle_b"), DriverError);
  EXPECT_THROW(drv.control_as<CheckBox>("st_1"), DriverError);
  EXPECT_THROW(drv.control("cb_none"), DriverError);

  EXPECT_EQ(drv.get("st_1", "text"), Value("SQL ID :"));
  EXPECT_EQ(drv.get("st_1", "Width"), Value(238));
  EXPECT_EQ(drv.get("st_1", "tag"), Value("label"));
  EXPECT_EQ(drv.get("tab_sql.tp_text", "text"), Value("SQL Text"));
  EXPECT_EQ(drv.get("tab_sql", "selectedtab"), Value(1));
  EXPECT_THROW(drv.get("st_1", "nonsense"), DriverError);
  w.set_title("SQL Analysis - abc");
  // The window's own name in place of a control's reaches the window's properties.
  EXPECT_EQ(drv.get("w_paths", "title"), Value("SQL Analysis - abc"));
  EXPECT_EQ(&w.control(1), &w.st_1);
  EXPECT_EQ(w.tab_sql.control(2).name(), "tp_text");
}

// Pairs are taken from the left. In "a &&& b&" the first two become one "&", the third is a single
// mark and disappears, and so does the one at the end.
TEST(Captions, ADoubledAmpersandShowsAsOneAndASingleMarksTheAccessKey) {
  EXPECT_EQ(shown_caption("<Client && Task>"), "<Client & Task>");
  EXPECT_EQ(shown_caption("&Retrieve"), "Retrieve");
  EXPECT_EQ(shown_caption("a &&& b&"), "a & b");
  StaticText st("st_1");
  st.apply({.text = "<Window Group && Window>", .bringtotop = true});
  EXPECT_EQ(st.text(), "<Window Group && Window>");  // what a script reads
  EXPECT_EQ(st.shown_text(), "<Window Group & Window>");
  EXPECT_TRUE(st.bringtotop());
  SingleLineEdit sle("sle_owner");
  sle.set_text("A && B");
  EXPECT_EQ(sle.shown_text(), "A && B");  // an edit's content is no caption
  EXPECT_FALSE(sle.bringtotop());
}

}  // namespace
}  // namespace orvex::rt
