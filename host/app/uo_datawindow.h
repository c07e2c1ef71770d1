#pragma once
// `uo_datawindow`: the host's grid type. Every grid of every sheet is one. It
// is a control of the runtime's window model and the grid engine's
// DataWindow at once, so sheet code reads `dw_base.retrieve(...)`,
// `dw_base.setfilter(...)`, `dw_base.rowcount()`.
//
// What it adds to the grid:
// - the grid's hooks become runtime events on the control, so a sheet binds
//   scripts to them: `rowfocuschanged` (currentrow), `clicked` (row, dwo
//   name), `doubleclicked` (row, dwo name), `buttonclicked` (row,
//   actionreturncode, dwo name), and its own `ue_callmenu` (as_calltype,
//   al_row), raised from its popup menu; and `itemchanged` (row, dwo name,
//   data) when a typed value is accepted; a result other than 0 rejects it;
// - with `ib_rowselect` the current row is selected (and only it) whenever
//   the current row changes, before `rowfocuschanged` runs;
// - a retrieval's database error: the grid holds no rows from before the
//   failed retrieval, and the error is shown as a message box titled
//   "DataWindow Error" whose text is Oracle's number and text
//   ("ORA-00942: table or view does not exist");
// - the non-business SQL term of `f_com_except_nonbiz_sql`: it stays across
//   retrievals and is joined to the sheet's own filter, "(sheet filter) and
//   (term)"; a new DataWindow object drops it (sheets set it again after
//   each change of object);
// - with `ib_pointer_change` the busy pointer shows while it retrieves; with
//   `ib_column_click_sort` a click on a column header sorts by that column,
//   ascending, then descending at the next click.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/datawindow/datawindow.h"
#include "host/datawindow/save_as_type.h"
#include "host/runtime/controls.h"

namespace orvex::app {

// One entry of the grid's popup menu: its caption and the call type it
// raises `ue_callmenu` with.
struct CallMenuEntry {
  std::string calltype;
  std::string text;
};

class uo_datawindow : public rt::Control, public dw::DataWindow {
 public:
  explicit uo_datawindow(std::string name);
  ~uo_datawindow() override;

  // --- flags (set at design time, in the sheet's create) ------------------
  bool ib_vresize = false;          // the height follows the sheet's height
  bool ib_hresize = false;          // the width follows the sheet's width
  bool ib_rowselect = true;         // the current row is selected
  bool ib_settransobject = true;    // the base sheet binds it to sqlnow
  bool ib_pointer_change = true;    // busy pointer while retrieving
  bool ib_column_click_sort = true; // a header click sorts
  // The control's look: a border around it, split horizontal scrolling,
  // redrawing while the scroll thumb moves.
  bool border = true;
  bool hsplitscroll = true;
  bool livescroll = true;

  // --- the grid, with the host's additions -------------------------------
  // `dataobject`: replaces definition and rows, drops the transaction and
  // the non-business SQL term. -1 for an unknown object.
  int set_dataobject(std::string_view name);
  int set_dataobject(const dw::ObjectDef& def);
  // A sheet's change of view: makes `name` the grid's object when the grid
  // holds another and binds the grid to sqlnow again, which a new object
  // needs. The grid's rows and binding stay as they are when it already
  // holds `name`. True when the object changed.
  bool change_dataobject(std::string_view name);
  // Retrieves as the grid does (busy pointer, error box on failure).
  long retrieve_with(const std::vector<dw::ArgValue>& args);
  template <class... A>
  long retrieve(A&&... args) {
    return retrieve_with(std::vector<dw::ArgValue>{dw::ArgValue(std::forward<A>(args))...});
  }
  // The sheet's filter; applied with `filter`, joined to the non-business
  // SQL term when one is set. -1 for a bad expression (filter unchanged).
  int setfilter(std::string_view expression);
  // The sheet's own filter text (without the non-business term).
  const std::string& sheet_filter() const { return sheet_filter_; }
  // The non-business SQL term ("" when none); set by f_com_except_nonbiz_sql.
  const std::string& nonbiz_term() const { return nonbiz_term_; }
  int set_nonbiz_term(std::string term);

  // The entries of the popup menu: "SQLTEXT", "SQLSTAT", "TABLE", "ASH",
  // "TABLEACCESS" (answered by the sheets that list tables).
  static const std::vector<CallMenuEntry>& callmenu_entries();

  // --- what the user does (for the driver and `orvex run`) ----------------
  // Each is a user action: it runs as a dispatch boundary and drains the
  // event queue after. False (raising nothing) when the user cannot do it:
  // the grid is not shown or not enabled, the row does not exist, the
  // button is hidden in that row, the call type is not in the menu.
  // Clicks a row (a cell of `column`, default the first shown column): it
  // becomes current (rowfocuschanged), then `clicked`.
  bool user_select_row(long row, std::string_view column = {});
  bool user_double_click_row(long row, std::string_view column = {});
  // Row 0: a button of the total lines.
  bool user_click_button(long row, std::string_view button);
  // Opens the popup menu on a row and chooses the entry of that call type:
  // raises ue_callmenu (calltype, row).
  bool user_menu(long row, std::string_view calltype);
  // Clicks a column's header (row 0): sorts when ib_column_click_sort.
  bool user_click_header(std::string_view column);
  // Types a text into a cell and accepts it, as Enter does: the grid takes
  // the focus, the cell's row and column become current (rowfocuschanged,
  // clicked), then itemchanged runs and the value is set unless it rejects
  // it. False for a column the grid does not show.
  // In a column with a code table (a drop-down) `text` is the item shown
  // and its code is typed; false for an item the list does not offer, and
  // for a column the user cannot edit.
  bool user_edit(long row, std::string_view column, const std::string& text);
  // Whether the user can type into the column: shown and not display-only.
  bool user_can_edit(std::string_view column) const;

  // --- saving what the grid shows ------------------------------------------
  // `saveas(as_file, Excel!, headings)`: the file named as the sheets build
  // paths (root_file_path + "report\" + name, see app_path), written as an
  // .xls workbook of one worksheet (DataWindow::saveas_excel). 1, or -1 with
  // the reason in `why` and nothing written: a null or empty name, a path
  // that would leave its folder, a form not written here, a failed write.
  int saveas(const Value& as_file, dw::SaveAsType type, bool headings, std::string* why = nullptr) const;

 protected:
  void add_properties(rt::Properties& out) const override;

 private:
  void connect_hooks();
  bool as_user(const std::function<bool()>& action);
  void header_sort(const std::string& object);

  std::string sheet_filter_;
  std::string nonbiz_term_;
  std::string sort_column_;
  bool sort_ascending_ = true;
};

}  // namespace orvex::app
