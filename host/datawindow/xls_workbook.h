#pragma once
// The .xls (BIFF8) workbook writer: worksheets of texts, numbers and
// date-times in one "Workbook" stream of an OLE2 compound file. The file is
// written beside the target and renamed over it only when complete, so a
// failure leaves no partial file and the old one, if any, as it was.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/value.h"

namespace orvex::dw {

inline constexpr std::size_t kXlsMaxRows = 65536;
inline constexpr std::size_t kXlsMaxColumns = 256;
inline constexpr std::size_t kXlsMaxText = 32767;

struct XlsSheet {
  std::string name;
  // Each column's display picture ("#,##0", "[general]"; empty is general);
  // a number is written unrounded with it, a date-time always as
  // "yyyy-mm-dd hh:mm:ss".
  std::vector<std::string> formats;
  // Row by row; a null is no cell, a boolean its number 1 or 0.
  std::vector<std::vector<Value>> rows;
};

// Why a worksheet cannot have this name (1 to 31 characters, none of
// ": \ / ? * [ ]"), or "".
std::string xls_sheet_name_problem(std::string_view name);

// Writes the workbook; "" on success, else the reason (a bad or repeated
// worksheet name, a limit passed, a failed write) with nothing written.
std::string write_xls(const std::string& path, const std::vector<XlsSheet>& sheets);

// A workbook built a worksheet at a time: each worksheet is encoded once,
// when it is added, so that writing the file again after each new worksheet
// costs the globals and the file, not every worksheet again.
class XlsWorkbook {
 public:
  XlsWorkbook();
  ~XlsWorkbook();
  XlsWorkbook(XlsWorkbook&&) noexcept;
  XlsWorkbook& operator=(XlsWorkbook&&) noexcept;

  // Adds the worksheet after the others: "" or the reason it cannot be
  // added (a bad or repeated name, a limit passed), the workbook unchanged.
  std::string add(const XlsSheet& sheet);
  // Takes the last worksheet added out again, as if it had never been.
  void remove_last();
  std::size_t size() const;
  // Writes the file whole, in its place only when complete: "" or the
  // reason, with the file as it was.
  std::string write(const std::string& path) const;

 private:
  struct State;
  struct Mark {
    std::size_t custom, codes, strings;
    std::uint32_t uses;
  };
  std::unique_ptr<State> state_;
  std::vector<Mark> marks_;
};

}  // namespace orvex::dw
