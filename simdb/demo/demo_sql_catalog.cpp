// The statements in the demo's shared pools, read from sql_catalog.txt (the
// file's own comment describes its form): each statement's text, plan and
// what one execution costs. The file is read once per process.

#include <charconv>
#include <map>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "simdb/demo/demo_build.h"
#include "simdb/demo/sql_catalog.txt.h"

namespace orvex::simdb::demo {

// Turns the catalog's text into Statement records. read_sql_catalog cuts the text into blocks,
// each begun by an unindented "statement" line; expand makes one or more statements of a block by
// filling in the {name} places, and statement() parses the finished lines. The ids are hashed
// last, from the joined text. A Reader goes along through the parsing, so that a mistake in the
// file throws std::runtime_error with file and line, while get, a linear search by key, throws
// std::logic_error when the code asks for an unknown key.
const Statement& SqlCatalog::get(const std::string& key) const {
  for (const Statement& s : statements) {
    if (s.key == key) return s;
  }
  throw std::logic_error("demo instance: no statement " + key);
}

// The mask clears the low three bits and limits the offset, so the address is a multiple of 8 from
// 0x60000000 to 0x7FFFFFF8. Mixing in the instance gives one statement a different address on
// instances 1, 2 and 3: an id_value of 0 on instance 1 gives 0x60000000 + 0x1E3779B8 = 0x7E3779B8.
std::string cursor_address(const Statement& s, int inst) {
  return raw_address(0x0000000060000000ULL +
                     ((s.id_value ^ (0x9E3779B9ULL * static_cast<unsigned>(inst))) & 0x1FFFFFF8ULL));
}

// The low 32 bits of the id, which a double holds exactly; an id of 0x100000005 gives 5.
double hash_value(const Statement& s) { return static_cast<double>(s.id_value & 0xFFFFFFFFULL); }

namespace {

// A line of the file, with its number for the messages.
struct Line {
  // Counted from 1 and kept when names are replaced, so a mistake in a variant points at the
  // template's line.
  int number = 0;
  std::string text;
};

// What a mistake in the file says: the file, the line and what is wrong.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  // Callers count on this never returning: they go on without a check of their own, and a switch
  // case may end in it without a break.
  [[noreturn]] void fail(int line, const std::string& what) const {
    throw std::runtime_error(file_ + ":" + std::to_string(line) + ": " + what);
  }

  // A number of type T (a whole number when T is), the whole of `text`.
  template <typename T>
  T number(int line, std::string_view text, std::string_view what) const {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end must be reached, or "12x" would pass as 12 and "2.5" as the whole number 2. A value
    // too large for T comes back as an error code and gets the same message.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
      fail(line, std::string(what) + (std::is_integral_v<T> ? " is not a whole number: \"" : " is not a number: \"") +
                     std::string(text) + "\"");
    }
    return v;
  }

 private:
  std::string file_;
};

std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  // A blank string has no first character to cut at, and substr(npos) would throw.
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool indented(const std::string& line) { return line[0] == ' ' || line[0] == '\t'; }

// The line's first word, and the rest after it.
std::pair<std::string_view, std::string_view> split_word(std::string_view s) {
  s = trimmed(s);
  // Only a space ends a word, a tab inside stays part of it. "second plan 2" gives "second" and
  // "plan 2".
  const auto space = s.find(' ');
  if (space == std::string_view::npos) return {s, {}};
  return {s.substr(0, space), trimmed(s.substr(space + 1))};
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  // The rest comes back trimmed, so a run of spaces makes no empty words, and an empty word means
  // the end.
  for (auto [word, rest] = split_word(s); !word.empty(); std::tie(word, rest) = split_word(rest)) {
    out.push_back(word);
  }
  return out;
}

// `{name}` replaced by its value in `values`; an unknown name or an unclosed
// brace is a mistake.
std::string substituted(const Reader& r, const Line& line, const std::map<std::string, std::string>& values) {
  std::string out;
  std::string_view s = line.text;
  // The search goes on behind each replaced name, so a brace inside a value is not looked at
  // again. "q{n}_x" with n = 3 becomes "q3_x"; a "}" without a "{" before it is copied as it is.
  for (auto open = s.find('{'); open != std::string_view::npos; open = s.find('{')) {
    const auto close = s.find('}', open);
    if (close == std::string_view::npos) r.fail(line.number, "\"{\" without \"}\"");
    const std::string name(s.substr(open + 1, close - open - 1));
    const auto v = values.find(name);
    if (v == values.end()) r.fail(line.number, "no value for {" + name + "}");
    out.append(s.substr(0, open)).append(v->second);
    s.remove_prefix(close + 1);
  }
  return out.append(s);
}

