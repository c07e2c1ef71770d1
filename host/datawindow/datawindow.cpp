#include "host/datawindow/datawindow.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "host/datawindow/names.h"
#include "host/db/transaction.h"
#include "host/runtime/display_format.h"
#include "host/runtime/functions.h"

namespace orvex::dw {

// ---------------------------------------------------------------------------
// Conversions

bool convert_to(Type type, const Value& in, Value& out, bool lenient) {
  if (in.is_null()) {
    out = Value();
    return true;
  }
  switch (type) {
    case Type::Text:
      if (in.is_text()) {
        out = in;
        return true;
      }
      if (!lenient) return false;
      out = Value(in.to_string());
      return true;
    case Type::Number:
      if (in.is_number()) {
        out = in;
        return true;
      }
      if (!lenient) return false;
      if (in.is_bool()) {
        out = Value(in.as_bool() ? 1 : 0);
        return true;
      }
      if (in.is_text()) {
        double d = 0;
        if (rt::parse_number(in.as_text(), d)) {
          out = Value(d);
          return true;
        }
        if (trim_blanks(in.as_text()).empty()) {
          out = Value();
          return true;
        }
      }
      return false;
    case Type::Date:
    case Type::Time:
    case Type::DateTime: {
      DateTime at;
      if (in.is_stamp()) {
        at = in.as_datetime();
      } else if (!lenient) {
        return false;
      } else if (in.is_number()) {
        at = DateTime::from_days(in.as_number());
      } else if (in.is_text()) {
        if (trim_blanks(in.as_text()).empty()) {
          out = Value();
          return true;
        }
        if (!rt::parse_datetime(in.as_text(), at)) return false;
      } else {
        return false;
      }
      out = type == Type::Date ? Value::date(at) : type == Type::Time ? Value::time(at) : Value::datetime(at);
      return true;
    }
    case Type::TextList:
      return false;
  }
  return false;
}

namespace {

bool truthy(const Value& v) {
  if (v.is_bool()) return v.as_bool();
  if (v.is_number()) return v.as_number() != 0;
  if (v.is_text()) {
    double d = 0;
    return rt::parse_number(v.as_text(), d) && d != 0;
  }
  return false;
}

std::string header_name_of(const std::string& explicit_name, const std::string& name) {
  return explicit_name.empty() ? name + "_t" : explicit_name;
}

// A header as one line: each run of line breaks becomes one blank.
std::string one_line(std::string_view header) {
  std::string out;
  bool in_break = false;
  for (char c : header) {
    if (c == '\r' || c == '\n') {
      if (!in_break) out += ' ';
      in_break = true;
    } else {
      out += c;
      in_break = false;
    }
  }
  return out;
}

// What a button shows: its caption, or its name in brackets when it has none.
std::string button_caption(const std::string& text, const std::string& name) {
  return text.empty() ? "[" + name + "]" : text;
}

}  // namespace

// ---------------------------------------------------------------------------
// The rows expressions read

std::uint64_t next_generation() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

GridRows::GridRows(const DataWindow& dw, const std::vector<Row>& rows, std::uint64_t generation)
    : dw_(dw), contiguous_(rows.data()), count_(static_cast<long>(rows.size())), generation_(generation) {}

GridRows::GridRows(const DataWindow& dw, const std::vector<const Row*>& rows)
    : dw_(dw), pointers_(rows.data()), count_(static_cast<long>(rows.size())), generation_(next_generation()) {}

const Row* GridRows::row_at(long row) const {
  if (row < 1 || row > count_) return nullptr;
  return contiguous_ ? contiguous_ + (row - 1) : pointers_[row - 1];
}

int GridRows::resolve(std::string_view name) const { return dw_.slot_of(name); }

Value GridRows::value(int slot, long row) const {
  const int ncols = static_cast<int>(dw_.def_.columns.size());
  if (slot < 0) return Value();
  if (slot < ncols) {
    const Row* r = row_at(row);
    return r ? r->values[static_cast<std::size_t>(slot)] : Value();
  }
  const std::size_t field = static_cast<std::size_t>(slot - ncols);
  if (field >= dw_.fields_.size()) {
    const std::size_t arg = field - dw_.fields_.size();
    return arg < dw_.arg_values_.size() ? dw_.arg_values_[arg] : Value();
  }
  return dw_.field_value(slot - ncols, *this, row);
}

const Value& GridRows::ref(int slot, long row, Value& scratch) const {
  if (slot >= 0 && slot < static_cast<int>(dw_.def_.columns.size())) {
    if (const Row* r = row_at(row)) return r->values[static_cast<std::size_t>(slot)];
  }
  scratch = value(slot, row);
  return scratch;
}

long GridRows::current_row() const { return dw_.getrow(); }

// ---------------------------------------------------------------------------
// Definition

DataWindow::DataWindow() : data_(std::make_shared<Data>()) { changed(); }
DataWindow::~DataWindow() = default;

void DataWindow::changed() { data_->generation = next_generation(); }

GridRows DataWindow::primary_rows() const { return GridRows(*this, data_->primary, data_->generation); }

int DataWindow::set_dataobject(std::string_view name) {
  const ObjectDef* def = try_find_object(name);
  if (!def) {
    clear_definition();
    problems_.push_back("no DataWindow object named \"" + std::string(name) + "\"");
    return -1;
  }
  return set_dataobject(*def);
}

int DataWindow::set_dataobject(const ObjectDef& def) {
  def_ = def;
  arg_values_.clear();
  data_ = std::make_shared<Data>();
  changed();
  trans_ = nullptr;
  current_ = 0;
  current_column_ = 0;
  edit_.reset();
  compile_definition();
  for (const std::vector<std::string>& stored : def_.data) {
    std::vector<Value> values(stored.begin(), stored.end());
    if (append_row(std::move(values)) < 0)
      problems_.push_back(def_.name + ": a stored row has " + std::to_string(stored.size()) + " values for " +
                          std::to_string(def_.columns.size()) + " columns");
  }
  return 1;
}

void DataWindow::clear_definition() { set_dataobject(ObjectDef{}); }

std::vector<std::string> DataWindow::check(const ObjectDef& def) {
  DataWindow dw;
  dw.set_dataobject(def);
  return dw.problems();
}

int DataWindow::slot_of(std::string_view name) const {
  for (std::size_t i = 0; i < def_.columns.size(); ++i)
    if (same_name(def_.columns[i].name, name)) return static_cast<int>(i);
  for (std::size_t k = 0; k < fields_.size(); ++k)
    if (!fields_[k].name.empty() && same_name(fields_[k].name, name))
      return static_cast<int>(def_.columns.size() + k);
  // A retrieval argument reads as the value of the last retrieval.
  for (std::size_t a = 0; a < def_.args.size(); ++a)
    if (same_name(def_.args[a].name, name)) return static_cast<int>(def_.columns.size() + fields_.size() + a);
  return -1;
}

DataWindow::Compiled DataWindow::compile(const std::string& text, const std::string& where) {
  Compiled c;
  if (trim_blanks(text).empty()) return c;
  try {
    Expression e = Expression::parse(text);
    e.bind(primary_rows());
    c.expr.emplace(std::move(e));
  } catch (const ExpressionError& err) {
    problems_.push_back(where + ": " + err.what());
  }
  return c;
}

void DataWindow::compile_definition() {
  problems_.clear();
  fields_.clear();
  items_.clear();
  layout_.clear();
  totals_.clear();
  suppress_.clear();
  graph_exprs_.clear();
  bar_exprs_.clear();
  sql_ = def_.sql;
  const std::string& obj = def_.name;

  // Names must be unique over columns, fields, buttons and named total cells.
  std::vector<std::string> names;
  const auto note_name = [&](const std::string& name, const char* what) {
    if (name.empty()) {
      problems_.push_back(obj + ": a " + std::string(what) + " without a name");
      return;
    }
    for (const std::string& n : names)
      if (same_name(n, name)) problems_.push_back(obj + ": the name " + name + " is used twice");
    names.push_back(name);
  };
  for (const Column& c : def_.columns) {
    note_name(c.name, "column");
    if (c.type == Type::TextList) problems_.push_back(obj + ": column " + c.name + " cannot be a text list");
  }
  for (const Computed& f : def_.computed) note_name(f.name, "computed field");
  for (const Button& b : def_.buttons) note_name(b.name, "button");
  for (const auto* lines : {&def_.totals, &def_.undrawn_totals})
    for (const TotalLine& line : *lines)
      for (const TotalCell& cell : line) {
        if (!cell.name.empty()) note_name(cell.name, "total cell");
        if (!cell.button.empty()) note_name(cell.button, "button");
      }
  for (const Bar& b : def_.bars) note_name(b.name, "bar");

  // Fields are named before any expression is compiled, so that fields can
  // refer to each other.
  for (const Computed& f : def_.computed) fields_.push_back(Field{f.name, {}, f.band});
  // The drawn lines, then the undrawn ones, whose cells are compiled alike.
  std::vector<const TotalLine*> lines;
  for (const TotalLine& line : def_.totals) lines.push_back(&line);
  for (const TotalLine& line : def_.undrawn_totals) lines.push_back(&line);
  std::vector<std::vector<int>> cell_fields(lines.size());
  for (std::size_t l = 0; l < lines.size(); ++l)
    for (const TotalCell& cell : *lines[l]) {
      int field = -1;
      if (!trim_blanks(cell.expr).empty()) {
        field = static_cast<int>(fields_.size());
        fields_.push_back(Field{cell.name, {}, Band::Summary});
      }
      cell_fields[l].push_back(field);
    }
  evaluating_.assign(fields_.size(), 0);
  for (std::size_t k = 0; k < def_.computed.size(); ++k)
    fields_[k].expr = compile(def_.computed[k].expr, obj + ": " + def_.computed[k].name);

  // Items: every column, detail field and button.
  for (std::size_t i = 0; i < def_.columns.size(); ++i) {
    const Column& c = def_.columns[i];
    Item it{ItemKind::Column, static_cast<int>(i), c.name, header_name_of(c.header_name, c.name), c.header,
            c.format, true, c.visible, {}, {}};
    it.visible_expr = compile(c.visible, obj + ": " + c.name + ".visible");
    it.color_expr = compile(c.color, obj + ": " + c.name + ".color");
    items_.push_back(std::move(it));
  }
  for (std::size_t k = 0; k < def_.computed.size(); ++k) {
    const Computed& f = def_.computed[k];
    if (f.band != Band::Detail) continue;
    Item it{ItemKind::Field, static_cast<int>(k), f.name, header_name_of(f.header_name, f.name), f.header,
            f.format, true, f.visible, {}, {}};
    it.visible_expr = compile(f.visible, obj + ": " + f.name + ".visible");
    it.color_expr = compile(f.color, obj + ": " + f.name + ".color");
    items_.push_back(std::move(it));
  }
  for (std::size_t b = 0; b < def_.buttons.size(); ++b) {
    const Button& btn = def_.buttons[b];
    Item it{ItemKind::Button, static_cast<int>(b), btn.name, header_name_of(btn.header_name, btn.name),
            btn.header, "", true, btn.visible, {}, {}};
    it.visible_expr = compile(btn.visible, obj + ": " + btn.name + ".visible");
    items_.push_back(std::move(it));
  }

  // Display order.
  if (def_.layout.empty()) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const Item& it = items_[i];
      if (it.kind == ItemKind::Column && !def_.columns[static_cast<std::size_t>(it.index)].shown) continue;
      layout_.push_back(static_cast<int>(i));
    }
  } else {
    for (const std::string& name : def_.layout) {
      int found = -1;
      for (std::size_t i = 0; i < items_.size() && found < 0; ++i)
        if (same_name(items_[i].name, name)) found = static_cast<int>(i);
      if (found < 0) {
        problems_.push_back(obj + ": the layout names " + name + ", which is no column, detail field or button");
        continue;
      }
      const Item& it = items_[static_cast<std::size_t>(found)];
      if (it.kind == ItemKind::Column && !def_.columns[static_cast<std::size_t>(it.index)].shown) {
        problems_.push_back(obj + ": column " + name + " is not shown but stands in the layout");
        continue;
      }
      if (std::find(layout_.begin(), layout_.end(), found) != layout_.end()) {
        problems_.push_back(obj + ": the layout names " + name + " twice");
        continue;
      }
      layout_.push_back(found);
    }
  }

  // Total lines.
  for (std::size_t l = 0; l < lines.size(); ++l) {
    std::vector<Cell> cells;
    for (std::size_t c = 0; c < lines[l]->size(); ++c) {
      const TotalCell& tc = (*lines[l])[c];
      const std::string where = obj + ": total line " + std::to_string(l + 1) + " under " + tc.under;
      const Item* under = item_named(tc.under);
      if (!under || std::find(layout_.begin(), layout_.end(), static_cast<int>(under - items_.data())) == layout_.end())
        problems_.push_back(where + ": no shown column, field or button of that name");
      for (const Cell& other : cells)
        if (same_name(other.under, tc.under)) problems_.push_back(where + ": two cells under one column");
      // A button cell's text is its caption.
      if ((!tc.text.empty() || !tc.button.empty()) + (!trim_blanks(tc.expr).empty()) > 1)
        problems_.push_back(where + ": a cell holds one of a text, an expression or a button");
      Cell cell{tc.under, tc.text, tc.format, cell_fields[l][c], {}, {}, tc.button};
      if (cell.field >= 0) fields_[static_cast<std::size_t>(cell.field)].expr = compile(tc.expr, where);
      cell.visible_expr = compile(tc.visible, where + ".visible");
      cell.color_expr = compile(tc.color, where + ".color");
      cells.push_back(std::move(cell));
    }
    // An undrawn line keeps its fields (compiled above) and nothing else.
    if (l < def_.totals.size()) totals_.push_back(std::move(cells));
  }

  for (const std::string& name : def_.suppress) {
    const int slot = slot_of(name);
    if (slot < 0)
      problems_.push_back(obj + ": suppression names " + name + ", which is no column or field");
    else
      suppress_.push_back(slot);
  }

  for (const Graph& g : def_.graphs) {
    GraphExprs ge;
    ge.category = compile(g.category, obj + ": " + g.name + ".category");
    ge.series = compile(g.series, obj + ": " + g.name + ".series");
    ge.values = compile(g.values, obj + ": " + g.name + ".values");
    graph_exprs_.push_back(std::move(ge));
  }

  for (const Bar& b : def_.bars) {
    bar_exprs_.push_back(compile(b.width, obj + ": " + b.name + ".width"));
    if (def_.style != Style::Grid) continue;
    const Item* cell = item_named(b.under);
    const bool in_layout =
        cell && std::find(layout_.begin(), layout_.end(), static_cast<int>(cell - items_.data())) != layout_.end();
    if (!cell || cell->kind == ItemKind::Button || (b.band == Band::Summary && !in_layout))
      problems_.push_back(obj + ": bar " + b.name + " stands under " + b.under +
                          (b.band == Band::Summary ? ", which has no cell in the total line"
                                                   : ", which is no column or computed field"));
    if (b.band != Band::Detail && b.band != Band::Summary)
      problems_.push_back(obj + ": bar " + b.name + " stands in a band that draws no bars");
  }
  for (std::size_t l = 0; l < def_.form.size(); ++l)
    for (const FormItem& fi : def_.form[l]) {
      if (fi.name.empty()) continue;
      const bool bar = std::any_of(def_.bars.begin(), def_.bars.end(),
                                   [&](const Bar& b) { return same_name(b.name, fi.name); });
      if (!bar && !item_named(fi.name))
        problems_.push_back(obj + ": form line " + std::to_string(l + 1) + " names " + fi.name +
                            ", which is no column, field or bar");
    }

  filter_text_.clear();
  filter_expr_.reset();
  if (!trim_blanks(def_.filter).empty()) {
    Compiled f = compile(def_.filter, obj + ": filter");
    if (f.expr) {
      filter_text_ = def_.filter;
      filter_expr_ = std::move(f.expr);
    }
  }
  sort_text_.clear();
  sort_keys_.clear();
  if (!trim_blanks(def_.sort).empty()) {
    try {
      sort_keys_ = parse_sort_text(def_.sort);
      sort_text_ = def_.sort;
    } catch (const ExpressionError& err) {
      problems_.push_back(obj + ": sort: " + err.what());
    }
  }
}

