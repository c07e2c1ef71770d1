#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/parameter.h"
#include "host/datawindow/datawindow.h"

namespace orvex::app {

namespace {
constexpr const char* kAllOwners = "전체";
}

void f_com_set_ddlb_owner(rt::ListControl& list) {
  list.reset();
  list.add_item(kAllOwners);
  dw::DataWindow owners;
  list.select_index(1);
  list.set_text(kAllOwners);
  if (owners.set_dataobject("d_com_dddw_owner") != 1) return;
  owners.settransobject(sqlnow);
  const long n = owners.retrieve();
  for (long r = 1; r <= n; ++r) list.add_item(owners.getitem(r, "owner").to_string());
}

void f_com_get_ddlb_owner(const rt::ListControl& list) {
  long slot = 0;
  for (const std::string& item : list.items())
    if (item != kAllOwners) gst_parm.str.set(++slot, item);
}

}  // namespace orvex::app
