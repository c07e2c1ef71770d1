#include "host/runtime/code_page.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>
#include <mutex>
#include <utility>

#include "host/runtime/functions.h"
#include "host/runtime/text_file.h"

namespace orvex::rt {

namespace {

std::mutex& setting_lock() {
  static std::mutex m;
  return m;
}

std::string& setting() {
  static std::string name = "CP949";
  return name;
}

// The code point of the UTF-8 character at `i` (its bytes up to `next`);
// U+FFFD for bytes that are no valid character.
char32_t code_point(std::string_view s, std::size_t i, std::size_t next) {
  const auto b = static_cast<unsigned char>(s[i]);
  const std::size_t len = next - i;
  if (len == 1) return b < 0x80 ? b : 0xFFFD;
  char32_t cp = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (std::size_t k = i + 1; k < next; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
  return cp;
}

// The ANSI code page's converter, one character at a time, so that a
// character it does not hold is known as such.
class Converter {
 public:
  Converter() : cd_(::iconv_open(ansi_code_page().c_str(), "UTF-8")) {}
  ~Converter() {
    if (known()) ::iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool known() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Appends the code page's bytes of the character to `out`; false when the
  // code page does not hold it (iconv refusing it, or giving a substitute).
  bool put(std::string_view ch, std::string& out) {
    std::string in_bytes(ch);
    char* in = in_bytes.data();
    std::size_t in_left = in_bytes.size();
    char buf[16];
    char* to = buf;
    std::size_t to_left = sizeof buf;
    const std::size_t rc = ::iconv(cd_, &in, &in_left, &to, &to_left);
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (rc != 0 || in_left != 0) return false;
    out.append(buf, sizeof buf - to_left);
    return true;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string html_charset_of(std::string_view code_page) {
  std::string name;
  for (char c : code_page) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const std::pair<const char*, const char*> kNames[] = {
      {"CP949", "euc-kr"},     {"UHC", "euc-kr"},   {"EUC-KR", "euc-kr"}, {"CP932", "shift_jis"},
      {"SHIFT_JIS", "shift_jis"}, {"CP936", "gbk"}, {"GBK", "gbk"},       {"CP950", "big5"},
      {"BIG5", "big5"},        {"UTF-8", "utf-8"},  {"UTF8", "utf-8"}};
  for (const auto& [iconv_name, browser_name] : kNames)
    if (name == iconv_name) return browser_name;
  // CP1250 ... CP1258 are the browsers' windows-1250 ... windows-1258.
  if (name.size() == 6 && name.rfind("CP125", 0) == 0) return "windows-" + name.substr(2);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::string ansi_code_page() {
  std::lock_guard<std::mutex> lock(setting_lock());
  return setting();
}

void set_ansi_code_page(std::string name) {
  std::lock_guard<std::mutex> lock(setting_lock());
  setting() = std::move(name);
}

std::optional<std::string> to_ansi(std::string_view utf8, std::string* error) {
  Converter c;
  if (!c.known()) {
    if (error) *error = "the code page " + ansi_code_page() + " is not known";
    return std::nullopt;
  }
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t next = utf8_next(utf8, i);
    const std::string_view ch = utf8.substr(i, next - i);
    if (code_point(utf8, i, next) == 0xFFFD || !c.put(ch, out)) out += '?';
    i = next;
  }
  return out;
}

std::string with_character_references(std::string_view utf8) {
  Converter c;
  if (!c.known()) return std::string(utf8);
  std::string out, scratch;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t next = utf8_next(utf8, i);
    const std::string_view ch = utf8.substr(i, next - i);
    const char32_t cp = code_point(utf8, i, next);
    scratch.clear();
    if (cp != 0xFFFD && c.put(ch, scratch))
      out += ch;
    else
      out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
    i = next;
  }
  return out;
}

bool write_ansi_text_file(const std::filesystem::path& path, std::string_view text, std::string* error) {
  const std::optional<std::string> bytes = to_ansi(text, error);
  return bytes && write_file_bytes(path, *bytes, error);
}

}  // namespace orvex::rt
