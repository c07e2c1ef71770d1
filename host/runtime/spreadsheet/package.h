#pragma once
// An Office Open XML package: the parts of a zip file by name, in the order
// the file holds them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::spreadsheet {

struct Part {
  std::string name;   // "xl/worksheets/sheet1.xml"; a folder entry ends with "/"
  std::string bytes;  // its content, uncompressed
};

class Package {
 public:
  // Reads every part of the zip file; nullopt with the reason in `error`
  // when the file cannot be read or is no zip package.
  static std::optional<Package> read(const std::filesystem::path& file, std::string* error = nullptr);
  // The same from the file's bytes.
  static std::optional<Package> from_bytes(std::string_view bytes, std::string* error = nullptr);

  // The zip file of the parts, in their order, each deflated.
  std::optional<std::string> bytes(std::string* error = nullptr) const;
  // Writes the package as the file's whole content: a temporary file beside
  // it, renamed over it, so the old file stays whole until the new one is.
  bool write(const std::filesystem::path& file, std::string* error = nullptr) const;

  const std::vector<Part>& parts() const { return parts_; }
  // The part of that name (compared without regard to case, as the package
  // format says), null when there is none.
  const Part* find(std::string_view name) const;
  Part* find(std::string_view name);
  // Replaces the part's content, or adds the part at the end.
  void put(std::string name, std::string bytes);

 private:
  std::vector<Part> parts_;
};

}  // namespace orvex::spreadsheet
