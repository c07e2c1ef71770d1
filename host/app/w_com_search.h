#pragma once
// `w_com_search`: the host's modal pick list, opened by f_com_search with a
// kind and a text. It lists the entries of that kind whose name contains
// the text (`sle_text`, editable: Enter or "Search" lists again), and closes
// on the one picked (OK, or a double-click on its row): the message
// object's string parameter becomes its name and gst_parm.str its columns
// in order. Cancel, or closing it, leaves the string parameter empty and
// the record untouched.
//
// Kinds: "METRICNAME" (d_com_search_metricname: name, id, unit),
// "PROGRAMNAME" (d_com_search_programname: the stored programs whose
// "OWNER.NAME" begins with the text, or, with the filter kProgramNamesBare,
// whose name or "OWNER.NAME" does, named by their bare name: name, object
// id, type, owner), "TABLENAME" (d_com_search_tablename: the tables of the
// owner given as the filter whose name contains the text: name, owner,
// rows, last analyzed), "USERNAME" (d_com_search_username: the users) and
// "PRIVILEGE" (d_com_search_privilege: the system privileges granted), by
// name. Another kind opens nothing.

#include <string>
#include <vector>

#include "host/app/chooser.h"
#include "host/app/uo_datawindow.h"
#include "host/runtime/controls.h"
#include "host/runtime/window.h"

namespace orvex::app {

class w_com_search : public rt::Window, public Chooser {
 public:
  rt::StaticText st_text{"st_text"};
  rt::SingleLineEdit sle_text{"sle_text"};
  rt::CommandButton cb_search{"cb_search"};
  uo_datawindow dw_list{"dw_list"};
  rt::CommandButton cb_ok{"cb_ok"};
  rt::CommandButton cb_cancel{"cb_cancel"};

  void create() override;
  void open() override;
  void cb_search_clicked();
  void cb_ok_clicked();
  void cb_cancel_clicked();
  void dw_list_doubleclicked(long row, std::string dwo_name);

  std::vector<std::string> entries() const override;
  bool choose(const std::string& text) override;

 private:
  void list();
  void pick(long row);
  std::string kind_;
  std::string filter_;
};

// The DataWindow object of a kind's list; empty for a kind without one.
std::string search_object(const std::string& kind);

// The program list's filter that names its entries by their bare name.
inline constexpr const char* kProgramNamesBare = "NAME";

// Opens the list of a kind on a text (and, for a kind that takes one, a
// filter) and returns once it has closed.
void open_search_list(const std::string& kind, const std::string& text, const std::string& filter = "");

}  // namespace orvex::app
