// The session protocol on a window of its own: the model as sent, the
// user's actions through the driver and the changes they send back, row
// ranges, boxes that wait for their answer, and messages it refuses.
#include "host/web/session_protocol.h"

#include <gtest/gtest.h>

#include <deque>

#include "host/runtime/errors.h"
#include "host/runtime/runtime.h"

namespace orvex::web {
namespace {

using rt::Runtime;

dw::ObjectDef probe_object(int rows) {
  dw::ObjectDef def{
      .name = "d_probe",
      .columns = {{.name = "sid", .type = dw::Type::Number, .header = "SID", .format = "#,##0",
                   .align = dw::Align::Right, .display_only = true},
                  {.name = "sql_text", .header = "SQL\r\nText"}},
      .totals = {{{.under = "sid", .expr = "sum(sid for all)", .format = "#,##0"}}},
  };
  for (int i = 1; i <= rows; ++i) def.data.push_back({std::to_string(i * 1000), "<img src=x onerror=alert(1)>"});
  return def;
}

class w_probe : public rt::Window {
 public:
  rt::StaticText st_1{"st_1"};
  rt::SingleLineEdit sle_name{"sle_name"};
  rt::CheckBox cbx_auto{"cbx_auto"};
  rt::GroupBox gb_1{"gb_1"};
  rt::RadioButton rb_a{"rb_a"}, rb_b{"rb_b"};
  rt::DropDownListBox ddlb_kind{"ddlb_kind"};
  rt::EditMask em_sec{"em_sec"};
  rt::CommandButton cb_ask{"cb_ask"}, cb_fail{"cb_fail"}, cb_copy{"cb_copy"}, cb_modal{"cb_modal"};
  rt::Tab tab_1{"tab_1"};
  rt::TabPage tp_a{"tp_a"}, tp_b{"tp_b"};
  dw::DataWindowControl dw_list{"dw_list"};
  long answered = 0;
  std::string picked;
  std::vector<long> keys;

  w_probe() : rt::Window("w_probe") {}
  void create() override {
    set_title("Probe");
    set_design_size(3200, 2000);
    add(st_1, {.text = "&Name :", .x = 32, .y = 40, .width = 320, .height = 64});
    add(sle_name, {.x = 360, .y = 32, .width = 640, .height = 80, .taborder = 10});
    add(cbx_auto, {.text = "Auto Refresh", .x = 1024, .y = 40, .width = 400, .height = 72, .taborder = 20});
    add(gb_1, {.text = "Data", .x = 1440, .y = 0, .width = 600, .height = 240});
    add(rb_a, {.text = "Now", .x = 1460, .y = 60, .width = 200, .height = 72}).set_checked(true);
    add(rb_b, {.text = "History", .x = 1460, .y = 140, .width = 200, .height = 72});
    add(ddlb_kind, {.x = 2080, .y = 32, .width = 400, .height = 400, .taborder = 30})
        .set_items({"ALL", "ACTIVE"});
    add(em_sec, {.text = "20", .x = 2500, .y = 32, .width = 200, .height = 80, .taborder = 40})
        .set_mask(rt::MaskType::Numeric, "###")
        .set_spin(true)
        .set_minmax("1~999");
    add(cb_ask, {.text = "Ask", .x = 32, .y = 160, .width = 300, .height = 90});
    add(cb_fail, {.text = "Fail", .x = 360, .y = 160, .width = 300, .height = 90});
    add(cb_copy, {.text = "Copy", .x = 700, .y = 160, .width = 300, .height = 90});
    add(cb_modal, {.text = "Pick", .x = 1040, .y = 160, .width = 300, .height = 90});
    add(tab_1, {.x = 32, .y = 280, .width = 3000, .height = 400});
    tab_1.add_page(tp_a, {.text = "First"});
    tab_1.add_page(tp_b, {.text = "Second"});
    add(dw_list, {.x = 32, .y = 700, .width = 3000, .height = 1200});
    dw_list.set_dataobject(probe_object(250));
    bind(cb_ask, "clicked", &w_probe::ask);
    bind(cb_fail, "clicked", &w_probe::fail);
    bind(cb_copy, "clicked", &w_probe::copy);
    bind(cb_modal, "clicked", &w_probe::modal);
  }
  void key(long k, unsigned long) override { keys.push_back(k); }
  void ask() { answered = rt::runtime().messagebox("확인", "Go on?", rt::Icon::Question, rt::Buttons::YesNo); }
  void fail() { throw rt::RuntimeError(rt::kDivisionByZero, "Divide by zero"); }
  void copy() {
    rt::runtime().set_clipboard("SELECT 1 FROM DUAL");
    rt::runtime().record_host_call("shell_open: /tmp/orvex-root/report/sqlmon.html");
  }
  void modal() {
    rt::runtime().open_window("w_pick");
    picked = rt::runtime().message().string_parm;
  }
};

class w_pick : public rt::Window {
 public:
  rt::CommandButton cb_ok{"cb_ok"};
  w_pick() : rt::Window("w_pick") { set_window_type(rt::WindowType::Response); }
  void create() override {
    set_title("Pick");
    add(cb_ok, {.text = "OK", .x = 10, .y = 10, .width = 300, .height = 90});
    bind(cb_ok, "clicked", &w_pick::ok);
  }
  void ok() { close_with_return(Value("ACTIVE")); }
};

struct FakeChannel : Channel {
  std::deque<std::string> in;
  std::vector<Json> out;
  std::optional<std::string> receive() override {
    if (in.empty()) return std::nullopt;
    std::string s = in.front();
    in.pop_front();
    return s;
  }
  void send(const std::string& line) override {
    EXPECT_EQ(line.find('\n'), std::string::npos);
    out.push_back(Json::parse(line));
  }
  std::vector<Json> of(const std::string& t) const {
    std::vector<Json> r;
    for (const Json& m : out)
      if (m["t"] == t) r.push_back(m);
    return r;
  }
};

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Runtime& rt = rt::runtime();
    rt.reset();
    if (!rt.has_window_class("w_probe")) {
      rt.register_window_class<w_probe>("w_probe");
      rt.register_window_class<w_pick>("w_pick");
    }
    session = std::make_unique<Session>(channel, FrameInfo{"PRODDB", "PRODDB1", "SYSTEM", [] { return "2026-12-20 10:00:00"; }});
    window = &driver.open_as<w_probe>("w_probe");
    session->flush();
    id = channel.of("window").at(0)["window"]["id"].get<int>();
    channel.out.clear();
  }
  void TearDown() override {
    session.reset();
    rt::runtime().reset();
  }
  // Sends one message with the window's number.
  void act(Json m) {
    m["w"] = id;
    session->handle(m.dump());
  }
  // The change of one control the last action sent; null when none.
  Json change_of(const std::string& path) const {
    for (const Json& m : channel.out)
      if (m["t"] == "control" && m["c"] == path) return m["set"];
    return Json();
  }

