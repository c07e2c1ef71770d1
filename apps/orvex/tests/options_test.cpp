// The command line: options in either spelling, the commands' arguments and
// the usage errors.

#include <gtest/gtest.h>

#include "apps/orvex/options.h"

namespace orvex::cli {
namespace {

TEST(Options, DefaultsAndEverySpelling) {
  const Options d = parse_options({"sheets"});
  EXPECT_EQ(d.db, "sim");
  EXPECT_EQ(d.root, "");
  EXPECT_FALSE(d.now.has_value());
  EXPECT_EQ(d.command, "sheets");

  const Options o = parse_options({"--db", "sim:empty", "--root=/tmp/x", "--now", "2026-12-27 10:00:00", "open",
                                   "w_mon_session"});
  EXPECT_EQ(o.db, "sim:empty");
  EXPECT_EQ(o.root, "/tmp/x");
  ASSERT_TRUE(o.now.has_value());
  EXPECT_EQ(*o.now, DateTime::from_civil(2026, 12, 27, 10, 0, 0));
  EXPECT_EQ(o.command, "open");
  EXPECT_EQ(o.args, std::vector<std::string>{"w_mon_session"});

  EXPECT_EQ(parse_options({"--db=sim:/tmp/a b.db", "run"}).db, "sim:/tmp/a b.db");
  const Options real = parse_options({"--db", "odbc:Driver=X;DBQ=h:1521/s", "--user=system", "sheets"});
  EXPECT_EQ(real.db, "odbc:Driver=X;DBQ=h:1521/s");
  EXPECT_EQ(real.user, "system");
  EXPECT_TRUE(parse_options({"run"}).args.empty());
  EXPECT_TRUE(parse_options({"--help"}).help);
  EXPECT_TRUE(parse_options({"--version"}).version);
  EXPECT_EQ(parse_options({"controls", "w_mon_session"}).args, std::vector<std::string>{"w_mon_session"});
  EXPECT_FALSE(parse_options({"controls", "w_mon_session"}).look);
  const Options look = parse_options({"controls", "--look", "w_mon_res"});
  EXPECT_TRUE(look.look);
  EXPECT_EQ(look.args, std::vector<std::string>{"w_mon_res"});
}

TEST(Options, UsageErrorsSayWhatIsWrong) {
  const struct {
    std::vector<std::string> argv;
    std::string reason;
  } cases[] = {
      {{}, "no command given"},
      {{"--db"}, "--db needs a value"},
      {{"--db", "oracle", "sheets"}, "--db takes sim, sim:empty, sim:FILE or odbc:CONNECTION, not 'oracle'"},
      {{"--db", "sim:", "sheets"}, "--db sim: needs a file name"},
      {{"--db", "odbc:", "sheets"}, "--db odbc: needs a data source name or a connection string"},
      {{"--user=", "sheets"}, "--user needs a name"},
      {{"--now", "2026-12-27", "sheets"}, "--now takes a time as YYYY-MM-DD HH:MM:SS, not '2026-12-27'"},
      {{"--now", "2026-02-30 10:00:00", "sheets"}, "not '2026-02-30 10:00:00'"},
      {{"--now", "2026-12-27 24:00:00", "sheets"}, "not '2026-12-27 24:00:00'"},
      {{"--root=", "sheets"}, "--root needs a directory"},
      {{"--verbose", "sheets"}, "unknown option '--verbose'"},
      {{"show"}, "unknown command 'show'"},
      {{"open"}, "usage: orvex open WINDOW"},
      {{"open", "a", "b"}, "usage: orvex open WINDOW"},
      {{"sheets", "x"}, "usage: orvex sheets"},
      {{"controls"}, "usage: orvex controls [--look] WINDOW"},
      {{"controls", "--look"}, "usage: orvex controls [--look] WINDOW"},
      {{"controls", "a", "b"}, "usage: orvex controls [--look] WINDOW"},
      {{"run", "a", "b"}, "usage: orvex run [FILE]"},
  };
  for (const auto& c : cases) {
    try {
      parse_options(c.argv);
      ADD_FAILURE() << "no error for " << testing::PrintToString(c.argv);
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(Options, TimeIsExactlyTheStatedForm) {
  EXPECT_EQ(parse_time("2024-02-29 23:59:59"), DateTime::from_civil(2024, 2, 29, 23, 59, 59));
  for (const char* bad : {"2023-02-29 00:00:00", "2026-1-27 10:00:00", "2026-12-27T10:00:00", "2026-12-27 10:00",
                          "2026-12-27 10:00:00 ", "２０２６-12-27 10:00:00", "2026-12-27 1a:00:00"})
    EXPECT_FALSE(parse_time(bad).has_value()) << bad;
}

}  // namespace
}  // namespace orvex::cli
