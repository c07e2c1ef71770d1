#pragma once
// The files a session's sheets opened (a report, a workbook), kept under
// random ids: the browser asks for /files/ID/NAME and never names a path.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::web {

class FileRegistry {
 public:
  // `root`: the session's application folder; only files under it are kept.
  explicit FileRegistry(std::filesystem::path root);

  struct Entry {
    std::filesystem::path path;  // canonical
    std::string name;            // as the URL and a download name it
  };

  // Keeps the regular file `path` (symbolic links resolved) under a fresh
  // id and gives its URL, "/files/ID/NAME"; `name` is what the browser
  // calls it (the file's own name when empty or not a plain name). Nothing
  // when the file does not exist or does not lie under the root; `why` says
  // which.
  struct Offer {
    std::string url;
    std::string name;
  };
  std::optional<Offer> offer(const std::string& path, const std::string& name, std::string& why);

  // The file of an id and the name its URL gives, when it is still a
  // regular file under the root (links resolved again: the file may have
  // been replaced since).
  std::optional<std::filesystem::path> find(std::string_view id, std::string_view url_name) const;

 private:
  std::optional<std::filesystem::path> under_root(const std::filesystem::path& path) const;

  std::filesystem::path root_;
  std::map<std::string, Entry, std::less<>> entries_;
};

// How a file is served: its Content-Type and whether it is a download.
struct FileType {
  std::string content_type;
  bool attachment = false;
};

// By the name's extension: .html/.htm as text/html with the charset the
// document's head declares (none when it declares none), .txt text/plain,
// .xlsx, .xls and .sql as downloads, anything else a download of bytes.
// `head`: the file's first bytes.
FileType file_type(std::string_view name, std::string_view head);

// A URL path segment: every byte but letters, digits and "-._~" as %XX.
std::string percent_encoded(std::string_view text);

// The Content-Disposition value of a download: the name in ASCII (anything
// else as "_") and in full as UTF-8.
std::string attachment_disposition(std::string_view name);

}  // namespace orvex::web
