#include "host/datawindow/xls_workbook.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>

#include "host/datawindow/biff_stream.h"
#include "host/runtime/utf16.h"

namespace orvex::dw {

namespace {

using rt::to_utf16;

constexpr char kDateTimeFormat[] = "yyyy-mm-dd hh:mm:ss";
constexpr std::uint16_t kFirstCustomFormat = 164;
constexpr std::uint16_t kDefaultCellXf = 15;
constexpr std::size_t kMinStreamSize = 4096;  // below it a stream lies in the small-block store

// The built-in number formats a picture maps to; any other is custom.
int builtin_format(const std::string& picture) {
  if (picture.empty() || picture == "[general]" || picture == "General") return 0;
  if (picture == "0") return 1;
  if (picture == "0.00") return 2;
  if (picture == "#,##0") return 3;
  if (picture == "#,##0.00") return 4;
  return -1;
}

std::string without_trailing_blanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string lower_ascii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Days since 1899-12-30, the spreadsheet's date serial.
double serial_of(const DateTime& t) {
  constexpr double kDaysFrom1899To1970 = 25569.0;
  return kDaysFrom1899To1970 + static_cast<double>(t.micros()) / 86400e6;
}

// The number formats the cells use, each with its cell XF (16 on).
class Formats {
 public:
  // The XF of a cell of this picture.
  std::uint16_t xf(const std::string& picture) {
    const std::string p = without_trailing_blanks(picture);
    int code = builtin_format(p);
    if (code == 0) return kDefaultCellXf;
    if (code < 0) {
      auto [it, added] = custom_.emplace(p, 0);
      if (added) {
        it->second = static_cast<std::uint16_t>(kFirstCustomFormat + custom_order_.size());
        custom_order_.push_back(p);
      }
      code = it->second;
    }
    auto [it, added] = xf_of_code_.emplace(static_cast<std::uint16_t>(code), 0);
    if (added) {
      it->second = static_cast<std::uint16_t>(kDefaultCellXf + 1 + codes_.size());
      codes_.push_back(static_cast<std::uint16_t>(code));
    }
    return it->second;
  }
  const std::vector<std::string>& custom() const { return custom_order_; }
  const std::vector<std::uint16_t>& codes() const { return codes_; }
  // Back to the formats it held when it held `custom` and `codes` of them.
  void truncate(std::size_t custom, std::size_t codes) {
    while (custom_order_.size() > custom) {
      custom_.erase(custom_order_.back());
      custom_order_.pop_back();
    }
    while (codes_.size() > codes) {
      xf_of_code_.erase(codes_.back());
      codes_.pop_back();
    }
  }

 private:
  std::map<std::string, std::uint16_t> custom_;
  std::vector<std::string> custom_order_;
  std::map<std::uint16_t, std::uint16_t> xf_of_code_;
  std::vector<std::uint16_t> codes_;  // the format of XF 16, 17, ...
};

// The shared strings, each once, in the order first used.
class Strings {
 public:
  std::uint32_t index(const std::string& text) {
    ++total_;
    auto [it, added] = index_.emplace(text, static_cast<std::uint32_t>(list_.size()));
    if (added) {
      list_.push_back(to_utf16(text));
      keys_.push_back(&it->first);
    }
    return it->second;
  }
  const std::vector<std::u16string>& list() const { return list_; }
  std::uint32_t total() const { return total_; }
  // Back to the strings it held when it held `count` of them in `total` uses.
  void truncate(std::size_t count, std::uint32_t total) {
    while (list_.size() > count) {
      const std::string key = *keys_.back();
      keys_.pop_back();
      list_.pop_back();
      index_.erase(key);
    }
    total_ = total;
  }

