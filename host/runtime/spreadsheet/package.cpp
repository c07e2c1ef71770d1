/*
 * Turns zip bytes into a list of named parts held in memory, and that list back into zip bytes,
 * both through libzip. Reading goes from the file to `from_bytes`, which unpacks each entry;
 * writing goes through `bytes`, which builds the whole archive in memory before `write` touches
 * the disk. No libzip handle outlives a call, so between calls a package is plain data that `find`
 * and `put` can change freely. A failure gives an empty or false result, with the reason in
 * `error` if the caller passed one.
 */
#include "host/runtime/spreadsheet/package.h"

#include <zip.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "host/runtime/text_file.h"

namespace orvex::spreadsheet {

namespace {

// Folds ASCII letters only, whatever the locale: "XL/Styles.xml" matches "xl/styles.xml", while
// other bytes must be equal.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Copies the text out, because it belongs to the error object and is gone after `zip_error_fini`.
std::string zip_reason(zip_error_t* err) {
  const char* text = zip_error_strerror(err);
  return text ? text : "unknown zip error";
}

struct SourceFree {
  void operator()(zip_source_t* s) const { zip_source_free(s); }
};

}  // namespace

std::optional<Package> Package::read(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  return from_bytes(buf.str(), error);
}

std::optional<Package> Package::from_bytes(std::string_view bytes, std::string* error) {
  const auto fail = [&](const std::string& why) -> std::optional<Package> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (bytes.empty()) return fail("the file is empty, not a zip package");
  zip_error_t err;
  zip_error_init(&err);
  // The 0 tells libzip not to free the buffer. It is not copied either, so `bytes` must stay alive
  // until the archive is discarded.
  std::unique_ptr<zip_source_t, SourceFree> src(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err));
  if (!src) {
    const std::string why = zip_reason(&err);
    zip_error_fini(&err);
    return fail(why);
  }
  // On failure the source still belongs to `src`, which frees it on return; on success the archive
  // takes that reference over.
  zip_t* archive = zip_open_from_source(src.get(), ZIP_RDONLY, &err);
  if (!archive) {
    const std::string why = "not a zip package (" + zip_reason(&err) + ")";
    zip_error_fini(&err);
    return fail(why);
  }
  zip_source_keep(src.get());  // the archive released it on open; it is freed here
  zip_error_fini(&err);
  Package pkg;
  const zip_int64_t n = zip_get_num_entries(archive, 0);
  std::string why;
  // The inner read loop can only break out of itself, so the test of `why` is what ends this loop
  // after a read error. The half-read part is still added then, but the package is dropped below.
  for (zip_int64_t i = 0; i < n && why.empty(); ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
      why = zip_strerror(archive);
      break;
    }
    Part part{st.name, {}};
    // The stated size only saves reallocations; the loop below reads to the end whatever it says.
    if (st.valid & ZIP_STAT_SIZE) part.bytes.reserve(st.size);
    zip_file_t* f = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    if (!f) {
      why = std::string(st.name) + ": " + zip_strerror(archive);
      break;
    }
    char chunk[65536];
    for (;;) {
      const zip_int64_t got = zip_fread(f, chunk, sizeof chunk);
      if (got < 0) {
        why = std::string(st.name) + ": " + zip_file_strerror(f);
        break;
      }
      if (got == 0) break;
      part.bytes.append(chunk, static_cast<std::size_t>(got));
    }
    zip_fclose(f);
    pkg.parts_.push_back(std::move(part));
  }
  zip_discard(archive);
  if (!why.empty()) return fail(why);
  return pkg;
}

std::optional<std::string> Package::bytes(std::string* error) const {
  const auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  zip_error_t err;
  zip_error_init(&err);
  std::unique_ptr<zip_source_t, SourceFree> out(zip_source_buffer_create(nullptr, 0, 0, &err));
  if (!out) {
    const std::string why = zip_reason(&err);
    zip_error_fini(&err);
    return fail(why);
  }
  // From here there are two references: one for the archive, which its close gives up, and one for
  // `out`.
  zip_source_keep(out.get());  // kept past zip_close, to read the result
  zip_t* archive = zip_open_from_source(out.get(), ZIP_TRUNCATE, &err);
  if (!archive) {
    const std::string why = zip_reason(&err);
    zip_error_fini(&err);
    zip_source_free(out.get());  // the reference zip_open did not take
    return fail(why);
  }
  zip_error_fini(&err);
  for (const Part& part : parts_) {
    // Stays -1 when no source could be made, so that case takes the same error path as a refused
    // entry.
    zip_int64_t index = -1;
    if (!part.name.empty() && part.name.back() == '/') {
      index = zip_dir_add(archive, part.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The archive reads the bytes when it is closed, below, while the
      // part still holds them.
      zip_source_t* data = zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
      if (data) {
        index = zip_file_add(archive, part.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        // The archive owns the source only once the add has succeeded.
        if (index < 0) zip_source_free(data);
      }
    }
    if (index < 0) {
      const std::string why = part.name + ": " + zip_strerror(archive);
      zip_discard(archive);
      return fail(why);
    }
  }
  if (zip_close(archive) != 0) {
    const std::string why = zip_strerror(archive);
    // A failed `zip_close` leaves the archive open, so it must still be discarded, after its error
    // text is copied.
    zip_discard(archive);
    return fail(why);
  }
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(out.get(), &st) != 0 || zip_source_open(out.get()) != 0)
    return fail(zip_error_strerror(zip_source_error(out.get())));
  std::string result(static_cast<std::size_t>(st.size), '\0');
  const zip_int64_t got = zip_source_read(out.get(), result.data(), result.size());
  zip_source_close(out.get());
  if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) return fail("the package could not be read back");
  return result;
}

bool Package::write(const std::filesystem::path& file, std::string* error) const {
  const std::optional<std::string> data = bytes(error);
  return data && rt::write_file_bytes(file, *data, error);
}

const Part* Package::find(std::string_view name) const {
  for (const Part& p : parts_)
    if (same_name(p.name, name)) return &p;
  return nullptr;
}

Part* Package::find(std::string_view name) {
  for (Part& p : parts_)
    if (same_name(p.name, name)) return &p;
  return nullptr;
}

// A replaced part keeps its place and the spelling of its name. Adding one may move the others in
// memory, so pointers from an earlier `find` must not be used afterwards.
void Package::put(std::string name, std::string bytes) {
  if (Part* p = find(name)) {
    p->bytes = std::move(bytes);
    return;
  }
  parts_.push_back({std::move(name), std::move(bytes)});
}

}  // namespace orvex::spreadsheet
