#include "host/app/f_com_search.h"

#include "host/app/w_com_search.h"
#include "host/runtime/runtime.h"

namespace orvex::app {

void f_com_search(const Value& as_kind, const Value& as_text, const Value& as_filter) {
  const std::string kind = as_kind.is_null() ? "" : as_kind.to_string();
  if (search_object(kind).empty()) {
    rt::runtime().message() = rt::Message{};
    return;
  }
  open_search_list(kind, as_text.is_null() ? "" : as_text.to_string(), as_filter.is_null() ? "" : as_filter.to_string());
}

}  // namespace orvex::app