Value DataWindow::eval(const Compiled& c, const RowSource& rows, long row) const {
  return c.expr ? c.expr->evaluate(rows, row) : Value();
}

Value DataWindow::field_value(int field, const RowSource& rows, long row) const {
  if (field < 0 || static_cast<std::size_t>(field) >= fields_.size()) return Value();
  const Field& f = fields_[static_cast<std::size_t>(field)];
  if (f.band == Band::Detail && (row < 1 || row > rows.row_count())) return Value();
  char& busy = evaluating_[static_cast<std::size_t>(field)];
  if (busy) return Value();  // a field that refers to itself
  busy = 1;
  struct Release {
    char& flag;
    ~Release() { flag = 0; }
  } release{busy};
  return eval(f.expr, rows, row);
}

bool DataWindow::visible_in(const Compiled& c, const RowSource& rows, long row) const {
  return !c.expr || truthy(eval(c, rows, row));
}

// ---------------------------------------------------------------------------
// Database

int DataWindow::settransobject(db::Transaction& trans) {
  trans_ = &trans;
  return 1;
}

void DataWindow::report_error(int code, const std::string& text) {
  retrieve_failed_ = true;
  if (on_dberror) on_dberror(code, text);
}

namespace {

db::ArgType arg_type(Type t) {
  switch (t) {
    case Type::Number: return db::ArgType::Number;
    case Type::Date:
    case Type::Time:
    case Type::DateTime: return db::ArgType::DateTime;
    case Type::TextList: return db::ArgType::TextList;
    case Type::Text: break;
  }
  return db::ArgType::Text;
}

// An interval's text as the database writes it ("+000000001 02:00:05.500000",
// "-00 00:30:00"), as its whole length in seconds; false for other texts.
bool interval_seconds(std::string_view text, double& seconds) {
  std::size_t i = 0;
  const auto number = [&](std::size_t max_digits, double& out) {
    const std::size_t start = i;
    out = 0;
    while (i < text.size() && i - start < max_digits && text[i] >= '0' && text[i] <= '9')
      out = out * 10 + (text[i++] - '0');
    return i > start;
  };
  const auto take = [&](char c) {
    if (i >= text.size() || text[i] != c) return false;
    ++i;
    return true;
  };
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double days = 0, hours = 0, minutes = 0, secs = 0;
  if (!number(9, days) || !take(' ') || !number(2, hours) || !take(':') || !number(2, minutes) || !take(':') ||
      !number(2, secs))
    return false;
  double fraction = 0, scale = 1;
  if (take('.')) {
    if (i >= text.size()) return false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      fraction = fraction * 10 + (text[i++] - '0');
      scale *= 10;
    }
  }
  if (i != text.size() || hours > 23 || minutes > 59 || secs > 59) return false;
  seconds = days * 86400 + hours * 3600 + minutes * 60 + secs + fraction / scale;
  if (negative) seconds = -seconds;
  return true;
}

