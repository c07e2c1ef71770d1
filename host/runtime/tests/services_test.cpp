// The recorded services: message boxes, modal windows with a parameter,
// clipboard and pointer; keys, menus and resizing through the driver.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/runtime/tests/runtime_fixture.h"
#include "host/runtime/tests/value_printer.h"

namespace orvex::rt {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(RuntimeTest, MessageBoxesAreRecordedAndAnsweredByPolicy) {
  Runtime& rt = runtime();
  EXPECT_EQ(rt.messagebox("확인", "삭제하시겠습니까?", Icon::Question, Buttons::YesNoCancel), 1);  // the first button
  rt.queue_answer("no");
  rt.queue_answer(3);
  EXPECT_EQ(rt.messagebox("확인", "a", Icon::Question, Buttons::YesNoCancel), 2);
  EXPECT_EQ(rt.messagebox("확인", "b", Icon::Question, Buttons::YesNoCancel), 3);
  rt.set_answer_policy([](const MessageBoxRecord& m) { return m.text == "c" ? 2 : 9; });
  EXPECT_EQ(rt.messagebox("t", "c", Icon::Exclamation, Buttons::OKCancel), 2);
  EXPECT_EQ(rt.messagebox("t", "d", Icon::Exclamation, Buttons::OKCancel), 1);  // 9 is no button
  EXPECT_THAT(rt.errors(), IsEmpty());
  rt.queue_answer("Retry");  // a caption the box does not have
  EXPECT_EQ(rt.messagebox("t", "e", Icon::StopSign, Buttons::OK), 1);
  EXPECT_EQ(rt.errors().size(), 1u);

  ASSERT_EQ(rt.messages().size(), 6u);
  const MessageBoxRecord& first = rt.messages()[0];
  EXPECT_EQ(first.title, "확인");
  EXPECT_EQ(first.text, "삭제하시겠습니까?");
  EXPECT_EQ(icon_name(first.icon), "Question");
  EXPECT_THAT(button_names(first.buttons), ElementsAre("Yes", "No", "Cancel"));
  EXPECT_EQ(rt.messages()[1].answer, 2);
}

// A modal pick list: reads its parameter in `open`, returns the pick.
class w_pick : public Window {
 public:
  ListBox lb_items{"lb_items"};
  CommandButton cb_ok{"cb_ok"};
  w_pick() { set_window_type(WindowType::Response); }
  void create() override {
    add(lb_items).set_items({"SYS", "APP"});
    add(cb_ok, {.text = "OK"}).set_default(true);
    bind(cb_ok, "clicked", &w_pick::cb_ok_clicked);
  }
  void open() override { note("kind " + runtime().message().string_parm); }
  void cb_ok_clicked() { close_with_return(Value(lb_items.selected_item())); }
};

class w_caller : public Window {
 public:
  CommandButton cb_search{"cb_search"};
  SingleLineEdit sle_owner{"sle_owner"};
  void create() override {
    add(cb_search);
    add(sle_owner);
    bind(cb_search, "clicked", &w_caller::cb_search_clicked);
  }
  void cb_search_clicked() {
    Window* w = runtime().open_with_parm("w_pick", Value("USERNAME"));
    note(std::string("returned ") + (w == nullptr ? "after closing" : "open"));
    sle_owner.set_text(runtime().message().string_parm);
  }
};

class Modal : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    runtime().register_window_class<w_pick>("w_pick");
    runtime().register_window_class<w_caller>("w_caller");
  }
};

TEST_F(Modal, AModalWindowReadsItsParameterAndReturnsThroughTheMessageObject) {
  runtime().set_modal_handler("w_pick", [this](Window& w) {
    EXPECT_EQ(&drv.window(), &w);  // the modal window is the active one while it is open
    drv.pick("lb_items", "APP");
    drv.key("lb_items", "Enter");  // the default button
  });
  auto& caller = drv.open_as<w_caller>("w_caller");
  drv.click("cb_search");
  EXPECT_THAT(trace(), ElementsAre("kind USERNAME", "returned after closing"));
  EXPECT_EQ(caller.sle_owner.text(), "APP");
  EXPECT_EQ(&drv.window(), &caller);
  ASSERT_EQ(runtime().windows_opened().size(), 2u);
  EXPECT_EQ(runtime().windows_opened()[1].class_name, "w_pick");
  EXPECT_EQ(runtime().windows_opened()[1].parm, Value("USERNAME"));
  EXPECT_THAT(runtime().errors(), IsEmpty());
}

