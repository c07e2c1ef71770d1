#include "host/datawindow/row_index.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace orvex::dw {

RowIndex::RowIndex(const DataWindow& dw, std::vector<std::string> columns) : dw_(dw), columns_(std::move(columns)) {
  for (const std::string& c : columns_)
    if (dw_.column_number(c) == 0) usable_ = false;
  const long n = dw_.rowcount();
  for (long r = 1; r <= n; ++r) add(r);
}

// A key as one text: each value with a tag of its kind, so "1" and 1 differ
// as they do for `=`. False when a value is null, which matches nothing.
bool RowIndex::encode(const std::vector<Value>& key, std::string& out) {
  out.clear();
  for (const Value& v : key) {
    if (v.is_null()) return false;
    if (v.is_number()) {
      const double d = v.as_number() == 0 ? 0.0 : v.as_number();
      const auto bits = std::bit_cast<std::uint64_t>(d);
      out += 'n';
      out.append(reinterpret_cast<const char*>(&bits), sizeof bits);
    } else if (v.is_stamp()) {
      const auto us = v.as_datetime().micros();
      out += 'd';
      out.append(reinterpret_cast<const char*>(&us), sizeof us);
    } else if (v.is_bool()) {
      out += v.as_bool() ? "b1" : "b0";
    } else {
      const std::string& t = v.as_text();
      const auto len = static_cast<std::uint64_t>(t.size());
      out += 't';
      out.append(reinterpret_cast<const char*>(&len), sizeof len);
      out += t;
    }
  }
  return true;
}

void RowIndex::add(long row) {
  if (!usable_) return;
  std::vector<Value> key;
  key.reserve(columns_.size());
  for (const std::string& c : columns_) key.push_back(dw_.getitem(row, c));
  std::string k;
  if (!encode(key, k)) return;
  std::vector<long>& rows = rows_[k];
  rows.insert(std::upper_bound(rows.begin(), rows.end(), row), row);
}

long RowIndex::first(const std::vector<Value>& key, long last) const {
  if (!usable_ || key.size() != columns_.size()) return 0;
  std::string k;
  if (!encode(key, k)) return 0;
  const auto it = rows_.find(k);
  if (it == rows_.end() || it->second.empty()) return 0;
  const long r = it->second.front();
  return r <= std::min(last, dw_.rowcount()) ? r : 0;
}

}  // namespace orvex::dw
