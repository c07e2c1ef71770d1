#include "apps/orvex/program.h"

#include <fstream>

#include "apps/orvex/host.h"
#include "apps/orvex/options.h"
#include "apps/orvex/print.h"
#include "apps/orvex/script.h"
#include "host/runtime/runtime.h"

namespace orvex::cli {

namespace {

// `orvex open WINDOW`: the sheet opened and retrieved, each of its grids
// printed, dw_base first; with more than one grid, each under its path.
int open_and_print(Host& host, const std::string& name, std::ostream& out, std::ostream& err) {
  const std::size_t errors_before = rt::runtime().errors().size();
  rt::Window& w = host.open_sheet(name);
  const std::vector<app::uo_datawindow*> grids = host.grids(w);
  for (std::size_t i = 0; i < grids.size(); ++i) {
    if (i > 0) out << '\n';
    if (grids.size() > 1) out << "[" << grids[i]->path() << "]\n";
    print_grid(*grids[i], out);
  }
  // What the user would have seen beside the grids.
  for (const rt::MessageBoxRecord& m : rt::runtime().messages())
    err << "message: " << m.title << ": " << m.text << '\n';
  const auto& errors = rt::runtime().errors();
  for (std::size_t i = errors_before; i < errors.size(); ++i)
    err << "orvex: runtime error " << errors[i].number << (errors[i].script.empty() ? "" : " in " + errors[i].script)
        << ": " << errors[i].text << '\n';
  return errors.size() > errors_before ? 1 : 0;
}

int run_script(Host& host, const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
  Script script(host, out);
  if (args.empty() || args[0] == "-") return script.run(in) > 0 ? 1 : 0;
  std::ifstream file(args[0]);
  if (!file) {
    err << "orvex: cannot read " << args[0] << '\n';
    return 1;
  }
  return script.run(file) > 0 ? 1 : 0;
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
  try {
    Host host(options, err);
    if (options.command == "sheets") {
      host.list_sheets(out);
      return 0;
    }
    if (options.command == "open") return open_and_print(host, options.args[0], out, err);
    return run_script(host, options.args, in, out, err);
  } catch (const std::exception& e) {
    err << "orvex: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace orvex::cli
