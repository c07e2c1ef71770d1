#include "apps/orvex/options.h"

#include <cctype>

namespace orvex::cli {

const char* const kUsage =
    "usage: orvex [--db SPEC] [--user NAME] [--root DIR] [--now TIME] COMMAND\n"
    "commands:\n"
    "  sheets            the window classes and DataWindow objects by library\n"
    "  controls [--look] WINDOW\n"
    "                    the sheet's controls as a scenario names them, with their state\n"
    "                    (--look: each with its place, size, tab order and look)\n"
    "  open WINDOW       open a sheet as the menu does, let it retrieve, print its grids\n"
    "  run [FILE]        run a scenario script from FILE or standard input\n"
    "  serve [--listen HOST:PORT] [--sessions N]\n"
    "                    serve the frame and its sheets to a browser: prints the\n"
    "                    address to open (127.0.0.1 and a free port unless\n"
    "                    --listen names one), at most N sessions at once (8)\n"
    "  session           one browser session on standard input and output, as\n"
    "                    `serve` starts it (JSON lines)\n"
    "options:\n"
    "  --db SPEC     sim (the demo instance, default), sim:empty (schema only),\n"
    "                sim:FILE (a SQLite file, created when missing),\n"
    "                odbc:CONNECTION (a real Oracle database: a data source name\n"
    "                or a driver connection string; the password from\n"
    "                ORVEX_PASSWORD, else asked for on the terminal)\n"
    "  --user NAME   the user logging on to a real database\n"
    "  --root DIR    the application folder for the files the sheets write\n"
    "  --now TIME    fixes the simulated database's clock, YYYY-MM-DD HH:MM:SS\n"
    "  --help        this text\n"
    "  --version     the program's version\n";

const char* const kVersion = "orvex " ORVEX_VERSION;

namespace {

struct CommandArity {
  std::string_view name;
  std::size_t min_args, max_args;
  std::string_view usage;
};

constexpr CommandArity kCommands[] = {
    {"sheets", 0, 0, "orvex sheets"},
    {"controls", 1, 2, "orvex controls [--look] WINDOW"},
    {"open", 1, 1, "orvex open WINDOW"},
    {"run", 0, 1, "orvex run [FILE]"},
    {"serve", 0, 4, "orvex serve [--listen HOST:PORT] [--sessions N]"},
    {"session", 0, 0, "orvex session"},
};

int digits(std::string_view s, std::size_t at, std::size_t n) {
  int v = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

}  // namespace

std::optional<DateTime> parse_time(std::string_view t) {
  // 0123456789012345678
  // YYYY-MM-DD HH:MM:SS
  if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
    return std::nullopt;
  const int y = digits(t, 0, 4), mo = digits(t, 5, 2), d = digits(t, 8, 2);
  const int h = digits(t, 11, 2), mi = digits(t, 14, 2), s = digits(t, 17, 2);
  if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0) return std::nullopt;
  if (!DateTime::valid_civil(y, mo, d, h, mi, s)) return std::nullopt;
  return DateTime::from_civil(y, mo, d, h, mi, s);
}

Options parse_options(const std::vector<std::string>& argv) {
  Options o;
  std::size_t i = 0;
  // An option's value: "--db sim" or "--db=sim".
  auto value_of = [&](const std::string& arg, std::string_view name, std::string& out) {
    if (arg == name) {
      if (i + 1 >= argv.size()) throw UsageError(std::string(name) + " needs a value");
      out = argv[++i];
      return true;
    }
    if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
      out = arg.substr(name.size() + 1);
      return true;
    }
    return false;
  };
  for (; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    if (a.empty() || a[0] != '-') break;
    std::string v;
    if (a == "-h" || a == "--help") {
      o.help = true;
      return o;
    } else if (a == "--version") {
      o.version = true;
      return o;
    } else if (value_of(a, "--db", v)) {
      if (v != "sim" && v.rfind("sim:", 0) != 0 && v.rfind("odbc:", 0) != 0)
        throw UsageError("--db takes sim, sim:empty, sim:FILE or odbc:CONNECTION, not '" + v + "'");
      if (v == "sim:") throw UsageError("--db sim: needs a file name or 'empty'");
      if (v == "odbc:") throw UsageError("--db odbc: needs a data source name or a connection string");
      o.db = v;
    } else if (value_of(a, "--user", v)) {
      if (v.empty()) throw UsageError("--user needs a name");
      o.user = v;
    } else if (value_of(a, "--root", v)) {
      if (v.empty()) throw UsageError("--root needs a directory");
      o.root = v;
    } else if (value_of(a, "--now", v)) {
      o.now = parse_time(v);
      if (!o.now) throw UsageError("--now takes a time as YYYY-MM-DD HH:MM:SS, not '" + v + "'");
    } else {
      throw UsageError("unknown option '" + a + "'");
    }
  }
  if (i == argv.size()) throw UsageError("no command given");
  o.command = argv[i++];
  o.args.assign(argv.begin() + static_cast<std::ptrdiff_t>(i), argv.end());
  for (const CommandArity& c : kCommands) {
    if (c.name != o.command) continue;
    if (o.args.size() < c.min_args || o.args.size() > c.max_args)
      throw UsageError("usage: " + std::string(c.usage));
    // controls: WINDOW, or --look and WINDOW.
    if (o.command == "controls") {
      o.look = o.args[0] == "--look";
      if (o.args.size() != (o.look ? 2u : 1u)) throw UsageError("usage: " + std::string(c.usage));
      if (o.look) o.args.erase(o.args.begin());
    }
    return o;
  }
  throw UsageError("unknown command '" + o.command + "'");
}

}  // namespace orvex::cli
