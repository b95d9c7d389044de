// The looks at the keyboard the console answers by itself, as a backend grants them: none of
// them reaches the backend, a key the console already holds still comes first, and a grant
// with a clock ends when its time is up.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "console_fixture.h"
#include "zo/platform/console_backend.h"
#include "zo/platform/text_console.h"

namespace zo::platform {
namespace {

std::uint64_t fakeTicks = 0;
std::uint64_t readFakeTicks() { return fakeTicks; }

// The fake backend (keys given as a list, every present recorded) granting `grant` quiet looks
// after each look that found nothing. It takes nothing back when called, so that the console's
// own part is what the tests see.
class GrantingBackend final : public test::FakeBackend {
 public:
  GrantingBackend(Record& record, std::uint32_t grant, std::uint64_t spanTicks)
      : FakeBackend(record), grant_(grant), span_(spanTicks) {}

  int looks = 0;

  std::optional<KeyCode> nextKey(std::chrono::milliseconds timeout, WaitKind why) override {
    ++looks;
    const std::optional<KeyCode> key = FakeBackend::nextKey(timeout, why);
    if (key) return key;
    quiet_.left = grant_;
    if (span_ != 0) {
      quiet_.ticks = &readFakeTicks;
      quiet_.sinceTicks = fakeTicks;
      quiet_.spanTicks = span_;
    }
    return std::nullopt;
  }
  QuietLooks* quietLooks() override { return &quiet_; }

 private:
  std::uint32_t grant_;
  std::uint64_t span_;
  QuietLooks quiet_;
};

struct Console : test::ConsoleOver<GrantingBackend> {
  explicit Console(std::uint32_t grant, std::uint64_t spanTicks = 0) : ConsoleOver(grant, spanTicks) {}
  int presents() const { return static_cast<int>(record.presents.size()); }
};

TEST(QuietLooks, TheGrantedLooksNeverReachTheBackendAndTheNextOneDoes) {
  Console c(5);
  for (int look = 0; look < 1 + 5; ++look) EXPECT_EQ(c.console.pollKey(), std::nullopt) << look;
  EXPECT_EQ(c.keys->looks, 1);
  EXPECT_EQ(c.presents(), 1);
  c.keys->addKeys({'a'});
  EXPECT_EQ(c.console.pollKey(), std::optional<KeyCode>('a'));
  EXPECT_EQ(c.keys->looks, 2);
  EXPECT_EQ(c.presents(), 2);
}

TEST(QuietLooks, AKeyTheConsoleHoldsComesBeforeAGrantedLook) {
  Console c(100);
  EXPECT_EQ(c.console.pollKey(), std::nullopt);  // the grant
  c.keys->addKeys({'k'});
  c.console.waitForKey();  // 'k' is held by the console now
  EXPECT_EQ(c.console.pollKey(), std::optional<KeyCode>('k'));
}

TEST(QuietLooks, AGrantWithAClockEndsWhenItsTimeIsUp) {
  fakeTicks = 1000;
  Console c(1000, 50);
  EXPECT_EQ(c.console.pollKey(), std::nullopt);  // the grant, from 1000 for 50 ticks
  fakeTicks = 1049;
  EXPECT_EQ(c.console.pollKey(), std::nullopt);
  EXPECT_EQ(c.keys->looks, 1);
  fakeTicks = 1050;
  EXPECT_EQ(c.console.pollKey(), std::nullopt);
  EXPECT_EQ(c.keys->looks, 2);
  // A reading from before the grant (another processor's clock) counts as long after it.
  fakeTicks = 999;
  EXPECT_EQ(c.console.pollKey(), std::nullopt);
  EXPECT_EQ(c.keys->looks, 3);
}

}  // namespace
}  // namespace zo::platform
