// describe and modify: the grid's object properties by name.

#include <cstdlib>

#include "host/datawindow/datawindow.h"
#include "host/datawindow/names.h"

namespace orvex::dw {

namespace {

bool starts_with_name(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && same_name(s.substr(0, prefix.size()), prefix);
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads a quoted text starting at s[i] (the quote); "~" escapes the next
// character, and ~r ~n ~t stand for a carriage return, line feed and tab.
// Leaves i after the closing quote; false when the text is not closed.
bool read_quoted(std::string_view s, std::size_t& i, std::string& out) {
  const char quote = s[i++];
  while (i < s.size()) {
    const char c = s[i++];
    if (c == quote) return true;
    if (c == '~' && i < s.size()) {
      const char e = s[i++];
      out += e == 'r' ? '\r' : e == 'n' ? '\n' : e == 't' ? '\t' : e;
    } else {
      out += c;
    }
  }
  return false;
}

// Splits a describe request at blanks outside quotes and parentheses.
std::vector<std::string_view> split_properties(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && is_blank(s[i])) ++i;
    if (i == s.size()) break;
    const std::size_t start = i;
    int depth = 0;
    char quote = 0;
    for (; i < s.size(); ++i) {
      const char c = s[i];
      if (quote) {
        if (c == '~')
          ++i;
        else if (c == quote)
          quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')') {
        --depth;
      } else if (depth <= 0 && is_blank(c)) {
        break;
      }
    }
    out.push_back(s.substr(start, i - start));
  }
  return out;
}

const char* coltype_name(Type t) {
  switch (t) {
    case Type::Number: return "number";
    case Type::Date: return "date";
    case Type::Time: return "time";
    case Type::DateTime: return "datetime";
    case Type::Text:
    case Type::TextList: break;
  }
  return "char";
}

bool parse_int(std::string_view s, long& out) {
  s = trim_blanks(s);
  if (s.empty()) return false;
  std::size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (std::size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  out = std::strtol(std::string(s).c_str(), nullptr, 10);
  return true;
}

constexpr const char* kBad = "!";

// The member of Geometry a property names, or nullptr.
int Geometry::*geometry_member(std::string_view prop) {
  if (prop == "x") return &Geometry::x;
  if (prop == "y") return &Geometry::y;
  if (prop == "width") return &Geometry::width;
  if (prop == "height") return &Geometry::height;
  return nullptr;
}

}  // namespace

// A column, computed field or row button by its name, else the header text
// of a column or field by the header's name.
const Geometry* DataWindow::geometry_of(std::string_view object) const {
  for (const Column& c : def_.columns)
    if (same_name(c.name, object)) return &c.geometry;
  for (const Computed& f : def_.computed)
    if (same_name(f.name, object)) return &f.geometry;
  for (const Button& b : def_.buttons)
    if (same_name(b.name, object)) return &b.geometry;
  for (const Item& it : items_) {
    if (!same_name(it.header_name, object)) continue;
    const auto i = static_cast<std::size_t>(it.index);
    if (it.kind == ItemKind::Column) return &def_.columns[i].header_geometry;
    if (it.kind == ItemKind::Field) return &def_.computed[i].header_geometry;
  }
  return nullptr;
}

std::string modify_value(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '~' || c == '"') out += '~';
    out += c;
  }
  return out + "\"";
}

std::string DataWindow::describe(std::string_view properties) const {
  std::string out;
  bool first = true;
  for (std::string_view p : split_properties(properties)) {
    if (!first) out += '\n';
    first = false;
    out += describe_one(p);
  }
  return out;
}

