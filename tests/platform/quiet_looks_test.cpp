// The looks at the keyboard the console answers by itself, as a backend grants them: none of
// them reaches the backend, a key the console already holds still comes first, and a grant
// with a clock ends when its time is up.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "zo/platform/console_backend.h"
#include "zo/platform/text_console.h"

namespace zo::platform {
namespace {

std::uint64_t fakeTicks = 0;
std::uint64_t readFakeTicks() { return fakeTicks; }

// Finds nothing at every look (but for the keys it is given) and grants `grant` quiet looks
// after each look that found nothing. It takes nothing back when called, so that the console's
// own part is what the tests see.
class GrantingBackend final : public ConsoleBackend {
 public:
  struct Calls {
    int presents = 0;
    int looks = 0;
  };
  GrantingBackend(Calls& calls, std::uint32_t grant, std::uint64_t spanTicks)
      : calls_(calls), grant_(grant), span_(spanTicks) {}

  std::optional<KeyCode> key;  // given to the next look or wait

  void present(const Screen&, const GraphicsCanvas*, WaitKind) override { ++calls_.presents; }
  std::optional<KeyCode> nextKey(std::chrono::milliseconds, WaitKind) override {
    ++calls_.looks;
    if (key) return std::exchange(key, std::nullopt);
    quiet_.left = grant_;
    if (span_ != 0) {
      quiet_.ticks = &readFakeTicks;
      quiet_.sinceTicks = fakeTicks;
      quiet_.spanTicks = span_;
    }
    return std::nullopt;
  }
  QuietLooks* quietLooks() override { return &quiet_; }
  void tone(int, double) override {}
  void beep() override {}
  double now() override { return 0; }
  void sleepFor(double) override {}
  void event(std::string_view, std::string_view) override {}
  void suspend() override {}
  void resume() override {}
  void prepareForSwitch() override {}
  void shutdown() override {}

 private:
  Calls& calls_;
  std::uint32_t grant_;
  std::uint64_t span_;
  QuietLooks quiet_;
};

struct Console {
  Console(std::uint32_t grant, std::uint64_t spanTicks = 0) {
    auto owned = std::make_unique<GrantingBackend>(calls, grant, spanTicks);
    backend = owned.get();
    console = std::make_unique<TextConsole>(std::move(owned));
  }
  GrantingBackend::Calls calls;
  GrantingBackend* backend = nullptr;
  std::unique_ptr<TextConsole> console;
};

TEST(QuietLooks, TheGrantedLooksNeverReachTheBackendAndTheNextOneDoes) {
  Console c(5);
  for (int look = 0; look < 1 + 5; ++look) EXPECT_EQ(c.console->pollKey(), std::nullopt) << look;
  EXPECT_EQ(c.calls.looks, 1);
  EXPECT_EQ(c.calls.presents, 1);
  c.backend->key = 'a';
  EXPECT_EQ(c.console->pollKey(), std::optional<KeyCode>('a'));
  EXPECT_EQ(c.calls.looks, 2);
  EXPECT_EQ(c.calls.presents, 2);
}

TEST(QuietLooks, AKeyTheConsoleHoldsComesBeforeAGrantedLook) {
  Console c(100);
  EXPECT_EQ(c.console->pollKey(), std::nullopt);  // the grant
  c.backend->key = 'k';
  c.console->waitForKey();  // 'k' is held by the console now
  EXPECT_EQ(c.console->pollKey(), std::optional<KeyCode>('k'));
}

TEST(QuietLooks, AGrantWithAClockEndsWhenItsTimeIsUp) {
  fakeTicks = 1000;
  Console c(1000, 50);
  EXPECT_EQ(c.console->pollKey(), std::nullopt);  // the grant, from 1000 for 50 ticks
  fakeTicks = 1049;
  EXPECT_EQ(c.console->pollKey(), std::nullopt);
  EXPECT_EQ(c.calls.looks, 1);
  fakeTicks = 1050;
  EXPECT_EQ(c.console->pollKey(), std::nullopt);
  EXPECT_EQ(c.calls.looks, 2);
  // A reading from before the grant (another processor's clock) counts as long after it.
  fakeTicks = 999;
  EXPECT_EQ(c.console->pollKey(), std::nullopt);
  EXPECT_EQ(c.calls.looks, 3);
}

}  // namespace
}  // namespace zo::platform
