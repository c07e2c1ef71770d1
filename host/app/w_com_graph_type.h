#pragma once
// `w_com_graph_type`: the host's modal choice of a graph's type. Opened with
// a grid (`open_graph_type`), it shows the type of the grid's graph gr_1 in
// `ddlb_type`; OK sets the chosen type, Cancel (or closing) changes nothing.

#include <string>
#include <vector>

#include "host/app/chooser.h"
#include "host/datawindow/datawindow_control.h"
#include "host/runtime/controls.h"
#include "host/runtime/window.h"

namespace orvex::app {

struct GraphTypeName {
  int type;
  std::string name;
};
// The graph types offered, by the runtime's numbers.
const std::vector<GraphTypeName>& graph_type_names();

class w_com_graph_type : public rt::Window, public Chooser {
 public:
  rt::StaticText st_type{"st_type"};
  rt::DropDownListBox ddlb_type{"ddlb_type"};
  rt::CommandButton cb_ok{"cb_ok"};
  rt::CommandButton cb_cancel{"cb_cancel"};

  void create() override;
  void open() override;
  void cb_ok_clicked();
  void cb_cancel_clicked();

  // The type names, as `ddlb_type` lists them; `choose` picks one and
  // presses OK.
  std::vector<std::string> entries() const override;
  bool choose(const std::string& text) override;

 private:
  dw::DataWindowControl* grid_ = nullptr;
};

// Opens the dialog on the grid and returns once it has closed: 1 when a type
// was set, 0 when cancelled, -1 when the grid has no graph gr_1. The host's
// grid type and the plain control alike.
int open_graph_type(dw::DataWindowControl& grid);

}  // namespace orvex::app
