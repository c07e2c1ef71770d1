#include "host/runtime/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "host/runtime/text_file.h"

namespace orvex::rt {

namespace {

std::string reason_of(int err) { return std::strerror(err); }

// Writes the bytes into a new temporary file beside `target` and gives its
// name; empty with the reason when it cannot.
std::string write_temporary(const std::filesystem::path& target, const std::string& bytes, mode_t mode,
                            std::string* error) {
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    if (error) *error = reason_of(errno);
    return {};
  }
  int err = 0;
  for (std::size_t done = 0; done < bytes.size() && err == 0;) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno != EINTR) err = errno;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  if (err == 0 && ::fchmod(fd, mode) != 0) err = errno;
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    if (error) *error = reason_of(err);
    return {};
  }
  return temp;
}

}  // namespace

int filecopy(const std::filesystem::path& source, const std::filesystem::path& target, bool replace,
             std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(source, ec)) {
    if (error) *error = "there is no file " + source.string();
    return kCopySourceNotRead;
  }
  std::ifstream in(source, std::ios::binary);
  std::ostringstream buf;
  if (in) buf << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    if (error) *error = "cannot read " + source.string();
    return kCopySourceNotRead;
  }
  const std::string bytes = buf.str();
  if (target.filename().empty()) {
    if (error) *error = "no file name";
    return kCopyTargetNotWritten;
  }
  if (replace) {
    std::string why;
    if (write_file_bytes(target, bytes, &why)) return kCopyDone;
    if (error) *error = why;
    return kCopyTargetNotWritten;
  }
  if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
    if (error) *error = target.string() + " exists already";
    return kCopyTargetNotWritten;
  }
  struct stat st {};
  const mode_t mode = ::stat(source.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0644;
  const std::string temp = write_temporary(target, bytes, mode, error);
  if (temp.empty()) return kCopyTargetNotWritten;
  // A hard link fails when the name is taken, where a rename would replace.
  const int linked = ::link(temp.c_str(), target.c_str());
  const int err = linked == 0 ? 0 : errno;
  ::unlink(temp.c_str());
  if (linked != 0) {
    if (error) *error = err == EEXIST ? target.string() + " exists already" : reason_of(err);
    return kCopyTargetNotWritten;
  }
  return kCopyDone;
}

bool filedelete(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  if (!std::filesystem::exists(status)) return true;
  if (std::filesystem::is_directory(status)) {
    if (error) *error = path.string() + " is a folder";
    return false;
  }
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    if (error) *error = reason_of(errno);
    return false;
  }
  return true;
}

}  // namespace orvex::rt
