// The server's pure parts: secrets and cookies, the origin, message
// decoding, the file registry.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "host/web/server_files.h"
#include "host/web/server_message.h"
#include "host/web/server_security.h"

namespace orvex::web {
namespace {

namespace fs = std::filesystem;

// A hex digit carries 4 bits, so 32 digits make the 128 bits of the name. The set drops
// duplicates: its size reaches 100 at the end if no token came twice.
TEST(ServerSecurity, TokensAreFreshHexOf128Bits) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string t = random_token();
    EXPECT_EQ(t.size(), 32u);
    EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos) << t;
    seen.insert(t);
  }
  EXPECT_EQ(seen.size(), 100u);
}

// A common start is not enough: "abc" and "ab" differ, as do texts that part at the first or at
// the last character. Two empty strings count as equal, so a match alone does not show that a
// secret was given.
TEST(ServerSecurity, SecretsCompareWhole) {
  struct Case {
    std::string_view a, b;
    bool same;
  } cases[] = {
      {"abc", "abc", true},  {"abc", "abd", false}, {"abc", "ab", false},
      {"", "", true},        {"abc", "", false},    {"xbc", "abc", false},
  };
  for (const Case& c : cases) EXPECT_EQ(same_secret(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// The name has to match whole: a longer name that ends or begins with it yields an empty value,
// and so does the bare name without "=". The space after ";" may be missing, and quotes around the
// value are taken off.
TEST(ServerSecurity, CookieValueOfItsOwnName) {
  struct Case {
    std::string_view header, value;
  } cases[] = {
      {"orvex_session=abc", "abc"},
      {"a=1; orvex_session=abc; b=2", "abc"},
      {"a=1;orvex_session=\"abc\"", "abc"},
      {"xorvex_session=abc", ""},
      {"orvex_session_x=abc", ""},
      {"orvex_session", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cookie_value(c.header, kCookieName), c.value) << c.header;
  // The parts are looked for one by one, so their order in the header is left open.
  const std::string set = session_cookie("v");
  for (std::string_view part : {"orvex_session=v", "HttpOnly", "SameSite=Strict", "Path=/"})
    EXPECT_NE(set.find(part), std::string::npos) << set;
}

TEST(ServerSecurity, OnlyTheServedOriginIsAllowed) {
  EXPECT_EQ(served_origin("127.0.0.1", 8080), "http://127.0.0.1:8080");
  EXPECT_EQ(served_origin("::1", 80), "http://[::1]:80");
  const std::string served = "http://127.0.0.1:8080";
  for (std::string_view o : {"http://127.0.0.1:8081", "http://localhost:8080", "https://127.0.0.1:8080",
                             "http://127.0.0.1:8080.evil.example", "null", ""})
    EXPECT_FALSE(origin_allowed(o, served)) << o;
  EXPECT_TRUE(origin_allowed(served, served));
  // Unlike same_secret, two empty strings do not match here, so a missing origin is refused even
  // where no served origin is set.
  EXPECT_FALSE(origin_allowed("", ""));
}

// The 200 brackets are valid JSON but too deep, and "nested" is expected although the text is no
// object either. The same brackets inside a string are accepted, so depth must not be counted
// there. In the last case the padding alone fills kMaxMessageBytes, and the text around it goes
// over.
TEST(ServerMessage, RefusesWhatIsNoMessage) {
  struct Case {
    std::string text;
    std::string error;  // empty: accepted
  } cases[] = {
      {R"({"t":"click","id":3})", ""},
      {R"( {"t":"x"} )", ""},
      {R"({"t":"x")", "no JSON text"},
      {"", "no JSON text"},
      {"{\"t\":\"\xff\"}", "no JSON text"},
      {R"(["t"])", "no JSON object"},
      {R"("t")", "no JSON object"},
      {R"({"type":"x"})", "no type"},
      {R"({"t":1})", "no type"},
      {R"({"t":null})", "no type"},
      {std::string(200, '[') + std::string(200, ']'), "nested"},
      {R"({"t":"x","s":")" + std::string(200, '[') + "\"}", ""},
      {R"({"t":"x","pad":")" + std::string(kMaxMessageBytes, 'a') + "\"}", "over 1 MB"},
  };
  // Texts are cut to 60 characters in the failure output because one case is longer than the
  // message limit.
  for (const Case& c : cases) {
    const Decoded d = decode_message(c.text);
    if (c.error.empty()) {
      EXPECT_TRUE(d.message) << c.text.substr(0, 60) << ": " << d.error;
    } else {
      EXPECT_FALSE(d.message) << c.text.substr(0, 60);
      EXPECT_NE(d.error.find(c.error), std::string::npos) << c.text.substr(0, 60) << ": " << d.error;
    }
  }
}

// Sessions take one JSON object a line, so breaks between tokens must vanish while those inside
// strings stay as escapes. Keys come out sorted, which puts "reason" before "t".
TEST(ServerMessage, ALineHasNoLineBreak) {
  const Decoded d = decode_message("{\n\"t\" : \"type\",\n\"text\":\"a\\nb\\r\"\n}");
  ASSERT_TRUE(d.message);
  EXPECT_EQ(message_line(*d.message), R"({"t":"type","text":"a\nb\r"})");
  EXPECT_EQ(ended_message("it \"stopped\""), R"({"reason":"it \"stopped\"","t":"ended"})");
}

class FileRegistryTest : public ::testing::Test {
 protected:
  // The process id keeps test programs that run side by side apart. What an earlier run may have
  // left is removed first, since create_symlink fails on a name that exists.
  void SetUp() override {
    base = fs::temp_directory_path() / ("orvex_files_" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "root" / "reports");
    // Its path begins with the same characters as the root's, so a check by string prefix would
    // wrongly count it as inside.
    fs::create_directories(base / "root-other");
    write(base / "root" / "reports" / "a.html", "<html>");
    write(base / "root-other" / "b.txt", "secret");
    write(base / "outside.txt", "secret");
    fs::create_symlink(base / "outside.txt", base / "root" / "link_out.txt");
    fs::create_symlink(base / "root" / "reports" / "a.html", base / "link_in.html");
  }
  void TearDown() override { fs::remove_all(base); }
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // next step uses the file.
  static void write(const fs::path& p, std::string_view text) { std::ofstream(p) << text; }

  fs::path base;
};

// The resolved path decides, not the spelling: a link outside that leads in is kept, a link inside
// that leads out is not.
TEST_F(FileRegistryTest, KeepsOnlyFilesUnderTheRoot) {
  FileRegistry files(base / "root");
  struct Case {
    fs::path path;
    bool kept;
  } cases[] = {
      {base / "root" / "reports" / "a.html", true},
      {base / "root" / "reports" / ".." / "reports" / "a.html", true},
      {base / "link_in.html", true},  // a link from outside to a file inside
      {base / "root" / "link_out.txt", false},
      {base / "root" / ".." / "outside.txt", false},
      {base / "root-other" / "b.txt", false},
      {base / "root" / "reports", false},  // a folder
      {base / "root" / "missing.txt", false},
      {"reports/a.html", false},  // relative
  };
  for (const Case& c : cases) {
    std::string why;
    const auto offer = files.offer(c.path.string(), "", why);
    EXPECT_EQ(offer.has_value(), c.kept) << c.path << ": " << why;
    if (!offer) {
      EXPECT_FALSE(why.empty());
      continue;
    }
    // "/files/" takes 7 characters and the id the next 32.
    const std::string id = offer->url.substr(7, 32);
    EXPECT_EQ(offer->url, "/files/" + id + "/a.html");
    EXPECT_EQ(files.find(id, "a.html"), fs::canonical(base / "root" / "reports" / "a.html"));
    EXPECT_FALSE(files.find(id, "b.html"));
    // Changing the first digit gives an id of the right form that was not handed out for this
    // file.
    EXPECT_FALSE(files.find((id[0] == '0' ? "1" : "0") + id.substr(1), "a.html"));
  }
}

TEST_F(FileRegistryTest, NamesAreEncodedAndAFileReplacedByALinkIsRefused) {
  FileRegistry files(base / "root");
  std::string why;
  const auto named = files.offer((base / "root" / "reports" / "a.html").string(), "보고서 1.html", why);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->name, "보고서 1.html");
  // The name starts at 7 + 32 + 1 = 40. A Hangul syllable is three bytes in UTF-8, so it becomes
  // three escapes, and the space becomes %20.
  EXPECT_EQ(named->url.substr(40), "%EB%B3%B4%EA%B3%A0%EC%84%9C%201.html");
  // A wished name with a folder part is dropped whole, and the file's own name is used instead of
  // "x.html".
  const auto folder_name = files.offer((base / "root" / "reports" / "a.html").string(), "../x.html", why);
  ASSERT_TRUE(folder_name);
  EXPECT_EQ(folder_name->name, "a.html");

  const std::string id = named->url.substr(7, 32);
  // The id was given while the path was a plain file under the root. Now the path leads outside,
  // and the earlier offer must no longer count.
  fs::remove(base / "root" / "reports" / "a.html");
  fs::create_symlink(base / "outside.txt", base / "root" / "reports" / "a.html");
  EXPECT_FALSE(files.find(id, named->url.substr(40)));
}

