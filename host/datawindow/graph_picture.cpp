/*
 * Draws a graph with cairo and pango and reports where its texts, value marks and plot area
 * landed. The work happens in one pass: title first, then the legend, then either the pie or the
 * axes with their bars, lines, areas or dots, and each step takes its room from what the earlier
 * ones left. Texts go through one helper that measures them, draws them and notes them in the
 * layout being filled. The same pass runs on a recording surface when just the positions are
 * wanted, and on an image or SVG surface when a file is. No state outlives a call.
 */
#include "host/datawindow/graph_picture.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "host/runtime/display_format.h"

namespace orvex::dw {

namespace {

constexpr double kMargin = 10;
constexpr const char* kFont = "NanumGothic, Sans 9";
constexpr const char* kTitleFont = "NanumGothic, Sans Bold 11";

struct Rgb {
  double r, g, b;
};
// Components run from 0 to 1, as cairo takes them.
const Rgb kPalette[] = {{0.12, 0.38, 0.71}, {0.96, 0.50, 0.09}, {0.20, 0.63, 0.17}, {0.84, 0.15, 0.16},
                        {0.58, 0.40, 0.74}, {0.55, 0.34, 0.29}, {0.89, 0.47, 0.76}, {0.50, 0.50, 0.50},
                        {0.74, 0.74, 0.13}, {0.09, 0.75, 0.81}};
// The palette repeats after its ten colours, so index 10 gets the colour of index 0. Legend and
// values must pass the same index here to match.
const Rgb& colour(std::size_t i) { return kPalette[i % (sizeof kPalette / sizeof kPalette[0])]; }

// The type codes decide the drawing path. Code 5 is both horizontal and stacked. The line, area
// and scatter codes are not in the horizontal list, and their drawing relies on that: it places
// categories along x. A code in none of these lists that is not a pie becomes upright bars side by
// side.
bool is_horizontal(int type) { return type == 2 || type == 3 || type == 5; }
bool is_stacked(int type) { return type == 5 || type == 10; }
bool is_line(int type) { return type == 12 || type == 16; }
bool is_area(int type) { return type == 1 || type == 15; }
bool is_scatter(int type) { return type == 14; }

// A category's text with its line breaks as the label's lines.
std::string label_lines(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Both "\r\n" and a lone "\r" become one "\n", so "a\r\nb" gives two lines and not three. A
    // "\n" on its own passes through unchanged.
    if (s[i] == '\r') {
      out += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

using FontPtr = std::unique_ptr<PangoFontDescription, void (*)(PangoFontDescription*)>;

// Texts measured and drawn with pango on the picture's cairo context; each
// drawn text is noted in the layout.
class Writer {
 public:
  // Keeps the context and the layout without owning them, so both must outlive the writer. The
  // font descriptions are its own and are freed with it.
  Writer(cairo_t* cr, PictureLayout& out)
      : cr_(cr),
        out_(out),
        font_(pango_font_description_from_string(kFont), pango_font_description_free),
        title_(pango_font_description_from_string(kTitleFont), pango_font_description_free) {}

  struct Size {
    double w = 0, h = 0;
  };
  // An empty text measures 0 by 0, which callers use to reserve no room for an absent label.
  // Measuring goes through the same make() as drawing, so font and alignment agree.
  Size measure(const std::string& text, bool title = false) const {
    if (text.empty()) return {};
    PangoLayout* l = make(text, title);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(l, &w, &h);
    g_object_unref(l);
    return {static_cast<double>(w), static_cast<double>(h)};
  }
  // Draws the text with its box's top left at (x, y); `vertical` turns it
  // to read upwards, its box then standing at (x, y) turned.
  void draw(const std::string& text, double x, double y, bool title = false, bool vertical = false) {
    if (text.empty()) return;
    PangoLayout* l = make(text, title);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(l, &w, &h);
    // Saving and restoring keeps the text colour and the rotation below from leaking into the
    // shapes drawn next.
    cairo_save(cr_);
    cairo_set_source_rgb(cr_, 0.1, 0.1, 0.1);
    if (vertical) {
      // The origin moves to the bottom of the turned box before the quarter turn, so the text runs
      // upwards from there. A text 80 wide and 14 high drawn at (10, 50) starts at y 130 and
      // covers 14 by 80 pixels, which is why width and height are swapped when it is noted.
      cairo_translate(cr_, x, y + w);
      cairo_rotate(cr_, -M_PI / 2);
      cairo_move_to(cr_, 0, 0);
    } else {
      cairo_move_to(cr_, x, y);
    }
    pango_cairo_show_layout(cr_, l);
    cairo_restore(cr_);
    g_object_unref(l);
    out_.texts.push_back({text, x, y, vertical ? static_cast<double>(h) : w, vertical ? static_cast<double>(w) : h,
                          vertical});
  }

 private:
  // The caller owns the returned layout and must release it with g_object_unref. Centring matters
  // for texts of several lines, whose shorter lines are centred under the longest.
  PangoLayout* make(const std::string& text, bool title) const {
    PangoLayout* l = pango_cairo_create_layout(cr_);
    pango_layout_set_font_description(l, title ? title_.get() : font_.get());
    pango_layout_set_alignment(l, PANGO_ALIGN_CENTER);
    pango_layout_set_text(l, text.c_str(), -1);
    return l;
  }
  cairo_t* cr_;
  PictureLayout& out_;
  FontPtr font_, title_;
};

// The value axis: round steps from below the lowest to above the highest.
struct Axis {
  // Once value_axis() has filled them, these are the first and last tick, not the extremes of the
  // data.
  double lo = 0, hi = 1;
  std::vector<double> ticks;
};

// The finest step a display format shows: one unit of its last decimal
// place ("#,###" 1, "#0.00" 0.01, "0.0%" 0.001); 0 for a format that shows
// every decimal ("[general]") or is no number picture.
double shown_unit(std::string_view format) {
  format = format.substr(0, format.find(';'));  // the section of positive numbers
  int places = 0;
  bool digits = false, after = false, percent = false;
  char quote = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Quoted characters are plain text in a format, so a # or % between quotes counts neither as a
    // digit nor as a percent sign.
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '\\') {
      // The character after a backslash is literal and is stepped over.
      ++i;
    } else if (c == '[') {
      return 0;
    } else if (c == '#' || c == '0') {
      digits = true;
      if (after) ++places;
    } else if (c == '.') {
      after = true;
    } else if (c == '%') {
      percent = true;
    }
  }
  if (!digits) return 0;
  // A percent sign adds two places, because a value of 0.01 is shown as 1%.
  return std::pow(10.0, -(places + (percent ? 2 : 0)));
}

// The axis's step is the first of the round steps (1, 2, 2.5, 5 times a
// power of ten) from a fifth of the range up that the format shows exactly,
// so that no two ticks read alike and each reads its own value.
Axis value_axis(double lo, double hi, std::string_view format) {
  // Zero is always brought into the range, so that bars have a baseline on the axis. With 0 as the
  // sole value the range would be empty, and it is widened to 0..1 to keep the logarithm below
  // defined.
  Axis a;
  lo = std::min(0.0, lo);
  hi = std::max(0.0, hi);
  if (!(hi > lo)) hi = lo + 1;
  const double unit = shown_unit(format);
  const double raw = (hi - lo) / 5;
  int e = static_cast<int>(std::floor(std::log10(raw)));
  const double norm = raw / std::pow(10.0, e);
  // The step as a whole number of tenths of 10^e, so that ticks are exact
  // decimals (0.3, not 0.30000000000000004).
  static constexpr long kTenths[] = {10, 20, 25, 50};
  // For values 0..37 the raw step is 7.4, so e is 0 and norm 7.4. That is above 5, hence the step
  // moves on to 1 times the next power of ten: 10, with ticks 0, 10, 20, 30 and 40.
  std::size_t pick = norm <= 1 ? 0 : norm <= 2 ? 1 : norm <= 2.5 ? 2 : norm <= 5 ? 3 : 4;
  if (pick == 4) {
    pick = 0;
    ++e;
  }
  // Negative powers are applied by dividing by a positive power of ten, which a double holds
  // exactly at these sizes, while 0.1 or 0.01 is already rounded. Thus 30 tenths at e = -1 are 30
  // / 100, the closest double to 0.3.
  const auto in_tenths = [](double units, int exp) {
    return exp - 1 >= 0 ? units * std::pow(10.0, exp - 1) : units / std::pow(10.0, 1 - exp);
  };
  // A step fits when it is a whole number of shown units and at least one of them; the small
  // tolerances absorb division error. A unit of 0 means that the format sets no limit.
  const auto shown = [&](double step) {
    if (unit <= 0) return true;
    const double units = step / unit;
    return units >= 1 - 1e-9 && std::abs(units - std::round(units)) < 1e-6;
  };
  // Climbs to coarser steps until one fits. For 0..12 with a format of whole numbers, 2.5 is
  // refused and 5 is taken, giving ticks 0, 5, 10 and 15. The search ends because shown_unit()
  // returns at most 1, and later powers of ten are whole multiples of it.
  while (!shown(in_tenths(static_cast<double>(kTenths[pick]), e))) {
    if (++pick == std::size(kTenths)) {
      pick = 0;
      ++e;
    }
  }
  const long tenths = kTenths[pick];
  const auto tick = [&](long k) { return in_tenths(static_cast<double>(k * tenths), e); };
  const double step = tick(1);
  // The 1e-9 keeps a limit that lies on a tick from gaining an extra one: a quotient a hair above
  // 3 would otherwise round up to 4. Ticks are computed from whole k, not by repeated adding, so
  // errors do not build up.
  const long first = static_cast<long>(std::floor(lo / step + 1e-9));
  const long last = static_cast<long>(std::ceil(hi / step - 1e-9));
  for (long k = first; k <= last; ++k) a.ticks.push_back(tick(k));
  a.lo = a.ticks.front();
  a.hi = a.ticks.back();
  return a;
}

// Nulls, texts, NaN and infinities all count as a gap, so they never reach the range or the
// coordinates.
bool has_number(const Value& v) { return v.is_number() && std::isfinite(v.as_number()); }

// Expects g.values[s][c] to exist for each series s and category c; a pie reads series 0 alone.
// The caller keeps ownership of the context.
PictureLayout render(const GraphData& g, int width, int height, cairo_t* cr) {
  PictureLayout out;
  // Small requests are raised to 200 by 150, so the size in the returned layout can differ from
  // the one asked for.
  out.width = std::max(200, width);
  out.height = std::max(150, height);
  const double W = out.width, H = out.height;
  Writer text(cr, out);

  cairo_set_source_rgb(cr, 1, 1, 1);
  // The background has to be painted because a new surface with an alpha channel starts out
  // transparent.
  cairo_paint(cr);

  // From here on, top is the first free y below what has been drawn.
  double top = kMargin;
  if (!g.title.empty()) {
    const Writer::Size t = text.measure(g.title, true);
    text.draw(g.title, (W - t.w) / 2, top, true);
    top += t.h + 6;
  }

  const std::size_t n_cat = g.categories.size();
  const std::size_t n_ser = g.series.size();
  // A single series without a name has nothing to tell in a legend, so it gets none and the plot
  // uses the full width.
  const bool named_series = !(n_ser == 1 && g.series[0].empty());
  const bool pie = is_pie(g.type);

  // The legend, at the right.
  std::vector<std::string> entries;
  // Pie slices are coloured by category and the other graphs by series, so the legend lists
  // whichever of the two the colours stand for.
  if (pie)
    for (const std::string& c : g.categories) entries.push_back(label_lines(c));
  else if (named_series)
    entries = g.series;
  double right = W - kMargin;
  if (!entries.empty()) {
    double lw = 0, lh = 0;
    for (const std::string& e : entries) {
      const Writer::Size s = text.measure(e);
      lw = std::max(lw, s.w);
      lh = std::max(lh, s.h);
    }
    // The column is as wide as its widest entry. With W 600 and entries up to 80 wide, the colour
    // boxes start at 600 - 10 - 80 - 12 - 6 = 492, and the plot must end at 478.
    const double box = 12, x = W - kMargin - lw - box - 6;
    double y = top + 4;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Rgb& c = colour(i);
      cairo_set_source_rgb(cr, c.r, c.g, c.b);
      cairo_rectangle(cr, x, y + (lh - box) / 2, box, box);
      cairo_fill(cr);
      text.draw(entries[i], x + box + 6, y);
      out.legend.push_back(entries[i]);
      y += lh + 4;
    }
    right = x - 14;
  }

