#pragma once
// Tests that drive a real terminal need tools from outside (tmux, Xvfb, xterm). Without them a
// developer's run skips those tests; CI installs them (scripts/setup.sh), so there a missing
// tool fails the test instead of letting a whole tier pass by running nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace zo::test {

inline bool runningInCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace zo::test

// Use at the top of a test or SetUp(): ZO_REQUIRE_TOOL(tmuxAvailable(), "tmux is not installed");
#define ZO_REQUIRE_TOOL(available, message)                                      \
  do {                                                                           \
    if (!(available)) {                                                          \
      if (::zo::test::runningInCi()) {                                           \
        GTEST_FAIL() << message << " (CI installs it through scripts/setup.sh)"; \
      } else {                                                                   \
        GTEST_SKIP() << message;                                                 \
      }                                                                          \
    }                                                                            \
  } while (false)