// A variant list: values separated by spaces, or a range "first..last" of
// whole numbers.
std::vector<std::string> variant_values(const Reader& r, const Line& line, std::string_view list) {
  std::vector<std::string> out;
  // Only a list without spaces can be a range: "1..3" gives 1, 2 and 3, while "a..b c" is two
  // plain values. The numbers are written anew, so "01..03" also gives 1, 2 and 3.
  if (const auto dots = list.find(".."); dots != std::string_view::npos && list.find(' ') == std::string_view::npos) {
    const int first = r.number<int>(line.number, list.substr(0, dots), "the range's start");
    const int last = r.number<int>(line.number, list.substr(dots + 2), "the range's end");
    if (last < first) r.fail(line.number, "the range ends before it starts");
    for (int v = first; v <= last; ++v) out.push_back(std::to_string(v));
    return out;
  }
  for (std::string_view w : words(list)) out.emplace_back(w);
  if (out.empty()) r.fail(line.number, "\"vary\" without a name and values");
  return out;
}

void set_work(const Reader& r, const Line& line, std::string_view figures, Workload& w) {
  // Maps each name allowed in the file to the member it sets, so a new figure needs an entry here
  // as well as a member.
  const std::map<std::string_view, double Workload::*> fields = {
      {"execs_per_hour", &Workload::execs_per_hour},
      {"elapsed_us", &Workload::elapsed_us},
      {"cpu_share", &Workload::cpu_share},
      {"io_share", &Workload::io_share},
      {"cluster_share", &Workload::cluster_share},
      {"concurrency_share", &Workload::concurrency_share},
      {"application_share", &Workload::application_share},
      {"gets", &Workload::gets},
      {"read_share", &Workload::read_share},
      {"rows", &Workload::rows},
      {"second_share", &Workload::second_share},
  };
  for (std::string_view pair : words(figures)) {
    const auto eq = pair.find('=');
    // Without a "=" eq is npos and the whole word is looked up, so the test below must check eq
    // too: a bare "gets" would be found.
    const auto field = fields.find(pair.substr(0, eq));
    if (eq == std::string_view::npos || field == fields.end()) {
      r.fail(line.number, "not a figure of the work: \"" + std::string(pair) + "\"");
    }
    // Figures not named keep what they had, so several "work" lines add up, and of a figure given
    // twice the last counts.
    w.*(field->second) = r.number<double>(line.number, pair.substr(eq + 1), pair.substr(0, eq));
  }
}

// "DEPTH OPERATION | field value | ...".
PlanLine plan_line(const Reader& r, const Line& line, std::string_view text) {
  // "2 TABLE ACCESS | options FULL | rows 100" gives depth 2, the operation "TABLE ACCESS",
  // options "FULL" and a cardinality of 100. The text is cut at each bar first, so a value can't
  // contain one.
  std::vector<std::string_view> parts;
  for (auto bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|')) {
    parts.push_back(trimmed(text.substr(0, bar)));
    text.remove_prefix(bar + 1);
  }
  // What follows the last bar, or the whole text if there is none, so parts[0] exists. A bar at
  // the end leaves an empty part, which fails below as a field without a value.
  parts.push_back(trimmed(text));
  const auto [depth, operation] = split_word(parts[0]);
  if (operation.empty()) r.fail(line.number, "a plan line is \"DEPTH OPERATION | field value ...\"");
  PlanLine p = L(r.number<int>(line.number, depth, "the plan line's depth"), std::string(operation));
  const std::map<std::string_view, std::string PlanLine::*> texts = {
      {"options", &PlanLine::options},
      {"object", &PlanLine::object},
      {"alias", &PlanLine::alias},
      {"access", &PlanLine::access_predicates},
      {"filter", &PlanLine::filter_predicates},
      {"start", &PlanLine::partition_start},
      {"stop", &PlanLine::partition_stop},
      {"node", &PlanLine::object_node},
      {"tag", &PlanLine::other_tag},
      {"distribution", &PlanLine::distribution},
  };
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const auto [field, value] = split_word(parts[i]);
    if (value.empty()) r.fail(line.number, "plan field \"" + std::string(field) + "\" without a value");
    if (const auto t = texts.find(field); t != texts.end()) {
      p.*(t->second) = value;
    } else if (field == "rows") {
      p.cardinality = r.number<double>(line.number, value, "rows");
    } else if (field == "cost") {
      p.cost = r.number<double>(line.number, value, "cost");
    } else if (field == "search") {
      p.search_columns = r.number<int>(line.number, value, "search");
    } else {
      r.fail(line.number, "not a plan field: \"" + std::string(field) + "\"");
    }
  }
  return p;
}

