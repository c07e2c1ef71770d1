#include "host/datawindow/object_def.h"

#include <map>
#include <stdexcept>
#include <string>

#include "host/datawindow/names.h"
#include "host/runtime/controls.h"

namespace orvex::dw {

std::vector<Code> code_table(std::string_view notation) {
  std::vector<Code> codes;
  while (!notation.empty()) {
    const std::size_t slash = notation.find('/');
    std::string_view entry = notation.substr(0, slash);
    notation = slash == std::string_view::npos ? std::string_view{} : notation.substr(slash + 1);
    if (entry.empty()) continue;
    const std::size_t tab = entry.find('\t');
    Code c;
    c.display = std::string(entry.substr(0, tab));
    c.data = tab == std::string_view::npos ? c.display : std::string(entry.substr(tab + 1));
    codes.push_back(std::move(c));
  }
  return codes;
}

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<double> number_of(std::string_view s) {
  s = trimmed(s);
  if (s.empty()) return std::nullopt;
  try {
    std::size_t used = 0;
    const double v = std::stod(std::string(s), &used);
    if (used != s.size()) return std::nullopt;
    return v;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

bool mask_accepts(const CellMask& mask, std::string_view text) {
  return rt::numeric_mask_takes(mask.mask, text);
}

bool is_pie(int graph_type) { return graph_type == 13 || graph_type == 17; }

SpinBounds spin_bounds(const CellMask& mask) {
  SpinBounds b;
  const std::size_t tilde = mask.spin_range.find('~');
  if (tilde != std::string::npos) {
    b.low = number_of(std::string_view(mask.spin_range).substr(0, tilde));
    b.high = number_of(std::string_view(mask.spin_range).substr(tilde + 1));
  }
  const std::optional<rt::NumericPlaces> p = rt::numeric_places(mask.mask);
  if (b.low && b.high && *b.high < *b.low) b.high.reset();
  if (!b.high && p) {
    double most = 0;
    for (int i = 0; i < p->whole; ++i) most = most * 10 + 9;
    b.high = most;
  }
  return b;
}

namespace {

struct Registry {
  std::map<std::string, ObjectDef> objects;
  std::vector<std::string> problems;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

Registrar::Registrar(ObjectDef def) {
  Registry& r = registry();
  if (def.name.empty()) {
    r.problems.push_back("a DataWindow object without a name was registered");
    return;
  }
  std::string key = ascii_lower(def.name);
  if (r.objects.count(key)) {
    r.problems.push_back("DataWindow object " + def.name + " is registered twice");
    return;
  }
  r.objects.emplace(std::move(key), std::move(def));
}

const ObjectDef* try_find_object(std::string_view name) {
  const Registry& r = registry();
  auto it = r.objects.find(ascii_lower(name));
  return it == r.objects.end() ? nullptr : &it->second;
}

const ObjectDef& find_object(std::string_view name) {
  if (const ObjectDef* def = try_find_object(name)) return *def;
  throw UnknownObject("no DataWindow object named \"" + std::string(name) + "\"");
}

std::vector<std::string> object_names() {
  std::vector<std::string> names;
  for (const auto& [key, def] : registry().objects) names.push_back(def.name);
  return names;
}

std::vector<std::string> registry_problems() { return registry().problems; }

const Look& cell_look(const ObjectDef& def, const Column& c) { return c.look ? *c.look : def.detail_look; }

const Look& header_look(const ObjectDef& def, const Column& c) {
  return c.header_look ? *c.header_look : def.header_look;
}

Align header_align(const ObjectDef& def, const Column& c) { return c.header_align.value_or(def.header_align); }

const Look& total_look(const ObjectDef& def, const TotalCell& c) { return c.look ? *c.look : def.detail_look; }

ObjectDef place_columns(ObjectDef def, const std::vector<Placement>& places, Span cells, Span headers) {
  for (const Placement& p : places) {
    Geometry* cell = nullptr;
    Geometry* header = nullptr;
    for (Column& c : def.columns)
      if (same_name(c.name, p.name)) cell = &c.geometry, header = &c.header_geometry;
    for (Computed& f : def.computed)
      if (same_name(f.name, p.name)) cell = &f.geometry, header = &f.header_geometry;
    if (!cell) throw std::invalid_argument(def.name + ": no column or computed field " + p.name + " to place");
    *cell = {p.x, cells.y, p.width, cells.height};
    *header = {p.x - p.header_lead, headers.y, p.width + p.header_lead, headers.height};
  }
  return def;
}

const char* align_name(Align a) {
  static const char* const kNames[] = {"left", "center", "right"};
  return kNames[static_cast<int>(a)];
}

}  // namespace orvex::dw
