#include "host/app/shell_open.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/app/globals.h"
#include "host/runtime/errors.h"
#include "host/runtime/runtime.h"

extern char** environ;

namespace orvex::app {

namespace {

bool desktop_session() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(var); v && *v) return true;
  return false;
}

// Runs xdg-open on the file or address and waits for it (it returns once
// it has handed it to the program); false with the reason when it cannot
// run or reports failure.
bool run_opener(std::string arg, std::string* reason) {
  std::string program = "xdg-open";
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (const int err = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); err != 0) {
    if (reason) *reason = "xdg-open을 실행할 수 없습니다: " + std::string(std::strerror(err));
    return false;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (reason) *reason = "xdg-open이 파일을 열 프로그램을 찾지 못했습니다";
  return false;
}

}  // namespace

bool shell_open(std::string_view path_text, std::string* reason) {
  std::filesystem::path file;
  try {
    file = app_path(path_text);
  } catch (const rt::RuntimeError& e) {
    if (reason) *reason = e.what();
    return false;
  }
  return shell_open_file(file, reason);
}

bool shell_open_file(const std::filesystem::path& file, std::string* reason) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    if (reason) *reason = "파일이 없습니다";
    return false;
  }
  rt::runtime().record_host_call("shell_open: " + file.string());
  return !desktop_session() || run_opener(file.string(), reason);
}

bool f_com_openweb(std::string_view address, std::string* reason) {
  constexpr std::string_view kFile = "file://";
  std::string opened(address);
  if (address.substr(0, kFile.size()) == kFile) {
    std::filesystem::path file;
    try {
      file = app_path(address.substr(kFile.size()));
    } catch (const rt::RuntimeError& e) {
      if (reason) *reason = e.what();
      return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      if (reason) *reason = "파일이 없습니다";
      return false;
    }
    opened = std::string(kFile) + file.string();
  }
  rt::runtime().record_host_call("openweb: " + opened);
  return !desktop_session() || run_opener(opened, reason);
}

}  // namespace orvex::app
