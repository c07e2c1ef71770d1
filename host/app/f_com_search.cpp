#include "host/app/f_com_search.h"

#include "host/app/w_com_search.h"
#include "host/runtime/runtime.h"

namespace orvex::app {

void f_com_search(const Value& as_kind, const Value& as_text, const Value& as_filter, ProgramNames names) {
  const std::string kind = as_kind.is_null() ? "" : as_kind.to_string();
  if (search_object(kind).empty()) {
    rt::runtime().message() = rt::Message{};
    return;
  }
  std::string filter = as_filter.is_null() ? "" : as_filter.to_string();
  // The program list takes no filter: its second argument is how it names
  // its entries.
  if (kind == "PROGRAMNAME") filter = names == ProgramNames::Bare ? kProgramNamesBare : "";
  open_search_list(kind, as_text.is_null() ? "" : as_text.to_string(), filter);
}

}  // namespace orvex::app
