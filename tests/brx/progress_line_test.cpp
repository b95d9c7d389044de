/*
 * Checks a progress line against a hand-moved clock, so that what is drawn, skipped and finally
 * wiped can be predicted to the character, and that without a terminal nothing is written.
 */
#include "zo/outside/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zo::brx {
namespace {

using namespace std::chrono_literals;

TEST(ProgressLine, ShowsOnATerminalOnlyAfterASecondAndClearsItselfAway) {
  for (const bool terminal : {true, false}) {
    std::ostringstream out;
    ProgressLine::Clock::time_point now{};
    {
      // The lambda reads now by reference, so each += moves the clock; the block ends progress
      // before out is compared.
      ProgressLine progress(out, terminal, "brx: import: ", [&] { return now; });
      now += 900ms;
      progress.show("reading a.csv", 10, 100);
      EXPECT_EQ(out.str(), "");
      now += 200ms;
      progress.show("reading a.csv", 50, 100);
      now += 100ms;
      progress.show("reading a.csv", 60, 100);  // too soon after the last: not drawn
      now += 200ms;
      progress.show("reading b", 7, 10);
    }
    if (!terminal) {
      EXPECT_EQ(out.str(), "");
      continue;
    }
    const std::string first = "brx: import: reading a.csv: 50%";
    const std::string second = "brx: import: reading b: 70%";
    // Four spaces (31 - 27) wipe the tail of the longer first text.
    EXPECT_EQ(out.str(), "\r" + first + "\r" + second + std::string(first.size() - second.size(), ' ') + "\r" +
                             std::string(first.size(), ' ') + "\r");
  }
}

}  // namespace
}  // namespace zo::brx
