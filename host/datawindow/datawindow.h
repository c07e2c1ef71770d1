#pragma once
// The grid control: one DataWindow object, the rows it holds and what the
// user sees of them. Independent of the runtime's control model; the host
// wraps it as a control and connects the event hooks below.
//
// Rows live in three buffers: primary (the rows shown, in their order),
// filter (rows the filter hides) and delete (rows deleted). Row numbers
// start at 1 and count in the primary buffer unless a buffer is named.
//
// Return values follow the runtime: 1 for success, -1 for a failure, row
// numbers and counts as stated.
//
// Choices where the runtime leaves room:
// - Sorting is stable; nulls sort first ascending (last descending);
//   numbers numerically, texts by code point, dates chronologically.
// - Suppression of repeating values: a cell of a column in the object's
//   suppression list is blank when the row above holds the same value in
//   that column and in every column before it in the list, so a change in an
//   earlier suppressed column shows the later ones again.
// - `retrieve` raises rowfocuschanged(1) after the filter and sort are
//   applied, when at least one row is shown.
// - A filter set by `setfilter` stays across retrievals until another
//   `setfilter` or a new DataWindow object; an empty text clears it.
// - `filter` evaluates the rows of the primary and filter buffers: rows that
//   pass keep their order, rows that come back from the filter buffer follow
//   them. The current row keeps its number (clamped to the row count).
// - insertrow and append_row make the new row current when no row was;
//   otherwise the current row stays on its row. No event is raised.
// - A user's click on a cell makes its row current, then raises clicked; a
//   double-click raises clicked, then doubleclicked. A click on a row button
//   raises clicked, then buttonclicked, and does not move the current row;
//   a button hidden in that row cannot be clicked.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/datawindow/expression.h"
#include "host/datawindow/object_def.h"
#include "host/runtime/line_file.h"
#include "host/runtime/value.h"

namespace orvex::db {
class Transaction;
}

namespace orvex::dw {

enum class Buffer { Primary, Filter, Delete };

// A column by name (not case-sensitive) or by number (1-based, select order).
class ColRef {
 public:
  ColRef(int number) : ref_(number) {}
  ColRef(long number) : ref_(static_cast<int>(number)) {}
  ColRef(std::string_view name) : ref_(std::string(name)) {}
  ColRef(const char* name) : ref_(std::string(name)) {}
  ColRef(const std::string& name) : ref_(name) {}
  const std::variant<int, std::string>& ref() const { return ref_; }

 private:
  std::variant<int, std::string> ref_;
};

// The value of one retrieval argument: a value, or a list of texts for a
// text-list argument.
struct ArgValue {
  template <class T>
    requires std::constructible_from<Value, T>
  ArgValue(T&& v) : value(std::forward<T>(v)) {}
  ArgValue(std::vector<Value> l) : list(std::move(l)), is_list(true) {}
  ArgValue(const std::vector<std::string>& l) : is_list(true) {
    for (const std::string& s : l) list.emplace_back(s);
  }
  Value value;
  std::vector<Value> list;
  bool is_list = false;
};

// A graph's data as the grid computes it from the rows it shows.
struct GraphData {
  std::string name;
  int type = 7;
  std::string title, category_label, series_label, values_label, values_format;
  std::vector<std::string> categories;
  std::vector<std::string> series;          // one "" when the graph has no series
  // [series][category]; null where no row, and (but in a pie) where the
  // rows of the pair hold no value of what the values expression adds up.
  std::vector<std::vector<Value>> values;
  // A pie's label of each category when its graph asks for them (else
  // none): "category : value unit (share)"; the share is of the sum of
  // every slice's value, empty for a null value.
  std::vector<std::string> slice_labels;
};

struct Row {
  std::vector<Value> values;
  bool selected = false;
};

class DataWindow;
struct XlsSheet;

// The rows an expression runs over: the grid's columns and computed fields
// by name, over the rows of one buffer (or any list of rows).
// `generation` identifies the state of the rows for cached aggregates: the
// buffer's generation for a view of a buffer, a fresh one for a list.
class GridRows final : public RowSource {
 public:
  GridRows(const DataWindow& dw, const std::vector<Row>& rows, std::uint64_t generation);
  GridRows(const DataWindow& dw, const std::vector<const Row*>& rows);
  int resolve(std::string_view name) const override;
  Value value(int slot, long row) const override;
  const Value& ref(int slot, long row, Value& scratch) const override;
  long row_count() const override { return count_; }
  long current_row() const override;
  std::uint64_t generation() const override { return generation_; }

