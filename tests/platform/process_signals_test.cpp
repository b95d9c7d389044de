// The signal mask around a program switch, in this process: what the hold before the exec
// blocks and notes for the next program, and what a failed exec gives back.

#include "process/process_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>

namespace zo::platform {
namespace {

bool blocked(int sig) {
  sigset_t now;
  ::sigprocmask(SIG_BLOCK, nullptr, &now);
  return sigismember(&now, sig) == 1;
}

std::string note() {
  const char* value = std::getenv("ZO201_SWITCH_HELD");
  return value != nullptr ? value : "";
}

TEST(SwitchSignals, AFailedExecGivesBackTheMaskAsItWasAndDropsTheNote) {
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, nullptr, &before);
  sigset_t usr2;
  sigemptyset(&usr2);
  sigaddset(&usr2, SIGUSR2);
  ::sigprocmask(SIG_BLOCK, &usr2, nullptr);  // blocked by the program's starter, not the switch

  holdSignalsForSwitch();
  for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGUSR1}) EXPECT_TRUE(blocked(sig)) << sig;
  const std::string held = "," + note() + ",";
  EXPECT_NE(held.find("," + std::to_string(SIGTERM) + ","), std::string::npos) << held;
  EXPECT_NE(held.find("," + std::to_string(SIGTSTP) + ","), std::string::npos) << held;
  EXPECT_EQ(held.find("," + std::to_string(SIGUSR2) + ","), std::string::npos)
      << "a signal blocked before is not the switch's to give back: " << held;

  releaseSignalsAfterFailedSwitch();
  for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGUSR1})
    EXPECT_FALSE(blocked(sig)) << sig;
  EXPECT_TRUE(blocked(SIGUSR2));
  EXPECT_EQ(std::getenv("ZO201_SWITCH_HELD"), nullptr);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace
}  // namespace zo::platform