TEST_F(Modal, AModalWindowNobodyAnswersIsCancelled) {
  auto& caller = drv.open_as<w_caller>("w_caller");
  caller.sle_owner.set_text("left as it was");
  drv.click("cb_search");
  EXPECT_EQ(caller.sle_owner.text(), "");
  EXPECT_EQ(runtime().windows().size(), 1u);
}

TEST_F(Modal, ANumberParameterGoesToTheNumberParameter) {
  runtime().set_modal_handler("", [](Window& w) {
    note("number " + std::to_string(static_cast<int>(runtime().message().double_parm)));
    w.close_with_return(Value(42));
  });
  runtime().open_with_parm("w_pick", Value(7));
  EXPECT_EQ(runtime().message().double_parm, 42);
  EXPECT_THAT(trace(), ElementsAre("kind ", "number 7"));
}

TEST_F(RuntimeTest, AnUnknownWindowClassIsAClearError) {
  EXPECT_THROW(drv.open("w_nowhere"), DriverError);
  try {
    runtime().open_window("w_nowhere");
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kFailedCall);
    EXPECT_THAT(e.what(), ::testing::HasSubstr("w_nowhere"));
  }
  EXPECT_THAT(runtime().windows(), IsEmpty());
  EXPECT_THROW(runtime().create_window("w_nowhere"), RuntimeError);
  // Made by name, a window has its class name and has run no event yet.
  runtime().register_window_class<w_pick>("w_pick");
  std::unique_ptr<Window> made = runtime().create_window("W_PICK");
  EXPECT_EQ(made->class_name(), "w_pick");
  EXPECT_THAT(made->controls(), IsEmpty());
  EXPECT_THAT(trace(), IsEmpty());
}

TEST_F(RuntimeTest, ClipboardPointerAndHostCallsAreRecordedUntilReset) {
  Runtime& rt = runtime();
  rt.set_clipboard("ALTER SYSTEM KILL SESSION '12, 345';");
  EXPECT_EQ(rt.set_pointer(Pointer::HourGlass), Pointer::Arrow);
  rt.set_pointer(Pointer::Arrow);
  rt.record_host_call("f_com_openweb(http://x)");
  EXPECT_EQ(rt.clipboard(), "ALTER SYSTEM KILL SESSION '12, 345';");
  EXPECT_THAT(rt.pointer_log(), ElementsAre(Pointer::HourGlass, Pointer::Arrow));
  EXPECT_THAT(rt.host_calls(), ElementsAre("f_com_openweb(http://x)"));
  rt.reset();
  EXPECT_EQ(rt.clipboard(), "");
  EXPECT_THAT(rt.pointer_log(), IsEmpty());
  EXPECT_THAT(rt.host_calls(), IsEmpty());
}

// --- keys, menu, resize --------------------------------------------------------