 private:
  const Row* row_at(long row) const;
  const DataWindow& dw_;
  const Row* contiguous_ = nullptr;
  const Row* const* pointers_ = nullptr;
  long count_ = 0;
  std::uint64_t generation_ = 0;
};

// A new value of the process-wide counter behind GridRows::generation().
std::uint64_t next_generation();

class DataWindow {
 public:
  DataWindow();
  ~DataWindow();
  DataWindow(const DataWindow&) = delete;
  DataWindow& operator=(const DataWindow&) = delete;

  // --- definition ---------------------------------------------------------
  // Replaces the definition and the rows, drops the transaction and ends
  // data sharing; filter and sort become the object's own. A registered
  // name; -1 for an unknown one (the grid is then empty, without object).
  int set_dataobject(std::string_view name);
  int set_dataobject(const ObjectDef& def);
  const std::string& dataobject() const { return def_.name; }
  const ObjectDef& definition() const { return def_; }
  // What is wrong with the current definition: unknown names, expressions
  // that do not parse or bind. Such an expression counts as null.
  const std::vector<std::string>& problems() const { return problems_; }
  // The problems of a definition, without a grid to hold it.
  static std::vector<std::string> check(const ObjectDef& def);

  // --- database -----------------------------------------------------------
  int settransobject(db::Transaction& trans);
  // Whether a transaction is bound (settransobject).
  bool bound() const { return trans_ != nullptr; }
  // Retrieves with the object's arguments in declared order; applies the
  // filter and sort. Gives the row count after the filter, -1 on an error
  // (reported through on_dberror; the grid then holds no rows).
  long retrieve_with(const std::vector<ArgValue>& args);
  template <class... A>
  long retrieve(A&&... args) {
    return retrieve_with(std::vector<ArgValue>{ArgValue(std::forward<A>(args))...});
  }
  // Whether the last retrieve failed (whatever the dberror script did).
  bool retrieve_failed() const { return retrieve_failed_; }

  // --- rows ---------------------------------------------------------------
  long rowcount() const;
  long filteredcount() const;
  long deletedcount() const;
  long getrow() const;                 // current row, 0 when none
  int setrow(long row);
  // The current column: the cell of the current row that takes the user's
  // typing. 0 (and "") when none; a click on a column's cell makes that
  // column current. -1 for a name or number that is no column.
  int setcolumn(const ColRef& col);
  int getcolumn() const { return current_column_; }
  std::string getcolumnname() const;
  int scrolltorow(long row);           // clamps to the rows held; sets the current row
  int selectrow(long row, bool on);    // row 0: every row
  long getselectedrow(long after) const;
  bool isselected(long row) const;
  int setredraw(bool on);
  bool redraw() const { return redraw_; }
  // A number that changes with every change of the rows or their values
  // (retrieval, filter, sort, edits), for a view that redraws only what
  // changed.
  std::uint64_t rows_generation() const { return data_ ? data_->generation : 0; }
  int reset();
  long insertrow(long before);         // 0 or rowcount + 1 appends; gives the new row
  int deleterow(long row);             // 0: the current row
  // Appends a row of values in select order, converted to the column types
  // (a text "12" into a number column, a number of days into a date).
  // Gives the new row, -1 when the count of values is wrong.
  long append_row(std::vector<Value> values);

  Value getitem(long row, const ColRef& col, Buffer buffer = Buffer::Primary) const;
  Value getitemstring(long row, const ColRef& col, Buffer buffer = Buffer::Primary) const;
  Value getitemnumber(long row, const ColRef& col, Buffer buffer = Buffer::Primary) const;
  Value getitemdatetime(long row, const ColRef& col, Buffer buffer = Buffer::Primary) const;
  // -1 for a bad row or column or a value of another type than the column's.
  int setitem(long row, const ColRef& col, Value value);
  // The column's number (1-based), 0 when there is none.
  int column_number(std::string_view name) const;

  // --- filter, sort, find -------------------------------------------------
  int setfilter(std::string_view expression);   // -1 for a bad expression (filter unchanged)
  int filter();
  const std::string& filter_text() const { return filter_text_; }
  int setsort(std::string_view criteria);           // -1 for a bad sort text (sort unchanged)
  int sort();
  const std::string& sort_text() const { return sort_text_; }
  // The first row from `first` to `last` (backwards when first > last) for
  // which the expression is true; 0 when none, -1 for a bad expression.
  long find(std::string_view expression, long first, long last) const;

  // --- copying and sharing ------------------------------------------------
  // Copies rows start..end of a buffer into target before row `before`
  // (0 or beyond the end: appended). -1 when the columns do not match.
  int rowscopy(long start, long end, Buffer from, DataWindow& target, long before, Buffer to) const;
  // The assignment of one grid's data to another (`object.data`): this
  // grid's rows become copies of every row the source shows, all columns, in
  // the source's order; what it held before, hidden or deleted, is gone.
  // -1 when the columns do not match.
  int set_data(const DataWindow& source);
  // The assignment of one row's data: row `row` of this grid takes every
  // column of row `source_row` of the source. -1 for a row that is not there
  // or columns that do not match.
  int set_row_data(long row, const DataWindow& source, long source_row);
  // The secondary shows this grid's rows (same columns required).
  int sharedata(DataWindow& secondary);
  int sharedataoff();

