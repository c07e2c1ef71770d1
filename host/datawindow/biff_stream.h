#pragma once
// The record layer of a BIFF8 workbook stream: each record a 2-byte type and
// a 2-byte length, little-endian, then at most 8224 bytes of data; longer
// data goes on in CONTINUE records. The shared string table has its own
// splitting rule, so a reader never finds a string cut inside its header.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::dw {

inline constexpr std::size_t kBiffMaxData = 8224;
inline constexpr std::uint16_t kBiffContinue = 0x003C;

// Little-endian data of one record, built field by field.
class BiffData {
 public:
  BiffData& u8(std::uint8_t v);
  BiffData& u16(std::uint16_t v);
  BiffData& u32(std::uint32_t v);
  BiffData& f64(double v);
  BiffData& bytes(std::string_view v);
  // A string of UTF-16 code units: a 2-byte count (a 1-byte one when
  // `short_count`), the flags byte 0x01 (two bytes a character), the units.
  BiffData& unicode(std::u16string_view text, bool short_count = false);
  const std::string& str() const { return data_; }
  std::size_t size() const { return data_.size(); }

 private:
  std::string data_;
};

class BiffStream {
 public:
  // One record; data past 8224 bytes goes on in CONTINUE records.
  void record(std::uint16_t type, std::string_view data);
  void record(std::uint16_t type, const BiffData& data) { record(type, data.str()); }
  // The SST (0x00FC) of `strings` with `total` references to them, in as many
  // CONTINUE records as it needs: a string is split only after its header and
  // first character, never inside a surrogate pair, and each CONTINUE holding
  // the rest of a string starts again with the flags byte. Returns where
  // each string begins: its stream position and its offset in its record
  // (the record's header counted), as the EXTSST's index gives them.
  struct StringStart {
    std::uint32_t position;
    std::uint16_t offset;
  };
  std::vector<StringStart> sst(const std::vector<std::u16string>& strings, std::uint32_t total);
  // Where the next record begins.
  std::size_t position() const { return bytes_.size(); }
  // Overwrites four bytes at `at` (a position recorded before the bytes were
  // known, as a sheet's BOF position in its BOUNDSHEET8).
  void patch_u32(std::size_t at, std::uint32_t v);
  const std::string& bytes() const { return bytes_; }

 private:
  void header(std::uint16_t type, std::size_t length);
  std::string bytes_;
};

}  // namespace orvex::dw
