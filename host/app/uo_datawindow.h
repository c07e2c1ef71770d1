#pragma once
// `uo_datawindow`: the host's grid type. Nearly every grid of every sheet is
// one. It is the runtime's plain DataWindow control (datawindow_control.h:
// the grid's events, the "DataWindow Error" box of a failed retrieval, the
// user's actions) with the host's additions, so sheet code reads
// `dw_base.retrieve(...)`, `dw_base.setfilter(...)`, `dw_base.rowcount()`.
//
// What it adds to the plain control:
// - its own `ue_callmenu` (as_calltype, al_row), raised from its popup menu;
// - with `ib_rowselect` the current row is selected (and only it) whenever
//   the current row changes, before `rowfocuschanged` runs;
// - the grid the user last clicked or acted on is `gdw_active`;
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
#include "host/datawindow/datawindow_control.h"
#include "host/datawindow/save_as_type.h"
#include "host/runtime/controls.h"

namespace orvex::app {

// One entry of the grid's popup menu: its caption and the call type it
// raises `ue_callmenu` with.
struct CallMenuEntry {
  std::string calltype;
  std::string text;
};

class uo_datawindow : public dw::DataWindowControl {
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

  bool has_callmenu() const override { return true; }

  // --- what the user does (for the driver and `orvex run`) ----------------
  // Beside the plain control's actions (a user action each, false when the
  // user cannot do it): opens the popup menu on a row and chooses the entry
  // of that call type: raises ue_callmenu (calltype, row). False for a call
  // type the menu does not offer.
  bool user_menu(long row, std::string_view calltype);

  // --- saving what the grid shows ------------------------------------------
  // `saveas(as_file, Excel!|Text!, headings)`: the file named as the sheets
  // build paths (root_file_path + "report\" + name, see app_path), written
  // as an .xls workbook of one worksheet (DataWindow::saveas_excel) or as
  // tab-separated UTF-8 lines (DataWindow::saveas_text). 1, or -1 with the
  // reason in `why` and nothing written: a null or empty name, a path that
  // would leave its folder, a failed write.
  int saveas(const Value& as_file, dw::SaveAsType type, bool headings, std::string* why = nullptr) const;

 protected:
  void add_properties(rt::Properties& out) const override;
  bool as_user(const std::function<bool()>& action) override;

 private:
  void connect_hooks();
  void header_sort(const std::string& object);

  std::string sheet_filter_;
  std::string nonbiz_term_;
  std::string sort_column_;
  bool sort_ascending_ = true;
};

}  // namespace orvex::app