  if (pie) {
    const double cx = kMargin + (right - kMargin) / 2, cy = top + (H - kMargin - top) / 2;
    // Room around the circle for the slice labels.
    double label_w = 0, label_h = 0;
    for (const std::string& l : g.slice_labels) {
      const Writer::Size s = text.measure(l);
      label_w = std::max(label_w, s.w);
      label_h = std::max(label_h, s.h);
    }
    // The room is doubled because labels can stand on both sides of the circle. The 8 covers the 6
    // pixel gap that slice_label leaves, plus 2 to spare.
    const double room_w = label_w > 0 ? 2 * (label_w + 8) : 0, room_h = label_h > 0 ? 2 * (label_h + 8) : 0;
    const double r = std::max(10.0, std::min(right - kMargin - room_w, H - kMargin - top - room_h) / 2 - 8);
    out.plot_x = cx - r;
    out.plot_y = cy - r;
    out.plot_width = out.plot_height = 2 * r;
    double total = 0;
    for (std::size_t c = 0; c < n_cat; ++c)
      if (n_ser > 0 && has_number(g.values[0][c]) && g.values[0][c].as_number() > 0) total += g.values[0][c].as_number();
    // A slice's label stands outside the circle at the middle of its arc.
    auto slice_label = [&](std::size_t c, double mid) {
      if (c >= g.slice_labels.size()) return;
      const std::string& label = g.slice_labels[c];
      const Writer::Size s = text.measure(label);
      const double lx = cx + std::cos(mid) * (r + 6), ly = cy + std::sin(mid) * (r + 6);
      // On the right half a label starts at its anchor, on the left half it ends there, so it
      // grows away from the circle. The inner max keeps the upper bound from falling below 2 for a
      // label wider than the picture, since std::clamp needs ordered bounds.
      const double x = std::clamp(std::cos(mid) >= 0 ? lx : lx - s.w, 2.0, std::max(2.0, W - 2 - s.w));
      const double y = std::clamp(ly - s.h / 2, 2.0, std::max(2.0, H - 2 - s.h));
      text.draw(label, x, y);
    };
    // Starts at twelve o'clock. Angles grow clockwise because y points down, so a first share of
    // 0.25 ends at three o'clock.
    double angle = -M_PI / 2;
    for (std::size_t c = 0; c < n_cat; ++c) {
      // A gap gets neither mark nor label, but it still uses up its index, so later slices keep
      // the colours of their legend entries.
      if (!has_number(g.values[0][c])) continue;
      // Zero and negative values are left out of the total too, so the remaining shares add up to
      // a full circle. The angle does not advance here.
      if (g.values[0][c].as_number() <= 0 || total <= 0) {
        // Nothing to fill: the slice has no arc, only its label.
        out.marks.push_back({0, c, cx, cy, 0, 0});
        slice_label(c, angle);
        continue;
      }
      const double share = g.values[0][c].as_number() / total;
      const double next = angle + share * 2 * M_PI;
      const Rgb& col = colour(c);
      cairo_move_to(cr, cx, cy);
      cairo_arc(cr, cx, cy, r, angle, next);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, col.r, col.g, col.b);
      // Preserving the path lets the white outline below reuse it to separate neighbouring slices.
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      // The mark is the box of the whole circle, so the marks of filled slices coincide and differ
      // in their category index alone.
      out.marks.push_back({0, c, cx - r, cy - r, 2 * r, 2 * r});
      // A slice under 4% is too narrow for a percentage inside it. The percentage also gives way
      // when the graph brings its own slice labels.
      if (share >= 0.04) {
        const std::string pct = format_value(Value(share), "0.0%");
        const Writer::Size s = text.measure(pct);
        const double mid = (angle + next) / 2;
        if (g.slice_labels.empty())
          text.draw(pct, cx + std::cos(mid) * r * 0.65 - s.w / 2, cy + std::sin(mid) * r * 0.65 - s.h / 2);
      }
      slice_label(c, (angle + next) / 2);
      angle = next;
    }
    return out;
  }