// A value retrieved as its column keeps it (the conversion would copy it
// unchanged).
bool already_typed(Type type, const Value& v) {
  return v.is_null() || (type == Type::Text && v.is_text()) || (type == Type::Number && v.is_number());
}

class GridSink final : public db::RowSink {
 public:
  GridSink(const std::vector<Column>& cols, std::vector<Row>& rows, const std::string& object)
      : cols_(cols), rows_(rows), object_(object) {}
  void columns(const std::vector<db::Column>& cols) override {
    if (cols.size() != cols_.size())
      error = "the query of " + object_ + " gives " + std::to_string(cols.size()) + " columns, the object has " +
              std::to_string(cols_.size());
  }
  void row(std::vector<Value>&& values) override {
    if (!error.empty()) return;
    if (values.size() != cols_.size()) {
      error = "a row of " + object_ + " has " + std::to_string(values.size()) + " values, the object has " +
              std::to_string(cols_.size()) + " columns";
      return;
    }
    Row r;
    r.values = std::move(values);
    for (std::size_t i = 0; i < cols_.size(); ++i) {
      if (already_typed(cols_[i].type, r.values[i])) continue;
      Value out;
      double seconds = 0;
      // An interval retrieved into a number column is its length in seconds,
      // whichever backend wrote it as text.
      if (cols_[i].type == Type::Number && r.values[i].is_text() && interval_seconds(r.values[i].as_text(), seconds))
        out = Value(seconds);
      else if (!convert_to(cols_[i].type, r.values[i], out, true))
        out = Value();
      r.values[i] = std::move(out);
    }
    rows_.push_back(std::move(r));
  }
  std::string error;

