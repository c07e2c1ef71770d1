// The blocking-chain query, a hierarchical query (START WITH, CONNECT BY
// PRIOR on instance and SID, CONNECT_BY_ROOT, SYS_CONNECT_BY_PATH, LEVEL),
// on the chain fixture: the rows its semantics give there, worked out
// below, and none of the sessions that no head reaches.

#include <gtest/gtest.h>

#include "host/datawindow/datawindow.h"
#include "tolmar/session_lock/tests/chain_fixture.h"

namespace orvex::tolmar::testing {
namespace {

using BlockChainQuery = BlockChains;

TEST_F(BlockChainQuery, WalksTheChainsFromTheirHeads) {
  // What the hierarchical query gives on the fixture:
  // - participants are the blocked sessions and their blockers, each joined
  //   to its own session row: 3:999 has none and drops out; 1:500 and the
  //   querying session take part in no chain;
  // - START WITH BLOCKING_SESSION IS NULL picks the participants that wait
  //   on nobody: 1:100 and 2:10 (level 0, no path);
  // - CONNECT BY PRIOR INST_ID = BLOCKING_INSTANCE AND PRIOR SID =
  //   BLOCKING_SESSION descends to the sessions each node blocks: 1:200 and
  //   2:50 (another instance) under 1:100, 1:300 under 1:200, 1:600 under
  //   2:10;
  // - 2:70 and 2:71 wait on each other, so no head reaches them nor 1:80
  //   below them, and the walk meets no loop; 1:400's blocker is no row, so
  //   nothing reaches it;
  // - CONNECT_BY_ROOT gives the head, LEVEL - 1 the level, and
  //   SUBSTR(SYS_CONNECT_BY_PATH(SID, '->'), 3) the SIDs from the head down
  //   ("100->200->300"), left null on a head;
  // - the rows are ordered by head, level, instance and SID: level before
  //   depth, so 1:300 comes after 2:50.
  const std::vector<std::string> expected = {
      "1|100|0||▶|1|100",
      "1|100|1|100->200| ▷|1|200",
      "1|100|1|100->50| ▷|2|50",
      "1|100|2|100->200->300|  ▷|1|300",
      "2|10|0||▶|2|10",
      "2|10|1|10->600| ▷|1|600",
  };

  dw::DataWindow grid;
  ASSERT_EQ(grid.set_dataobject("d_mon_block_sess"), 1);
  grid.settransobject(app::sqlnow);
  ASSERT_EQ(grid.retrieve(), 6) << app::sqlnow.last_error().text;
  std::vector<std::string> rows;
  for (long r = 1; r <= grid.rowcount(); ++r) {
    std::string line;
    for (const char* col : {"root_blocking_inst_id", "root_blocking_sid", "blocking_level", "blocking_path",
                            "block_tree", "inst_id", "sid"})
      line += (line.empty() ? "" : "|") + grid.getitem(r, col).to_string();  // the first column is never null
    rows.push_back(line);
  }
  EXPECT_EQ(rows, expected);
  EXPECT_TRUE(grid.getitem(1, "blocking_path").is_null());
}

}  // namespace
}  // namespace orvex::tolmar::testing