  // The value range.
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (std::size_t c = 0; c < n_cat; ++c) {
    double pos = 0, neg = 0;
    for (std::size_t s = 0; s < n_ser; ++s) {
      if (!has_number(g.values[s][c])) continue;
      const double v = g.values[s][c].as_number();
      // A stack grows away from zero in both directions, so its extremes are the sums per sign: 3,
      // -2 and 4 in one category reach from -2 to 7. The bar loop further down adds up the same
      // way, so its stacks stay within the axis.
      if (is_stacked(g.type)) {
        (v >= 0 ? pos : neg) += v;
      } else {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
    if (is_stacked(g.type)) {
      lo = std::min(lo, neg);
      hi = std::max(hi, pos);
    }
  }
  // The lower limit is still infinite when no value was usable; both limits then become 0 and the
  // axis falls back to 0..1.
  if (!std::isfinite(lo)) lo = hi = 0;
  const std::string format = g.values_format.empty() ? "[general]" : g.values_format;
  const Axis axis = value_axis(lo, hi, format);
  std::vector<std::string> tick_text;
  double tick_w = 0, tick_h = 0;
  for (double t : axis.ticks) {
    tick_text.push_back(format_value(Value(t), format));
    const Writer::Size s = text.measure(tick_text.back());
    tick_w = std::max(tick_w, s.w);
    tick_h = std::max(tick_h, s.h);
  }
  out.value_ticks = tick_text;

  std::vector<std::string> labels;
  double label_w = 0, label_h = 0;
  for (const std::string& c : g.categories) {
    labels.push_back(label_lines(c));
    const Writer::Size s = text.measure(labels.back());
    label_w = std::max(label_w, s.w);
    label_h = std::max(label_h, s.h);
  }
  const Writer::Size vlabel = text.measure(g.values_label);
  const Writer::Size clabel = text.measure(g.category_label);
  const bool horizontal = is_horizontal(g.type);

  // The plot area, inside the axes and their labels.
  double px, py, pw, ph;
  if (!horizontal) {
    // A turned label takes up its height, not its width. With a value label 14 high and tick texts
    // up to 30 wide, the plot starts at 10 + 20 + 30 + 6 = 66.
    px = kMargin + (vlabel.w > 0 ? vlabel.h + 6 : 0) + tick_w + 6;
    const double bottom = H - kMargin - (clabel.h > 0 ? clabel.h + 4 : 0) - label_h - 6;
    // Tick texts are centred on their grid lines, so half of the topmost one reaches above the
    // plot; this keeps it off the title. The horizontal case leaves half a tick text at the right
    // for the same reason.
    py = top + tick_h / 2;
    // The minimum of 10 keeps the plot from becoming empty or negative when the labels use up the
    // room, as the category spacing is later used as a divisor.
    pw = std::max(10.0, right - px);
    ph = std::max(10.0, bottom - py);
  } else {
    px = kMargin + (clabel.w > 0 ? clabel.h + 6 : 0) + label_w + 6;
    const double bottom = H - kMargin - (vlabel.h > 0 ? vlabel.h + 4 : 0) - tick_h - 6;
    py = top;
    pw = std::max(10.0, right - px - tick_w / 2);
    ph = std::max(10.0, bottom - py);
  }
  out.plot_x = px;
  out.plot_y = py;
  out.plot_width = pw;
  out.plot_height = ph;
  // A value's place along the value axis, in pixels.
  const auto along = [&](double v) {
    // Pixel y grows downwards, so the upright case subtracts. On an axis 0..40 with py 50 and ph
    // 200, the value 10 lies at 250 - 50 = 200.
    const double f = (v - axis.lo) / (axis.hi - axis.lo);
    return horizontal ? px + f * pw : py + ph - f * ph;
  };

  // Grid lines, ticks and their labels.
  cairo_set_line_width(cr, 1);
  for (std::size_t i = 0; i < axis.ticks.size(); ++i) {
    // A line one pixel wide centred on a half coordinate fills exactly one pixel row or column; on
    // a whole one it would blur across two.
    const double p = std::round(along(axis.ticks[i])) + 0.5;
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
    if (!horizontal) {
      cairo_move_to(cr, px, p);
      cairo_line_to(cr, px + pw, p);
    } else {
      cairo_move_to(cr, p, py);
      cairo_line_to(cr, p, py + ph);
    }
    cairo_stroke(cr);
    const Writer::Size s = text.measure(tick_text[i]);
    if (!horizontal)
      text.draw(tick_text[i], px - 6 - s.w, p - s.h / 2);
    else
      text.draw(tick_text[i], p - s.w / 2, py + ph + 6);
  }
  if (vlabel.w > 0) {
    if (!horizontal)
      text.draw(g.values_label, kMargin, py + (ph - vlabel.w) / 2, false, true);
    else
      text.draw(g.values_label, px + (pw - vlabel.w) / 2, H - kMargin - vlabel.h);
  }
  if (clabel.w > 0) {
    if (!horizontal)
      text.draw(g.category_label, px + (pw - clabel.w) / 2, H - kMargin - clabel.h);
    else
      text.draw(g.category_label, kMargin, py + (ph - clabel.w) / 2, false, true);
  }

  // Category labels, every n-th one where they would overlap.
  const double slot = (horizontal ? ph : pw) / static_cast<double>(std::max<std::size_t>(1, n_cat));
  const double need = (horizontal ? label_h : label_w) + 4;
  // Labels up to 90 wide in slots of 40 need 94 / 40 = 2.35 slots, rounded up to 3, so categories
  // 0, 3, 6 and so on are labelled.
  const std::size_t every = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(need / slot)));
  for (std::size_t c = 0; c < n_cat; c += every) {
    const Writer::Size s = text.measure(labels[c]);
    const double mid = (static_cast<double>(c) + 0.5) * slot;
    if (!horizontal)
      text.draw(labels[c], px + mid - s.w / 2, py + ph + 6);
    else
      text.draw(labels[c], px - 6 - s.w, py + mid - s.h / 2);
  }

