// Named binds found at token level and turned into positional markers.

#include "host/db/bind_markers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orvex::db {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<std::string> names(std::string_view sql) {
  std::vector<std::string> out;
  for (const BindPlace& p : find_binds(sql)) out.push_back(p.name);
  return out;
}

TEST(BindMarkers, FindsBindsOnlyOutsideLiteralsNamesAndComments) {
  const struct {
    const char* sql;
    std::vector<std::string> binds;
  } cases[] = {
      {"SELECT sid FROM gv$session WHERE inst_id = :ai_inst AND sid = :AI_SID", {"AI_INST", "AI_SID"}},
      {"SELECT ':no', \":no\", q'[:no 'x' ]', Nq'{:no}', 'it''s :no' FROM dual WHERE a = :yes", {"YES"}},
      {"SELECT /*+ index(t :no) */ a -- :no\n FROM t WHERE b = :b1 /* :no */", {"B1"}},
      {"BEGIN :x := 1; v := :\"MixedCase\"; END;", {"X", "MixedCase"}},
      {"SELECT x::int, :1, TO_CHAR(d, 'HH24:MI:SS'), a:=b FROM t WHERE c = :s$1#", {"1", "S$1#"}},
      {"SELECT name FROM v$parameter WHERE name = :n OR value = :n", {"N", "N"}},
      {"SELECT q FROM seq WHERE nq = :a", {"A"}},  // names beginning with q or nq are names
      {"SELECT 'open", {}},                          // an unterminated literal runs to the end
  };
  for (const auto& c : cases) EXPECT_THAT(names(c.sql), ElementsAreArray(c.binds)) << c.sql;
}

TEST(BindMarkers, EachPlaceBecomesItsCountOfMarkersAndTheRestIsUntouched) {
  const std::string sql = "SELECT ':x' FROM t WHERE a IN (:list) AND b = :b AND c IN (:empty) -- :x";
  const std::vector<BindPlace> places = find_binds(sql);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(with_markers(sql, places, {3, 1, 0}),
            "SELECT ':x' FROM t WHERE a IN (?, ?, ?) AND b = ? AND c IN (?) -- :x");
}

TEST(BindMarkers, TellsBlocksAndCallsFromOtherStatements) {
  for (const char* block : {"BEGIN NULL; END;", "  declare v NUMBER; begin :x := v; end;",
                            "/* a note */ -- another\nBEGIN x; END;", "CALL pkg.proc(:a, :b)"})
    EXPECT_TRUE(binds_in_out(block)) << block;
  for (const char* stmt : {"SELECT 1 FROM dual", "UPDATE t SET begin_time = :b", "'BEGIN'", "BEGINNING", "CALLER"})
    EXPECT_FALSE(binds_in_out(stmt)) << stmt;
}

}  // namespace
}  // namespace orvex::db
