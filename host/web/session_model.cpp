/*
 * Turns a session's live windows, controls and data grids into the JSON models the page draws,
 * with positions and sizes in pixels. window_model() walks a window's controls, control_model()
 * writes the common fields and then those of the control's kind, and a grid goes on to add_grid()
 * for columns, bands, totals and a graph's picture. Cell contents come separately from
 * grid_rows(), under the same version number as the grid's model. Measured widths and graph
 * pictures are kept in unlocked static caches, so calls that reach them must not run at the same
 * time.
 */
#include "host/web/session_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <unistd.h>

#include "host/app/chooser.h"
#include "host/app/uo_datawindow.h"
#include "host/datawindow/graph_picture.h"
#include "host/runtime/colour.h"
#include "host/runtime/functions.h"
#include "host/runtime/look.h"

namespace orvex::web {

namespace {

// lround() rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int rounded(double v) { return static_cast<int>(std::lround(v)); }

// Grid leaves the switch for the final return, which also answers for a value outside the
// enumeration.
const char* style_name(dw::Style s) {
  switch (s) {
    case dw::Style::FreeForm: return "freeform";
    case dw::Style::Graph: return "graph";
    case dw::Style::Grid: break;
  }
  return "grid";
}

// About how wide a text is drawn in a font, in pixels. The faces the page
// draws with (the platform's or their metric-compatible substitutes)
// average a little over half an em for a Latin character in a proportional
// face and half an em in a fixed one; Hangul and other wide characters take
// a whole em; bold is about a tenth wider. A column sized by it shows its
// widest text whole.
int text_pixels(std::string_view utf8, const rt::Font& font) {
  // Points to pixels at 96 pixels an inch; the sign of the size is dropped, so 9 and -9 both give
  // 12 pixels.
  const double em = std::abs(font.textsize) * 96.0 / 72.0;
  const double narrow = font.pitch == rt::FontPitch::Fixed ? 0.5 : 0.58;
  double width = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many bytes the character takes. The length is at least 1, so the
    // loop moves on whatever the bytes are, and a character cut off at the end of the text is not
    // read past it.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. The bytes EA B0 80 give 0x0A, then 0x2B0, then 0xAC00, a Hangul syllable and so a
    // wide character.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    // From U+1100 on: Hangul, the CJK ideographs, the full-width forms.
    const bool wide = code >= 0x1100;
    width += wide ? 1.0 : narrow;
    i += length;
  }
  // "Total" in a proportional 9-point face is 5 * 0.58 * 12 = 34.8, so 35 pixels; in bold it is
  // 38.28, so 38.
  return rounded(width * em * (font.weight >= rt::kBoldWeight ? 1.1 : 1.0));
}

// A header's lines: the object's header breaks them at CR, LF or CR LF.
std::vector<std::string> header_texts(const std::string& header) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const char ch = header[i];
    if (ch == '\r' || ch == '\n') {
      lines.push_back(line);
      line.clear();
      if (ch == '\r' && i + 1 < header.size() && header[i + 1] == '\n') ++i;
    } else {
      line += ch;
    }
  }
  // The last line is added even when empty, so an empty header gives one empty line and the result
  // is never an empty list.
  lines.push_back(line);
  return lines;
}

// One shown item of the grid as the object defines it: what it is, its
// header, its looks and the geometry it gives (none: 0).
struct Item {
  Json model{};
  std::string header{};
  dw::Align align = dw::Align::Left;
  dw::Align header_align = dw::Align::Center;
  dw::Look look{}, header_look{};
  dw::Geometry geometry{}, header_geometry{};
  std::string caption{};  // a button's
};