  // The values.
  const double base = along(std::clamp(0.0, axis.lo, axis.hi));
  const bool stacked = is_stacked(g.type);
  if (is_line(g.type) || is_area(g.type) || is_scatter(g.type)) {
    for (std::size_t s = 0; s < n_ser; ++s) {
      const Rgb& col = colour(s);
      // A run is an unbroken stretch of values, and a gap interrupts the line instead of being
      // bridged: 5, null, null, 7 gives two runs of one point each.
      std::vector<std::vector<std::pair<double, double>>> runs(1);
      for (std::size_t c = 0; c < n_cat; ++c) {
        if (!has_number(g.values[s][c])) {
          // A new run is opened only after a filled one, so successive gaps add just one. A gap at
          // the end, or a series without values, still leaves an empty run, which the drawing loop
          // skips.
          if (!runs.back().empty()) runs.emplace_back();
          continue;
        }
        const double x = px + (static_cast<double>(c) + 0.5) * slot, y = along(g.values[s][c].as_number());
        runs.back().emplace_back(x, y);
        // Marks are noted series by series here but category by category for bars, so match them
        // by their indices and not by position. They are also noted where no dot is drawn, as on a
        // line graph with more than 40 categories.
        out.marks.push_back({s, c, x - 3, y - 3, 6, 6});
      }
      for (const auto& run : runs) {
        if (run.empty()) continue;
        if (is_area(g.type)) {
          // The outline drops to the zero line at both ends of the run. The fill is translucent so
          // that series drawn earlier stay visible beneath it.
          cairo_move_to(cr, run.front().first, base);
          for (const auto& [x, y] : run) cairo_line_to(cr, x, y);
          cairo_line_to(cr, run.back().first, base);
          cairo_close_path(cr);
          cairo_set_source_rgba(cr, col.r, col.g, col.b, 0.35);
          cairo_fill(cr);
        }
        if (!is_scatter(g.type)) {
          cairo_set_source_rgb(cr, col.r, col.g, col.b);
          cairo_set_line_width(cr, 2);
          cairo_move_to(cr, run.front().first, run.front().second);
          for (const auto& [x, y] : run) cairo_line_to(cr, x, y);
          cairo_stroke(cr);
        }
        if (is_scatter(g.type) || (is_line(g.type) && n_cat <= 40)) {
          cairo_set_source_rgb(cr, col.r, col.g, col.b);
          for (const auto& [x, y] : run) {
            cairo_arc(cr, x, y, is_scatter(g.type) ? 3.5 : 2.5, 0, 2 * M_PI);
            // Filling after each circle also clears the path; otherwise cairo_arc would join the
            // next circle to this one with a line.
            cairo_fill(cr);
          }
        }
      }
    }
  } else {
    // The bars of a category take three quarters of its slot. With a slot of 80 and three series,
    // the group is 60 and a bar 20, so series 2 of category 1 starts at 80 + 10 + 40 = 130 and is
    // drawn 19 wide, leaving a pixel between neighbours.
    const double group = slot * 0.75;
    const double thick = stacked ? group : group / static_cast<double>(std::max<std::size_t>(1, n_ser));
    for (std::size_t c = 0; c < n_cat; ++c) {
      double pos = 0, neg = 0;
      for (std::size_t s = 0; s < n_ser; ++s) {
        if (!has_number(g.values[s][c])) continue;
        const double v = g.values[s][c].as_number();
        double from = 0, to = v;
        if (stacked) {
          // Positive and negative values stack separately: 3, -2 and 4 cover 0 to 3, 0 to -2 and 3
          // to 7.
          double& acc = v >= 0 ? pos : neg;
          from = acc;
          to = acc + v;
          acc = to;
        }
        const double a = along(from), b = along(to);
        const double offset = (static_cast<double>(c) * slot) + (slot - group) / 2 +
                              (stacked ? 0 : static_cast<double>(s) * thick);
        PictureMark m{s, c, 0, 0, 0, 0};
        if (!horizontal)
          m = {s, c, px + offset, std::min(a, b), std::max(1.0, thick - 1), std::abs(b - a)};
        else
          m = {s, c, std::min(a, b), py + offset, std::abs(b - a), std::max(1.0, thick - 1)};
        const Rgb& col = colour(s);
        cairo_set_source_rgb(cr, col.r, col.g, col.b);
        cairo_rectangle(cr, m.x, m.y, m.width, m.height);
        cairo_fill(cr);
        out.marks.push_back(m);
      }
    }
  }

