#pragma once
// The host application as the program runs it: the database connected, the
// clocks set, the sheet libraries loaded, the frame that opens sheets. One
// per process (the runtime and the host's globals are process-wide).

#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "apps/orvex/options.h"
#include "host/app/uo_datawindow.h"
#include "host/db/transaction.h"
#include "host/runtime/window.h"

namespace orvex::cli {

// Why the host could not start or could not do what it was asked.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads the sheet libraries that were built, once per process; a library
// that is there and fails to load is reported to `warnings`. Needs no
// database.
void load_sheet_libraries(std::ostream& warnings);

// The window classes and DataWindow objects of the loaded libraries, one a
// line: "library<tab>window|object<tab>name".
void list_sheets(std::ostream& out);

// Why a window cannot be opened by name: "" when it can; else that there is
// no such class (pointing to `orvex sheets`), or, with `alone`, what the
// window needs and which sheet hands it over when it shows only what
// another sheet gives it.
std::string cannot_open(std::string_view class_name, bool alone);

class Host {
 public:
  // Sets the application folder, loads the sheet libraries and connects
  // `sqlnow` to the database of the options, its clock fixed at --now (and
  // the client's clock with it). Throws HostError.
  Host(const Options& options, std::ostream& warnings);
  // Closes every window (without their events) and disconnects.
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Opens a sheet as the menu does, through the frame's ue_new, and lets
  // its opening events run. Throws HostError when nothing opened (an
  // unknown class; a response window, which has closed again).
  rt::Window& open_sheet(std::string_view class_name);
  // The frame's query command on the active sheet.
  void select();

  // The grids of a window, dw_base first, then the others in creation order.
  std::vector<dw::DataWindowControl*> grids(rt::Window& window) const;

  // Lets seconds pass on the runtime's clock and the database's together,
  // in steps of at most a second, so that each timer tick runs with SYSDATE
  // at its time. A real database keeps its own clock: only the runtime's
  // moves.
  void wait(double seconds);

  db::Transaction& database() const;
  std::filesystem::path root() const;

 private:
  // Sets the database's clock (a real database refuses: HostError).
  void set_database_now(DateTime t);
  // SYSDATE when the runtime's clock was 0; read at the first wait when
  // --now did not fix it.
  std::optional<DateTime> database_start_;
  bool own_clock_ = false;  // the database keeps its own clock
};

}  // namespace orvex::cli