// Starts from the object's general looks and then searches columns, computed fields and buttons in
// that order; the first match fills in the rest. A name found in none of them stays a "column"
// with an empty header, no geometry and no "editable" field.
Item grid_item(const dw::DataWindowControl& g, const std::string& name) {
  const dw::ObjectDef& def = g.definition();
  Item it;
  it.model = {{"name", name}, {"kind", "column"}};
  it.header_align = def.header_align;
  it.look = def.detail_look;
  it.header_look = def.header_look;
  Json& c = it.model;
  if (auto col = std::find_if(def.columns.begin(), def.columns.end(), [&](const dw::Column& k) { return k.name == name; });
      col != def.columns.end()) {
    it.header = col->header;
    it.align = col->align;
    it.header_align = dw::header_align(def, *col);
    it.look = dw::cell_look(def, *col);
    it.header_look = dw::header_look(def, *col);
    it.geometry = col->geometry;
    it.header_geometry = col->header_geometry;
    if (col->checkbox) c["checkbox"] = {{"on", col->checkbox->on}, {"off", col->checkbox->off}};
    if (!col->codes.empty()) {
      Json items = Json::array();
      // The page gets the display texts alone, in the order of the code table.
      for (const dw::Code& code : col->codes) items.push_back(code.display);
      c["codes"] = items;
    }
    if (col->editmask) c["mask"] = {{"mask", col->editmask->mask}, {"spin", col->editmask->spin}};
    c["editable"] = g.user_can_edit(name);
  } else if (auto f = std::find_if(def.computed.begin(), def.computed.end(), [&](const dw::Computed& k) { return k.name == name; });
             f != def.computed.end()) {
    // Computed fields and buttons keep the general looks and header alignment set above; only a
    // column brings its own.
    c["kind"] = "computed";
    it.header = f->header;
    it.align = f->align;
    it.geometry = f->geometry;
    it.header_geometry = f->header_geometry;
  } else if (auto b = std::find_if(def.buttons.begin(), def.buttons.end(), [&](const dw::Button& k) { return k.name == name; });
             b != def.buttons.end()) {
    c["kind"] = "button";
    it.header = b->header;
    it.geometry = b->geometry;
    it.caption = b->text;
  }
  return it;
}

Json look_model(const dw::Look& look) {
  return {{"font", font_model(look.font)},
          {"color", rt::colour_to_css(look.color)},
          {"background", rt::colour_to_css(look.background)}};
}

// The widest a column's content is drawn where the object gives no width:
// its header's longest line or its widest display text over the rows the
// grid holds (the first thousand of them: a longer list shows the same
// kinds of values), a button's caption, with room for the cell's padding,
// and no wider than a screenful's share.
constexpr long kMeasuredRows = 1000;
// Pixels added to a measured width, once for the whole column.
constexpr int kCellPadding = 8;
// Pixels added to a button's caption for the frame around it, on top of the cell padding.
constexpr int kButtonChrome = 14;
// Bounds measured widths only; a width that the object gives is passed on even when larger.
constexpr int kWidestColumn = 420;

// Measuring reads the rows, so each column's widest value is measured once
// for each version of them (the version is unique over every grid), not
// for every model sent.
struct Measured {
  // The grid's address serves as identity and is not followed. If a new grid takes the address of
  // one that is gone, its version differs and the entry is replaced.
  const void* grid = nullptr;
  std::uint64_t version = 0;
  std::map<std::string, int> widest;  // by column
};

int widest_value(const dw::DataWindowControl& g, const std::string& name, const rt::Font& font) {
  static std::vector<Measured> cache;
  auto it = std::find_if(cache.begin(), cache.end(), [&](const Measured& m) { return m.grid == &g; });
  if (it == cache.end()) {
    // The entry added first goes, however recently it was used. Erasing comes before the insertion
    // that sets the iterator, so the iterator stays valid.
    if (cache.size() > 64) cache.erase(cache.begin());
    it = cache.insert(cache.end(), Measured{&g, g.rows_generation(), {}});
  } else if (it->version != g.rows_generation()) {
    *it = Measured{&g, g.rows_generation(), {}};
  }
  // The font is part of the key, so a column measured in another face, size or weight gets a width
  // of its own. The line breaks keep the parts apart.
  const std::string key = name + '\n' + font.facename + '\n' + std::to_string(font.textsize) + '\n' + std::to_string(font.weight);
  if (auto known = it->widest.find(key); known != it->widest.end()) return known->second;
  int widest = 0;
  // Rows are numbered from 1, so the loop below runs up to and including this count.
  const long rows = std::min(g.rowcount(), kMeasuredRows);
  for (long r = 1; r <= rows && widest < kWidestColumn; ++r)
    widest = std::max(widest, text_pixels(g.display_text(r, name), font));
  // The stored value may come from a loop that stopped at kWidestColumn, so it is a width to
  // clamp, not the exact widest text.
  it->widest[key] = widest;
  return widest;
}

