#include "apps/orvex/login.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "apps/orvex/host.h"
#include "host/db/odbc_connection.h"

namespace orvex::cli {

namespace {

// Reads one line from the terminal with echo off; false when there is no
// terminal.
bool ask_password(const std::string& user, std::string& password) {
  const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return false;
  const std::string prompt = "Password for " + user + ": ";
  if (::write(tty, prompt.data(), prompt.size()) < 0) {
    ::close(tty);
    return false;
  }
  termios saved{};
  const bool is_terminal = ::tcgetattr(tty, &saved) == 0;
  if (is_terminal) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    ::tcsetattr(tty, TCSAFLUSH, &quiet);
  }
  password.clear();
  char c = 0;
  while (::read(tty, &c, 1) == 1 && c != '\n' && c != '\r') password += c;
  if (is_terminal) ::tcsetattr(tty, TCSAFLUSH, &saved);
  ::close(tty);
  return true;
}

}  // namespace

db::Login login_for(const Options& options) {
  db::Login login;
  if (options.db.rfind("odbc:", 0) != 0) return login;
  login.user = options.user;
  const std::string user = login.user.empty() ? db::odbc_connection_user(options.db.substr(5)) : login.user;
  if (user.empty()) return login;
  if (const char* env = std::getenv("ORVEX_PASSWORD")) {
    login.password = env;
    return login;
  }
  if (!ask_password(user, login.password))
    throw HostError("no password for " + user + ": set ORVEX_PASSWORD (there is no terminal to ask on)");
  return login;
}

}  // namespace orvex::cli
