#pragma once
// The host's parameter record between sheets and dialogs: `gst_parm` of type
// `struct_parameter`, with a text array `str` and a number array `num`.
//
// Both arrays are unbounded and indexed from 1, as the runtime's dynamic
// arrays are: writing element n makes the array at least n long (elements in
// between hold their empty value, "" or 0); reading past the upper bound gives
// null. `num` holds 64-bit integers, so a SID or a snapshot id above 32767 is
// passed intact. An element may be set to null (`set_null`): a sender's null
// reaches the receiver as null, not as "" or 0.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/runtime/errors.h"
#include "host/runtime/value.h"

namespace orvex::app {

template <class T>
class ParmArray {
 public:
  // The element as a value: null past the upper bound (or for an index below
  // 1); a number element as a number, a text element as a text.
  Value value(long index) const {
    if (index < 1 || index > upperbound()) return Value();
    const std::optional<T>& item = items_[static_cast<std::size_t>(index - 1)];
    if (!item) return Value();
    return Value(*item);
  }
  // The element itself; nothing past the upper bound or for a null element.
  std::optional<T> get(long index) const {
    if (index < 1 || index > upperbound()) return std::nullopt;
    return items_[static_cast<std::size_t>(index - 1)];
  }
  // Writes element `index` (from 1), growing the array; an index below 1 is
  // the runtime's bad array index (20508).
  void set(long index, T v) { slot(index) = std::move(v); }
  void set_null(long index) { slot(index).reset(); }
  // The upper bound: 0 for an empty array.
  long upperbound() const { return static_cast<long>(items_.size()); }
  bool empty() const { return items_.empty(); }
  void clear() { items_.clear(); }

 private:
  std::optional<T>& slot(long index) {
    if (index < 1) throw rt::RuntimeError(rt::kBadArrayIndex, "array index " + std::to_string(index) + " is below 1");
    if (index > upperbound()) items_.resize(static_cast<std::size_t>(index), T{});
    return items_[static_cast<std::size_t>(index - 1)];
  }

  std::vector<std::optional<T>> items_;
};

struct struct_parameter {
  ParmArray<std::string> str;
  ParmArray<std::int64_t> num;
};

// The one record of the process (it lives in liborvex_app, so every sheet
// library sees the same one).
extern struct_parameter gst_parm;

}  // namespace orvex::app
