/*
 * Carries out the member chains of a script on the workbooks it has opened. `invoke` and `assign`
 * drop the leading "application" links and compare the rest with a fixed set of shapes; a chain
 * that fits none is refused. The calls work together through remembered state: opening or
 * activating sets the active workbook, each workbook remembers its active worksheet and cell, and
 * a later cell write or save acts on those. So a script activates, selects and then assigns, in
 * that order. Refusals are thrown as `AutomationRefused` with a reason.
 */
#include "host/runtime/spreadsheet/program.h"

#include <span>
#include <system_error>

namespace orvex::spreadsheet {

namespace {

using rt::AutomationRefused;
using rt::MemberCall;

// Ignores case for ASCII letters only; names in other scripts must match byte for byte.
bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

using Chain = std::span<const MemberCall>;

// The chain without the leading links that name the program itself.
Chain from_program(const std::vector<MemberCall>& chain) {
  // The last link is always kept, so "application.visible" becomes "visible" but "application"
  // alone stays and is refused. The test also holds for an empty chain. The result is a view into
  // `chain` and must not outlive it.
  std::size_t i = 0;
  while (i + 1 < chain.size() && chain[i].name == "application" && chain[i].args.empty()) ++i;
  return Chain(chain).subspan(i);
}

// Whether the chain is exactly these members, each with that many arguments.
bool shape(Chain c, std::initializer_list<std::pair<const char*, std::size_t>> want) {
  // Names are compared exactly, so they must arrive in lower case. The argument count is part of
  // the match: `workbooks.open(x)` and `workbooks(x).activate` differ at their first link.
  if (c.size() != want.size()) return false;
  std::size_t i = 0;
  for (const auto& [name, args] : want) {
    if (c[i].name != name || c[i].args.size() != args) return false;
    ++i;
  }
  return true;
}

// Takes the chain as the script wrote it, with any "application", so that the message shows the
// script's own words.
[[noreturn]] void no_member(const std::vector<MemberCall>& chain) {
  throw AutomationRefused("the spreadsheet program has no member " + rt::chain_text(chain));
}

CellInput cell_input(const Value& v) {
  CellInput in;
  switch (v.type()) {
    case ValueType::Null: break;
    case ValueType::Boolean:
      in.kind = CellInput::Kind::Boolean;
      in.number = v.as_bool() ? 1 : 0;
      break;
    case ValueType::Number:
      in.kind = CellInput::Kind::Number;
      in.number = v.as_number();
      break;
    case ValueType::Text:
      // An empty text empties the cell, as typing nothing into it does.
      if (v.as_text().empty()) break;
      in.kind = CellInput::Kind::Text;
      in.text = v.as_text();
      // "'=SUM(A1:A3)" becomes the text "=SUM(A1:A3)" with the prefix flag, and "''quoted" keeps
      // its second apostrophe. A lone apostrophe stays a text input with no characters, unlike the
      // empty text above.
      if (!in.text.empty() && in.text.front() == '\'') {
        in.quote_prefix = true;
        in.text.erase(0, 1);
      }
      break;
    case ValueType::Time:
      // A time of day is the fraction of a day, without a date.
      in.kind = CellInput::Kind::DateTime;
      in.when = v.as_datetime();
      in.time_of_day = true;
      break;
    case ValueType::Date:
    case ValueType::DateTime:
      in.kind = CellInput::Kind::DateTime;
      in.when = v.as_datetime();
      break;
  }
  return in;
}

}  // namespace

std::vector<const Workbook*> Program::workbooks() const {
  std::vector<const Workbook*> out;
  for (const Open& o : open_) out.push_back(o.book.get());
  return out;
}

Program::Open& Program::open_workbook(const Value& path_value) {
  if (!path_value.is_text() || path_value.as_text().empty())
    throw AutomationRefused("open needs the path of a workbook file");
  const std::filesystem::path path(path_value.as_text());
  std::error_code ec;
  // Resolves links and ".." so that two spellings of one path count as the same file.
  const std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  for (Open& o : open_) {
    std::error_code ec2;
    if (std::filesystem::weakly_canonical(o.book->path(), ec2) == full) {
      // Opening a file again does not read it again: its unsaved edits, active worksheet and
      // selected cell stay.
      active_ = o.book.get();
      return o;
    }
    if (same_text(o.book->name(), path.filename().string()))
      throw AutomationRefused("a workbook named " + o.book->name() + " is open already");
  }
  if (!std::filesystem::is_regular_file(path, ec)) throw AutomationRefused("there is no file " + path.string());
  std::string why;
  std::unique_ptr<Workbook> book = Workbook::open(path, &why);
  if (!book) throw AutomationRefused(why);
  open_.push_back(Open{std::move(book)});
  // `active_` points at the workbook on the heap, not at its `Open`, so it stays valid when
  // `open_` grows. The returned reference does not survive the next opening.
  active_ = open_.back().book.get();
  return open_.back();
}

Program::Open& Program::item(const Value& which) {
  if (which.is_number()) {
    const double n = which.as_number();
    // The range is tested before the cast, so the cast cannot overflow. 2 gives `open_[1]`; 1.5 is
    // refused.
    if (n >= 1 && n <= static_cast<double>(open_.size()) && n == static_cast<long>(n))
      return open_[static_cast<std::size_t>(n) - 1];
    throw AutomationRefused("there is no open workbook " + which.to_string());
  }
  for (Open& o : open_)
    if (same_text(o.book->name(), which.to_string())) return o;
  throw AutomationRefused("no open workbook is named " + which.to_string());
}

Program::Open& Program::active() {
  // With nothing open `active_` is null and matches no entry, which leads to the refusal.
  for (Open& o : open_)
    if (o.book.get() == active_) return o;
  throw AutomationRefused("no workbook is open");
}

int Program::worksheet_number(const Open& wb, const Value& which) const {
  // The type decides: the number 2 is the second worksheet, the text "2" a worksheet of that name.
  if (which.is_number()) {
    const double n = which.as_number();
    if (n >= 1 && n <= wb.book->worksheet_count() && n == static_cast<long>(n)) return static_cast<int>(n);
    throw AutomationRefused(wb.book->name() + " has no worksheet " + which.to_string() + " (it has " +
                            std::to_string(wb.book->worksheet_count()) + ")");
  }
  for (int n = 1; n <= wb.book->worksheet_count(); ++n)
    if (same_text(wb.book->worksheet_name(n), which.to_string())) return n;
  throw AutomationRefused(wb.book->name() + " has no worksheet named " + which.to_string());
}

Value Program::invoke(const std::vector<MemberCall>& whole) {
  const Chain c = from_program(whole);
  if (shape(c, {{"workbooks", 0}, {"open", 1}})) {
    open_workbook(c[1].args[0]);
    return {};
  }
  if (shape(c, {{"workbooks", 1}, {"activate", 0}})) {
    active_ = item(c[0].args[0]).book.get();
    return {};
  }
  if (shape(c, {{"workbooks", 1}, {"worksheets", 1}, {"activate", 0}})) {
    Open& wb = item(c[0].args[0]);
    // Both lookups can throw before anything is assigned, so a refused activation leaves the
    // active workbook and worksheet as they were.
    wb.active_sheet = worksheet_number(wb, c[1].args[0]);
    active_ = wb.book.get();
    return {};
  }
  if (shape(c, {{"worksheets", 1}, {"range", 1}, {"select", 0}})) {
    Open& wb = active();
    const int n = worksheet_number(wb, c[0].args[0]);
    // As in any spreadsheet program, only the worksheet in front has a
    // selection to change.
    if (n != wb.active_sheet)
      throw AutomationRefused("worksheet " + std::to_string(n) + " is not the active worksheet; select failed");
    const std::optional<CellRef> at = parse_cell(c[1].args[0].to_string());
    if (!at) throw AutomationRefused("\"" + c[1].args[0].to_string() + "\" is no cell address");
    // The selection is kept per workbook, not per worksheet: activating another worksheet leaves
    // the address in place.
    wb.active_cell = *at;
    return {};
  }
  if (shape(c, {{"activeworkbook", 0}, {"save", 0}})) {
    Open& wb = active();
    std::string why;
    if (!wb.book->save(&why)) throw AutomationRefused("cannot save " + wb.book->path().string() + ": " + why);
    // Set only after a successful save, since it is what lets showing the program hand the
    // workbook over.
    wb.saved = true;
    return {};
  }
  no_member(whole);
}

void Program::assign(const std::vector<MemberCall>& whole, const Value& value) {
  const Chain c = from_program(whole);
  if (shape(c, {{"visible", 0}})) {
    if (!value.is_bool()) throw AutomationRefused("visible takes true or false");
    visible_ = value.as_bool();
    if (visible_)
      for (Open& o : open_)
        if (o.saved && !o.handed_over) {
          // Marked before the opener runs, so an opener that throws is not called again for this
          // workbook. A later save does not clear the mark.
          o.handed_over = true;
          if (opener_) opener_(o.book->path());
        }
    return;
  }
  if (shape(c, {{"activecell", 0}, {"formular1c1", 0}})) {
    Open& wb = active();
    try {
      wb.book->set_cell(wb.active_sheet, wb.active_cell, cell_input(value));
    } catch (const EditRefused& e) {
      // Passes the workbook's reason on as the refusal that automation callers expect.
      throw AutomationRefused(e.what());
    }
    return;
  }
  no_member(whole);
}

void register_program(Opener opener) {
  rt::register_automation_class(kClassName, [opener] { return std::make_shared<Program>(opener); });
}

}  // namespace orvex::spreadsheet