// One statement from its lines, every `{name}` already replaced.
Statement statement(const Reader& r, const std::vector<Line>& lines) {
  Statement s;
  // The key is all that follows the first word, spaces included.
  s.key = std::string(split_word(lines[0].text).second);
  enum class Section { none, text, plan, second_plan } section = Section::none;
  std::vector<std::string> text;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const Line& line = lines[i];
    const int n = line.number;
    // An indented line belongs to the section the last unindented line opened, so indentation
    // alone tells content from keywords: a line of SQL may begin with "user" or "plan".
    if (indented(line.text)) {
      const std::string_view content = trimmed(line.text);
      switch (section) {
        case Section::none:
          r.fail(n, "an indented line outside \"text\" or a plan");
        case Section::text:
          text.emplace_back(content);
          break;
        case Section::plan:
          s.plan.push_back(plan_line(r, line, content));
          break;
        case Section::second_plan:
          s.plan_alt.push_back(plan_line(r, line, content));
          break;
      }
      continue;
    }
    // Each unindented line closes the open section; the three headers below open one again.
    section = Section::none;
    const auto [word, rest] = split_word(line.text);
    const std::string value(rest);
    if (word == "user") {
      s.user = value;
    } else if (word == "schema") {
      s.schema = value;
    } else if (word == "module") {
      s.module = value;
    } else if (word == "action") {
      s.action = value;
    } else if (word == "service") {
      s.service = value;
    } else if (word == "command") {
      s.command_type = r.number<int>(n, rest, "the command type");
    } else if (word == "instances") {
      // Replaces the default set rather than adding to it. Instance k is bit k - 1, so "1 3" gives
      // 1 | 4 = 5.
      s.instances = 0;
      for (std::string_view inst : words(rest)) {
        const int k = r.number<int>(n, inst, "an instance");
        if (k < 1 || k > 3) r.fail(n, "no instance " + std::string(inst) + " (the cluster has 1 to 3)");
        s.instances |= 1U << (k - 1);
      }
      if (s.instances == 0) r.fail(n, "\"instances\" names none");
    } else if (word == "program") {
      const auto w = words(rest);
      if (w.size() != 3) r.fail(n, "\"program\" is \"OWNER.PACKAGE ENTRY LINE\"");
      s.program = w[0];
      s.entry = w[1];
      s.program_line = r.number<int>(n, w[2], "the program's line");
    } else if (word == "work") {
      set_work(r, line, rest, s.work);
    } else if (word == "text" && rest.empty()) {
      // The header must stand alone; with words after it the line falls through to the error at
      // the end.
      section = Section::text;
    } else if (word == "plan" && rest.empty()) {
      section = Section::plan;
    } else if (word == "second" && split_word(rest).first == "plan") {
      section = Section::second_plan;
      s.alt_instance = r.number<int>(n, split_word(rest).second, "the second plan's instance");
    } else {
      r.fail(n, "not a statement's line: \"" + line.text + "\"");
    }
  }
  if (s.user.empty()) r.fail(lines[0].number, "statement " + s.key + " has no user");
  if (text.empty()) r.fail(lines[0].number, "statement " + s.key + " has no text");
  // Must come after the loop, since "user" may stand below other lines.
  if (s.schema.empty()) s.schema = s.user;
  // Each line was trimmed and is joined by one space, so moving the indentation leaves the text,
  // and the ids made from it, unchanged. A new line break inside a word does not.
  for (const std::string& t : text) s.text += (s.text.empty() ? "" : " ") + t;
  return s;
}

