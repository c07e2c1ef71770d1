#include "host/runtime/line_file.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "host/runtime/code_page.h"
#include "host/runtime/text_file.h"
#include "host/runtime/utf16.h"

namespace orvex::rt {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The files this process holds open for writing, by absolute path.
std::mutex& lock_mutex() {
  static std::mutex m;
  return m;
}
std::set<std::string>& locked_files() {
  static std::set<std::string> files;
  return files;
}

std::string lock_key(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(path, ec);
  return (ec ? path : abs).lexically_normal().string();
}

}  // namespace

bool file_exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> encode_file_text(std::string_view utf8, FileEncoding encoding, std::string* error) {
  switch (encoding) {
    case FileEncoding::Ansi:
      return to_ansi(utf8, error);
    case FileEncoding::Utf8:
      return encode_text(utf8, TextEncoding::Utf8);
    case FileEncoding::Utf16LE:
      return encode_text(utf8, TextEncoding::Utf16LE);
  }
  return std::nullopt;
}

std::optional<std::string> decode_file_bytes(std::string_view bytes, FileEncoding encoding, std::string* error) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return encode_text(bytes.substr(3), TextEncoding::Utf8);
  const bool utf16_bom = bytes.substr(0, 2) == "\xFF\xFE";
  if (utf16_bom || encoding == FileEncoding::Utf16LE) {
    if (utf16_bom) bytes.remove_prefix(2);
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    std::string out = from_utf16(units);
    if (bytes.size() % 2 != 0) out += kReplacement;
    return out;
  }
  // UTF-8 text passes through encode_text, which makes malformed bytes U+FFFD.
  if (encoding == FileEncoding::Utf8) return encode_text(bytes, TextEncoding::Utf8);
  return from_ansi(bytes, error);
}

std::vector<std::string> split_text_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (last) break;
    start = end + 1;
  }
  return lines;
}

// --- LineReader --------------------------------------------------------------

bool LineReader::open(const std::filesystem::path& path, FileEncoding encoding, std::string* error) {
  close();
  std::ifstream in(path, std::ios::binary);
  if (!in || !file_exists(path)) {
    if (error) *error = "the file cannot be opened";
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    if (error) *error = "the file cannot be read";
    return false;
  }
  const std::optional<std::string> text = decode_file_bytes(bytes, encoding, error);
  if (!text) return false;
  lines_ = split_text_lines(*text);
  open_ = true;
  return true;
}

std::optional<std::string> LineReader::read_line() {
  if (!open_ || next_ >= lines_.size()) return std::nullopt;
  return lines_[next_++];
}

void LineReader::close() {
  lines_.clear();
  next_ = 0;
  open_ = false;
}

// --- LineWriter --------------------------------------------------------------

LineWriter::~LineWriter() {
  if (open_) close();
}

bool LineWriter::open(const std::filesystem::path& path, WriteMode mode, FileEncoding encoding,
                      std::string* error) {
  if (open_) close();
  std::error_code ec;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  if (!std::filesystem::is_directory(folder, ec)) {
    if (error) *error = "the folder " + folder.string() + " does not exist";
    return false;
  }
  if (std::filesystem::is_directory(path, ec)) {
    if (error) *error = "a folder of that name exists";
    return false;
  }
  {
    std::lock_guard<std::mutex> guard(lock_mutex());
    if (!locked_files().insert(lock_key(path)).second) {
      if (error) *error = "the file is open for writing";
      return false;
    }
  }
  path_ = path;
  mode_ = mode;
  encoding_ = encoding;
  text_.clear();
  open_ = true;
  return true;
}

bool LineWriter::write_line(std::string_view text) {
  if (!open_) return false;
  text_.append(text);
  text_ += "\r\n";
  return true;
}

bool LineWriter::close(std::string* error) {
  if (!open_) return true;
  const auto finish = [&](bool ok) {
    {
      std::lock_guard<std::mutex> guard(lock_mutex());
      locked_files().erase(lock_key(path_));
    }
    open_ = false;
    text_.clear();
    return ok;
  };
  std::string bytes;
  if (mode_ == WriteMode::Append && file_exists(path_)) {
    std::ifstream in(path_, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) {
      if (error) *error = "the file cannot be read";
      return finish(false);
    }
  }
  std::optional<std::string> added = encode_file_text(text_, encoding_, error);
  if (!added) return finish(false);
  // Lines appended to UTF-16LE text carry no second byte-order mark.
  if (encoding_ == FileEncoding::Utf16LE && !bytes.empty() && added->size() >= 2) added->erase(0, 2);
  return finish(write_file_bytes(path_, bytes + *added, error));
}

}  // namespace orvex::rt