 private:
  const std::vector<Column>& cols_;
  std::vector<Row>& rows_;
  const std::string& object_;
};

}  // namespace

long DataWindow::retrieve_with(const std::vector<ArgValue>& args) {
  retrieve_failed_ = false;
  if (!trans_) {
    report_error(-1, "the grid holding " + def_.name + " is bound to no transaction");
    return -1;
  }
  if (args.size() != def_.args.size()) {
    report_error(-1, def_.name + " takes " + std::to_string(def_.args.size()) + " retrieval arguments, " +
                         std::to_string(args.size()) + " were given");
    return -1;
  }
  std::vector<db::Arg> bound;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Arg& decl = def_.args[i];
    db::Arg a;
    a.name = decl.name;
    a.type = arg_type(decl.type);
    if (decl.type == Type::TextList) {
      const std::vector<Value> items = args[i].is_list ? args[i].list : std::vector<Value>{args[i].value};
      for (const Value& v : items) {
        Value t;
        convert_to(Type::Text, v, t, true);
        a.list.push_back(std::move(t));
      }
    } else if (!convert_to(decl.type, args[i].value, a.value, true)) {
      report_error(-1, def_.name + ": retrieval argument " + decl.name + " does not fit its type");
      return -1;
    }
    bound.push_back(std::move(a));
  }
  arg_values_.clear();
  for (const db::Arg& a : bound) arg_values_.push_back(a.list.empty() ? a.value : Value());

  Data& d = *data_;
  d.primary.clear();
  d.filtered.clear();
  d.deleted.clear();
  current_ = 0;
  edit_.reset();

  changed();
  GridSink sink(def_.columns, d.primary, def_.name);
  const bool ok = trans_->retrieve(sql_, bound, sink);
  if (!ok || !sink.error.empty()) {
    d.primary.clear();
    if (!ok)
      report_error(trans_->last_error().code, trans_->last_error().text);
    else
      report_error(-1, sink.error);
    return -1;
  }
  changed();
  if (filter_expr_) apply_filter();
  apply_sort(sort_keys_);
  if (rowcount() > 0) set_current(1, true);
  return rowcount();
}

// ---------------------------------------------------------------------------
// Rows

std::vector<Row>& DataWindow::buffer(Buffer b) {
  return b == Buffer::Primary ? data_->primary : b == Buffer::Filter ? data_->filtered : data_->deleted;
}

const std::vector<Row>& DataWindow::buffer(Buffer b) const {
  return b == Buffer::Primary ? data_->primary : b == Buffer::Filter ? data_->filtered : data_->deleted;
}

const Row* DataWindow::row_in(Buffer b, long row) const {
  const std::vector<Row>& rows = buffer(b);
  if (row < 1 || row > static_cast<long>(rows.size())) return nullptr;
  return &rows[static_cast<std::size_t>(row - 1)];
}

long DataWindow::rowcount() const { return static_cast<long>(data_->primary.size()); }
long DataWindow::filteredcount() const { return static_cast<long>(data_->filtered.size()); }
long DataWindow::deletedcount() const { return static_cast<long>(data_->deleted.size()); }

long DataWindow::getrow() const { return std::min(current_, rowcount()); }

void DataWindow::set_current(long row, bool raise) {
  if (row == current_) return;
  current_ = row;
  if (raise && on_rowfocuschanged) on_rowfocuschanged(row);
}

void DataWindow::clamp_current() { current_ = std::min(current_, rowcount()); }

int DataWindow::setrow(long row) {
  if (row < 1 || row > rowcount()) return -1;
  set_current(row, true);
  return 1;
}

int DataWindow::setcolumn(const ColRef& col) {
  const int c = column_index(col);
  if (c < 0) return -1;
  current_column_ = c + 1;
  return 1;
}

std::string DataWindow::getcolumnname() const {
  if (current_column_ < 1) return "";
  return def_.columns[static_cast<std::size_t>(current_column_ - 1)].name;
}

int DataWindow::scrolltorow(long row) {
  if (rowcount() == 0) return -1;
  set_current(std::clamp(row, 1L, rowcount()), true);
  return 1;
}

int DataWindow::selectrow(long row, bool on) {
  std::vector<Row>& rows = data_->primary;
  if (row == 0) {
    for (Row& r : rows) r.selected = on;
    return 1;
  }
  if (row < 1 || row > rowcount()) return -1;
  rows[static_cast<std::size_t>(row - 1)].selected = on;
  return 1;
}

long DataWindow::getselectedrow(long after) const {
  const std::vector<Row>& rows = data_->primary;
  for (long r = std::max(after, 0L) + 1; r <= rowcount(); ++r)
    if (rows[static_cast<std::size_t>(r - 1)].selected) return r;
  return 0;
}

bool DataWindow::isselected(long row) const {
  const Row* r = row_in(Buffer::Primary, row);
  return r && r->selected;
}

int DataWindow::setredraw(bool on) {
  redraw_ = on;
  return 1;
}

int DataWindow::reset() {
  data_->primary.clear();
  data_->filtered.clear();
  data_->deleted.clear();
  changed();
  current_ = 0;
  edit_.reset();
  return 1;
}

long DataWindow::insertrow(long before) {
  std::vector<Row>& rows = data_->primary;
  const long n = rowcount();
  if (before == 0) before = n + 1;
  if (before < 1 || before > n + 1) return -1;
  Row r;
  r.values.assign(def_.columns.size(), Value());
  rows.insert(rows.begin() + (before - 1), std::move(r));
  changed();
  if (current_ == 0)
    current_ = 1;
  else if (current_ >= before)
    ++current_;
  return before;
}

int DataWindow::deleterow(long row) {
  if (row == 0) row = getrow();
  if (row < 1 || row > rowcount()) return -1;
  std::vector<Row>& rows = data_->primary;
  Row r = std::move(rows[static_cast<std::size_t>(row - 1)]);
  r.selected = false;
  rows.erase(rows.begin() + (row - 1));
  data_->deleted.push_back(std::move(r));
  changed();
  if (current_ > row) --current_;
  clamp_current();
  if (edit_ && edit_->row == row) edit_.reset();
  return 1;
}

long DataWindow::append_row(std::vector<Value> values) {
  if (values.size() != def_.columns.size()) return -1;
  Row r;
  r.values = std::move(values);
  for (std::size_t i = 0; i < def_.columns.size(); ++i) {
    Value out;
    if (!convert_to(def_.columns[i].type, r.values[i], out, true)) out = Value();
    r.values[i] = std::move(out);
  }
  data_->primary.push_back(std::move(r));
  changed();
  if (current_ == 0) current_ = 1;
  return rowcount();
}

