#pragma once
// A workbook opened from an .xlsx file, edited cell by cell and saved in
// place. Only what an edit needs is read as XML: the workbook's list of
// worksheets, and the worksheets, shared strings and styles that a written
// cell touches. Every other part (the other worksheets, drawings, charts,
// defined names, themes) is written back with the bytes it was read with.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/spreadsheet/package.h"
#include "host/runtime/value.h"

namespace orvex::spreadsheet {

// A cell edit the workbook refuses (a value no cell can hold, a worksheet
// or cell that is not there): the reason.
class EditRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A cell's address: column and row from 1.
struct CellRef {
  int column = 0;
  long row = 0;
};
// "B2" as a cell; nullopt for anything else (a range, a sheet name, R1C1).
// Columns A to XFD, rows 1 to 1048576.
std::optional<CellRef> parse_cell(std::string_view address);
std::string column_letters(int column);

// What goes into a cell: a number, a text (with the quote prefix that keeps
// it a text whatever it looks like), a truth value, a date-time, or nothing.
struct CellInput {
  enum class Kind { Empty, Number, Text, Boolean, DateTime };
  Kind kind = Kind::Empty;
  double number = 0;
  std::string text;
  bool quote_prefix = false;
  DateTime when;
  bool time_of_day = false;  // `when` is a time of day, its date ignored
};

class Workbook {
 public:
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  // Opens the file; null with the reason in `error` when it is no workbook.
  static std::unique_ptr<Workbook> open(const std::filesystem::path& file, std::string* error = nullptr);

  const std::filesystem::path& path() const { return path_; }
  std::string name() const { return path_.filename().string(); }
  int worksheet_count() const { return static_cast<int>(sheets_.size()); }
  const std::string& worksheet_name(int n) const;   // n from 1
  bool modified() const { return modified_; }

  // Writes a cell of worksheet n (from 1). A cell that is not there yet takes
  // its row's format, else its column's. Throws EditRefused.
  void set_cell(int sheet, CellRef at, const CellInput& value);
  // Writes the whole package back to its file (a temporary file renamed
  // over it). False with the reason in `error`.
  bool save(std::string* error = nullptr);

 private:
  struct Xml;
  struct Sheet;
  struct Strings;
  struct Styles;
  Workbook();
  Xml& xml(const std::string& part);
  Sheet& sheet(int n);
  Strings& strings();
  Styles& styles();
  int style_for(int current, const CellInput& value);
  void set_added_cell(Sheet& s, CellRef at, const CellInput& value, double serial, const std::string& text);
  std::string worksheet_text(Sheet& s);
  void add_part_reference(const std::string& part, const std::string& content_type, const std::string& rel_type);

  std::filesystem::path path_;
  Package package_;
  std::string workbook_part_;
  std::string workbook_rels_part_;
  std::string strings_part_, styles_part_;
  bool date1904_ = false;
  bool modified_ = false;
  struct SheetEntry {
    std::string name, part;
  };
  std::vector<SheetEntry> sheets_;
  std::map<std::string, std::unique_ptr<Xml>> xml_;
  std::map<int, std::unique_ptr<Sheet>> edited_;
  std::unique_ptr<Strings> strings_;
  std::unique_ptr<Styles> styles_;
};

}  // namespace orvex::spreadsheet