class w_keys : public Window {
 public:
  SingleLineEdit sle_text{"sle_text"};
  MultiLineEdit mle_sql{"mle_sql"};
  CommandButton cb_find{"cb_find"};
  CommandButton cb_scan{"cb_scan"};
  CommandButton cb_close{"cb_close"};
  void create() override {
    add(sle_text);
    add(mle_sql);
    add(cb_find, {.text = "Find (F3)"});
    add(cb_scan, {.text = "Search"}).set_default(true);
    add(cb_close, {.text = "Close"}).set_cancel(true);
    for (Control* c : controls()) {
      const std::string name = c->name();
      c->on("clicked", [name](const Args&) {
        note(name + ".clicked");
        return 0L;
      });
      c->on("modified", [name](const Args&) {
        note(name + ".modified");
        return 0L;
      });
    }
    auto menu = std::make_unique<Menu>("m_zr_frame");
    menu->add("m_mon", "Monitor").add("m_mon_sql", "Session SQL");
    menu->add("m_sql", "SQL").set_enabled(false);
    menu->item("m_sql").add("m_sql_analysis", "SQL Analysis");
    menu->item("m_mon.m_mon_sql").on("clicked", [](const Args&) {
      note("m_mon_sql.clicked");
      return 0L;
    });
    set_menuid(std::move(menu));
  }
  void key(long key, unsigned long keyflags) override {
    note("window.key " + key_name(static_cast<KeyCode>(key)) + " " + std::to_string(keyflags));
    if (key == static_cast<long>(KeyCode::F3) && cb_find.visible()) cb_find.trigger_event("clicked");
  }
  void resize(unsigned long sizetype, int newwidth, int newheight) override {
    note("resize " + std::to_string(sizetype) + " " + std::to_string(newwidth) + " " + std::to_string(newheight));
  }
};

TEST_F(RuntimeTest, KeysReachTheControlThenTheDefaultButtonOrTheWindow) {
  runtime().open(std::make_unique<w_keys>());
  drv.type("sle_text", "abc");
  drv.key("sle_text", "Enter");  // ends the edit, then presses the default button
  drv.key("mle_sql", "Enter");   // a line break: no default button
  drv.key("", "F3");
  drv.key("sle_text", "Ctrl+Enter");
  drv.key("", "Escape");
  EXPECT_THROW(drv.key("", "Hyper"), DriverError);
  EXPECT_THAT(trace(), ElementsAre("sle_text.modified", "cb_scan.clicked", "window.key Enter 0", "window.key F3 0",
                                   "cb_find.clicked", "window.key Enter 2", "cb_close.clicked"));
}

TEST_F(RuntimeTest, MenuItemsAreFoundByPathAndChosenWhenEnabled) {
  Window& w = *runtime().open(std::make_unique<w_keys>());
  EXPECT_EQ(w.menuid()->item("m_mon.m_mon_sql").text(), "Session SQL");
  EXPECT_EQ(w.menuid()->find("m_mon.m_nothing"), nullptr);
  drv.menu("m_mon.m_mon_sql");
  EXPECT_THROW(drv.menu("m_sql.m_sql_analysis"), DriverError);  // under a disabled item
  EXPECT_THROW(drv.menu("m_none"), DriverError);
  EXPECT_THAT(trace(), ElementsAre("m_mon_sql.clicked"));
}

TEST_F(RuntimeTest, ResizeStoresTheSizeAndRaisesResize) {
  Window& w = *runtime().open(std::make_unique<w_keys>());
  drv.resize(6700, 2800);
  EXPECT_EQ(w.width(), 6700);
  EXPECT_EQ(w.height(), 2800);
  EXPECT_THAT(trace(), ElementsAre("resize 0 6700 2800"));
}

TEST(KeyNames, ParseAndName) {
  const std::pair<const char*, KeyPress> cases[] = {
      {"Enter", {KeyCode::Enter, 0}},   {"f3", {KeyCode::F3, 0}},
      {"F12", {KeyCode::F12, 0}},       {"Ctrl+C", {static_cast<KeyCode>('C'), kControlKey}},
      {"shift+Tab", {KeyCode::Tab, kShiftKey}}, {"esc", {KeyCode::Escape, 0}},
  };
  for (const auto& [name, expected] : cases) {
    auto k = parse_key(name);
    ASSERT_TRUE(k) << name;
    EXPECT_EQ(k->key, expected.key) << name;
    EXPECT_EQ(k->flags, expected.flags) << name;
  }
  for (const char* bad : {"", "F13", "F0", "Ctrl+", "Enterr"}) EXPECT_FALSE(parse_key(bad)) << bad;
  EXPECT_EQ(key_name(KeyCode::F3), "F3");
  EXPECT_EQ(key_name(KeyCode::PageDown), "PageDown");
}

}  // namespace
}  // namespace orvex::rt