int DataWindow::column_index(const ColRef& col) const {
  const int ncols = static_cast<int>(def_.columns.size());
  if (const int* n = std::get_if<int>(&col.ref())) return *n >= 1 && *n <= ncols ? *n - 1 : -1;
  const std::string& name = std::get<std::string>(col.ref());
  for (int i = 0; i < ncols; ++i)
    if (same_name(def_.columns[static_cast<std::size_t>(i)].name, name)) return i;
  return -1;
}

int DataWindow::column_number(std::string_view name) const { return column_index(ColRef(name)) + 1; }

Value DataWindow::getitem(long row, const ColRef& col, Buffer b) const {
  const Row* r = row_in(b, row);
  const int c = column_index(col);
  if (!r || c < 0) return Value();
  return r->values[static_cast<std::size_t>(c)];
}

Value DataWindow::getitemstring(long row, const ColRef& col, Buffer b) const {
  Value v = getitem(row, col, b);
  if (v.is_null() || v.is_text()) return v;
  return Value(v.to_string());
}

Value DataWindow::getitemnumber(long row, const ColRef& col, Buffer b) const {
  Value v = getitem(row, col, b);
  Value out;
  return convert_to(Type::Number, v, out, true) ? out : Value();
}

Value DataWindow::getitemdatetime(long row, const ColRef& col, Buffer b) const {
  Value v = getitem(row, col, b);
  Value out;
  return convert_to(Type::DateTime, v, out, true) ? out : Value();
}

int DataWindow::setitem(long row, const ColRef& col, Value value) {
  const int c = column_index(col);
  if (c < 0 || row < 1 || row > rowcount()) return -1;
  Value out;
  if (!convert_to(def_.columns[static_cast<std::size_t>(c)].type, value, out, false)) return -1;
  data_->primary[static_cast<std::size_t>(row - 1)].values[static_cast<std::size_t>(c)] = std::move(out);
  changed();
  return 1;
}

// ---------------------------------------------------------------------------
// Filter, sort, find

int DataWindow::setfilter(std::string_view expression) {
  if (trim_blanks(expression).empty()) {
    filter_text_.clear();
    filter_expr_.reset();
    return 1;
  }
  try {
    Expression e = Expression::parse(expression);
    e.bind(primary_rows());
    filter_expr_.emplace(std::move(e));
    filter_text_ = std::string(expression);
    return 1;
  } catch (const ExpressionError&) {
    return -1;
  }
}

int DataWindow::filter() { return apply_filter(); }

int DataWindow::apply_filter() {
  Data& d = *data_;
  const std::size_t np = d.primary.size();
  const std::size_t total = np + d.filtered.size();
  // The filter runs over the primary rows followed by the hidden ones.
  std::vector<char> pass(total, 1);
  if (filter_expr_) {
    if (d.filtered.empty()) {
      const GridRows rows = primary_rows();
      for (std::size_t i = 0; i < total; ++i) pass[i] = filter_expr_->is_true(rows, static_cast<long>(i + 1));
    } else {
      std::vector<const Row*> all;
      all.reserve(total);
      for (const Row& r : d.primary) all.push_back(&r);
      for (const Row& r : d.filtered) all.push_back(&r);
      const GridRows rows(*this, all);
      for (std::size_t i = 0; i < total; ++i) pass[i] = filter_expr_->is_true(rows, static_cast<long>(i + 1));
    }
  }
  // Rows that pass stay in order, those coming back from the filter buffer
  // after them; rows that fail go to the filter buffer in the same order.
  std::vector<Row> filtered;
  filtered.reserve(static_cast<std::size_t>(std::count(pass.begin(), pass.end(), 0)));
  std::size_t kept = 0;
  for (std::size_t i = 0; i < np; ++i) {
    if (pass[i]) {
      if (kept != i) d.primary[kept] = std::move(d.primary[i]);
      ++kept;
    } else {
      filtered.push_back(std::move(d.primary[i]));
    }
  }
  d.primary.resize(kept);
  for (std::size_t i = np; i < total; ++i)
    (pass[i] ? d.primary : filtered).push_back(std::move(d.filtered[i - np]));
  d.filtered = std::move(filtered);
  changed();
  clamp_current();
  edit_.reset();
  return 1;
}

namespace {

// Splits a sort text at the commas outside parentheses and quotes.
std::vector<std::string_view> split_keys(std::string_view criteria) {
  std::vector<std::string_view> keys;
  int depth = 0;
  char quote = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < criteria.size(); ++i) {
    const char c = criteria[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      keys.push_back(criteria.substr(start, i - start));
      start = i + 1;
    }
  }
  keys.push_back(criteria.substr(start));
  return keys;
}

// A sort key's value taken once per row, ordered as sort_compare orders
// values: null, numbers (a boolean as 0 or 1), dates and times, texts
// (byte-wise). `bits` is an order-preserving integer: the number's or
// instant's order, or a text's first eight bytes, so that most comparisons
// stay in the key array; texts with equal first bytes fall back to the text.
struct KeyVal {
  std::uint64_t bits = 0;
  const std::string* text = nullptr;
  int rank = 0;
};

std::uint64_t ordered_bits(double d) {
  if (d == 0) d = 0;  // -0 sorts with 0
  std::uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return (u & 0x8000000000000000ULL) ? ~u : u | 0x8000000000000000ULL;
}

KeyVal key_of(const Value& v) {
  KeyVal k;
  if (v.is_number() || v.is_bool()) {
    k.rank = 1;
    k.bits = ordered_bits(v.is_bool() ? (v.as_bool() ? 1.0 : 0.0) : v.as_number());
  } else if (v.is_stamp()) {
    k.rank = 2;
    k.bits = static_cast<std::uint64_t>(v.as_datetime().micros()) ^ 0x8000000000000000ULL;
  } else if (v.is_text()) {
    k.rank = 3;
    k.text = &v.as_text();
    const std::size_t len = std::min<std::size_t>(k.text->size(), 8);
    for (std::size_t i = 0; i < 8; ++i)
      k.bits = (k.bits << 8) | (i < len ? static_cast<unsigned char>((*k.text)[i]) : 0u);
  }
  return k;
}

int compare(const KeyVal& a, const KeyVal& b) {
  if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
  if (a.bits != b.bits) return a.bits < b.bits ? -1 : 1;
  if (a.rank != 3) return 0;
  const std::size_t la = a.text->size(), lb = b.text->size();
  if (la <= 8 && lb <= 8) return la < lb ? -1 : la > lb ? 1 : 0;
  return a.text->compare(*b.text);
}

