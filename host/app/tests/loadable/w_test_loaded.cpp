// A sheet library for the loader's test: one window and one DataWindow
// object, loaded with dlopen like libtolmar.
#include "host/app/library.h"
#include "host/app/w_zr_basesheet.h"
#include "host/datawindow/object_def.h"

namespace orvex::testsheets {

const dw::Registrar d_test_loaded{{
    .name = "d_test_loaded",
    .sql = "SELECT DUMMY FROM DUAL",
    .columns = {{.name = "dummy", .type = dw::Type::Text}},
}};

class w_test_loaded : public app::w_zr_basesheet {
 public:
  void create() override {
    set_title("Loaded Sheet");
    app::w_zr_basesheet::create();
    dw_base.set_dataobject("d_test_loaded");
  }
};

ORVEX_WINDOW(w_test_loaded)

}  // namespace orvex::testsheets