// Takes the wider of the header and the content, where the content is the caption for an item that
// has one and otherwise the measured rows. In a freeform object the rows are not measured, so
// there the header alone decides for an item without a caption.
int content_width(const dw::DataWindowControl& g, const Item& it, const std::string& name, bool freeform) {
  int widest = 0;
  for (const std::string& line : header_texts(it.header)) widest = std::max(widest, text_pixels(line, it.header_look.font));
  if (!it.caption.empty())
    widest = std::max(widest, text_pixels(it.caption, it.look.font) + kButtonChrome);
  else if (!freeform)
    widest = std::max(widest, widest_value(g, name, it.look.font));
  // An empty column gives 0 + 8 and is raised to 24; a measured 415 gives 423 and is cut to 420.
  return std::clamp(widest + kCellPadding, 24, kWidestColumn);
}

// The shown items of a grid with their place and width in pixels: the
// object's geometry where it gives one, else after the item before, as wide
// as its content.
Json columns_model(const dw::DataWindowControl& g) {
  Json columns = Json::array();
  const bool freeform = g.definition().style == dw::Style::FreeForm;
  // The right edge of the items so far, in pixels: where an item without a place of its own goes.
  int next = 0;
  for (const std::string& name : g.shown_names()) {
    Item it = grid_item(g, name);
    // An x of 0 alone may mean that no place was given, so a width counts as well: x 0 with a
    // width stands at the left edge.
    const bool placed = it.geometry.x != 0 || it.geometry.width != 0;
    const int x = placed ? x_pixels(it.geometry.x) : next;
    // A given width of 320 units becomes 70 pixels; without one the content is measured.
    const int width = it.geometry.width > 0 ? x_pixels(it.geometry.width) : content_width(g, it, name, freeform);
    const bool header_placed = it.header_geometry.x != 0 || it.header_geometry.width != 0;
    Json& c = it.model;
    c["header"] = header_texts(it.header);
    c["align"] = dw::align_name(it.align);
    c["header_align"] = dw::align_name(it.header_align);
    c["x"] = x;
    c["width"] = width;
    // Position and width fall back separately: a header may have its own width and still stand at
    // its column's x.
    c["header_x"] = header_placed ? x_pixels(it.header_geometry.x) : x;
    c["header_width"] = it.header_geometry.width > 0 ? x_pixels(it.header_geometry.width) : width;
    // Within its band a text stands at the object's height where it gives
    // one; else it fills the band.
    if (it.geometry.height > 0) {
      // These fields are absent when the object gives no height, which is how the page can tell
      // the two cases apart.
      c["y"] = y_pixels(it.geometry.y);
      c["height"] = y_pixels(it.geometry.height);
    }
    if (it.header_geometry.height > 0) {
      c["header_y"] = y_pixels(it.header_geometry.y);
      c["header_height"] = y_pixels(it.header_geometry.height);
    }
    c["look"] = look_model(it.look);
    c["header_look"] = look_model(it.header_look);
    if (!it.caption.empty()) c["caption"] = it.caption;
    // This empties the item's model, to which c refers, so no field may be set after it.
    columns.push_back(std::move(c));
    // The maximum keeps the edge from moving back: after an item at 100 that is 50 wide, one
    // placed at 0 and 30 wide leaves it at 150.
    next = std::max(next, x + width);
  }
  return columns;
}

Json bands_model(const dw::Bands& b) {
  return {{"header", y_pixels(b.header)},
          {"detail", y_pixels(b.detail)},
          {"summary", y_pixels(b.summary)},
          {"footer", y_pixels(b.footer)},
          {"header_color", rt::colour_to_css(b.header_color)}};
}

// The picture's style attributes as the presentation attributes they hold
// (style="fill:none;stroke-width:1" as fill="none" stroke-width="1"): the
// page's security policy admits no style attribute.
std::string presentation_attributes(const std::string& svg) {
  // Copies the text between style attributes unchanged and rewrites what it finds inside them: <g
  // style="fill:none; stroke:red;"> becomes <g fill="none" stroke="red">.
  static const std::string open = "style=\"";
  std::string out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t start = svg.find(open, at);
    if (start == std::string::npos) break;
    const std::size_t end = svg.find('"', start + open.size());
    // With no closing quote the search ends, and the rest is copied as it stands after the loop.
    if (end == std::string::npos) break;
    out.append(svg, at, start - at);
    std::string_view decls(svg.data() + start + open.size(), end - start - open.size());
    bool first = true;
    while (!decls.empty()) {
      const std::size_t semi = decls.find(';');
      std::string_view decl = decls.substr(0, semi);
      decls = semi == std::string_view::npos ? std::string_view() : decls.substr(semi + 1);
      const std::size_t colon = decl.find(':');
      // A piece without a colon holds no declaration, such as a blank one between two semicolons,
      // and is dropped.
      if (colon == std::string_view::npos) continue;
      const auto trim = [](std::string_view v) {
        while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
        return v;
      };
      // The space before the style attribute has already been copied, so only later attributes
      // need one.
      if (!first) out += ' ';
      first = false;
      out.append(trim(decl.substr(0, colon)));
      out += "=\"";
      out.append(trim(decl.substr(colon + 1)));
      out += '"';
    }
    at = end + 1;
  }
  // What follows the last style attribute, or the whole text when there was none.
  out.append(svg, at, std::string::npos);
  return out;
}