  // --- editing --------------------------------------------------------------
  // The user's typing in a cell, not yet accepted.
  int set_edit_text(long row, const ColRef& col, std::string text);
  // The text typed into that cell and not yet accepted; nullptr when none.
  const std::string* pending_edit(long row, const ColRef& col) const;
  // Accepts the pending edit: a text the column's edit mask refuses stays
  // pending (-1); else converts it to the column's type, raises
  // itemchanged (a non-zero answer rejects it) and sets the item.
  int accepttext();

  // --- properties -----------------------------------------------------------
  // Describe answers each property of a blank-separated list on a line of
  // its own; "!" for an unknown object or property. Properties:
  // <header>.text, <col>.visible, <col>.id, <col>.name, <col>.format,
  // <col>.coltype, <field>.expression, <graph>.title, .graphtype,
  // .category.label, .series.label, .values.label, .values.dispattr.format,
  // <col>.x, .y, .width, .height (also of a computed field and of a header
  // text; modify sets them to whole numbers),
  // <bar>.width (its expression), <bar>.type ("rectangle"), <bar>.brush.color,
  // <bar>.pen.color, <bar>.band ("detail" or "summary"),
  // datawindow.processing (1 grid, 0 free form, 3 graph),
  // datawindow.table.select, datawindow.table.filter, datawindow.table.sort,
  // and Evaluate('expression', row).
  std::string describe(std::string_view properties) const;
  // Modify sets "<object>.<property>=value" (quoted or bare) assignments,
  // blank-separated; "" on success, else the reason.
  std::string modify(std::string_view assignments);

  // --- what the user sees ---------------------------------------------------
  std::vector<std::string> shown_names() const;     // display order
  std::vector<std::string> shown_headers() const;   // line breaks as one blank
  // Formatted, suppression and code tables applied, "[name]" for a shown
  // button and "" for a hidden one, "" where the visible expression is false.
  // Throws std::out_of_range for a name that is no column, field or button.
  std::string display_text(long row, std::string_view name) const;
  std::vector<std::vector<std::string>> rows_as_displayed() const;
  // Each total line as cells aligned with shown_names().
  std::vector<std::vector<std::string>> total_lines() const;
  std::optional<long> text_color(long row, std::string_view name) const;
  std::optional<long> total_color(std::size_t line, std::string_view under) const;
  bool button_shown(long row, std::string_view name) const;
  GraphData graph_data(std::string_view name = "gr_1") const;
  // A worksheet of what the grid shows: with `headings` one row of the shown
  // headers in display order (a two-line header one cell with its line
  // feed), then each row in the current order with every shown column's and
  // field's stored value (repeats not blanked, a check box its stored value,
  // a code its data), each column with its display format.
  XlsSheet xls_sheet(std::string name, bool headings) const;
  // saveas(path, Excel, headings): a workbook of one worksheet named after
  // the file without its folder and extension, cut to 31 characters. 1, or
  // -1 with the reason in `why`; nothing is written on a failure.
  int saveas_excel(const std::string& path, bool headings, std::string* why = nullptr) const;
  // saveas(path, Text, headings): one line per row in the current order,
  // every column's stored value in select order as plain text (a null as
  // nothing, a number in its shortest decimal form, a date-time as
  // "yyyy-mm-dd hh:mm:ss"), tab between them, each line ending in CR LF;
  // with `headings` a first line of the column names. Written in the
  // encoding given, whole (a failed write keeps the old file). 1, or -1 with
  // the reason in `why`.
  int saveas_text(const std::string& path, rt::FileEncoding encoding, bool headings,
                  std::string* why = nullptr) const;
  Style style() const { return def_.style; }
  // A bar's width in a row, in layout units: its expression's value kept
  // within 0 and the bar's frame; 0 for a null or a row that is not there.
  // A bar of the total line has one width over all shown rows, whatever the
  // row asked for.
  // Throws std::out_of_range for a name that is no bar.
  double bar_width(long row, std::string_view bar) const;
  // Free form: the texts of each form line of a row, in order, a field as
  // displayed; bars show no text and are left out, as are hidden fields
  // (visible 0), and a line of which nothing is left.
  std::vector<std::vector<std::string>> form_lines(long row) const;

