#include "apps/orvex/print.h"

#include <cstdio>

namespace orvex::cli {

namespace {

void put_field(const std::string& f, std::ostream& out) {
  for (char c : f) out << (c == '\t' || c == '\n' || c == '\r' ? ' ' : c);
}

}  // namespace

void print_fields(const std::vector<std::string>& fields, std::ostream& out) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out << '\t';
    put_field(fields[i], out);
  }
  out << '\n';
}

namespace {

// A text with its line breaks (CR LF, CR or LF) as one blank each.
std::string one_line(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      out += ' ';
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

void print_graph(const dw::DataWindow& grid, std::ostream& out) {
  const dw::GraphData g = grid.graph_data("gr_1");
  std::vector<std::string> head{"graph: " + g.name};
  for (const char* p : {"graphtype", "title", "category.label", "values.label", "values.dispattr.format"})
    head.push_back(std::string(p) + "=" + grid.describe(g.name + "." + p));
  print_fields(head, out);
  std::vector<std::string> names{"category"};
  for (const std::string& s : g.series) names.push_back(g.series.size() == 1 && s.empty() ? "value" : s);
  print_fields(names, out);
  for (std::size_t c = 0; c < g.categories.size(); ++c) {
    std::vector<std::string> line{one_line(g.categories[c])};
    for (const auto& series : g.values) line.push_back(field_text(series[c]));
    print_fields(line, out);
  }
}

}  // namespace

void print_grid(const dw::DataWindow& grid, std::ostream& out) {
  if (grid.style() == dw::Style::Graph) {
    print_graph(grid, out);
    return;
  }
  if (grid.style() == dw::Style::FreeForm) {
    for (long r = 1; r <= grid.rowcount(); ++r)
      for (const std::vector<std::string>& line : grid.form_lines(r)) print_fields(line, out);
    return;
  }
  print_fields(grid.shown_headers(), out);
  for (const std::vector<std::string>& row : grid.rows_as_displayed()) print_fields(row, out);
  for (std::vector<std::string> line : grid.total_lines()) {
    line.insert(line.begin(), "total:");
    print_fields(line, out);
  }
}

void print_control(const rt::Control& control, std::ostream& out) {
  for (const auto& [name, value] : control.properties()) {
    if (name == "x" || name == "y" || name == "width" || name == "height") continue;
    print_fields({name, value.to_string()}, out);
  }
}

std::string field_text(const Value& v) {
  if (!v.is_stamp()) return v.to_string();
  const DateTime t = v.as_datetime();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year(), t.month(), t.day(), t.hour(),
                t.minute(), t.second());
  return buf;
}

void QueryPrinter::columns(const std::vector<db::Column>& cols) {
  std::vector<std::string> names;
  names.reserve(cols.size());
  for (const db::Column& c : cols) names.push_back(c.name);
  print_fields(names, out_);
}

void QueryPrinter::row(std::vector<Value>&& values) {
  std::vector<std::string> fields;
  fields.reserve(values.size());
  for (const Value& v : values) fields.push_back(field_text(v));
  print_fields(fields, out_);
}

}  // namespace orvex::cli
