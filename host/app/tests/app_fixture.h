#pragma once
// A fresh runtime and an empty simulated database for every test; the test
// seeds the rows it needs through sqlnow.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/parameter.h"
#include "host/runtime/driver.h"
#include "host/runtime/runtime.h"
#include "host/runtime/tests/value_printer.h"

namespace orvex::app::testing {

// What the test windows' scripts did, in order.
inline std::vector<std::string>& trace() {
  static std::vector<std::string> t;
  return t;
}
inline void note(std::string s) { trace().push_back(std::move(s)); }

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::runtime().reset();
    trace().clear();
    f_com_parm_init();
    std::string error;
    ASSERT_TRUE(connect_database("sim:empty", DateTime::from_civil(2026, 3, 15, 10, 30, 0), &error)) << error;
  }
  void TearDown() override {
    rt::runtime().reset();
    f_com_parm_init();
    sqlnow.disconnect();
  }
  // Runs a statement on the test's database; fails the test on an error.
  void sql(const std::string& statement) {
    EXPECT_TRUE(sqlnow.execute(statement)) << statement << "\n" << sqlnow.last_error().text;
  }
  std::vector<std::string> message_texts() const {
    std::vector<std::string> out;
    for (const rt::MessageBoxRecord& m : rt::runtime().messages()) out.push_back(m.title + ": " + m.text);
    return out;
  }

  rt::Driver drv;
};

}  // namespace orvex::app::testing