// The graph as the grid engine draws it, as SVG text, at the control's size.
std::string graph_svg(const dw::DataWindowControl& g, int width, int height) {
  // front() needs at least one graph in the definition; add_grid() checks that before it asks for
  // a picture.
  const dw::GraphData data = g.graph_data(g.definition().graphs.front().name);
  // The process id keeps session processes from writing over each other's file. Within one process
  // the name is the same for every graph, so pictures must be drawn one after another.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("orvex-graph-" + std::to_string(::getpid()) + ".svg");
  // A small control still gets a picture of at least 200 by 150 pixels, so the SVG's own size may
  // exceed the width and height in the model.
  dw::write_graph_picture(data, file.string(), dw::PictureFormat::Svg, std::max(width, 200), std::max(height, 150));
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::error_code ec;
  // With the error code a failed removal does not throw, and the picture already read is still
  // returned.
  std::filesystem::remove(file, ec);
  return presentation_attributes(text.str());
}

// Graphs are costly to draw: the last picture of each grid is kept while
// its rows, type, title and size stay the same.
struct GraphCache {
  // Compared as an address only, as in the width cache; the row version inside the key tells apart
  // two grids that had the same address in turn.
  const void* grid = nullptr;
  std::string key;
  std::string svg;
};

std::string cached_graph_svg(const dw::DataWindowControl& g, int width, int height) {
  static std::vector<GraphCache> cache;
  const dw::Graph& def = g.definition().graphs.front();
  // Everything that makes a kept picture stale has to be in this key. A change in a property left
  // out of it would go on showing the old picture until one of these parts changes.
  const std::string key = g.dataobject() + "|" + std::to_string(g.rows_generation()) + "|" +
                          g.describe(def.name + ".graphtype " + def.name + ".title") + "|" + std::to_string(width) +
                          "x" + std::to_string(height);
  auto it = std::find_if(cache.begin(), cache.end(), [&](const GraphCache& c) { return c.grid == &g; });
  if (it != cache.end() && it->key == key) return it->svg;
  std::string svg = graph_svg(g, width, height);
  if (it == cache.end()) {
    // Makes room by dropping the grid that was added first.
    if (cache.size() > 16) cache.erase(cache.begin());
    cache.push_back({&g, key, svg});
  } else {
    // A grid has one entry, so a new size or title replaces its picture, and going back to the old
    // size draws it again.
    it->key = key;
    it->svg = svg;
  }
  return svg;
}

void add_grid(Json& m, const dw::DataWindowControl& g) {
  const dw::ObjectDef& def = g.definition();
  m["dataobject"] = g.dataobject();
  m["style"] = style_name(def.style);
  m["columns"] = columns_model(g);
  m["bands"] = bands_model(def.bands);
  m["rowcount"] = g.rowcount();
  m["row"] = g.getrow();
  // grid_rows() sends the same number, so rows fetched earlier can be recognised as out of date.
  m["version"] = g.rows_generation();
  Json totals = Json::array();
  const auto lines = g.total_lines();
  const auto names = g.shown_names();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Json colors = Json::array();
    for (const std::string& under : names) {
      // One colour for each shown item, in the order of the columns; null stands for no colour of
      // its own and keeps the later ones in place.
      const auto c = g.total_color(i, under);
      colors.push_back(c ? Json(rt::colour_to_css(*c)) : Json());
    }
    totals.push_back({{"cells", lines[i]}, {"colors", colors}});
  }
  m["totals"] = totals;
  // A graph object whose definition holds no graph gets no "svg" field.
  if (def.style == dw::Style::Graph && !def.graphs.empty())
    m["svg"] = cached_graph_svg(g, x_pixels(g.width()), y_pixels(g.height()));
  // The call menu and the border setting belong to uo_datawindow; other grids get an empty menu
  // and a border, so both fields are present for every grid.
  if (const auto* host = dynamic_cast<const app::uo_datawindow*>(&g)) {
    Json menu = Json::array();
    for (const app::CallMenuEntry& e : app::uo_datawindow::callmenu_entries())
      menu.push_back({{"calltype", e.calltype}, {"text", e.text}});
    m["callmenu"] = menu;
    m["border"] = host->border;
  } else {
    m["callmenu"] = Json::array();
    m["border"] = true;
  }
  // The field is left out when the grid has no title bar.
  if (g.titlebar()) m["title"] = g.title();
}

}  // namespace

