#include "apps/orvex/script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <filesystem>
#include <sstream>

#include "apps/orvex/host.h"
#include "apps/orvex/plot.h"
#include "apps/orvex/print.h"
#include "host/app/chooser.h"
#include "host/app/w_zr_frame.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"

namespace orvex::cli {

namespace {

using Args = std::vector<std::string>;

// How a command takes its last argument: a word like the others, the rest
// of the line as a text (enclosing double quotes taken off), or the rest of
// the line as it stands (a statement).
enum class Last { Word, Text, Verbatim };

struct Command {
  std::string_view name;
  std::string_view usage;      // the arguments, as the README lists them
  std::size_t min_args, max_args;
  Last last;
  void (*run)(Script&, const Args&);
};

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The next blank-separated word of s, taken off its front.
std::string_view next_word(std::string_view& s) {
  s = trim(s);
  std::size_t end = 0;
  while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
  std::string_view w = s.substr(0, end);
  s.remove_prefix(end);
  return w;
}

std::string unquote(std::string_view s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// --- argument values --------------------------------------------------------

long whole_number(const std::string& text, std::string_view what) {
  double d = 0;
  if (!rt::parse_number(text, d) || d < 1 || d != std::floor(d) || d > 1e9)
    throw ScriptError(std::string(what) + " must be a whole number from 1, not '" + text + "'");
  return static_cast<long>(d);
}

double seconds_of(const std::string& text) {
  double d = 0;
  if (!rt::parse_number(text, d) || !std::isfinite(d) || d < 0 || d > 1e7)
    throw ScriptError("SECONDS must be a number of seconds from 0 to 10000000, not '" + text + "'");
  return d;
}

// --- grids ------------------------------------------------------------------

dw::DataWindowControl& grid(Script& s, const std::string& path) {
  rt::Control& c = s.driver().control(path);
  auto* g = dynamic_cast<dw::DataWindowControl*>(&c);
  if (g == nullptr) throw ScriptError(c.path() + " is a " + c.class_name() + ", not a grid");
  return *g;
}

// The grid's row, checked to be one it shows, on a grid the user can reach.
long row_of(const dw::DataWindowControl& g, const std::string& text) {
  const long row = whole_number(text, "ROW");
  if (row > g.rowcount())
    throw ScriptError(g.path() + " has no row " + text + " (it shows " + std::to_string(g.rowcount()) + ")");
  if (!g.usable()) throw ScriptError(g.path() + " is not shown or not enabled");
  return row;
}

void shows(const dw::DataWindowControl& g, const std::string& name, std::string_view what) {
  const std::vector<std::string> names = g.shown_names();
  if (std::find(names.begin(), names.end(), name) == names.end())
    throw ScriptError(g.path() + " shows no " + std::string(what) + " " + name);
}

// The user's action on the grid; the checks before it give the reason when
// it cannot be done.
void done(bool ok, const dw::DataWindowControl& g) {
  if (!ok) throw ScriptError("the user cannot do that on " + g.path());
}

// --- the commands -------------------------------------------------------------

void cmd_open(Script& s, const Args& a) { s.host().open_sheet(a[0]); }
void cmd_set(Script& s, const Args& a) { s.driver().set(a[0], a[1]); }
void cmd_click(Script& s, const Args& a) { s.driver().click(a[0]); }
void cmd_pick(Script& s, const Args& a) { s.driver().pick(a[0], a[1]); }
void cmd_select(Script& s, const Args&) { s.host().select(); }
void cmd_tab(Script& s, const Args& a) { s.driver().tab(a[0], whole_number(a[1], "N")); }
void cmd_wait(Script& s, const Args& a) { s.host().wait(seconds_of(a[0])); }
void cmd_answer(Script& s, const Args& a) { s.driver().answer(a[0]); }

void cmd_check(Script& s, const Args& a) {
  if (a[1] != "on" && a[1] != "off") throw ScriptError("check takes on or off, not '" + a[1] + "'");
  s.driver().check(a[0], a[1] == "on");
}

void cmd_key(Script& s, const Args& a) {
  if (a.size() == 1) s.driver().key("", a[0]);
  else s.driver().key(a[0], a[1]);
}

void cmd_row(Script& s, const Args& a) {
  dw::DataWindowControl& g = grid(s, a[0]);
  done(g.user_select_row(row_of(g, a[1])), g);
}

void cmd_button(Script& s, const Args& a) {
  dw::DataWindowControl& g = grid(s, a[0]);
  if (a[1] == "0") {  // a button below the rows, in a total line
    if (!g.usable()) throw ScriptError(g.path() + " is not shown or not enabled");
    if (!g.button_shown(0, a[2])) throw ScriptError(g.path() + " has no button " + a[2] + " below its rows");
    done(g.user_click_button(0, a[2]), g);
    return;
  }
  const long row = row_of(g, a[1]);
  // A button of a summary band below the rows is pressed for a row too.
  if (g.button_shown(0, a[2])) {
    if (!g.usable()) throw ScriptError(g.path() + " is not shown or not enabled");
    done(g.user_click_button(row, a[2]), g);
    return;
  }
  shows(g, a[2], "button");
  if (!g.button_shown(row, a[2])) throw ScriptError(a[2] + " is not shown in row " + a[1] + " of " + g.path());
  done(g.user_click_button(row, a[2]), g);
}

void cmd_dblclick(Script& s, const Args& a) {
  dw::DataWindowControl& g = grid(s, a[0]);
  const long row = row_of(g, a[1]);
  if (a.size() > 2) shows(g, a[2], "column");
  done(g.user_double_click_row(row, a.size() > 2 ? a[2] : std::string()), g);
}

void cmd_menu(Script& s, const Args& a) {
  dw::DataWindowControl& plain = grid(s, a[0]);
  auto* host_grid = dynamic_cast<app::uo_datawindow*>(&plain);
  if (host_grid == nullptr || !plain.has_callmenu())
    throw ScriptError(plain.path() + " is a plain DataWindow control: it has no popup menu");
  app::uo_datawindow& g = *host_grid;
  const long row = row_of(g, a[1]);
  std::string entries;
  for (const app::CallMenuEntry& e : app::uo_datawindow::callmenu_entries()) {
    if (e.calltype == a[2]) {
      done(g.user_menu(row, a[2]), g);
      return;
    }
    entries += (entries.empty() ? "" : ", ") + e.calltype;
  }
  throw ScriptError("the popup menu has no " + a[2] + " (it has " + entries + ")");
}

void cmd_edit(Script& s, const Args& a) {
  dw::DataWindowControl& g = grid(s, a[0]);
  const long row = row_of(g, a[1]);
  if (g.column_number(a[2]) == 0) throw ScriptError(g.path() + " has no column " + a[2]);
  shows(g, a[2], "column");
  if (!g.user_can_edit(a[2])) throw ScriptError(a[2] + " of " + g.path() + " cannot be edited");
  done(g.user_edit(row, a[2], a[3]), g);
}

void cmd_print(Script& s, const Args& a) {
  const rt::Control& c = s.driver().control(a[0]);
  if (a.size() == 2) {
    if (a[1] != "look") throw ScriptError("print takes GRID|CONTROL [look], not " + a[1]);
    print_look(c, s.out());
    return;
  }
  if (const auto* g = dynamic_cast<const dw::DataWindowControl*>(&c)) print_grid(*g, s.out());
  else print_control(c, s.out());
}

void cmd_plot(Script& s, const Args& a) { plot_grid(grid(s, a[0]), a[1], s.host().root(), s.out()); }

void cmd_choose(Script& s, const Args& a) { s.choose_next(a[0]); }

void cmd_graphtype(Script&, const Args&) {
  bool done = false;
  rt::runtime().user_action([&] { done = app::frame().changegraphtype(); });
  if (!done) throw ScriptError("the active sheet has no graph-type command");
}

void cmd_windows(Script& s, const Args&) {
  const rt::Window* active = rt::runtime().active_window();
  for (const rt::Window* w : rt::runtime().windows()) {
    std::vector<std::string> f{"window: " + w->class_name(), w->title()};
    if (w == active) f.push_back("active");
    print_fields(f, s.out());
  }
}

// A text of several lines is printed a line at a time, each after the
// prefix; a line end (CR LF, LF or CR) ends a printed line.
void cmd_clipboard(Script& s, const Args&) {
  const std::string& text = rt::runtime().clipboard();
  std::size_t start = 0;
  do {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    s.out() << "clipboard: " << text.substr(start, end - start) << '\n';
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  } while (start < text.size());
}

void cmd_messages(Script& s, const Args&) {
  const auto& all = rt::runtime().messages();
  if (s.messages_seen >= all.size()) s.out() << "messages: none\n";
  for (; s.messages_seen < all.size(); ++s.messages_seen) print_message(all[s.messages_seen], s.out());
}

void cmd_files(Script& s, const Args&) {
  namespace fs = std::filesystem;
  const fs::path root = s.host().root();
  std::vector<std::string> files;
  std::error_code ec;
  if (fs::is_directory(root, ec))
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(root).generic_string());
  std::sort(files.begin(), files.end());
  if (files.empty()) s.out() << "files: none\n";
  for (const std::string& f : files) s.out() << "file: " << f << '\n';
}

bool is_query(std::string_view sql) {
  std::string_view t = sql;
  while (!t.empty() && t.front() == '(') t = trim(t.substr(1));
  std::string first(next_word(t));
  for (char& c : first) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return first == "SELECT" || first == "WITH";
}

void cmd_sql(Script& s, const Args& a) {
  db::Transaction& db = s.host().database();
  if (is_query(a[0])) {
    // The result is printed whole or not at all.
    std::ostringstream text;
    QueryPrinter printer(text);
    if (!db.retrieve(a[0], {}, printer)) throw ScriptError(db.last_error().text);
    s.out() << text.str();
  } else {
    if (!db.execute(a[0])) throw ScriptError(db.last_error().text);
    s.out() << "ok\n";
  }
}

constexpr Command kCommands[] = {
    {"open", "WINDOW", 1, 1, Last::Word, cmd_open},
    {"set", "CONTROL TEXT", 2, 2, Last::Text, cmd_set},
    {"check", "CONTROL on|off", 2, 2, Last::Word, cmd_check},
    {"click", "CONTROL", 1, 1, Last::Word, cmd_click},
    {"pick", "CONTROL ITEM", 2, 2, Last::Text, cmd_pick},
    {"key", "[CONTROL] KEY", 1, 2, Last::Word, cmd_key},
    {"select", "", 0, 0, Last::Word, cmd_select},
    {"tab", "CONTROL N", 2, 2, Last::Word, cmd_tab},
    {"row", "GRID N", 2, 2, Last::Word, cmd_row},
    {"button", "GRID ROW BUTTON", 3, 3, Last::Word, cmd_button},
    {"dblclick", "GRID ROW [COLUMN]", 2, 3, Last::Word, cmd_dblclick},
    {"edit", "GRID ROW COLUMN TEXT", 4, 4, Last::Text, cmd_edit},
    {"menu", "GRID ROW CALLTYPE", 3, 3, Last::Word, cmd_menu},
    {"wait", "SECONDS", 1, 1, Last::Word, cmd_wait},
    {"answer", "BUTTON", 1, 1, Last::Text, cmd_answer},
    {"choose", "TEXT", 1, 1, Last::Text, cmd_choose},
    {"graphtype", "", 0, 0, Last::Word, cmd_graphtype},
    {"print", "GRID|CONTROL [look]", 1, 2, Last::Word, cmd_print},
    {"plot", "GRID FILE", 2, 2, Last::Word, cmd_plot},
    {"windows", "", 0, 0, Last::Word, cmd_windows},
    {"clipboard", "", 0, 0, Last::Word, cmd_clipboard},
    {"messages", "", 0, 0, Last::Word, cmd_messages},
    {"files", "", 0, 0, Last::Word, cmd_files},
    {"sql", "STATEMENT", 1, 1, Last::Verbatim, cmd_sql},
};

const Command* find_command(std::string_view name) {
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

std::string usage_of(const Command& c) {
  return std::string(c.name) + (c.usage.empty() ? "" : " ") + std::string(c.usage);
}

}  // namespace

std::vector<std::string> command_usages() {
  std::vector<std::string> out;
  for (const Command& c : kCommands) out.push_back(usage_of(c));
  return out;
}

std::optional<Line> parse_line(std::string_view text) {
  std::string_view rest = trim(text);
  if (rest.empty() || rest.front() == '#') return std::nullopt;
  Line line;
  line.command = std::string(next_word(rest));
  const Command* c = find_command(line.command);
  if (c == nullptr) throw ScriptError("unknown command '" + line.command + "'");
  const std::size_t words = c->last == Last::Word ? c->max_args : c->max_args - 1;
  while (line.args.size() < words && !trim(rest).empty()) line.args.emplace_back(next_word(rest));
  rest = trim(rest);
  if (!rest.empty()) {
    if (c->last == Last::Text) line.args.push_back(unquote(rest));
    else line.args.emplace_back(rest);  // a statement, or one word too many (refused below)
  }
  if (line.args.size() < c->min_args || line.args.size() > c->max_args)
    throw ScriptError("usage: " + usage_of(*c));
  return line;
}

namespace {

// The length of the UTF-8 character at `i`, 0 when the bytes there are no
// character: a stray continuation byte, a cut sequence, an overlong form, a
// surrogate or a code point above U+10FFFF.
std::size_t utf8_char_at(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return 1;
  // The bytes that follow the first, the least code point of that length,
  // the first byte's bits.
  const auto [n, min, first] = (b & 0xE0) == 0xC0   ? std::tuple{1u, 0x80u, b & 0x1Fu}
                               : (b & 0xF0) == 0xE0 ? std::tuple{2u, 0x800u, b & 0x0Fu}
                               : (b & 0xF8) == 0xF0 ? std::tuple{3u, 0x10000u, b & 0x07u}
                                                    : std::tuple{0u, 0u, 0u};
  if (n == 0) return 0;
  unsigned cp = first;
  if (i + n >= s.size()) return 0;
  for (std::size_t k = 1; k <= n; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3Fu);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n + 1;
}

// The text with every byte that is not part of a UTF-8 character written
// as \xNN; empty when it is all UTF-8.
std::string non_utf8_shown(std::string_view s) {
  std::string out;
  bool bad = false;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = utf8_char_at(s, i);
    if (n == 0) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(s[i]));
      out += hex;
      bad = true;
      ++i;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return bad ? out : std::string();
}

}  // namespace

Script::Script(Host& host, std::ostream& out)
    : messages_seen(rt::runtime().messages().size()),
      host_(host),
      out_(out),
      boxes_shown_(rt::runtime().messages().size()),
      errors_seen_(rt::runtime().errors().size()) {
  // A chooser that opens takes the next `choose` answer; without one it is
  // left to close as a user cancelling it.
  rt::runtime().set_modal_handler("", [this](rt::Window& w) { answer_chooser(w); });
}

Script::~Script() { rt::runtime().set_modal_handler("", nullptr); }

void Script::choose_next(std::string text) { choices_.push_back(std::move(text)); }

void Script::answer_chooser(rt::Window& w) {
  auto* chooser = dynamic_cast<app::Chooser*>(&w);
  if (chooser == nullptr || choices_.empty()) return;
  const std::string text = choices_.front();
  choices_.pop_front();
  if (chooser->choose(text)) return;
  std::string offered;
  for (const std::string& e : chooser->entries()) offered += (offered.empty() ? "" : ", ") + e;
  chooser_error_ = w.class_name() + " offers no '" + text + "' (it offers " + (offered.empty() ? "nothing" : offered) +
                   "); cancelled";
}

bool Script::run_line(std::string_view text) {
  // The line as an error echoes it: cut to a readable length, and a byte
  // that is no text shown by its value.
  const std::string bad_bytes = non_utf8_shown(trim(text));
  const std::string shown = cut_text(bad_bytes.empty() ? trim(text) : std::string_view(bad_bytes));
  std::vector<std::string> reasons;
  if (!bad_bytes.empty()) {
    reasons.push_back("not UTF-8 text (a script is read as UTF-8)");
  } else {
    try {
      if (std::optional<Line> line = parse_line(text)) find_command(line->command)->run(*this, line->args);
    } catch (const std::exception& e) {
      reasons.push_back(e.what());
    }
  }
  // The message boxes the line raised, as they popped up, before what went
  // wrong.
  const auto& boxes = rt::runtime().messages();
  for (; boxes_shown_ < boxes.size(); ++boxes_shown_) print_message(boxes[boxes_shown_], out_);
  if (!chooser_error_.empty()) {
    reasons.push_back(chooser_error_);
    chooser_error_.clear();
  }
  // A script of a sheet that failed while the line ran.
  const auto& errors = rt::runtime().errors();
  for (; errors_seen_ < errors.size(); ++errors_seen_) {
    const rt::ErrorRecord& e = errors[errors_seen_];
    reasons.push_back("runtime error " + std::to_string(e.number) + (e.script.empty() ? "" : " in " + e.script) +
                      ": " + e.text);
  }
  for (const std::string& reason : reasons) out_ << "error: " << shown << ": " << reason << '\n';
  out_.flush();
  return reasons.empty();
}

int Script::run(std::istream& in) {
  int failed = 0;
  std::string text;
  for (bool first = true; std::getline(in, text); first = false) {
    // A byte-order mark some editors write at the start of a UTF-8 file.
    if (first && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (!run_line(text)) ++failed;
  }
  return failed;
}

}  // namespace orvex::cli
