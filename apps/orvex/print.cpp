#include "apps/orvex/print.h"

#include <algorithm>
#include <cstdio>

#include "host/app/uo_datawindow.h"
#include "host/datawindow/datawindow_control.h"
#include "host/runtime/functions.h"
#include "host/runtime/utf8.h"

namespace orvex::cli {

std::string echoed(std::string_view text, std::size_t max_chars) {
  const std::string cut = max_chars == std::string_view::npos ? std::string(text) : cut_text(text, max_chars);
  std::string out;
  out.reserve(cut.size());
  for (char c : cut) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && c != '\t') || b == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> text_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  do {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  } while (start < text.size());
  return lines;
}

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
  if (!g.slice_labels.empty()) names.push_back("label");
  print_fields(names, out);
  for (std::size_t c = 0; c < g.categories.size(); ++c) {
    std::vector<std::string> line{one_line(g.categories[c])};
    for (const auto& series : g.values) line.push_back(field_text(series[c]));
    if (c < g.slice_labels.size()) line.push_back(g.slice_labels[c]);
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
  const bool multi_line = dynamic_cast<const rt::MultiLineEdit*>(&control) != nullptr;
  for (const auto& [name, value] : control.state_properties()) {
    // A multi-line edit's text a line at a time, each after its name, as
    // the user reads it (a plan is many lines, not one).
    if (multi_line && name == "text") {
      for (const std::string& line : text_lines(value.to_string())) print_fields({name, line}, out);
      continue;
    }
    print_fields({name, value.to_string()}, out);
  }
}

namespace {

std::vector<std::string> look_fields(std::string name, std::string part, dw::Align align, const dw::Look& look) {
  return {std::move(name),
          std::move(part),
          align_name(align),
          look.font.facename,
          std::to_string(look.font.textsize),
          std::to_string(look.font.weight),
          std::to_string(look.font.charset),
          std::to_string(look.color),
          std::to_string(look.background)};
}

// The fields followed by a place in the band: x, y, width, height.
std::vector<std::string> placed(std::vector<std::string> fields, const dw::Geometry& g) {
  for (int v : {g.x, g.y, g.width, g.height}) fields.push_back(std::to_string(v));
  return fields;
}

// A line after the fields that lead it (none for print, the control's
// look column for controls --look).
void print_led(std::vector<std::string> lead, const std::vector<std::string>& fields, std::ostream& out) {
  lead.insert(lead.end(), fields.begin(), fields.end());
  print_fields(lead, out);
}

// The grid object's bands, the look and place of each shown column's
// header and cells, each shown row button's caption and place, and the
// look of each total cell.
void print_object_look(const dw::DataWindowControl& grid, const std::vector<std::string>& lead, std::ostream& out) {
  const dw::ObjectDef& def = grid.definition();
  const dw::Bands& b = def.bands;
  print_led(lead, {"header.height", std::to_string(b.header)}, out);
  print_led(lead, {"detail.height", std::to_string(b.detail)}, out);
  print_led(lead, {"summary.height", std::to_string(b.summary)}, out);
  print_led(lead, {"footer.height", std::to_string(b.footer)}, out);
  print_led(lead, {"header.color", std::to_string(b.header_color)}, out);
  for (const std::string& name : grid.shown_names()) {
    for (const dw::Column& c : def.columns) {
      if (c.name != name) continue;
      print_led(lead, placed(look_fields(c.name, "header", dw::header_align(def, c), dw::header_look(def, c)),
                             c.header_geometry),
                out);
      print_led(lead, placed(look_fields(c.name, "cell", c.align, dw::cell_look(def, c)), c.geometry), out);
    }
    for (const dw::Button& k : def.buttons)
      if (k.name == name) print_led(lead, placed({k.name, "button", k.text}, k.geometry), out);
  }
  for (const dw::TotalLine& line : def.totals)
    for (const dw::TotalCell& c : line)
      print_led(lead, look_fields(c.under, "total", c.align, dw::total_look(def, c)), out);
}

}  // namespace

void print_look(const rt::Control& control, std::ostream& out) {
  for (const auto& [name, value] : control.look_properties()) print_fields({name, value.to_string()}, out);
  if (const auto* grid = dynamic_cast<const dw::DataWindowControl*>(&control)) print_object_look(*grid, {}, out);
}

std::string cut_text(std::string_view text, std::size_t max_chars) {
  if (rt::char_count(text) <= max_chars) return std::string(text);
  return rt::utf8::prefix(text, max_chars) + "...";
}

namespace {

std::string state_of(const rt::Control& c) {
  std::string words;
  if (const auto* box = dynamic_cast<const rt::CheckBox*>(&c))
    words = box->checked() ? "checked " : "unchecked ";
  else if (const auto* radio = dynamic_cast<const rt::RadioButton*>(&c))
    words = radio->checked() ? "checked " : "unchecked ";
  else if (const auto* page = dynamic_cast<const rt::TabPage*>(&c); page && page->tab() &&
                                                                     page->tab()->selected_page() == page)
    words = "selected ";
  words += c.enabled() ? "enabled " : "disabled ";
  words += c.visible() ? "visible" : "hidden";
  return words;
}

std::string kind_of_name(const dw::ObjectDef& def, const std::string& name) {
  const auto named = [&](const auto& list) {
    return std::any_of(list.begin(), list.end(), [&](const auto& x) { return x.name == name; });
  };
  if (named(def.columns)) return "column";
  if (named(def.buttons)) return "button";
  return "computed";
}

}  // namespace

void print_controls(const rt::Window& window, std::ostream& out, bool look) {
  if (look)
    for (const auto& [name, value] : window.properties())
      if (name == "width" || name == "height" || name == "minbox" || name == "clientedge" || name == "backcolor")
        print_fields({"window", name, value.to_string()}, out);
  const std::string prefix = window.path() + ".";
  for (const rt::Control* c : window.all_controls()) {
    std::string path = c->path();
    if (path.rfind(prefix, 0) == 0) path.erase(0, prefix.size());
    const auto* grid = dynamic_cast<const dw::DataWindowControl*>(c);
    const std::string text = grid ? grid->dataobject() : c->shown_text();
    print_fields({path, c->class_name(), cut_text(text), state_of(*c)}, out);
    if (look) {
      for (const auto& [name, value] : c->look_properties()) print_fields({"", "look", name, value.to_string()}, out);
      if (grid) print_object_look(*grid, {"", "look"}, out);
    }
    if (grid) {
      const std::vector<std::string> names = grid->shown_names();
      const std::vector<std::string> headers = grid->shown_headers();
      for (std::size_t i = 0; i < names.size(); ++i)
        print_fields({"", kind_of_name(grid->definition(), names[i]), names[i], i < headers.size() ? headers[i] : ""},
                     out);
    } else if (const auto* list = dynamic_cast<const rt::ListControl*>(c)) {
      for (const std::string& item : list->items()) print_fields({"", "item", cut_text(item)}, out);
    }
  }
}

void print_message(const rt::MessageBoxRecord& box, std::ostream& out) {
  const std::vector<std::string> buttons = rt::button_names(box.buttons);
  const std::string answer =
      box.answer >= 1 && static_cast<std::size_t>(box.answer) <= buttons.size() ? buttons[box.answer - 1] : "";
  print_fields({"message: " + box.title, box.text, rt::icon_name(box.icon), rt::buttons_name(box.buttons), answer},
               out);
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
