#include "apps/orvex/program.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "apps/orvex/host.h"
#include "apps/orvex/options.h"
#include "apps/orvex/print.h"
#include "apps/orvex/script.h"
#include "apps/orvex/serve.h"
#include "apps/orvex/session.h"
#include "host/app/library.h"
#include "host/runtime/runtime.h"

namespace orvex::cli {

namespace {

// What the user saw beside the grids: the message boxes, then the runtime
// errors of the sheet's scripts. True when a script failed.
bool report_boxes_and_errors(std::ostream& err) {
  for (const rt::MessageBoxRecord& m : rt::runtime().messages()) print_message(m, err);
  const auto& errors = rt::runtime().errors();
  for (const rt::ErrorRecord& e : errors)
    err << "orvex: runtime error " << e.number << (e.script.empty() ? "" : " in " + e.script) << ": " << e.text
        << '\n';
  return !errors.empty();
}

// `orvex open WINDOW`: the sheet opened and retrieved, each of its grids
// printed, dw_base first; with more than one grid, each under its path.
// Fails when a script failed or a grid's retrieval did.
int open_and_print(Host& host, const std::string& name, std::ostream& out, std::ostream& err) {
  rt::Window& w = host.open_sheet(name);
  const std::vector<dw::DataWindowControl*> grids = host.grids(w);
  bool failed = false;
  for (std::size_t i = 0; i < grids.size(); ++i) {
    if (i > 0) out << '\n';
    if (grids.size() > 1) out << "[" << grids[i]->path() << "]\n";
    print_grid(*grids[i], out);
    failed = failed || grids[i]->retrieve_failed();
  }
  if (report_boxes_and_errors(err)) failed = true;
  for (const dw::DataWindowControl* g : grids)
    if (g->retrieve_failed()) err << "orvex: " << g->path() << ": the retrieval failed\n";
  return failed ? 1 : 0;
}

// `orvex controls WINDOW`: the window opened as the menu opens it, then its
// controls. A response window is listed while it is open.
int list_controls(Host& host, const std::string& name, bool look, std::ostream& out, std::ostream& err) {
  bool listed = false;
  const app::WindowInfo* info = app::find_window_entry(name);
  rt::runtime().set_modal_handler(info ? info->class_name : name, [&](rt::Window& w) {
    print_controls(w, out, look);
    listed = true;
  });
  try {
    rt::Window& w = host.open_sheet(name);
    print_controls(w, out, look);
  } catch (const HostError&) {
    if (!listed) throw;
  }
  report_boxes_and_errors(err);
  return 0;
}

int run_script(Host& host, const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
  Script script(host, out);
  if (args.empty() || args[0] == "-") return script.run(in) > 0 ? 1 : 0;
  // A folder opens as a stream that reads nothing: it is refused by name.
  std::error_code ec;
  if (std::filesystem::is_directory(args[0], ec)) {
    err << "orvex: cannot read " << args[0] << ": " << std::strerror(EISDIR) << '\n';
    return 1;
  }
  errno = 0;
  std::ifstream file(args[0], std::ios::binary);
  if (!file) {
    err << "orvex: cannot read " << args[0] << ": " << std::strerror(errno ? errno : ENOENT) << '\n';
    return 1;
  }
  const int failed = script.run(file);
  if (file.bad()) {
    err << "orvex: cannot read " << args[0] << ": " << std::strerror(errno ? errno : EIO) << '\n';
    return 1;
  }
  return failed > 0 ? 1 : 0;
}

}  // namespace

int run_program(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  Options options;
  try {
    options = parse_options(args);
  } catch (const UsageError& e) {
    err << "orvex: " << e.what() << "\n" << kUsage;
    return 2;
  }
  if (options.help) {
    out << kUsage;
    return 0;
  }
  if (options.version) {
    out << kVersion << '\n';
    return 0;
  }
  try {
    if (options.command == "serve") return serve(options, out, err);
    // What needs only the libraries is answered before the database is
    // connected (and the demo instance built).
    load_sheet_libraries(err);
    if (options.command == "sheets") {
      list_sheets(out);
      return 0;
    }
    if (options.command == "open" || options.command == "controls") {
      const std::string why = cannot_open(options.args[0], options.command == "open");
      if (!why.empty()) {
        err << "orvex: " << why << '\n';
        return 1;
      }
    }
    Host host(options, err);
    if (options.command == "open") return open_and_print(host, options.args[0], out, err);
    if (options.command == "controls") return list_controls(host, options.args[0], options.look, out, err);
    if (options.command == "session") return run_session(host, out, err);
    return run_script(host, options.args, in, out, err);
  } catch (const UsageError& e) {
    err << "orvex: " << e.what() << "\n" << kUsage;
    return 2;
  } catch (const std::exception& e) {
    err << "orvex: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace orvex::cli