  // The axes over everything.
  cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
  cairo_set_line_width(cr, 1);
  // One line marks the edge where the value axis starts, the other the zero position, which lies
  // inside the plot when there are negative values.
  if (!horizontal) {
    cairo_move_to(cr, px + 0.5, py);
    cairo_line_to(cr, px + 0.5, py + ph);
    cairo_move_to(cr, px, std::round(base) + 0.5);
    cairo_line_to(cr, px + pw, std::round(base) + 0.5);
  } else {
    cairo_move_to(cr, px, py + ph + 0.5);
    cairo_line_to(cr, px + pw, py + ph + 0.5);
    cairo_move_to(cr, std::round(base) + 0.5, py);
    cairo_line_to(cr, std::round(base) + 0.5, py + ph);
  }
  cairo_stroke(cr);
  return out;
}

}  // namespace

std::optional<PictureFormat> picture_format_of(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  // A slash after the last dot means that the dot belongs to a directory, so "a.b/c" has no
  // extension.
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
  std::string ext = path.substr(dot + 1);
  // The cast is needed because std::tolower is undefined for negative char values, which bytes
  // outside ASCII can be.
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (ext == "png") return PictureFormat::Png;
  if (ext == "svg") return PictureFormat::Svg;
  return std::nullopt;
}