// The charset comes from the head of the file, in either form of meta tag, and is put in lower
// case; without one the type names none. The extension is matched in any case, and an unknown or
// missing one becomes a download of plain bytes.
TEST(ServerFiles, TypesByExtension) {
  struct Case {
    std::string_view name, head, type;
    bool attachment;
  } cases[] = {
      {"r.html", "<meta charset=\"euc-kr\">", "text/html; charset=euc-kr", false},
      {"r.HTM", "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">", "text/html; charset=utf-8",
       false},
      {"r.html", "<html><body>", "text/html", false},
      {"r.html", "<meta charset=\"x\"><script>", "text/html; charset=x", false},
      {"a.txt", "", "text/plain", false},
      {"w.xlsx", "", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", true},
      {"w.xls", "", "application/vnd.ms-excel", true},
      {"job.sql", "", "application/sql", true},
      {"noext", "", "application/octet-stream", true},
  };
  for (const Case& c : cases) {
    const FileType t = file_type(c.name, c.head);
    EXPECT_EQ(t.content_type, c.type) << c.name;
    EXPECT_EQ(t.attachment, c.attachment) << c.name;
  }
  // The plain filename gets "_" for the quotes that would end it early; the encoded one keeps them
  // as %22.
  EXPECT_EQ(attachment_disposition("a \"b\".xls"), "attachment; filename=\"a _b_.xls\"; filename*=UTF-8''a%20%22b%22.xls");
}

}  // namespace
}  // namespace orvex::web