  FakeChannel channel;
  rt::Driver driver;
  std::unique_ptr<Session> session;
  w_probe* window = nullptr;
  int id = 0;
};

TEST_F(SessionTest, TheWindowIsSentInPixelsWithEveryControl) {
  session->redraw();
  const Json model = channel.of("model").at(0);
  EXPECT_EQ(model["frame"]["title"], "Orvex - PRODDB : PRODDB1 : SYSTEM");
  EXPECT_EQ(model["frame"]["clock"], "2026-12-20 10:00:00");
  const Json& w = model["windows"].at(0);
  EXPECT_EQ(w["title"], "Probe");
  EXPECT_EQ(w["width"], 700);   // 3200 units * 7/32
  EXPECT_EQ(w["height"], 500);  // 2000 units / 4
  std::map<std::string, Json> controls;
  for (const Json& c : w["controls"]) controls[c["path"]] = c;
  EXPECT_EQ(controls["st_1"]["text"], "Name :");
  EXPECT_EQ(controls["st_1"]["x"], 7);
  EXPECT_EQ(controls["st_1"]["font"]["face"], "Tahoma");
  EXPECT_EQ(controls["rb_a"]["group"], "gb_1");
  EXPECT_EQ(controls["rb_a"]["checked"], true);
  EXPECT_EQ(controls["ddlb_kind"]["items"], Json({"ALL", "ACTIVE"}));
  EXPECT_EQ(controls["em_sec"]["mask"], "###");
  EXPECT_EQ(controls["tab_1"]["pages"], Json({"tab_1.tp_a", "tab_1.tp_b"}));
  EXPECT_EQ(controls["tab_1.tp_b"]["parent"], "tab_1");
  const Json& grid = controls["dw_list"];
  EXPECT_EQ(grid["rowcount"], 250);
  EXPECT_EQ(grid["columns"].at(1)["header"], Json({"SQL", "Text"}));
  EXPECT_EQ(grid["columns"].at(0)["editable"], false);
  EXPECT_EQ(grid["totals"].at(0)["cells"].at(0), "31,375,000");
  EXPECT_FALSE(grid.contains("rows"));
}