PictureLayout layout_graph(const GraphData& graph, int width, int height) {
  // A recording surface without extents is unbounded and keeps the drawing in memory, so a layout
  // can be had without producing a file.
  cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* cr = cairo_create(surface);
  PictureLayout out = render(graph, width, height, cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return out;
}

void write_graph_picture(const GraphData& graph, const std::string& path, PictureFormat format, int width,
                         int height) {
  // Applies the same minimum as render(), because the surface is created first and has to match
  // the size that is drawn.
  const int w = std::max(200, width), h = std::max(150, height);
  cairo_surface_t* surface = format == PictureFormat::Svg
                                 ? cairo_svg_surface_create(path.c_str(), w, h)
                                 : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // Cairo returns a surface in an error state rather than null, for example for an SVG path that
  // cannot be opened. Its status is therefore checked before drawing, and destroying it is valid
  // either way.
  cairo_status_t status = cairo_surface_status(surface);
  if (status == CAIRO_STATUS_SUCCESS) {
    cairo_t* cr = cairo_create(surface);
    render(graph, w, h, cr);
    cairo_destroy(cr);
    if (format == PictureFormat::Png) status = cairo_surface_write_to_png(surface, path.c_str());
    // Finishing completes the SVG output, so write errors may show up only now and the status is
    // read once more. An earlier PNG error is kept and not overwritten.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  }
  // Released before the throw below, so a failed write does not leak the surface.
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
}

}  // namespace orvex::dw
