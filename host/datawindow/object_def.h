#pragma once
// A DataWindow object as data: its query, retrieval arguments, result
// columns and how the grid shows them (headers, formats, edit styles, row
// buttons, computed fields, total lines, suppression of repeating values,
// own sort and filter, colour and visibility expressions, graphs).
//
// One file per object defines it with designated initializers and registers
// it by name:
//
//   static const dw::Registrar d_mon_lock{{
//       .name = "d_mon_lock",
//       .sql = "SELECT ...",
//       .args = {{"an_inst_id", Type::Number}},
//       .columns = {{.name = "inst_id", .type = Type::Number, .header = "Inst"},
//                   {.name = "sid", .type = Type::Number, .header = "SID", .format = "### ",
//                    .align = Align::Right}},
//       .sort = "inst_id A, sid A",
//   }};
//
// Designated initializers must follow the order in which the members are
// declared below; every member has a default, so any of them may be left out.
//
// Expressions (sort, filter, computed fields, visible, color, total cells,
// graph values) are texts in the grid's expression language (expression.h).
// Besides the columns and fields they read the retrieval arguments by name,
// as the last retrieval passed them (null before the first).

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/colour.h"
#include "host/runtime/look.h"

namespace orvex::dw {

// Type of a result column or of a retrieval argument. TextList is for
// arguments only: a list of texts expanded into an IN list.
enum class Type { Text, Number, Date, Time, DateTime, TextList };

enum class Align { Left, Center, Right };
// "left", "center" or "right".
const char* align_name(Align a);

// How a text, column or field of the object is drawn: its font, its text
// colour and the colour behind it (transparent: the band's colour shows).
struct Look {
  rt::Font font{};
  long color = rt::kWindowTextColor;
  long background = rt::kTransparentColor;
};

// The system's common grid look (ObjectDef's defaults).
inline constexpr long kHeaderGreen = rt::rgb(192, 220, 192);
inline Look standard_header_look() { return Look{.background = kHeaderGreen}; }
inline Look standard_detail_look(int points = 9) { return Look{.font = rt::gulimche_font(points)}; }
// The common cells in bold, for a column a DBA reads first.
inline Look bold_detail_look(int points = 9) {
  Look look = standard_detail_look(points);
  look.font.weight = rt::kBoldWeight;
  return look;
}

// The bands' heights in layout units (0: the band is not drawn) and the
// header band's own colour (the header texts lie on it unless they carry a
// background of their own).
struct Bands {
  int header = 68;
  int detail = 68;
  int summary = 0;
  int footer = 0;
  long header_color = rt::kWindowBackgroundColor;
};

// Where a computed field stands: in every row (Detail) or once, evaluated
// over all rows the grid shows (Header, Footer, Summary). Fields outside the
// detail band are read by expressions and describe; what is drawn below the
// rows is a total line, whose cells may carry names of their own.
enum class Band { Detail, Header, Footer, Summary };

struct Arg {
  std::string name{};
  Type type = Type::Text;
};

// One entry of a code table: a stored value and the text shown for it. The
// stored value is compared with the cell's plain text (a number 1 as "1").
struct Code {
  std::string data{};
  std::string display{};
};

// A code table written in the stored notation of the original tool,
// "display<tab>data/display<tab>data/", e.g. "Yes\tY/No\tN/".
std::vector<Code> code_table(std::string_view notation);

// A check box edit style: the value stored when ticked and when clear. A
// ticked box shows as "[x]", any other value (null included) as "[ ]".
struct CheckBox {
  std::string on{};
  std::string off{};
};

// An edit mask of a column edited in place. A numeric mask ("###", "#,##0",
// "##0.00") takes a number of at most as many digits before the point as it
// has places ('#' or '0') and as many after it; a text beyond that, or no
// number, is refused when the edit is accepted, and an empty text is null.
// The spin control steps the cell's number by `spin_increment` within the
// spin range, written "lowest~highest" as stored; a highest below the
// lowest is no bound but the mask's own (999 for "###"). The range bounds
// the spin only, not what is typed.
struct CellMask {
  std::string mask{};
  bool spin = false;
  std::string spin_range{};
  double spin_increment = 1;
};

// Whether the mask takes the typed text.
bool mask_accepts(const CellMask& mask, std::string_view text);
// The spin's bounds, as the rule above reads the stored range: nullopt for
// an end that bounds nothing.
struct SpinBounds {
  std::optional<double> low, high;
};
SpinBounds spin_bounds(const CellMask& mask);

// Where an object stands in its band and how large it is, in layout units:
// what describe and modify read and set as "<object>.x", ".y", ".width"
// and ".height". A definition that gives none leaves 0.
struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Column {
  std::string name{};          // the name scripts and expressions use
  Type type = Type::Text;
  std::string header{};        // may hold \r or \n line breaks
  std::string header_name{};   // name of the header text object; default name + "_t"
  std::string format{};        // display format; default "[general]"
  Align align = Align::Left;
  bool shown = true;           // false: retrieved but given no cell (without a layout)
  std::optional<CheckBox> checkbox{};
  std::vector<Code> codes{};   // code table: the cell shows the display text of its value
  bool display_only = false;   // the user cannot type into the cell (with codes: pick an item)
  std::string visible{};       // expression per row; empty: always visible
  std::string color{};         // expression per row giving the text colour
  std::optional<CellMask> editmask{};  // the cell's edit mask, when it has one
  Geometry geometry{};
  Geometry header_geometry{};  // of the header text object
  // The column's own look, where it differs from the object's (ObjectDef).
  std::optional<Align> header_align{};
  std::optional<Look> look{};
  std::optional<Look> header_look{};
};

struct Computed {
  std::string name{};
  std::string expr{};
  Band band = Band::Detail;
  std::string header{};        // header over a detail field
  std::string header_name{};   // default name + "_t"
  std::string format{};
  Align align = Align::Left;
  std::string visible{};
  std::string color{};
  Geometry geometry{};
  Geometry header_geometry{};  // of the header text over a detail field
};

// A button in every row; `visible` is its show expression (empty: every row).
// It shows its caption `text` ("<button>.text" to describe); a button
// without one is drawn as its name in brackets.
struct Button {
  std::string name{};
  std::string text{};
  std::string header{};
  std::string header_name{};   // default name + "_t"
  std::string visible{};
  Geometry geometry{};
};

// One cell of a total line, standing under the shown column, field or
// button named `under`: a static text, an expression evaluated over the rows
// the grid shows, or a button. A named cell with an expression is also a
// summary computed field that describe and expressions can address. A
// button cell is drawn once, below the rows, as its caption `text` (its
// name in brackets when it has none), and is clicked as row 0, whether the
// grid holds rows or not, or for a row the grid holds (a summary band that
// follows its one row), which buttonclicked then receives.
struct TotalCell {
  std::string under{};
  std::string name{};
  std::string text{};
  std::string expr{};
  std::string format{};
  Align align = Align::Left;
  std::string visible{};
  std::string color{};
  std::string button{};
  std::optional<Look> look{};  // the cell's own font, where it differs from the rows'
};
using TotalLine = std::vector<TotalCell>;

// A graph inside the object. Category, series and values are expressions:
// one category per distinct category value in row order, one series per
// distinct series value (no series: one unnamed series), and the value of
// each pair evaluated over the rows of that pair ("sum(usage for graph)").
struct Graph {
  std::string name = "gr_1";
  int type = 7;                // the runtime's graph type number; 7 is a column graph
  std::string category{};
  std::string series{};
  std::string values{};
  std::string title{};
  std::string category_label{};
  std::string series_label{};
  std::string values_label{};
  std::string values_format{};
  // A pie's slice labels: when a format is given, each slice is labelled
  // "category : " + its value in that format + the unit + " (" + its share
  // of the whole in "0.0%" + ")", as "SGA : 6,400Mb (64.6%)".
  std::string slice_value_format{};
  std::string slice_value_unit{};
};

// Whether a graph type number is a pie (13, or 17 drawn in three dimensions).
bool is_pie(int graph_type);

// How an object presents its rows: a grid (a line per row under the column
// headers), a free form (each row as lines of texts, fields and bars), or a
// graph (the rows drawn as the object's graph; no row is shown as text).
enum class Style { Grid, FreeForm, Graph };

// A filled bar in every row: a rectangle that starts at the left edge of its
// frame and is as wide as `width` gives for the row, in layout units, kept
// within 0 and the frame's width (a null width draws none). In a grid the
// frame is the cell of the column or detail computed field `under`, which
// still shows its text over the bar; in a free form the bar stands in a
// form line with a frame of its own, drawn when `outlined`. A bar of the
// summary band stands once in the grid's total line, in the cell under the
// item `under`, its width evaluated over all the rows the grid shows
// ("507*(sum(use_size for all)/sum(tbs_size for all))").
struct Bar {
  std::string name{};
  std::string width{};     // expression, "805 * cpu_usage"
  int frame = 0;           // the frame's width in layout units
  long color = 0;          // fill colour (RGB, red in the low byte)
  std::string under{};     // grid: the column or field whose cell holds it
  bool outlined = false;
  long outline_color = 0;  // the outline's colour, when outlined
  Band band = Band::Detail;  // Detail: in every row; Summary: in the total line
};

// One object of a free-form line: a static text, or a column, computed
// field or bar by name.
struct FormItem {
  std::string text{};
  std::string name{};
};
using FormLine = std::vector<FormItem>;

struct ObjectDef {
  std::string name{};
  Style style = Style::Grid;
  std::string sql{};                 // Oracle SQL
  std::vector<Arg> args{};           // retrieval arguments in declared order
  std::vector<Column> columns{};     // result columns in select order
  std::vector<Computed> computed{};
  std::vector<Button> buttons{};
  // Display order of the row's cells by name (columns, detail computed
  // fields, buttons). When given it lists exactly the items that get a cell;
  // when empty, the shown columns in select order, then the detail computed
  // fields, then the buttons.
  std::vector<std::string> layout{};
  std::string sort{};                // "inst_id A, sid D"; applied after every retrieval
  std::string filter{};              // applied after every retrieval
  // Columns whose repeating values are left blank, in order of precedence:
  // a cell is blank when the row above holds the same value in its column
  // and in every column before it in this list.
  std::vector<std::string> suppress{};
  std::vector<TotalLine> totals{};   // lines below the rows
  std::vector<Graph> graphs{};
  std::vector<Bar> bars{};
  // Free form: the lines each row shows, top to bottom.
  std::vector<FormLine> form{};
  // The lines of a band of zero height (a footer that holds fields but is
  // not drawn): their named cells are fields that expressions and describe
  // reach; no total line shows them and their buttons cannot be clicked.
  std::vector<TotalLine> undrawn_totals{};
  // Rows stored in the definition, each its values in select order as
  // texts ("1600.00" for a number): the grid holds them from the moment the
  // object is set until a script resets the grid or a retrieval replaces
  // them.
  std::vector<std::vector<std::string>> data{};
  // The look every header text and every cell has unless its column gives
  // its own, and the bands. The system's grids share one look, which is the
  // default: header texts centred in "Tahoma" 9 points on light green,
  // cells in "굴림체" 9 points.
  Align header_align = Align::Center;
  Look header_look = standard_header_look();
  Look detail_look = standard_detail_look();
  Bands bands{};
};

// The look of a column's cells and of its header text, and its header's
// alignment: the column's own, else the object's.
const Look& cell_look(const ObjectDef& def, const Column& c);
const Look& header_look(const ObjectDef& def, const Column& c);
Align header_align(const ObjectDef& def, const Column& c);
// The look of a total cell: its own, else the object's cells'.
const Look& total_look(const ObjectDef& def, const TotalCell& c);

// A grid's column table as a definition gives it: each column's (or
// computed field's) x and width, which its cells and its header text share;
// the cells of every column lie at one y and height in the detail band, the
// header texts at one y and height in the header band. `header_lead` is how
// far a header text starts left of its cells and is as much wider.
struct Placement {
  std::string name{};
  int x = 0;
  int width = 0;
  int header_lead = 0;
};
struct Span {
  int y = 0;
  int height = 0;
};
// The definition with each placed item's geometry and header geometry set;
// a name it does not hold throws std::invalid_argument.
ObjectDef place_columns(ObjectDef def, const std::vector<Placement>& places, Span cells, Span headers);

// The registry of DataWindow objects by name (names are not case-sensitive).
// An object file registers its object with a static Registrar.
class Registrar {
 public:
  explicit Registrar(ObjectDef def);
};

class UnknownObject : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The object of that name; throws UnknownObject.
const ObjectDef& find_object(std::string_view name);
// The object of that name, or nullptr.
const ObjectDef* try_find_object(std::string_view name);
// Names of the registered objects, sorted.
std::vector<std::string> object_names();
// Registrations that failed (a name registered twice, an empty name).
std::vector<std::string> registry_problems();

}  // namespace orvex::dw