bool is_column_number(std::string_view s) {
  return s.size() > 1 && s[0] == '#' &&
         std::all_of(s.begin() + 1, s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// The expression language's sort text, plus the runtime's column
// numbers as keys ("#1 A"), which become the column's name.
std::vector<SortKey> DataWindow::parse_sort_text(std::string_view criteria) const {
  std::string text;
  for (std::string_view part : split_keys(criteria)) {
    std::string_view key = trim_blanks(part);
    std::string_view direction;
    const std::size_t blank = key.find_first_of(" \t");
    if (blank != std::string_view::npos && is_column_number(key.substr(0, blank))) {
      direction = key.substr(blank);
      key = key.substr(0, blank);
    }
    if (!text.empty()) text += ',';
    if (is_column_number(key)) {
      const long n = std::strtol(std::string(key.substr(1)).c_str(), nullptr, 10);
      if (n < 1 || n > static_cast<long>(def_.columns.size()))
        throw ExpressionError("sort key " + std::string(key) + ": there is no column " + std::to_string(n));
      text += def_.columns[static_cast<std::size_t>(n - 1)].name;
      text += direction;
    } else {
      text += part;
    }
  }
  std::vector<SortKey> keys = parse_sort(text);
  const GridRows rows = primary_rows();
  for (SortKey& k : keys) k.key.bind(rows);
  return keys;
}

int DataWindow::setsort(std::string_view criteria) {
  try {
    sort_keys_ = parse_sort_text(criteria);
    sort_text_ = std::string(criteria);
    return 1;
  } catch (const ExpressionError&) {
    return -1;
  }
}

int DataWindow::sort() { return apply_sort(sort_keys_); }

int DataWindow::apply_sort(const std::vector<SortKey>& keys) {
  std::vector<Row>& rows = data_->primary;
  const std::size_t n = rows.size();
  if (keys.empty() || n < 2) return 1;

  // Each key is taken once per row, a column directly and an expression
  // evaluated into a store. The first keys travel with the row's index, so
  // that the sort reads them in place; further keys are looked up by index.
  constexpr std::size_t kInline = 2;
  struct Entry {
    KeyVal key[kInline];
    std::uint32_t row;
  };
  const int ncols = static_cast<int>(def_.columns.size());
  const std::size_t nkeys = keys.size();
  const std::size_t nrest = nkeys > kInline ? nkeys - kInline : 0;
  std::vector<Entry> entries(n);
  std::vector<KeyVal> rest(n * nrest);
  std::vector<char> descending(nkeys);
  std::vector<std::vector<Value>> store(nkeys);  // an expression key's values, alive while sorting
  const GridRows source = primary_rows();
  for (std::size_t k = 0; k < nkeys; ++k) {
    descending[k] = keys[k].descending;
    const int slot = keys[k].key.column_slot();
    const bool direct = slot >= 0 && slot < ncols;
    if (!direct) {
      store[k].reserve(n);
      for (std::size_t i = 0; i < n; ++i) store[k].push_back(keys[k].key.evaluate(source, static_cast<long>(i + 1)));
    }
    for (std::size_t i = 0; i < n; ++i) {
      const KeyVal kv = key_of(direct ? rows[i].values[static_cast<std::size_t>(slot)] : store[k][i]);
      if (k < kInline)
        entries[i].key[k] = kv;
      else
        rest[i * nrest + (k - kInline)] = kv;
    }
  }
  for (std::size_t i = 0; i < n; ++i) entries[i].row = static_cast<std::uint32_t>(i);

  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    for (std::size_t k = 0; k < nkeys; ++k) {
      const int c = k < kInline ? compare(a.key[k], b.key[k])
                                : compare(rest[a.row * nrest + (k - kInline)], rest[b.row * nrest + (k - kInline)]);
      if (c != 0) return descending[k] ? c > 0 : c < 0;
    }
    return false;
  });

  std::vector<Row> sorted;
  sorted.reserve(n);
  for (const Entry& e : entries) sorted.push_back(std::move(rows[e.row]));
  rows = std::move(sorted);
  changed();
  edit_.reset();
  return 1;
}

long DataWindow::find(std::string_view expression, long first, long last) const {
  std::optional<Expression> e;
  const GridRows rows = primary_rows();
  try {
    e.emplace(Expression::parse(expression));
    e->bind(rows);
  } catch (const ExpressionError&) {
    return -1;
  }
  const long n = rowcount();
  const long step = first <= last ? 1 : -1;
  const long lo = std::max(std::min(first, last), 1L);
  const long hi = std::min(std::max(first, last), n);
  for (long r = step > 0 ? lo : hi; r >= lo && r <= hi; r += step)
    if (e->is_true(rows, r)) return r;
  return 0;
}

// ---------------------------------------------------------------------------
// Copying and sharing

namespace {

bool same_columns(const ObjectDef& a, const ObjectDef& b) {
  if (a.columns.size() != b.columns.size()) return false;
  for (std::size_t i = 0; i < a.columns.size(); ++i)
    if (a.columns[i].type != b.columns[i].type) return false;
  return true;
}

}  // namespace