std::string DataWindow::describe_one(std::string_view p) const {
  if (starts_with_name(p, "evaluate(")) {
    std::size_t i = 9;
    while (i < p.size() && is_blank(p[i])) ++i;
    if (i >= p.size() || (p[i] != '\'' && p[i] != '"')) return kBad;
    std::string text;
    if (!read_quoted(p, i, text)) return kBad;
    while (i < p.size() && is_blank(p[i])) ++i;
    if (i >= p.size() || p[i] != ',') return kBad;
    const std::size_t close = p.rfind(')');
    long row = 0;
    if (close == std::string_view::npos || close <= i || !parse_int(p.substr(i + 1, close - i - 1), row)) return kBad;
    if (!trim_blanks(p.substr(close + 1)).empty()) return kBad;
    try {
      Expression e = Expression::parse(text);
      const GridRows rows = primary_rows();
      e.bind(rows);
      return e.evaluate(rows, row).to_string();
    } catch (const ExpressionError&) {
      return kBad;
    }
  }

  const std::size_t dot = p.find('.');
  if (dot == std::string_view::npos) return kBad;
  const std::string_view object = p.substr(0, dot);
  const std::string prop = ascii_lower(p.substr(dot + 1));

  if (same_name(object, "datawindow")) {
    if (prop == "table.select") return sql_;
    if (prop == "table.filter") return filter_text_.empty() ? "?" : filter_text_;
    if (prop == "table.sort") return sort_text_.empty() ? "?" : sort_text_;
    if (prop == "processing") return def_.style == Style::Graph ? "3" : def_.style == Style::FreeForm ? "0" : "1";
    return kBad;
  }
  for (const Bar& b : def_.bars) {
    if (!same_name(b.name, object)) continue;
    if (prop == "width") return b.width;
    if (prop == "type") return "rectangle";
    if (prop == "brush.color") return std::to_string(b.color);
    if (prop == "pen.color") return std::to_string(b.outlined ? b.outline_color : b.color);
    if (prop == "band") return b.band == Band::Summary ? "summary" : "detail";
    return kBad;
  }
  for (const Graph& g : def_.graphs) {
    if (!same_name(g.name, object)) continue;
    if (prop == "title") return g.title;
    if (prop == "graphtype") return std::to_string(g.type);
    if (prop == "category") return g.category;
    if (prop == "series") return g.series;
    if (prop == "values") return g.values;
    if (prop == "category.label") return g.category_label;
    if (prop == "series.label") return g.series_label;
    if (prop == "values.label") return g.values_label;
    if (prop == "values.dispattr.format") return g.values_format;
    return kBad;
  }
  if (int Geometry::*member = geometry_member(prop))
    if (const Geometry* g = geometry_of(object)) return std::to_string(g->*member);
  // A field's own name wins over a header's derived one: a free form's
  // label field "sql_name_t" is that field, not the header of sql_name.
  const Item* named = item_named(object);
  if (!named)
    for (const Item& it : items_)
      if (same_name(it.header_name, object)) return prop == "text" ? it.header : kBad;
  if (const Item* it = named) {
    if (prop == "name") return it->name;
    if (prop == "visible") return it->visible_text.empty() ? (it->visible ? "1" : "0")
                                                          : std::string(it->visible ? "1" : "0") + "\t" + it->visible_text;
    if (prop == "format" && it->kind != ItemKind::Button) return it->format.empty() ? "[general]" : it->format;
    if (it->kind == ItemKind::Column) {
      const Column& col = def_.columns[static_cast<std::size_t>(it->index)];
      if (prop == "id") return std::to_string(it->index + 1);
      if (prop == "coltype") return coltype_name(col.type);
      if (prop == "color") return col.color;
      if (prop == "type") return "column";
    } else if (it->kind == ItemKind::Field) {
      const Computed& f = def_.computed[static_cast<std::size_t>(it->index)];
      if (prop == "expression") return f.expr;
      if (prop == "color") return f.color;
      if (prop == "type") return "compute";
    } else if (prop == "type") {
      return "button";
    } else if (prop == "text") {
      return def_.buttons[static_cast<std::size_t>(it->index)].text;
    }
    return kBad;
  }
  for (const Computed& f : def_.computed)
    if (same_name(f.name, object)) {
      if (prop == "expression") return f.expr;
      if (prop == "format") return f.format.empty() ? "[general]" : f.format;
      return kBad;
    }
  for (const auto* lines : {&def_.totals, &def_.undrawn_totals})
    for (const TotalLine& line : *lines)
      for (const TotalCell& cell : line)
        if (!cell.button.empty() && same_name(cell.button, object)) {
          if (prop == "text") return cell.text;
          if (prop == "type") return "button";
          return kBad;
        } else if (!cell.name.empty() && same_name(cell.name, object)) {
          if (prop == "text" && cell.expr.empty()) return cell.text;
          if (prop == "expression" && !cell.expr.empty()) return cell.expr;
          if (prop == "format") return cell.format.empty() ? "[general]" : cell.format;
          return kBad;
        }
  return kBad;
}