// A statement's lines, or a template's: with "vary NAME VALUES" lines it
// stands for one statement a variant, the i-th taking every list's i-th
// value. `lines_of` holds the line of every statement so far, by its key.
void expand(const Reader& r, std::vector<Line> block, const std::map<std::string, std::string>& constants,
            std::vector<Statement>& out, std::map<std::string, int>& lines_of) {
  std::vector<std::pair<std::string, std::vector<std::string>>> vary;
  // The "vary" lines leave the block while their lists are collected, as statement() would reject
  // the word. The lists are read before any name is replaced, so "1..{months}" fails as a range.
  std::erase_if(block, [&](const Line& line) {
    const auto [word, rest] = split_word(line.text);
    if (word != "vary" || indented(line.text)) return false;
    const auto [name, list] = split_word(rest);
    vary.emplace_back(std::string(name), variant_values(r, line, list));
    // Equal lengths are what makes list[i] below valid for every list. The lists run side by side
    // and are not combined: n of 1..2 and t of "A B" give (1, A) and (2, B), two statements.
    if (vary.back().second.size() != vary.front().second.size()) {
      r.fail(line.number, "{" + vary.back().first + "} has " + std::to_string(vary.back().second.size()) +
                              " values, {" + vary.front().first + "} " + std::to_string(vary.front().second.size()));
    }
    return true;
  });
  const std::size_t variants = vary.empty() ? 1 : vary.front().second.size();
  for (std::size_t i = 0; i < variants; ++i) {
    std::map<std::string, std::string> values = constants;
    // A variant's value replaces a constant of the same name for this block.
    for (const auto& [name, list] : vary) values[name] = list[i];
    std::vector<Line> lines;
    for (const Line& line : block) lines.push_back({line.number, substituted(r, line, values)});
    out.push_back(statement(r, lines));
    // emplace keeps the first line seen for a key. A template whose name lacks its {name} fails
    // here at its second variant, as both get the same key.
    const auto [seen, added] = lines_of.emplace(out.back().key, lines.front().number);
    if (!added) {
      r.fail(lines.front().number, "statement " + seen->first + " again (line " + std::to_string(seen->second) + ")");
    }
  }
}

}  // namespace

std::vector<Statement> read_sql_catalog(std::string_view text, const std::string& file) {
  const Reader r(file);
  // The partition counts the dictionary lays the partitioned tables out by.
  const std::map<std::string, std::string> constants = {
      {"months", std::to_string(kMonthlyPartitions)},
      {"years", std::to_string(kYearlyPartitions)},
      {"hash", std::to_string(kHashSubpartitions)},
      {"subpartitions", std::to_string(kYearlyPartitions * kHashSubpartitions)},
  };
  std::vector<Statement> out;
  std::map<std::string, int> lines_of;
  std::vector<Line> block;
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string line(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before blank lines and comments are skipped, so the numbers match the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // "#" starts a comment only in the first column; behind an indent it is content. Dropping
    // blank lines here means that indented() gets a first character to test.
    if (trimmed(line).empty() || line[0] == '#') continue;
    if (split_word(line).first == "statement" && !indented(line)) {
      if (split_word(line).second.empty()) r.fail(number, "\"statement\" without a name");
      if (!block.empty()) expand(r, std::move(block), constants, out, lines_of);
      // The block was moved from, and clear() puts it into a known empty state before the next
      // statement's lines.
      block.clear();
    } else if (block.empty()) {
      r.fail(number, "a line before the first \"statement\"");
    }
    block.push_back({number, std::move(line)});
  }
  // The last block has no "statement" line after it to close it.
  if (!block.empty()) expand(r, std::move(block), constants, out, lines_of);
  for (Statement& s : out) {
    // Only the text counts, so two statements with the same text but other users or plans get the
    // same id, and any change to the text changes it.
    s.id_value = hash64(s.text);
    s.sql_id = sql_id_of(s.id_value);
  }
  return out;
}

SqlCatalog build_sql_catalog() {
  // Parsed on the first call and kept until the process ends. If the parsing throws, the static
  // stays unset and the next call tries again.
  static const std::vector<Statement> statements = read_sql_catalog(sql_catalog_txt, "simdb/demo/sql_catalog.txt");
  return {statements};
}

}  // namespace orvex::simdb::demo
