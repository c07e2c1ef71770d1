#include "apps/orvex/serve.h"

#include <filesystem>

#include "apps/orvex/login.h"
#include "host/app/globals.h"
#include "host/web/server.h"

namespace orvex::cli {

namespace {

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string time_text(const DateTime& t) {
  return std::to_string(t.year()) + "-" + two(t.month()) + "-" + two(t.day()) + " " + two(t.hour()) + ":" +
         two(t.minute()) + ":" + two(t.second());
}

bool loopback(const std::string& host) {
  return host == "::1" || host == "localhost" || host.rfind("127.", 0) == 0;
}

}  // namespace

ServeOptions parse_serve_options(const std::vector<std::string>& args) {
  ServeOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string_view name) {
      if (a == name) {
        if (i + 1 >= args.size()) throw UsageError(std::string(name) + " needs a value");
        return args[++i];
      }
      return a.substr(name.size() + 1);
    };
    if (a == "--listen" || a.rfind("--listen=", 0) == 0) {
      const std::string v = value("--listen");
      const std::size_t colon = v.rfind(':');
      std::string host = colon == std::string::npos ? "" : v.substr(0, colon);
      if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
      const std::string port = colon == std::string::npos ? "" : v.substr(colon + 1);
      int p = -1;
      if (!port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos)
        p = std::stoi(port);
      if (host.empty() || p < 0 || p > 65535) throw UsageError("--listen takes HOST:PORT, not '" + v + "'");
      o.host = host == "localhost" ? "127.0.0.1" : host;
      o.port = static_cast<unsigned short>(p);
      o.listen_given = true;
    } else if (a == "--sessions" || a.rfind("--sessions=", 0) == 0) {
      const std::string v = value("--sessions");
      if (v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos || std::stoi(v) < 1)
        throw UsageError("--sessions takes a number from 1, not '" + v + "'");
      o.sessions = std::stoi(v);
    } else {
      throw UsageError("usage: orvex serve [--listen HOST:PORT] [--sessions N]");
    }
  }
  return o;
}

int serve(const Options& options, std::ostream& out, std::ostream& err) {
  const ServeOptions so = parse_serve_options(options.args);
  web::ServerConfig config;
  config.host = so.host;
  config.port = so.port;
  config.max_sessions = so.sessions;
  config.log = &err;
  // Every session writes where this program's sheets would.
  config.root = options.root.empty() ? app::default_root_directory() : std::filesystem::path(options.root);
  std::filesystem::create_directories(config.root);
  config.root = std::filesystem::canonical(config.root);

  // Each session is this program again, on the same database and clock.
  config.session_argv = {std::filesystem::read_symlink("/proc/self/exe").string(), "--db", options.db};
  if (!options.user.empty()) config.session_argv.insert(config.session_argv.end(), {"--user", options.user});
  config.session_argv.insert(config.session_argv.end(), {"--root", config.root.string()});
  if (options.now) config.session_argv.insert(config.session_argv.end(), {"--now", time_text(*options.now)});
  config.session_argv.push_back("session");
  // A real database's password is asked for once, here, and reaches each
  // session in its environment only.
  const db::Login login = login_for(options);
  if (!login.password.empty()) config.session_env.push_back("ORVEX_PASSWORD=" + login.password);

  web::Server server(std::move(config));
  if (so.listen_given && !loopback(so.host))
    err << "orvex: listening on " << so.host << ":" << server.port()
        << ": the traffic is not encrypted; anyone on the network can read it\n";
  out << "orvex: serving " << server.address() << std::endl;
  server.run(true);
  return 0;
}

}  // namespace orvex::cli
