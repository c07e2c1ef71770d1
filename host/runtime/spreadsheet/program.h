#pragma once
// The spreadsheet program that scripts drive through automation of the class
// "excel.application": it opens .xlsx workbooks, writes cells one at a time
// and saves them. It answers exactly these members (an "application." before
// any of them names the program itself):
//
//   workbooks.open(path)                   opens the workbook file (again:
//                                          the workbook already open)
//   visible = true|false                   shows or hides the program
//   workbooks(name).activate               makes the workbook active
//   workbooks(name).worksheets(n).activate makes worksheet n (or of that name) active
//   worksheets(n).range(address).select    selects a cell of the active worksheet
//   activecell.formular1c1 = value         writes the selected cell
//   activeworkbook.save                    saves the active workbook in place
//
// Anything else it refuses, naming what it lacks. A value goes into its cell
// as a number (shortest decimal form), a date-time (a date serial, with a
// date format where the cell has none), a text (one leading apostrophe is
// the quote prefix, so the rest stays a text whatever it holds) or nothing
// for a null; the program never writes a formula. Showing the program hands
// each workbook it has saved to the desktop's opener, once.

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/runtime/oleobject.h"
#include "host/runtime/spreadsheet/workbook.h"

namespace orvex::spreadsheet {

inline constexpr const char* kClassName = "excel.application";

// What showing the program does with a saved workbook: the host's opener.
using Opener = std::function<void(const std::filesystem::path&)>;

class Program : public rt::AutomationServer {
 public:
  explicit Program(Opener opener) : opener_(std::move(opener)) {}

  Value invoke(const std::vector<rt::MemberCall>& chain) override;
  void assign(const std::vector<rt::MemberCall>& chain, const Value& value) override;

  bool visible() const { return visible_; }
  // The open workbooks, in the order they were opened.
  std::vector<const Workbook*> workbooks() const;
  const Workbook* active_workbook() const { return active_; }

 private:
  struct Open {
    std::unique_ptr<Workbook> book;
    int active_sheet = 1;
    CellRef active_cell{1, 1};
    bool saved = false, handed_over = false;
  };
  Open& open_workbook(const Value& path);
  Open& item(const Value& which);
  Open& active();
  int worksheet_number(const Open& wb, const Value& which) const;

  Opener opener_;
  std::vector<Open> open_;
  Workbook* active_ = nullptr;
  bool visible_ = false;
};

// Registers the program under kClassName with the runtime's automation;
// `opener` is what showing it does with a saved workbook.
void register_program(Opener opener);

}  // namespace orvex::spreadsheet
