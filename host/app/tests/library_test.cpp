// Window classes by name through their exported entries, the sheet
// libraries loaded at run time, the catalog by library, and the application
// folder's paths.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "host/app/library.h"
#include "host/app/tests/sheet_test.h"
#include "host/app/w_zr_frame.h"
#include "host/runtime/errors.h"

namespace orvex::app::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;

const LibraryContents* library(const std::vector<LibraryContents>& c, const std::string& name) {
  auto it = std::find_if(c.begin(), c.end(), [&](const LibraryContents& l) { return l.library == name; });
  return it == c.end() ? nullptr : &*it;
}

using Library = SheetTest;

TEST_F(Library, HostWindowsAndObjectsAreListedUnderHost) {
  const std::vector<LibraryContents> c = catalog();
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(c.front().library, "host");
  EXPECT_THAT(c.front().windows, IsSupersetOf({"w_ana_ash", "w_com_showtext", "w_com_table_info"}));
  EXPECT_THAT(c.front().objects, IsSupersetOf({"d_ana_ash_list", "d_com_plan_now", "d_com_plan_stat"}));
  // The entry gives the class name and makes the window.
  const WindowInfo* info = find_window_entry("w_ana_ash");
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->class_name, "w_ana_ash");
  EXPECT_NE(create_window("w_ana_ash"), nullptr);
}

TEST_F(Library, UnknownClassesAndBadNamesFindNothing) {
  EXPECT_EQ(find_window_entry("w_no_such"), nullptr);
  EXPECT_EQ(find_window_entry("../x"), nullptr);
  EXPECT_EQ(find_window_entry(""), nullptr);
  try {
    create_window("w_no_such");
    FAIL() << "no error";
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), rt::kFailedCall);
    EXPECT_THAT(e.what(), HasSubstr("no window class named w_no_such"));
  }
}

TEST_F(Library, MissingLibraryIsAnErrorWithItsPath) {
  set_library_directory("/nonexistent/orvex-lib");
  std::string error;
  EXPECT_FALSE(load_library("tolmar", &error));
  EXPECT_EQ(error, "cannot load /nonexistent/orvex-lib/libtolmar.so: no such file");
  EXPECT_EQ(load_libraries().size(), 3u);
  EXPECT_FALSE(load_library("../../etc/x", &error));
  set_library_directory("");
}

TEST_F(Library, LoadedLibraryGivesItsWindowsAndObjectsByName) {
  set_library_directory(ORVEX_TEST_LIB_DIR);
  std::string error;
  ASSERT_TRUE(load_library("testsheets", &error)) << error;
  EXPECT_TRUE(load_library("testsheets", &error));  // again: no error
  const std::vector<LibraryContents> c = catalog();
  const LibraryContents* lib = library(c, "testsheets");
  ASSERT_NE(lib, nullptr);
  EXPECT_THAT(lib->windows, Contains("w_test_loaded"));
  EXPECT_THAT(lib->objects, Contains("d_test_loaded"));
  rt::Window* w = frame().ue_new("w_test_loaded");
  ASSERT_NE(w, nullptr);
  drv.drain();
  EXPECT_EQ(w->title(), "Loaded Sheet");
  set_library_directory("");
}

TEST_F(Library, AppPathsStayInTheApplicationFolder) {
  set_root_directory("/tmp/orvex-root");
  EXPECT_EQ(root_file_path, "/tmp/orvex-root\\");
  EXPECT_EQ(app_path(root_file_path + "report\\awr_1.html"), "/tmp/orvex-root/report/awr_1.html");
  EXPECT_EQ(app_path(root_file_path + "tuning\\" + "sim" + "\\SQL\\"), "/tmp/orvex-root/tuning/sim/SQL");
  EXPECT_EQ(app_path("help\\template.xlsx"), "/tmp/orvex-root/help/template.xlsx");
  // A doubled separator is one, as a Windows path takes it.
  EXPECT_EQ(app_path(root_file_path + "\\report\\x.xlsx"), "/tmp/orvex-root/report/x.xlsx");
  EXPECT_EQ(app_path(root_file_path + "tuning\\\\x"), "/tmp/orvex-root/tuning/x");
  for (const std::string& bad : std::vector<std::string>{"report\\..\\..\\etc\\passwd", "report\\a/b.txt",
                                "\\..\\x", "report\\\\..\\x", "..",
                                "report\\.\\x", std::string("report\\a\0b", 10)})
    EXPECT_THROW(app_path(root_file_path + bad), rt::RuntimeError) << bad;
}

}  // namespace
}  // namespace orvex::app::testing
