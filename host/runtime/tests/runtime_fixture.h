#pragma once
// A fresh runtime for every test, and a trace that test scripts write to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/runtime/driver.h"
#include "host/runtime/runtime.h"

namespace orvex::rt {

// What the scripts of the test windows did, in order.
inline std::vector<std::string>& trace() {
  static std::vector<std::string> t;
  return t;
}

inline void note(std::string s) { trace().push_back(std::move(s)); }

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime().reset();
    trace().clear();
  }
  void TearDown() override { runtime().reset(); }

  Driver drv;
};

}  // namespace orvex::rt