 private:
  std::unordered_map<std::string, std::uint32_t> index_;  // its nodes stay put: keys_ points at them
  std::vector<std::u16string> list_;
  std::vector<const std::string*> keys_;
  std::uint32_t total_ = 0;
};

void bof(BiffStream& s, std::uint16_t type) {
  s.record(0x0809, BiffData().u16(0x0600).u16(type).u16(0x0DBB).u16(0x07CC).u32(0).u32(6));
}

BiffData xf(std::uint16_t font, std::uint16_t format, bool style) {
  BiffData d;
  d.u16(font).u16(format).u16(style ? 0xFFF5 : 0x0001).u8(0x20).u8(0).u8(0);
  d.u8(style || format == 0 ? 0x00 : 0x04);  // a cell XF of its own number format says so
  d.u32(0).u32(0).u16(0x20C0);
  return d;
}

// One worksheet's substream; cells' texts go into the shared strings.
std::string worksheet(const XlsSheet& sheet, bool first, Formats& formats, Strings& strings) {
  BiffStream s;
  bof(s, 0x0010);
  s.record(0x0081, BiffData().u16(0x04C1));
  std::size_t columns = 0;
  for (const auto& row : sheet.rows) columns = std::max(columns, row.size());
  s.record(0x0200, BiffData()
                       .u32(0)
                       .u32(static_cast<std::uint32_t>(sheet.rows.size()))
                       .u16(0)
                       .u16(static_cast<std::uint16_t>(columns))
                       .u16(0));
  std::vector<std::uint16_t> number_xf, date_xf;
  for (std::size_t c = 0; c < columns; ++c)
    number_xf.push_back(formats.xf(c < sheet.formats.size() ? sheet.formats[c] : std::string()));
  for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
    const auto& row = sheet.rows[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      const Value& v = row[c];
      if (v.is_null()) continue;
      BiffData cell;
      cell.u16(static_cast<std::uint16_t>(r)).u16(static_cast<std::uint16_t>(c));
      if (v.is_text()) {
        cell.u16(kDefaultCellXf).u32(strings.index(v.as_text()));
        s.record(0x00FD, cell);
      } else if (v.is_stamp()) {
        cell.u16(formats.xf(kDateTimeFormat)).f64(serial_of(v.as_datetime()));
        s.record(0x0203, cell);
      } else {
        const double n = v.is_bool() ? (v.as_bool() ? 1.0 : 0.0) : v.as_number();
        cell.u16(number_xf[c]).f64(n);
        s.record(0x0203, cell);
      }
    }
  }
  s.record(0x023E, BiffData().u16(first ? 0x06B6 : 0x00B6).u16(0).u16(0).u16(64).u16(0).u16(0).u16(0).u32(0));
  s.record(0x000A, std::string_view());
  return s.bytes();
}

std::string limit_problem(const XlsSheet& sheet) {
  if (sheet.rows.size() > kXlsMaxRows)
    return "worksheet \"" + sheet.name + "\" has " + std::to_string(sheet.rows.size()) +
           " rows; a worksheet holds at most 65536";
  for (const auto& row : sheet.rows) {
    if (row.size() > kXlsMaxColumns)
      return "worksheet \"" + sheet.name + "\" has " + std::to_string(row.size()) +
             " columns; a worksheet holds at most 256";
    for (const Value& v : row)
      if (v.is_text() && v.as_text().size() > kXlsMaxText && to_utf16(v.as_text()).size() > kXlsMaxText)
        return "worksheet \"" + sheet.name + "\" has a text of more than 32767 characters";
  }
  return {};
}

// The workbook globals before the worksheets' substreams, each BOUNDSHEET8
// pointing at where its worksheet's BOF will stand.
std::string globals(const std::vector<std::string>& names, const std::vector<std::string>& substreams,
                    const Formats& formats, const Strings& strings) {
  BiffStream g;
  bof(g, 0x0005);
  g.record(0x0042, BiffData().u16(1200));
  g.record(0x003D, BiffData().u16(0).u16(0).u16(0x3000).u16(0x1E00).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258));
  for (int i = 0; i < 5; ++i)  // fonts 0 to 3 and 5: there is no font 4
    g.record(0x0031, BiffData().u16(200).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0).u8(0).unicode(u"Arial", true));
  for (std::size_t i = 0; i < formats.custom().size(); ++i)
    g.record(0x041E, BiffData().u16(static_cast<std::uint16_t>(kFirstCustomFormat + i)).unicode(to_utf16(formats.custom()[i])));
  for (int i = 0; i < 15; ++i) g.record(0x00E0, xf(0, 0, true));
  g.record(0x00E0, xf(0, 0, false));
  for (std::uint16_t code : formats.codes()) g.record(0x00E0, xf(0, code, false));
  g.record(0x0293, BiffData().u16(0x8000).u8(0).u8(0xFF));
  std::vector<std::size_t> positions;
  for (const std::string& name : names) {
    positions.push_back(g.position() + 4);
    g.record(0x0085, BiffData().u32(0).u8(0).u8(0).unicode(to_utf16(name), true));
  }
  const auto starts = g.sst(strings.list(), strings.total());
  constexpr std::uint16_t kPerBucket = 8;
  BiffData ext;
  ext.u16(kPerBucket);
  for (std::size_t i = 0; i < starts.size(); i += kPerBucket) ext.u32(starts[i].position).u16(starts[i].offset).u16(0);
  g.record(0x00FF, ext);
  g.record(0x000A, std::string_view());
  std::size_t at = g.position();
  for (std::size_t i = 0; i < names.size(); ++i) {
    g.patch_u32(positions[i], static_cast<std::uint32_t>(at));
    at += substreams[i].size();
  }
  return g.bytes();
}