  // --- the user's actions (for the host's driver and tests) -----------------
  bool click(long row, std::string_view object);
  bool doubleclick(long row, std::string_view object);
  bool click_button(long row, std::string_view button);

  // --- events -----------------------------------------------------------------
  std::function<void(long row)> on_rowfocuschanged;
  std::function<void(long row, const std::string& object)> on_clicked;
  std::function<void(long row, const std::string& object)> on_doubleclicked;
  std::function<void(long row, const std::string& button)> on_buttonclicked;
  std::function<void(int code, const std::string& text)> on_dberror;
  std::function<int(long row, const std::string& column, const std::string& data)> on_itemchanged;

 private:
  friend class GridRows;
  struct Data {
    std::vector<Row> primary, filtered, deleted;
    std::uint64_t generation = 0;   // changes with every change of rows or values
  };
  struct Compiled {
    std::optional<Expression> expr;
    bool empty() const { return !expr.has_value(); }
  };
  // A named value an expression can read beyond the columns: a computed
  // field or a named total cell.
  struct Field {
    std::string name;
    Compiled expr;
    Band band = Band::Detail;
  };
  // Something that has a cell in every row.
  enum class ItemKind { Column, Field, Button };
  struct Item {
    ItemKind kind;
    int index;         // column number - 1, computed index, button index
    std::string name;
    std::string header_name;
    std::string header;
    std::string format;
    bool visible = true;
    std::string visible_text;
    Compiled visible_expr;
    Compiled color_expr;
  };
  struct Cell {  // a compiled total cell
    std::string under;
    std::string text;
    std::string format;
    int field = -1;    // index into fields_ when an expression
    Compiled visible_expr;
    Compiled color_expr;
    std::string button;  // a button cell's name
  };
  const Cell* total_button(std::string_view name) const;
  struct GraphExprs {
    Compiled category, series, values;
  };

  void clear_definition();
  void compile_definition();
  Compiled compile(const std::string& text, const std::string& where);
  Value eval(const Compiled& c, const RowSource& rows, long row) const;
  Value field_value(int field, const RowSource& rows, long row) const;
  bool visible_in(const Compiled& c, const RowSource& rows, long row) const;

  std::vector<Row>& buffer(Buffer b);
  const std::vector<Row>& buffer(Buffer b) const;
  const Row* row_in(Buffer b, long row) const;
  int column_index(const ColRef& col) const;   // 0-based, -1 when none
  const Geometry* geometry_of(std::string_view object) const;
  const Item* item_named(std::string_view name) const;
  Item* item_named(std::string_view name);
  std::vector<const Item*> shown_items() const;
  int slot_of(std::string_view name) const;
  void report_error(int code, const std::string& text);
  int suppress_position(const Item& item) const;
  std::string cell_text(const GridRows& rows, long row, const Item& item) const;
  void set_current(long row, bool raise);
  void clamp_current();
  int apply_filter();
  int apply_sort(const std::vector<dw::SortKey>& keys);
  std::vector<dw::SortKey> parse_sort_text(std::string_view criteria) const;
  void changed();   // the rows or their values changed
  GridRows primary_rows() const;
  std::string describe_one(std::string_view property) const;
  std::string modify_one(std::string_view name, const std::string& value);

  ObjectDef def_;
  std::string sql_;
  std::shared_ptr<Data> data_;
  db::Transaction* trans_ = nullptr;
  std::vector<Field> fields_;    // slots after the columns
  std::vector<Value> arg_values_;  // the last retrieval's arguments, slots after the fields
  std::vector<Item> items_;      // every column, detail field and button
  std::vector<int> layout_;      // items that have a cell, in display order
  std::vector<GraphExprs> graph_exprs_;
  std::vector<Compiled> bar_exprs_;
  std::vector<std::vector<Cell>> totals_;
  std::vector<int> suppress_;    // slots, in order of precedence
  std::vector<std::string> problems_;
  std::string filter_text_;
  std::optional<Expression> filter_expr_;
  std::string sort_text_;
  std::vector<dw::SortKey> sort_keys_;
  long current_ = 0;
  int current_column_ = 0;
  bool redraw_ = true;
  bool retrieve_failed_ = false;
  struct Edit {
    long row = 0;
    int col = -1;
    std::string text;
  };
  std::optional<Edit> edit_;
  mutable std::vector<char> evaluating_;   // guards computed fields against cycles
};

// A text as a value of `modify`, whatever it holds: in double quotes, with
// "~" and a double quote escaped by "~" ("a~"b" for a"b).
std::string modify_value(std::string_view text);

// The value converted to a column type: lenient converts texts, numbers of
// days and stamps; strict only moves between the stamp kinds. False when the
// value does not fit.
bool convert_to(Type type, const Value& in, Value& out, bool lenient);

}  // namespace orvex::dw
