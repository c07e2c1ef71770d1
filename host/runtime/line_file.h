#pragma once
// Text files read and written line by line, in a stated encoding: the
// workstation's ANSI code page (code_page.h), UTF-8 without a byte-order
// mark, or UTF-16LE with one.
//
// A reader takes the whole file at `open` and hands out its lines without
// their line ends (LF, or CR LF). A writer holds the file's write lock from
// `open` to `close`: while it is open, no other writer of this process can
// open the same file. It keeps the lines it is given and writes the file
// whole at `close` (write_file_bytes: through a temporary file renamed into
// place), so a write that fails leaves the file as it was; every line it
// writes ends in CR LF. Appending keeps the file's bytes as they are and
// adds the new lines after them.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::rt {

enum class FileEncoding { Ansi, Utf8, Utf16LE };

// Whether a file (not a folder) of that path exists.
bool file_exists(const std::filesystem::path& path);

// The text in the encoding's bytes: ANSI as to_ansi writes it ("?" for what
// the code page cannot hold), UTF-16LE with its byte-order mark. Nullopt,
// with the reason in `error`, when the code page is not known.
std::optional<std::string> encode_file_text(std::string_view utf8, FileEncoding encoding,
                                            std::string* error = nullptr);

// The bytes of a file in that encoding as UTF-8 text: a sequence the code
// page does not define becomes U+FFFD; a byte-order mark (UTF-8 or UTF-16LE)
// at the start decides over the stated encoding. Nullopt, with the reason,
// when the code page is not known.
std::optional<std::string> decode_file_bytes(std::string_view bytes, FileEncoding encoding,
                                             std::string* error = nullptr);

// The text split into lines at LF, a CR before it dropped; a last line
// without a line end counts, an empty text has no lines.
std::vector<std::string> split_text_lines(std::string_view text);

class LineReader {
 public:
  // Reads the whole file. False, with the reason, when it cannot be read or
  // decoded; the reader then gives no line.
  bool open(const std::filesystem::path& path, FileEncoding encoding = FileEncoding::Ansi,
            std::string* error = nullptr);
  // The next line, or nullopt at the end of the file (or when not open).
  std::optional<std::string> read_line();
  void close();
  bool is_open() const { return open_; }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  bool open_ = false;
};

enum class WriteMode { Replace, Append };

class LineWriter {
 public:
  LineWriter() = default;
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;
  // An open writer is closed (its lines written) when it goes.
  ~LineWriter();

  // Takes the file's write lock. Replace: the file will hold only the lines
  // written; Append: they follow its bytes (a missing file starts empty).
  // False, with the reason, when this process already holds the file open
  // for writing, or the folder does not exist.
  bool open(const std::filesystem::path& path, WriteMode mode, FileEncoding encoding = FileEncoding::Ansi,
            std::string* error = nullptr);
  // Adds a line; false when the writer is not open.
  bool write_line(std::string_view text);
  // Writes the file whole and releases the lock. False, with the reason,
  // when it cannot be written (the file then stays as it was).
  bool close(std::string* error = nullptr);
  bool is_open() const { return open_; }

 private:
  std::filesystem::path path_;
  WriteMode mode_ = WriteMode::Replace;
  FileEncoding encoding_ = FileEncoding::Ansi;
  std::string text_;
  bool open_ = false;
};

}  // namespace orvex::rt