// Each action reaches the runtime and comes back as the change of the
// control it changed, and nothing else of it.
TEST_F(SessionTest, ActionsChangeTheRuntimeAndSendTheirChanges) {
  struct Case {
    Json action;
    std::string path;
    Json expected;  // the keys of the change that must hold these values
  };
  const std::vector<Case> cases{
      {{{"t", "click"}, {"c", "cbx_auto"}}, "cbx_auto", {{"checked", true}}},
      {{{"t", "set"}, {"c", "sle_name"}, {"text", "SCOTT"}}, "sle_name", {{"text", "SCOTT"}}},
      {{{"t", "check"}, {"c", "rb_b"}, {"on", true}}, "rb_b", {{"checked", true}}},
      {{{"t", "pick"}, {"c", "ddlb_kind"}, {"item", "ACTIVE"}}, "ddlb_kind", {{"selected", 2}, {"text", "ACTIVE"}}},
      {{{"t", "spin"}, {"c", "em_sec"}, {"steps", 1}}, "em_sec", {{"text", "21"}}},
      {{{"t", "tab"}, {"c", "tab_1"}, {"page", 2}}, "tab_1", {{"selected", 2}}},
      {{{"t", "row"}, {"c", "dw_list"}, {"row", 7}}, "dw_list", {{"row", 7}}},
      {{{"t", "edit"}, {"c", "dw_list"}, {"row", 3}, {"column", "sql_text"}, {"text", "SELECT 2"}}, "dw_list", {{"row", 3}}},
  };
  for (const Case& c : cases) {
    channel.out.clear();
    act(c.action);
    SCOPED_TRACE(c.action.dump());
    EXPECT_TRUE(channel.of("error").empty()) << channel.out.front().dump();
    const Json set = change_of(c.path);
    for (auto it = c.expected.begin(); it != c.expected.end(); ++it) EXPECT_EQ(set[it.key()], it.value());
    EXPECT_FALSE(set.contains("x"));
    EXPECT_EQ(channel.out.back()["t"], "done");
  }
  EXPECT_EQ(window->dw_list.getitemstring(3, "sql_text").as_text(), "SELECT 2");
  EXPECT_EQ(window->sle_name.text(), "SCOTT");
  EXPECT_FALSE(window->rb_a.checked());
}

TEST_F(SessionTest, KeysReachTheWindowAndTabMovesTheFocusInTabOrder) {
  act({{"t", "key"}, {"c", ""}, {"key", "F3"}});
  EXPECT_EQ(window->keys, std::vector<long>{static_cast<long>(rt::KeyCode::F3)});
  act({{"t", "key"}, {"c", ""}, {"key", "Tab"}});
  EXPECT_TRUE(window->sle_name.has_focus());
  act({{"t", "key"}, {"c", ""}, {"key", "Tab"}});
  EXPECT_TRUE(window->cbx_auto.has_focus());
  act({{"t", "key"}, {"c", ""}, {"key", "Shift+Tab"}});
  act({{"t", "key"}, {"c", ""}, {"key", "Shift+Tab"}});
  EXPECT_TRUE(window->dw_list.has_focus());  // around the start, to the last
}

TEST_F(SessionTest, WindowsMoveResizeAndClose) {
  act({{"t", "resize"}, {"width", 350}, {"height", 250}});
  EXPECT_EQ(window->width(), 1600);
  EXPECT_EQ(window->height(), 1000);
  EXPECT_EQ(channel.of("window_set").at(0)["set"]["width"], 350);
  act({{"t", "move"}, {"x", 70}, {"y", 25}});
  EXPECT_EQ(window->x(), 320);
  act({{"t", "maximize"}, {"width", 700}, {"height", 400}});
  EXPECT_EQ(window->window_state(), rt::WindowState::Maximized);
  channel.out.clear();
  act({{"t", "close"}});
  ASSERT_EQ(channel.of("closed").size(), 1u);
  EXPECT_EQ(channel.of("closed").at(0)["w"], id);
  EXPECT_TRUE(rt::runtime().windows().empty());
}