// Writes the stream into a compound file at `path`; "" or the reason.
std::string write_container(const std::string& path, const std::vector<std::string_view>& parts) {
  GError* error = nullptr;
  GsfOutput* sink = gsf_output_stdio_new(path.c_str(), &error);
  if (!sink) {
    std::string why = error ? error->message : "cannot be created";
    if (error) g_error_free(error);
    return why;
  }
  GsfOutfile* ole = gsf_outfile_msole_new(sink);
  GsfOutput* child = gsf_outfile_new_child(ole, "Workbook", FALSE);
  bool ok = true;
  std::size_t size = 0;
  for (std::string_view part : parts) {
    ok = ok && gsf_output_write(child, part.size(), reinterpret_cast<const guint8*>(part.data()));
    size += part.size();
  }
  // Zeros after the last record, so that the stream lies in regular sectors.
  if (size < kMinStreamSize) {
    const std::string zeros(kMinStreamSize - size, '\0');
    ok = ok && gsf_output_write(child, zeros.size(), reinterpret_cast<const guint8*>(zeros.data()));
  }
  ok = gsf_output_close(child) && ok;
  g_object_unref(child);
  ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
  g_object_unref(ole);
  if (!gsf_output_is_closed(sink)) ok = gsf_output_close(sink) && ok;
  std::string why;
  if (!ok) {
    const GError* e = gsf_output_error(sink);
    why = e ? e->message : "the write failed";
  }
  g_object_unref(sink);
  return why;
}

}  // namespace

std::string xls_sheet_name_problem(std::string_view name) {
  const std::size_t length = to_utf16(name).size();
  if (length == 0) return "a worksheet name cannot be empty";
  if (length > 31) return "worksheet name \"" + std::string(name) + "\" is longer than 31 characters";
  if (name.find_first_of(":\\/?*[]") != std::string_view::npos)
    return "worksheet name \"" + std::string(name) + "\" holds one of : \\ / ? * [ ]";
  return {};
}

struct XlsWorkbook::State {
  Formats formats;
  Strings strings;
  std::vector<std::string> names;
  std::vector<std::string> substreams;
};

XlsWorkbook::XlsWorkbook() : state_(std::make_unique<State>()) {}
XlsWorkbook::~XlsWorkbook() = default;
XlsWorkbook::XlsWorkbook(XlsWorkbook&&) noexcept = default;
XlsWorkbook& XlsWorkbook::operator=(XlsWorkbook&&) noexcept = default;

std::size_t XlsWorkbook::size() const { return state_->names.size(); }

std::string XlsWorkbook::add(const XlsSheet& sheet) {
  State& st = *state_;
  if (std::string why = xls_sheet_name_problem(sheet.name); !why.empty()) return why;
  for (const std::string& name : st.names)
    if (lower_ascii(name) == lower_ascii(sheet.name)) return "worksheet name \"" + sheet.name + "\" is used twice";
  if (std::string why = limit_problem(sheet); !why.empty()) return why;
  marks_.push_back({st.formats.custom().size(), st.formats.codes().size(), st.strings.list().size(),
                    st.strings.total()});
  st.substreams.push_back(worksheet(sheet, st.names.empty(), st.formats, st.strings));
  st.names.push_back(sheet.name);
  return {};
}

void XlsWorkbook::remove_last() {
  State& st = *state_;
  if (st.names.empty()) return;
  const Mark m = marks_.back();
  marks_.pop_back();
  st.names.pop_back();
  st.substreams.pop_back();
  st.formats.truncate(m.custom, m.codes);
  st.strings.truncate(m.strings, m.uses);
}

std::string XlsWorkbook::write(const std::string& path) const {
  const State& st = *state_;
  if (st.names.empty()) return "a workbook needs a worksheet";
  const std::string head = globals(st.names, st.substreams, st.formats, st.strings);
  std::vector<std::string_view> parts{head};
  for (const std::string& sub : st.substreams) parts.emplace_back(sub);
  // The file gets the mode of the one it replaces, else what the process's
  // file-creation mask leaves of rw-rw-rw-, as every other file written.
  mode_t mode = 0;
  if (struct stat info {}; ::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return path + ": is a folder";
    mode = info.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const std::filesystem::path target(path);
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) return path + ": " + std::strerror(errno);
  close(fd);
  if (std::string why = write_container(temp, parts); !why.empty()) {
    std::remove(temp.c_str());
    return path + ": " + why;
  }
  if (::chmod(temp.c_str(), mode) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    std::remove(temp.c_str());
    return path + ": " + std::strerror(err);
  }
  return {};
}

std::string write_xls(const std::string& path, const std::vector<XlsSheet>& sheets) {
  if (sheets.empty()) return "a workbook needs a worksheet";
  XlsWorkbook book;
  for (const XlsSheet& sheet : sheets)
    if (std::string why = book.add(sheet); !why.empty()) return why;
  return book.write(path);
}

}  // namespace orvex::dw