int DataWindow::rowscopy(long start, long end, Buffer from, DataWindow& target, long before, Buffer to) const {
  if (!same_columns(def_, target.def_)) return -1;
  const std::vector<Row>& src = buffer(from);
  end = std::min(end, static_cast<long>(src.size()));
  if (start < 1 || start > end) return -1;
  std::vector<Row> copies;
  for (long r = start; r <= end; ++r) copies.push_back(Row{src[static_cast<std::size_t>(r - 1)].values, false});
  std::vector<Row>& dst = target.buffer(to);
  const long size = static_cast<long>(dst.size());
  const long at = before >= 1 && before <= size ? before - 1 : size;
  dst.insert(dst.begin() + at, std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
  target.changed();
  if (to == Buffer::Primary) {
    if (target.current_ == 0)
      target.current_ = 1;
    else if (target.current_ > at)
      target.current_ += end - start + 1;
  }
  return 1;
}

int DataWindow::set_data(const DataWindow& source) {
  if (!same_columns(def_, source.def_)) return -1;
  if (&source == this) return 1;
  std::vector<Row> copies;
  copies.reserve(source.data_->primary.size());
  for (const Row& r : source.data_->primary) copies.push_back(Row{r.values, false});
  data_->primary = std::move(copies);
  data_->filtered.clear();
  data_->deleted.clear();
  changed();
  current_ = data_->primary.empty() ? 0 : 1;
  edit_.reset();
  return 1;
}

int DataWindow::set_row_data(long row, const DataWindow& source, long source_row) {
  if (!same_columns(def_, source.def_)) return -1;
  const Row* from = source.row_in(Buffer::Primary, source_row);
  if (!from || row < 1 || row > rowcount()) return -1;
  data_->primary[static_cast<std::size_t>(row - 1)].values = from->values;
  changed();
  return 1;
}

int DataWindow::sharedata(DataWindow& secondary) {
  if (&secondary == this || !same_columns(def_, secondary.def_)) return -1;
  secondary.data_ = data_;
  secondary.edit_.reset();
  secondary.current_ = rowcount() > 0 ? 1 : 0;
  return 1;
}

int DataWindow::sharedataoff() {
  data_ = std::make_shared<Data>();
  changed();
  current_ = 0;
  edit_.reset();
  return 1;
}

// ---------------------------------------------------------------------------
// Editing

int DataWindow::set_edit_text(long row, const ColRef& col, std::string text) {
  const int c = column_index(col);
  if (c < 0 || row < 1 || row > rowcount()) return -1;
  edit_ = Edit{row, c, std::move(text)};
  return 1;
}

const std::string* DataWindow::pending_edit(long row, const ColRef& col) const {
  const int c = column_index(col);
  if (!edit_ || edit_->row != row || edit_->col != c) return nullptr;
  return &edit_->text;
}

int DataWindow::accepttext() {
  if (!edit_) return 1;
  const Edit e = *edit_;
  if (e.row > rowcount()) {
    edit_.reset();
    return -1;
  }
  const Column& column = def_.columns[static_cast<std::size_t>(e.col)];
  // A text the cell's mask does not take stays in the edit, refused.
  if (column.editmask && !mask_accepts(*column.editmask, e.text)) return -1;
  Value v;
  if (!convert_to(column.type, Value(e.text), v, true)) return -1;
  edit_.reset();
  if (on_itemchanged && on_itemchanged(e.row, def_.columns[static_cast<std::size_t>(e.col)].name, e.text) != 0)
    return -1;
  data_->primary[static_cast<std::size_t>(e.row - 1)].values[static_cast<std::size_t>(e.col)] = std::move(v);
  changed();
  return 1;
}

// ---------------------------------------------------------------------------
// What the user sees

const DataWindow::Item* DataWindow::item_named(std::string_view name) const {
  for (const Item& it : items_)
    if (same_name(it.name, name)) return &it;
  return nullptr;
}

DataWindow::Item* DataWindow::item_named(std::string_view name) {
  for (Item& it : items_)
    if (same_name(it.name, name)) return &it;
  return nullptr;
}

std::vector<const DataWindow::Item*> DataWindow::shown_items() const {
  std::vector<const Item*> out;
  for (int i : layout_) {
    const Item& it = items_[static_cast<std::size_t>(i)];
    if (it.visible) out.push_back(&it);
  }
  return out;
}

std::vector<std::string> DataWindow::shown_names() const {
  std::vector<std::string> out;
  for (const Item* it : shown_items()) out.push_back(it->name);
  return out;
}

std::vector<std::string> DataWindow::shown_headers() const {
  std::vector<std::string> out;
  for (const Item* it : shown_items()) out.push_back(one_line(it->header));
  return out;
}

int DataWindow::suppress_position(const Item& item) const {
  if (item.kind == ItemKind::Button) return -1;
  const int slot = item.kind == ItemKind::Column ? item.index : static_cast<int>(def_.columns.size()) + item.index;
  for (std::size_t i = 0; i < suppress_.size(); ++i)
    if (suppress_[i] == slot) return static_cast<int>(i);
  return -1;
}

std::string DataWindow::cell_text(const GridRows& rows, long row, const Item& item) const {
  if (row < 1 || row > rows.row_count()) return "";
  if (!visible_in(item.visible_expr, rows, row)) return "";
  if (item.kind == ItemKind::Button)
    return button_caption(def_.buttons[static_cast<std::size_t>(item.index)].text, item.name);

  const int pos = suppress_position(item);
  if (pos >= 0 && row > 1) {
    bool repeats = true;
    for (int j = 0; j <= pos && repeats; ++j)
      repeats = rows.value(suppress_[static_cast<std::size_t>(j)], row) ==
                rows.value(suppress_[static_cast<std::size_t>(j)], row - 1);
    if (repeats) return "";
  }

  const int slot = item.kind == ItemKind::Column ? item.index : static_cast<int>(def_.columns.size()) + item.index;
  const Value v = rows.value(slot, row);
  if (item.kind == ItemKind::Column) {
    const Column& col = def_.columns[static_cast<std::size_t>(item.index)];
    if (col.checkbox) return !v.is_null() && v.to_string() == col.checkbox->on ? "[x]" : "[ ]";
    if (!col.codes.empty() && !v.is_null()) {
      const std::string text = v.to_string();
      for (const Code& code : col.codes)
        if (code.data == text) return code.display;
    }
  }
  return format_value(v, item.format.empty() ? "[general]" : item.format);
}

std::string DataWindow::display_text(long row, std::string_view name) const {
  const Item* it = item_named(name);
  if (!it) throw std::out_of_range("no column, field or button named " + std::string(name) + " in " + def_.name);
  return cell_text(primary_rows(), row, *it);
}

std::vector<std::vector<std::string>> DataWindow::rows_as_displayed() const {
  const GridRows rows = primary_rows();
  const std::vector<const Item*> shown = shown_items();
  std::vector<std::vector<std::string>> out;
  out.reserve(static_cast<std::size_t>(rowcount()));
  for (long r = 1; r <= rowcount(); ++r) {
    std::vector<std::string> line;
    line.reserve(shown.size());
    for (const Item* it : shown) line.push_back(cell_text(rows, r, *it));
    out.push_back(std::move(line));
  }
  return out;
}

std::vector<std::vector<std::string>> DataWindow::total_lines() const {
  const GridRows rows = primary_rows();
  const long at = rowcount() > 0 ? 1 : 0;
  const std::vector<const Item*> shown = shown_items();
  std::vector<std::vector<std::string>> out;
  for (const std::vector<Cell>& line : totals_) {
    std::vector<std::string> texts(shown.size());
    for (const Cell& cell : line) {
      std::size_t pos = 0;
      while (pos < shown.size() && !same_name(shown[pos]->name, cell.under)) ++pos;
      if (pos == shown.size() || !texts[pos].empty()) continue;
      if (!visible_in(cell.visible_expr, rows, at)) continue;
      texts[pos] = !cell.button.empty() ? button_caption(cell.text, cell.button)
                   : cell.field < 0     ? cell.text
                                  : format_value(field_value(cell.field, rows, at),
                                                 cell.format.empty() ? "[general]" : cell.format);
    }
    out.push_back(std::move(texts));
  }
  return out;
}

namespace {

std::optional<long> color_of(const Value& v) {
  if (v.is_number()) return static_cast<long>(v.as_number());
  if (v.is_text()) {
    double d = 0;
    if (rt::parse_number(v.as_text(), d)) return static_cast<long>(d);
  }
  return std::nullopt;
}

}  // namespace

std::optional<long> DataWindow::text_color(long row, std::string_view name) const {
  const Item* it = item_named(name);
  if (!it || !it->color_expr.expr) return std::nullopt;
  return color_of(eval(it->color_expr, primary_rows(), row));
}

std::optional<long> DataWindow::total_color(std::size_t line, std::string_view under) const {
  if (line >= totals_.size()) return std::nullopt;
  const long at = rowcount() > 0 ? 1 : 0;
  for (const Cell& cell : totals_[line])
    if (same_name(cell.under, under) && cell.color_expr.expr)
      return color_of(eval(cell.color_expr, primary_rows(), at));
  return std::nullopt;
}

const DataWindow::Cell* DataWindow::total_button(std::string_view name) const {
  for (const std::vector<Cell>& line : totals_)
    for (const Cell& cell : line)
      if (!cell.button.empty() && same_name(cell.button, name)) return &cell;
  return nullptr;
}

bool DataWindow::button_shown(long row, std::string_view name) const {
  if (const Cell* cell = total_button(name))
    return row >= 0 && row <= rowcount() && visible_in(cell->visible_expr, primary_rows(), rowcount() > 0 ? 1 : 0);
  const Item* it = item_named(name);
  if (!it || it->kind != ItemKind::Button || row < 1 || row > rowcount()) return false;
  return visible_in(it->visible_expr, primary_rows(), row);
}

GraphData DataWindow::graph_data(std::string_view name) const {
  std::size_t g = 0;
  while (g < def_.graphs.size() && !same_name(def_.graphs[g].name, name)) ++g;
  if (g == def_.graphs.size()) throw std::out_of_range("no graph named " + std::string(name) + " in " + def_.name);
  const Graph& def = def_.graphs[g];
  const GraphExprs& ge = graph_exprs_[g];
  GraphData out{def.name,         def.type,         def.title, def.category_label, def.series_label,
                def.values_label, def.values_format, {},        {},                 {},   {}};

  const std::vector<Row>& rows = data_->primary;
  const GridRows all = primary_rows();
  const bool has_series = ge.series.expr.has_value();
  if (!has_series) out.series.push_back("");
  std::vector<std::vector<std::vector<const Row*>>> groups;  // [series][category]
  if (!has_series) groups.emplace_back();
  for (long r = 1; r <= rowcount(); ++r) {
    const std::string cat = eval(ge.category, all, r).to_string();
    std::size_t c = std::find(out.categories.begin(), out.categories.end(), cat) - out.categories.begin();
    if (c == out.categories.size()) {
      out.categories.push_back(cat);
      for (auto& s : groups) s.emplace_back();
    }
    std::size_t s = 0;
    if (has_series) {
      const std::string ser = eval(ge.series, all, r).to_string();
      s = std::find(out.series.begin(), out.series.end(), ser) - out.series.begin();
      if (s == out.series.size()) {
        out.series.push_back(ser);
        groups.emplace_back(out.categories.size());
      }
    }
    groups[s][c].push_back(&rows[static_cast<std::size_t>(r - 1)]);
  }
  const bool pie = is_pie(def.type);
  for (auto& per_series : groups) {
    std::vector<Value> vals;
    for (auto& members : per_series) {
      if (members.empty()) {
        vals.emplace_back();
        continue;
      }
      // On a value axis a pair whose rows hold no value has none (a gap,
      // no column), not the 0 a sum over nulls gives; a pie keeps its slice
      // of 0, labelled.
      const GridRows pair(*this, members);
      if (!pie && ge.values.expr && !ge.values.expr->aggregates_find_a_value(pair))
        vals.emplace_back();
      else
        vals.push_back(eval(ge.values, pair, 1));
    }
    out.values.push_back(std::move(vals));
  }
  if (!def.slice_value_format.empty() && !out.values.empty()) {
    double whole = 0;
    for (const Value& v : out.values[0])
      if (v.is_number()) whole += v.as_number();
    for (std::size_t c = 0; c < out.categories.size(); ++c) {
      const Value& v = out.values[0][c];
      if (!v.is_number()) {
        out.slice_labels.push_back(out.categories[c] + " : ");
        continue;
      }
      std::string share;
      if (whole != 0) share = format_value(Value(v.as_number() / whole), "0.0%");
      out.slice_labels.push_back(out.categories[c] + " : " + format_value(v, def.slice_value_format) +
                                 def.slice_value_unit + " (" + share + ")");
    }
  }
  return out;
}

double DataWindow::bar_width(long row, std::string_view bar) const {
  for (std::size_t b = 0; b < def_.bars.size(); ++b) {
    if (!same_name(def_.bars[b].name, bar)) continue;
    const bool total = def_.bars[b].band == Band::Summary;
    if (!total && (row < 1 || row > rowcount())) return 0;
    // A total bar reads the rows as the total line's cells do.
    const Value v = eval(bar_exprs_[b], primary_rows(), total ? (rowcount() > 0 ? 1 : 0) : row);
    if (!v.is_number()) return 0;
    const double w = v.as_number();
    const double frame = std::max(0, def_.bars[b].frame);
    return std::isfinite(w) ? std::clamp(w, 0.0, frame) : (w > 0 ? frame : 0);
  }
  throw std::out_of_range("no bar named " + std::string(bar) + " in " + def_.name);
}

std::vector<std::vector<std::string>> DataWindow::form_lines(long row) const {
  std::vector<std::vector<std::string>> out;
  for (const FormLine& line : def_.form) {
    std::vector<std::string> texts;
    bool hidden = false;
    for (const FormItem& fi : line) {
      if (fi.name.empty()) {
        texts.push_back(fi.text);
      } else if (const Item* it = item_named(fi.name); it && !it->visible) {
        hidden = true;
      } else if (it) {
        texts.push_back(row >= 1 && row <= rowcount() ? display_text(row, fi.name) : "");
      }
    }
    if (hidden && texts.empty()) continue;  // nothing of the line is shown
    out.push_back(std::move(texts));
  }
  return out;
}

// ---------------------------------------------------------------------------
// The user's actions

bool DataWindow::click(long row, std::string_view object) {
  const Item* it = item_named(object);
  if (it && it->kind == ItemKind::Button) return click_button(row, object);
  if (row < 0 || row > rowcount()) return false;
  if (row >= 1) set_current(row, true);
  if (row >= 1 && column_number(object) > 0) setcolumn(object);
  if (on_clicked) on_clicked(row, std::string(object));
  return true;
}

bool DataWindow::doubleclick(long row, std::string_view object) {
  if (!click(row, object)) return false;
  if (on_doubleclicked) on_doubleclicked(row, std::string(object));
  return true;
}

bool DataWindow::click_button(long row, std::string_view button) {
  if (const Cell* cell = total_button(button)) {
    if (!button_shown(row, button)) return false;
    const std::string name = cell->button;
    if (on_clicked) on_clicked(row, name);
    if (on_buttonclicked) on_buttonclicked(row, name);
    return true;
  }
  const Item* it = item_named(button);
  if (!it || it->kind != ItemKind::Button || !it->visible) return false;
  if (std::find(layout_.begin(), layout_.end(), static_cast<int>(it - items_.data())) == layout_.end()) return false;
  if (!button_shown(row, button)) return false;
  const std::string name = it->name;
  if (on_clicked) on_clicked(row, name);
  if (on_buttonclicked) on_buttonclicked(row, name);
  return true;
}

}  // namespace orvex::dw