TEST_F(SessionTest, RowRangesAreSentByRequestAndKeptWithinTheRows) {
  act({{"t", "rows"}, {"c", "dw_list"}, {"from", 240}, {"count", 100}});
  const Json reply = channel.of("rows").at(0);
  EXPECT_EQ(reply["from"], 240);
  ASSERT_EQ(reply["rows"].size(), 11u);
  EXPECT_EQ(reply["rows"].at(0)["cells"], Json({"240,000", "<img src=x onerror=alert(1)>"}));
  EXPECT_EQ(reply["version"], channel.of("rows").at(0)["version"]);
  // A change of the rows changes the version the page holds them under.
  const Json before = reply["version"];
  act({{"t", "edit"}, {"c", "dw_list"}, {"row", 1}, {"column", "sql_text"}, {"text", "x"}});
  EXPECT_NE(change_of("dw_list")["version"], before);
}

TEST_F(SessionTest, AMessageBoxWaitsForTheAnswer) {
  channel.in = {R"({"t":"click","w":1,"c":"cb_ask"})", R"({"t":"answer","button":"No"})"};
  act({{"t", "click"}, {"c", "cb_ask"}});
  const auto boxes = channel.of("box");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]["title"], "확인");
  EXPECT_EQ(boxes[0]["buttons"], Json({"Yes", "No"}));
  // Another action while the box waits is refused; the answer is taken.
  EXPECT_EQ(channel.of("error").at(0)["text"], "a message box waits for its answer");
  EXPECT_EQ(window->answered, 2);
}

TEST_F(SessionTest, AModalWindowTakesTheActionsUntilItCloses) {
  channel.in = {R"({"t":"click","w":1,"c":"sle_name"})", R"({"t":"click","w":2,"c":"cb_ok"})"};
  act({{"t", "click"}, {"c", "cb_modal"}});
  const auto opened = channel.of("window");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["window"]["modal"], true);
  EXPECT_EQ(channel.of("error").at(0)["text"], "w_pick is open: it takes the user's actions first");
  EXPECT_EQ(window->picked, "ACTIVE");
  EXPECT_EQ(channel.of("closed").size(), 1u);
}

TEST_F(SessionTest, RuntimeErrorsClipboardAndFilesAreSent) {
  act({{"t", "click"}, {"c", "cb_fail"}});
  const Json error = channel.of("runtime_error").at(0);
  EXPECT_EQ(error["number"], rt::kDivisionByZero);
  EXPECT_EQ(error["script"], "w_probe.cb_fail.clicked");
  act({{"t", "click"}, {"c", "cb_copy"}});
  EXPECT_EQ(channel.of("clipboard").at(0)["text"], "SELECT 1 FROM DUAL");
  const Json file = channel.of("file").at(0);
  EXPECT_EQ(file["path"], "/tmp/orvex-root/report/sqlmon.html");
  EXPECT_EQ(file["name"], "sqlmon.html");
}

TEST_F(SessionTest, MalformedAndUnknownMessagesAreAnsweredWithAnError) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"not json", "the message is no JSON object"},
      {"[1,2]", "the message is no JSON object"},
      {R"({"c":"cbx_auto"})", "the message has no type \"t\""},
      {R"({"t":7})", "the message has no type \"t\""},
      {R"({"t":"explode"})", "unknown message type \"explode\""},
      {R"({"t":"click","w":1})", "\"click\" needs a control \"c\""},
      {R"({"t":"click","w":99,"c":"cbx_auto"})", "no open window 99"},
      {R"({"t":"click","w":1,"c":"cb_none"})", "no control cb_none on w_probe"},
      {R"({"t":"row","w":1,"c":"dw_list","row":251})", "w_probe.dw_list has no row 251"},
      {R"({"t":"pick","w":1,"c":"ddlb_kind","item":"NONE"})", "no item \"NONE\" in w_probe.ddlb_kind"},
      {R"({"t":"answer","button":1})", "no message box waits for an answer"},
  };
  for (const auto& [line, text] : cases) {
    channel.out.clear();
    session->handle(line);
    SCOPED_TRACE(line);
    ASSERT_FALSE(channel.of("error").empty());
    EXPECT_EQ(channel.of("error").at(0)["text"], text);
  }
  // The session goes on.
  act({{"t", "click"}, {"c", "cbx_auto"}});
  EXPECT_TRUE(window->cbx_auto.checked());
}

TEST_F(SessionTest, ARefusedTextGivesTheControlItsTextBack) {
  act({{"t", "type"}, {"c", "em_sec"}, {"text", "abc"}});
  EXPECT_FALSE(channel.of("error").empty());
  EXPECT_EQ(change_of("em_sec")["text"], "20");
}

}  // namespace
}  // namespace orvex::web
