#include "host/datawindow/biff_stream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace orvex::dw {

namespace {

void put_u16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

bool high_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

BiffData& BiffData::u8(std::uint8_t v) {
  data_ += static_cast<char>(v);
  return *this;
}

BiffData& BiffData::u16(std::uint16_t v) {
  put_u16(data_, v);
  return *this;
}

BiffData& BiffData::u32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) data_ += static_cast<char>((v >> (8 * i)) & 0xFF);
  return *this;
}

BiffData& BiffData::f64(double v) {
  std::uint64_t bits;
  static_assert(sizeof bits == sizeof v);
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) data_ += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return *this;
}

BiffData& BiffData::bytes(std::string_view v) {
  data_ += v;
  return *this;
}

BiffData& BiffData::unicode(std::u16string_view text, bool short_count) {
  if (short_count) {
    if (text.size() > 0xFF) throw std::length_error("a short string holds at most 255 characters");
    u8(static_cast<std::uint8_t>(text.size()));
  } else {
    if (text.size() > 0xFFFF) throw std::length_error("a string holds at most 65535 characters");
    u16(static_cast<std::uint16_t>(text.size()));
  }
  u8(0x01);
  for (char16_t c : text) u16(static_cast<std::uint16_t>(c));
  return *this;
}

void BiffStream::header(std::uint16_t type, std::size_t length) {
  put_u16(bytes_, type);
  put_u16(bytes_, static_cast<std::uint16_t>(length));
}

void BiffStream::record(std::uint16_t type, std::string_view data) {
  std::size_t n = std::min(data.size(), kBiffMaxData);
  header(type, n);
  bytes_ += data.substr(0, n);
  for (data.remove_prefix(n); !data.empty(); data.remove_prefix(n)) {
    n = std::min(data.size(), kBiffMaxData);
    header(kBiffContinue, n);
    bytes_ += data.substr(0, n);
  }
}

std::vector<BiffStream::StringStart> BiffStream::sst(const std::vector<std::u16string>& strings,
                                                     std::uint32_t total) {
  // Records are gathered whole, then written: the first is the SST.
  std::vector<std::string> records(1);
  BiffData head;
  head.u32(total).u32(static_cast<std::uint32_t>(strings.size()));
  records.back() = head.str();
  auto room = [&] { return kBiffMaxData - records.back().size(); };
  std::vector<std::pair<std::size_t, std::size_t>> starts;  // record, offset in its data
  for (const std::u16string& s : strings) {
    // The count, the flags and the first character stay together.
    const std::size_t first = s.empty() ? 0 : (high_surrogate(s[0]) && s.size() > 1 ? 2 : 1);
    if (room() < 3 + 2 * first) records.emplace_back();
    starts.emplace_back(records.size() - 1, records.back().size());
    BiffData start;
    start.u16(static_cast<std::uint16_t>(s.size())).u8(0x01);
    records.back() += start.str();
    std::size_t i = 0;
    while (i < s.size()) {
      std::size_t fit = room() / 2;
      if (fit == 0) {
        records.emplace_back(1, '\x01');  // the rest of the string, flags again
        continue;
      }
      std::size_t end = std::min(s.size(), i + fit);
      // A pair of surrogates stays in one record.
      if (end < s.size() && end > i && high_surrogate(s[end - 1])) --end;
      if (end == i) {
        records.emplace_back(1, '\x01');
        continue;
      }
      for (; i < end; ++i) put_u16(records.back(), static_cast<std::uint16_t>(s[i]));
    }
  }
  std::vector<std::size_t> record_at;
  for (std::size_t r = 0; r < records.size(); ++r) {
    record_at.push_back(bytes_.size());
    header(r == 0 ? 0x00FC : kBiffContinue, records[r].size());
    bytes_ += records[r];
  }
  std::vector<StringStart> out;
  for (const auto& [r, at] : starts)
    out.push_back({static_cast<std::uint32_t>(record_at[r] + 4 + at), static_cast<std::uint16_t>(4 + at)});
  return out;
}

void BiffStream::patch_u32(std::size_t at, std::uint32_t v) {
  if (at + 4 > bytes_.size()) throw std::out_of_range("patch past the stream's end");
  for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace orvex::dw