// Across, 32 units are 7 pixels; down, 4 units are 1 pixel. Rounding loses units: 10 across give 2
// pixels, and those give back 9 units.
int x_pixels(double units) { return rounded(units * 7.0 / 32.0); }
int y_pixels(double units) { return rounded(units / 4.0); }
// A unit is smaller than a pixel in both directions, so a whole pixel turned into units and back
// gives the same pixel.
int x_units(double pixels) { return rounded(pixels * 32.0 / 7.0); }
int y_units(double pixels) { return rounded(pixels * 4.0); }

Json font_model(const rt::Font& font) {
  return {{"face", font.facename}, {"size", font.textsize}, {"weight", font.weight},
          {"italic", font.italic}, {"underline", font.underline},    {"charset", font.charset},
          {"fixed", font.pitch == rt::FontPitch::Fixed}};
}

// Cuts the window's own path off the front: in a window with the path w_main, "w_main.tab_1.cb_ok"
// becomes "tab_1.cb_ok". A control without a window keeps its full path.
std::string control_path(const rt::Control& c) {
  std::string p = c.path();
  const rt::Window* w = c.window();
  if (w == nullptr) return p;
  const std::string prefix = w->path() + ".";
  // rfind() from position 0 tests the start of the text only, and the dot in the prefix keeps
  // w_main from matching w_main2.
  return p.rfind(prefix, 0) == 0 ? p.substr(prefix.size()) : p;
}

// Writes the fields shared by all controls and then those of the first kind that matches in the
// chain of casts. A new kind that derives from one already listed has to be tested before it, or
// inside its branch as EditMask is.
Json control_model(rt::Control& c) {
  Json m{{"kind", c.class_name()},
         {"name", c.name()},
         {"x", x_pixels(c.x())},
         {"y", y_pixels(c.y())},
         {"width", x_pixels(c.width())},
         {"height", y_pixels(c.height())},
         {"text", c.shown_text()},
         {"visible", c.visible()},
         {"enabled", c.enabled()},
         {"taborder", c.taborder()},
         {"align", rt::alignment_name(c.alignment())},
         {"font", font_model(c.font())},
         {"color", rt::colour_to_css(c.textcolor())},
         {"background", rt::colour_to_css(c.backcolor())},
         {"border", rt::border_style_name(c.borderstyle())},
         {"focus", c.has_focus()},
         {"top", c.bringtotop()}};
  const rt::Container* owner = c.owner();
  const auto* owner_control = owner ? dynamic_cast<const rt::Control*>(&owner->self()) : nullptr;
  // Empty when there is no owner or the owner is not itself a control, as for one placed straight
  // on the window.
  m["parent"] = owner_control ? control_path(*owner_control) : std::string();
  if (auto* b = dynamic_cast<rt::CommandButton*>(&c)) {
    m["default"] = b->is_default();
    m["cancel"] = b->is_cancel();
  } else if (auto* x = dynamic_cast<rt::CheckBox*>(&c)) {
    m["checked"] = x->checked();
    m["three_state"] = x->three_state();
    m["third_state"] = x->third_state();
  } else if (auto* r = dynamic_cast<rt::RadioButton*>(&c)) {
    m["checked"] = r->checked();
    const rt::GroupBox* box = r->group_box();
    // Buttons outside a group box are grouped by their parent's path, so those placed straight on
    // a window share the empty name.
    m["group"] = box ? control_path(*box) : m["parent"].get<std::string>();
  } else if (auto* e = dynamic_cast<rt::EditBase*>(&c)) {
    m["display_only"] = e->display_only();
    m["limit"] = e->limit();
    if (auto* em = dynamic_cast<rt::EditMask*>(&c)) {
      m["mask"] = em->mask();
      m["mask_type"] = rt::mask_type_name(em->mask_type());
      m["spin"] = em->spin();
    }
  } else if (auto* l = dynamic_cast<rt::ListControl*>(&c)) {
    m["items"] = l->items();
    m["selected"] = l->selected_index();
    if (auto* d = dynamic_cast<rt::DropDownListBox*>(&c)) m["allow_edit"] = d->allow_edit();
  } else if (auto* p = dynamic_cast<rt::ProgressBar*>(&c)) {
    m["min"] = p->min_position();
    m["max"] = p->max_position();
    m["position"] = p->position();
  } else if (auto* t = dynamic_cast<rt::Tab*>(&c)) {
    Json pages = Json::array();
    // Pages are given by path, the same text that window_model() sets as each control's "path", so
    // the two can be matched.
    for (const rt::TabPage* page : t->pages()) pages.push_back(control_path(*page));
    m["pages"] = pages;
    m["selected"] = t->selectedtab();
  } else if (auto* page = dynamic_cast<rt::TabPage*>(&c)) {
    m["index"] = page->index();
  } else if (auto* g = dynamic_cast<dw::DataWindowControl*>(&c)) {
    add_grid(m, *g);
  }
  return m;
}

