#pragma once
// Copying and deleting files, as the runtime's file functions do.

#include <filesystem>
#include <string>

namespace orvex::rt {

// The results of `filecopy`.
inline constexpr int kCopyDone = 1;
inline constexpr int kCopySourceNotRead = -1;
inline constexpr int kCopyTargetNotWritten = -2;

// Copies the file `source` to `target`. Without `replace` an existing target
// is left as it is and the copy fails with kCopyTargetNotWritten: the test
// and the creation are one step, so two copies to one name never both
// succeed. The bytes are written into a temporary file beside the target
// first, so the target appears whole or not at all. kCopySourceNotRead when
// the source is no file that can be read; the reason in `error` on failure.
int filecopy(const std::filesystem::path& source, const std::filesystem::path& target, bool replace = false,
             std::string* error = nullptr);

// Deletes the file; true when it is gone afterwards (a folder is not
// deleted). The reason in `error` on failure.
bool filedelete(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace orvex::rt
