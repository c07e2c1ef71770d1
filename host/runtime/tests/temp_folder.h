#pragma once
// A test's own temporary folder: "STEM_XXXXXX" made by mkdtemp under the
// test temporary directory, so that no other test, and no other run of the
// suite on the machine, ever shares it. The test removes it when done.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace orvex {

inline std::filesystem::path unique_temp_folder(const std::string& stem) {
  std::string pattern = (std::filesystem::path(::testing::TempDir()) / (stem + "_XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder: " + pattern);
  return pattern;
}

}  // namespace orvex