std::string DataWindow::modify(std::string_view s) {
  std::size_t i = 0;
  while (true) {
    while (i < s.size() && is_blank(s[i])) ++i;
    if (i == s.size()) return "";
    const std::size_t start = i;
    while (i < s.size() && s[i] != '=' && !is_blank(s[i])) ++i;
    const std::string_view name = s.substr(start, i - start);
    while (i < s.size() && is_blank(s[i])) ++i;
    if (i == s.size() || s[i] != '=') return "expected name=value at \"" + std::string(s.substr(start)) + "\"";
    ++i;
    while (i < s.size() && is_blank(s[i])) ++i;
    std::string value;
    if (i < s.size() && (s[i] == '\'' || s[i] == '"')) {
      if (!read_quoted(s, i, value)) return "unterminated text in \"" + std::string(s.substr(start)) + "\"";
    } else {
      const std::size_t vstart = i;
      while (i < s.size() && !is_blank(s[i])) ++i;
      value = std::string(s.substr(vstart, i - vstart));
    }
    const std::string error = modify_one(name, value);
    if (!error.empty()) return error;
    changed();  // a changed expression must not meet aggregates cached before
  }
}

std::string DataWindow::modify_one(std::string_view name, const std::string& value) {
  const std::size_t dot = name.find('.');
  const std::string unknown = "unknown object or property " + std::string(name);
  if (dot == std::string_view::npos) return unknown;
  const std::string_view object = name.substr(0, dot);
  const std::string prop = ascii_lower(name.substr(dot + 1));

  if (same_name(object, "datawindow")) {
    if (prop != "table.select") return unknown;
    sql_ = value;
    return "";
  }
  for (Graph& g : def_.graphs) {
    if (!same_name(g.name, object)) continue;
    if (prop == "title") {
      g.title = value;
    } else if (prop == "graphtype") {
      long type = 0;
      if (!parse_int(value, type) || type < 1 || type > 17) return "bad graph type " + value;
      g.type = static_cast<int>(type);
    } else if (prop == "category.label") {
      g.category_label = value;
    } else if (prop == "series.label") {
      g.series_label = value;
    } else if (prop == "values.label") {
      g.values_label = value;
    } else if (prop == "values.dispattr.format") {
      g.values_format = value;
    } else {
      return unknown;
    }
    return "";
  }
  if (int Geometry::*member = geometry_member(prop))
    if (const Geometry* g = geometry_of(object)) {
      long n = 0;
      const bool size = member == &Geometry::width || member == &Geometry::height;
      if (!parse_int(value, n) || n < (size ? 0 : -1'000'000) || n > 1'000'000)
        return "bad " + prop + " value " + value;
      const_cast<Geometry*>(g)->*member = static_cast<int>(n);  // geometry_of points into def_, which this grid owns
      return "";
    }
  Item* it = item_named(object);
  if (!it)
    for (Item& header_of : items_)
      if (same_name(header_of.header_name, object)) {
        if (prop != "text") return unknown;
        header_of.header = value;
        return "";
      }
  if (!it) return unknown;
  if (prop == "visible") {
    const std::size_t tab = value.find('\t');
    const std::string flag(trim_blanks(std::string_view(value).substr(0, tab)));
    if (flag != "0" && flag != "1") return "bad visible value " + value;
    std::string expr = tab == std::string::npos ? "" : value.substr(tab + 1);
    Compiled c;
    if (!trim_blanks(expr).empty()) {
      try {
        Expression e = Expression::parse(expr);
        e.bind(primary_rows());
        c.expr.emplace(std::move(e));
      } catch (const ExpressionError& err) {
        return std::string(name) + ": " + err.what();
      }
    }
    it->visible = flag == "1";
    it->visible_text = std::move(expr);
    it->visible_expr = std::move(c);
    return "";
  }
  if (it->kind == ItemKind::Button) return unknown;
  if (prop == "format") {
    it->format = value;
    return "";
  }
  if (prop == "color" || (prop == "expression" && it->kind == ItemKind::Field)) {
    Compiled c;
    try {
      Expression e = Expression::parse(value);
      e.bind(primary_rows());
      c.expr.emplace(std::move(e));
    } catch (const ExpressionError& err) {
      return std::string(name) + ": " + err.what();
    }
    if (prop == "color") {
      it->color_expr = std::move(c);
      if (it->kind == ItemKind::Column)
        def_.columns[static_cast<std::size_t>(it->index)].color = value;
      else
        def_.computed[static_cast<std::size_t>(it->index)].color = value;
    } else {
      fields_[static_cast<std::size_t>(it->index)].expr = std::move(c);
      def_.computed[static_cast<std::size_t>(it->index)].expr = value;
    }
    return "";
  }
  return unknown;
}

}  // namespace orvex::dw
