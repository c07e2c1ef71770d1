#pragma once
// What the host program prints of a grid, a control and a query's result.
// Fields are separated by tabs, one line per row.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/db/transaction.h"
#include "host/datawindow/datawindow.h"
#include "host/runtime/controls.h"
#include "host/runtime/runtime.h"
#include "host/runtime/value.h"
#include "host/runtime/window.h"

namespace orvex::cli {

// The grid as the user sees it: the shown headers in display order, one
// line per shown row with each cell's displayed text (a shown row button as
// its name in brackets, a hidden one blank), then each total line as
// "total:" followed by its cells. The grid's own display functions give
// every text; nothing is formatted here.
// A free form: each row's form lines, one printed line each.
// A graph: "graph: gr_1" with graphtype=, title=, category.label=,
// values.label= and values.dispattr.format= as describe gives them; a line
// "category" and the series' names ("value" without series); then one line
// per category, its text (line breaks as one blank) and each series' value
// in its shortest decimal form, empty where no row has it.
void print_grid(const dw::DataWindow& grid, std::ostream& out);

// A control's properties, "name<tab>value" one a line, leaving out the
// layout and the look: what the control holds and whether it can be used.
void print_control(const rt::Control& control, std::ostream& out);

// A control's place, size, tab order and look, "name<tab>value" one a line
// (rt::Control::look_properties). For a grid then its object's bands
// ("header.height", "detail.height", "summary.height", "footer.height",
// "header.color") and, for each shown column in display order, a line for
// its header and one for its cells: "NAME<tab>header|cell<tab>ALIGNMENT
// <tab>FACENAME<tab>TEXTSIZE<tab>WEIGHT<tab>CHARSET<tab>COLOR<tab>BACKGROUND".
void print_look(const rt::Control& control, std::ostream& out);

// The window's controls as a scenario names them, in creation order, one a
// line: "PATH<tab>KIND<tab>TEXT<tab>STATE". PATH is the path from the window
// ("tab_sql.tp_plan.dw_plan"), KIND the control's class name, TEXT its
// caption or text (a grid's DataWindow object), cut to a readable length,
// and STATE its states as words: "checked" or "unchecked" for a check box or
// radio button, "selected" for the selected tab page, then "enabled" or
// "disabled" and "visible" or "hidden". Below a grid, one line for each
// name it shows, in display order: "<tab>column|button|computed<tab>NAME
// <tab>HEADER"; below a list, one for each item: "<tab>item<tab>TEXT".
// With `look`, first the window's size and look ("window<tab>NAME<tab>
// VALUE": width, height, minbox, clientedge, backcolor), and below each
// control its look properties, "<tab>look<tab>NAME<tab>VALUE".
void print_controls(const rt::Window& window, std::ostream& out, bool look = false);

// A message box as the user saw it, the way `messages` and a script's run
// print it: "message: TITLE<tab>TEXT<tab>ICON<tab>BUTTONS<tab>ANSWER".
void print_message(const rt::MessageBoxRecord& box, std::ostream& out);

// The text, cut after `max_chars` characters with "..." in place of the
// rest, so that a long text still reads on one line.
std::string cut_text(std::string_view text, std::size_t max_chars = 100);

// A value of a query's result: null as "", a number in its shortest
// decimal form, a date or date-time as YYYY-MM-DD HH:MM:SS.
std::string field_text(const Value& v);

// Prints a query's result as it is fetched: a header line of the column
// names, then its rows.
class QueryPrinter : public db::RowSink {
 public:
  explicit QueryPrinter(std::ostream& out) : out_(out) {}
  void columns(const std::vector<db::Column>& cols) override;
  void row(std::vector<Value>&& values) override;

 private:
  std::ostream& out_;
};

// Fields joined by tabs, ended by a line break. A tab or line break inside
// a field is written as a blank, so a field never splits the line.
void print_fields(const std::vector<std::string>& fields, std::ostream& out);

}  // namespace orvex::cli