// Gives the asked rows that exist, numbered from 1; a range past the end gives an empty list, not
// an error.
Json grid_rows(const dw::DataWindowControl& g, long first, long count) {
  const long total = g.rowcount();
  first = std::max(1L, first);
  // With 1000 rows, first 991 and count 50, the last is min(1000, 1040) = 1000, so ten rows come
  // back. A count of 0 or less puts the last before the first, and the loop does not run.
  const long last = std::min(total, first + std::max(0L, count) - 1);
  const std::vector<std::string> names = g.shown_names();
  const dw::ObjectDef& def = g.definition();
  const bool form = def.style == dw::Style::FreeForm;
  Json rows = Json::array();
  for (long r = first; r <= last; ++r) {
    Json row{{"selected", g.isselected(r)}};
    if (form) {
      // A freeform row is sent as its lines and has no "cells" or "colors".
      row["form"] = g.form_lines(r);
    } else {
      Json cells = Json::array();
      Json colors = Json::array();
      // shown_names() also orders columns_model(), so the cell at an index belongs to the column
      // at that index.
      for (const std::string& name : names) {
        cells.push_back(g.display_text(r, name));
        const auto colour = g.text_color(r, name);
        colors.push_back(colour ? Json(rt::colour_to_css(*colour)) : Json());
      }
      row["cells"] = cells;
      row["colors"] = colors;
    }
    Json bars = Json::array();
    // Bars of other bands are passed over, and a row without any has no "bars" field. The width is
    // worked out for each row, the frame and colour come from the definition.
    for (const dw::Bar& b : def.bars)
      if (b.band == dw::Band::Detail)
        bars.push_back({{"under", b.under}, {"width", x_pixels(g.bar_width(r, b.name))}, {"frame", x_pixels(b.frame)},
                        {"color", rt::colour_to_css(b.color)}});
    if (!bars.empty()) row["bars"] = bars;
    rows.push_back(std::move(row));
  }
  // "from" is the first row after the correction above, so a request from row 0 is answered with
  // 1.
  return {{"from", first}, {"version", g.rows_generation()}, {"rows", rows}};
}

Json window_model(rt::Window& w, int id) {
  // Indexed by the number behind window_state(), so the order must follow that enumeration, and a
  // new state needs a name here.
  static const char* const kStates[] = {"normal", "minimized", "maximized"};
  Json m{{"id", id},
         {"class", w.class_name()},
         {"title", w.title()},
         {"x", x_pixels(w.x())},
         {"y", y_pixels(w.y())},
         {"width", x_pixels(w.width())},
         {"height", y_pixels(w.height())},
         {"state", kStates[static_cast<int>(w.window_state())]},
         {"modal", w.window_type() == rt::WindowType::Response},
         {"minbox", w.minbox()}};
  if (const auto* chooser = dynamic_cast<const app::Chooser*>(&w)) m["chooser"] = chooser->entries();
  Json controls = Json::array();
  // The list is flat: a control inside a tab page or another container is placed by its "parent"
  // and "path", not by nesting in the JSON.
  for (rt::Control* c : w.all_controls()) {
    Json cm = control_model(*c);
    // Added here and not in control_model(), so a caller that sends a single control's model has
    // to set the path itself.
    cm["path"] = control_path(*c);
    controls.push_back(std::move(cm));
  }
  m["controls"] = controls;
  return m;
}

}  // namespace orvex::web
