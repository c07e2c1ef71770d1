#include "apps/orvex/host.h"

#include <algorithm>
#include <cmath>

#include "apps/orvex/login.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/settings.h"
#include "host/app/w_zr_basesheet.h"
#include "host/app/w_zr_frame.h"
#include "host/runtime/runtime.h"

namespace orvex::cli {

void load_sheet_libraries(std::ostream& warnings) {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  // A library that was not built (one without sheets yet) is no fault; one
  // that is there and does not load is said, and the others still serve.
  for (const std::string& lib : app::sheet_libraries()) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(app::library_directory()) / ("lib" + lib + ".so"), ec))
      continue;
    std::string error;
    if (!app::load_library(lib, &error)) warnings << "orvex: " << error << '\n';
  }
}

void list_sheets(std::ostream& out) {
  for (const app::LibraryContents& lib : app::catalog()) {
    const std::string name = lib.library.empty() ? "(unknown)" : lib.library;
    for (const std::string& w : lib.windows) out << name << "\twindow\t" << w << '\n';
    for (const std::string& o : lib.objects) out << name << "\tobject\t" << o << '\n';
  }
}

std::string cannot_open(std::string_view class_name, bool alone) {
  const app::WindowInfo* info = app::find_window_entry(class_name);
  if (info == nullptr)
    return "no window class named " + std::string(class_name) + " (orvex sheets lists the windows)";
  if (alone && info->needs != nullptr)
    return std::string(class_name) + " opens from another sheet: it needs " + info->needs + ", from " +
           (info->handed_over_by ? info->handed_over_by : "the sheet that hands it over") +
           "; a scenario (orvex run) can open it there";
  return {};
}

Host::Host(const Options& options, std::ostream& warnings) : database_start_(options.now) {
  if (!options.root.empty()) app::set_root_directory(options.root);
  app::read_host_settings();
  load_sheet_libraries(warnings);
  std::string error;
  if (!app::connect_database(options.db, options.now, &error, login_for(options))) throw HostError(error);
  if (options.now) rt::runtime().set_client_now(*options.now);
}

Host::~Host() {
  rt::runtime().reset();
  app::sqlnow.disconnect();
}

rt::Window& Host::open_sheet(std::string_view class_name) {
  if (!app::has_window_class(class_name)) throw HostError(cannot_open(class_name, false));
  rt::Window* w = nullptr;
  rt::runtime().user_action([&] { w = app::frame().open_from_menu(class_name); });
  if (w == nullptr || !w->is_open()) {
    const std::string why = cannot_open(class_name, true);
    throw HostError(why.empty() ? std::string(class_name) + " did not open" : why);
  }
  return *w;
}

void Host::select() {
  bool done = false;
  rt::runtime().user_action([&] { done = app::frame().select(); });
  if (!done) throw HostError("no sheet is open");
}

std::vector<dw::DataWindowControl*> Host::grids(rt::Window& window) const {
  std::vector<dw::DataWindowControl*> out;
  for (rt::Control* c : window.all_controls())
    if (auto* g = dynamic_cast<dw::DataWindowControl*>(c)) out.push_back(g);
  std::stable_partition(out.begin(), out.end(), [](const dw::DataWindowControl* g) { return g->name() == "dw_base"; });
  return out;
}

void Host::set_database_now(DateTime t) {
  if (!app::sqlnow.set_clock(t)) throw HostError("cannot set the database's clock: " + app::sqlnow.last_error().text);
}

void Host::wait(double seconds) {
  rt::Runtime& rt = rt::runtime();
  if (!database_start_ && !own_clock_) {
    Value now;
    if (!app::sqlnow.select_into("SELECT SYSDATE FROM DUAL", {}, {&now}) || !now.is_stamp())
      throw HostError("cannot read the database's clock: " + app::sqlnow.last_error().text);
    // A real database refuses to have its clock set: it keeps its own, and
    // waiting moves the runtime's clock alone.
    if (app::sqlnow.set_clock(now.as_datetime())) database_start_ = now.as_datetime().add_seconds(-rt.clock());
    else own_clock_ = true;
  }
  const double end = rt.clock() + seconds;
  // The database's clock moves with each tick, on the whole second it falls
  // in, so a timer's script reads the time it ran at; between ticks nothing
  // happens, so the wait goes from tick to tick.
  while (rt.clock() < end) {
    const double next = std::min(end, std::max(std::ceil(rt.next_timer_due()), std::floor(rt.clock()) + 1));
    if (database_start_) set_database_now(database_start_->add_seconds(std::floor(next)));
    rt.advance_clock(next - rt.clock());
    rt.drain();
  }
}

db::Transaction& Host::database() const { return app::sqlnow; }

std::filesystem::path Host::root() const { return app::root_directory(); }

}  // namespace orvex::cli
