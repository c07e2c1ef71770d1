#pragma once
// `DataWindowControl`: the runtime's plain DataWindow control, a control of
// the window model and a grid at once. It is what the host's `uo_datawindow`
// builds on, and what a sheet places where it wants a grid without the
// host's additions: no design flags, no popup menu, no `ue_callmenu`.
//
// What it does of its own:
// - the grid's hooks become runtime events on the control, so a script can
//   be bound to them: `rowfocuschanged` (currentrow), `clicked` (row, dwo
//   name), `doubleclicked` (row, dwo name), `buttonclicked` (row,
//   actionreturncode, dwo name), `itemchanged` (row, dwo name, data; a
//   result other than 0 rejects the value) and `dberror` (code, text);
// - a retrieval's database error: the grid holds no rows, and the error is
//   shown as a message box titled "DataWindow Error" whose text is Oracle's
//   number and text ("ORA-00942: table or view does not exist"), unless a
//   `dberror` script returns 1 (it shows the error itself);
// - the user's actions on it, for the driver and `orvex run`.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/datawindow/datawindow.h"
#include "host/runtime/controls.h"

namespace orvex::dw {

class DataWindowControl : public rt::Control, public DataWindow {
 public:
  explicit DataWindowControl(std::string name);
  ~DataWindowControl() override;

  // Retrieves as the grid does, raising `retrievestart` before and
  // `retrieveend` (rowcount) after; keeps the arguments it was given.
  long retrieve_with(const std::vector<ArgValue>& args);
  template <class... A>
  long retrieve(A&&... args) {
    return retrieve_with(std::vector<ArgValue>{ArgValue(std::forward<A>(args))...});
  }
  // The arguments of the last retrieval, in the order given.
  const std::vector<ArgValue>& retrieval_args() const { return retrieval_args_; }

  // The control's look (set at design time): a border around it (in the
  // control's border style, a sunken edge unless the form gives another),
  // its scroll bars, split horizontal scrolling, and the rows moving while
  // the scroll box is dragged.
  bool border = true;
  bool hscrollbar = true;
  bool vscrollbar = true;
  bool hsplitscroll = true;
  bool livescroll = true;

  // Whether the control has a popup menu of call types (the host's grid
  // type has one; the plain control none).
  virtual bool has_callmenu() const { return false; }

  // --- what the user does (for the driver and `orvex run`) ----------------
  // Each is a user action: it runs as a dispatch boundary and drains the
  // event queue after. False (raising nothing) when the user cannot do it:
  // the grid is not shown or not enabled, the row does not exist, the
  // button is hidden in that row.
  // Clicks a row (a cell of `column`, default the first shown column): it
  // becomes current (rowfocuschanged), then `clicked`.
  bool user_select_row(long row, std::string_view column = {});
  bool user_double_click_row(long row, std::string_view column = {});
  // Row 0: a button of the total lines.
  bool user_click_button(long row, std::string_view button);
  // Clicks a column's header (row 0).
  bool user_click_header(std::string_view column);
  // Types a text into a cell and accepts it, as Enter does: the grid takes
  // the focus, the cell's row and column become current (rowfocuschanged,
  // clicked), then itemchanged runs and the value is set unless it rejects
  // it. False for a column the grid does not show.
  // In a column with a code table (a drop-down) `text` is the item shown
  // and its code is typed; false for an item the list does not offer, and
  // for a column the user cannot edit.
  bool user_edit(long row, std::string_view column, const std::string& text);
  // Steps the spin control of a cell up (positive) or down, as the user
  // does: the cell becomes current and its text (what is being typed, else
  // its value; the spin's lowest when empty) moves by the mask's increment
  // within the spin's bounds. The new text is being typed, not accepted.
  // False for a column without a spin control.
  bool user_spin(long row, std::string_view column, int steps);
  // Whether the user can type into the column: shown and not display-only.
  bool user_can_edit(std::string_view column) const;

 protected:
  void add_properties(rt::Properties& out) const override;
  void add_look(rt::Properties& out) const override;
  // Runs a user action on the control; the host's grid type notes itself
  // as the active grid first.
  virtual bool as_user(const std::function<bool()>& action);
  // The name of a column's header text object.
  static std::string header_of(const Column& c);

 private:
  std::vector<ArgValue> retrieval_args_;
};

// "ORA-00942: table or view does not exist": Oracle's number and text. A
// text that carries no number of its own gets the code in Oracle's form.
std::string dberror_message(int code, const std::string& text);

}  // namespace orvex::dw
