// The workbook stream's records read back as a reader reads them: the
// framing of long data in CONTINUE records, and the shared strings put
// together again from the pieces a CONTINUE holds.

#include "host/datawindow/biff_stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orvex::dw {
namespace {

using ::testing::ElementsAre;

struct Record {
  std::uint16_t type;
  std::string data;
};

std::uint16_t u16_at(const std::string& s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

std::vector<Record> records_of(const std::string& s) {
  std::vector<Record> out;
  for (std::size_t at = 0; at < s.size();) {
    const std::uint16_t type = u16_at(s, at), length = u16_at(s, at + 2);
    EXPECT_LE(length, kBiffMaxData);
    out.push_back({type, s.substr(at + 4, length)});
    at += 4 + length;
  }
  return out;
}

// The strings of an SST and its CONTINUEs, read by the format's rule: a
// string that goes on in the next record finds a flags byte there first.
std::vector<std::u16string> sst_strings(const std::vector<Record>& recs) {
  std::vector<std::u16string> out;
  std::size_t r = 0, at = 8;
  const std::uint32_t unique = u16_at(recs[0].data, 4) | (u16_at(recs[0].data, 6) << 16);
  for (std::uint32_t n = 0; n < unique; ++n) {
    if (at == recs[r].data.size()) ++r, at = 0;
    const std::uint16_t count = u16_at(recs[r].data, at);
    EXPECT_EQ(recs[r].data[at + 2], '\x01');
    at += 3;
    std::u16string s;
    while (s.size() < count) {
      if (at == recs[r].data.size()) {
        ++r, at = 0;
        EXPECT_EQ(recs[r].type, kBiffContinue);
        EXPECT_EQ(recs[r].data[at], '\x01') << "a continued string starts again with its flags";
        ++at;
      }
      s += static_cast<char16_t>(u16_at(recs[r].data, at));
      at += 2;
    }
    out.push_back(s);
  }
  EXPECT_EQ(r + 1, recs.size());
  EXPECT_EQ(at, recs.back().data.size());
  return out;
}

TEST(BiffStream, LongDataGoesOnInContinueRecords) {
  const struct {
    std::size_t size;
    std::vector<std::size_t> pieces;
  } cases[] = {{0, {0}}, {4, {4}}, {8224, {8224}}, {8225, {8224, 1}}, {20000, {8224, 8224, 3552}}};
  for (const auto& c : cases) {
    BiffStream s;
    s.record(0x00FC, std::string(c.size, 'x'));
    const auto recs = records_of(s.bytes());
    ASSERT_EQ(recs.size(), c.pieces.size()) << c.size;
    for (std::size_t i = 0; i < recs.size(); ++i) {
      EXPECT_EQ(recs[i].type, i == 0 ? 0x00FC : kBiffContinue);
      EXPECT_EQ(recs[i].data.size(), c.pieces[i]);
    }
  }
}

TEST(BiffStream, FieldsAreLittleEndian) {
  BiffData d;
  d.u8(1).u16(0x0809).u32(0x01020304).f64(1.0).unicode(u"가", true);
  EXPECT_EQ(d.str(), std::string("\x01\x09\x08\x04\x03\x02\x01\0\0\0\0\0\0\xF0\x3F\x01\x01\x00\xAC", 19));
  BiffStream s;
  s.record(0x0809, d);
  s.patch_u32(4, 0xAABBCCDD);
  EXPECT_EQ(s.bytes().substr(0, 8), std::string("\x09\x08\x13\x00\xDD\xCC\xBB\xAA", 8));
  EXPECT_THROW(s.patch_u32(s.position() - 3, 0), std::out_of_range);
}

TEST(BiffStream, SharedStringsSplitOnlyAfterTheirFirstCharacter) {
  // Korean text, a text longer than a record, and texts placed so that one
  // ends a record exactly, one has no room for its header and first
  // character, and a surrogate pair falls on the boundary.
  // The first record holds 4097 of the 9000 "a"s, the second 4111, the
  // third the last 792 (1585 bytes with its flags); 3317 "b"s then leave 2
  // bytes, too few for the header and first character of "c". In the fourth
  // record 4107 "d"s bring the pair's high surrogate to its last 2 bytes.
  std::vector<std::u16string> strings = {u"", u"한글 텍스트", std::u16string(9000, u'a'),
                                         std::u16string(3317, u'b'), u"c"};
  std::u16string pair(4107, u'd');
  pair += u"\U0001F600";
  strings.push_back(pair);
  strings.push_back(u"=1+1");

  BiffStream s;
  s.record(0x0042, BiffData().u16(1200));  // the index counts from the stream's start
  const auto starts = s.sst(strings, 42);
  auto recs = records_of(s.bytes());
  recs.erase(recs.begin());
  ASSERT_EQ(recs.size(), 5u);
  ASSERT_EQ(starts.size(), strings.size());
  for (std::size_t i = 0; i < starts.size(); ++i)
    EXPECT_EQ(u16_at(s.bytes(), starts[i].position), strings[i].size()) << i;
  EXPECT_EQ(starts[4].position, 6 + (4 + 8223) * 2 + (4 + 8222) + 4u);  // "c", first in the fourth record
  EXPECT_EQ(starts[4].offset, 4);
  EXPECT_EQ(starts[0].offset, 4 + 8);
  EXPECT_EQ(recs[2].data.size(), 8222u);
  EXPECT_EQ(recs[3].data.size(), 5u + 3 + 2 * 4107);
  EXPECT_EQ(recs[0].type, 0x00FC);
  EXPECT_EQ(u16_at(recs[0].data, 0), 42);
  EXPECT_EQ(sst_strings(recs), strings);
  // The short header rule: "c" begins its own record.
  EXPECT_EQ(recs[3].data.substr(0, 5), std::string("\x01\x00\x01\x63\x00", 5));
  // The surrogate pair is whole in the last record.
  EXPECT_EQ(recs[4].data.substr(0, 5), std::string("\x01\x3D\xD8\x00\xDE", 5));
}

}  // namespace
}  // namespace orvex::dw
