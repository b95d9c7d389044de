// The display process's messages, and which display a program chooses.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "program/display_choice.h"
#include "test_name.h"
#include "window/display_protocol.h"

namespace zo::platform::window {
namespace {

using std::chrono::milliseconds;

// Owns both ends of a connected local stream, so a test can send on one and receive on the other.
// An end that is not open is held as -1.
class SocketPair {
 public:
  // EXPECT, since a fatal assertion returns from its function and cannot be used in a constructor.
  SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends_), 0); }
  ~SocketPair() {
    // An end already closed by closeB is skipped: its number may belong to another descriptor by
    // now.
    if (ends_[0] >= 0) ::close(ends_[0]);
    if (ends_[1] >= 0) ::close(ends_[1]);
  }
  int a() const { return ends_[0]; }
  int b() const { return ends_[1]; }
  void closeB() {
    ::close(ends_[1]);
    ends_[1] = -1;
  }

 private:
  int ends_[2] = {-1, -1};
};

TEST(DisplayProtocol, AScreenCrossesWhole) {
  Screen screen;
  // Opposite corners with different contents, so a screen cut short or with rows and columns mixed
  // up does not compare equal.
  screen.at(1, 1) = Cell{0xDB, 14, 1};
  screen.at(25, 80) = Cell{'Z', 15, 4};
  screen.cursorRow = 7;
  screen.cursorColumn = 33;
  screen.cursorVisible = true;
  screen.cursorShape = {1, 7};
  SocketPair pair;
  // Sending and receiving share this thread, so the message has to fit the socket's buffer, or the
  // send would block with nobody reading.
  ASSERT_TRUE(sendMessage(pair.a(), MessageType::ShowText, encodeScreen(screen)));
  bool closed = false;
  const std::optional<Message> got = receiveMessage(pair.b(), milliseconds(1000), closed);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->type, MessageType::ShowText);
  EXPECT_EQ(decodeScreen(got->payload), std::optional<Screen>(screen));
  // A payload that cannot be a screen decodes to nothing, not to a partly filled one.
  EXPECT_EQ(decodeScreen("short"), std::nullopt);
}

TEST(DisplayProtocol, ACanvasLargerThanTheSocketBufferArrivesInOrderWithTheNextMessage) {
  SocketPair pair;
  std::string pixels(640 * 350, '\0');
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<char>(i % 16);
  // The canvas is 640 * 350 = 224000 bytes. The sender needs its own thread because it may block
  // until the receiver below has drained part of them.
  std::thread sender([&] {
    sendMessage(pair.a(), MessageType::ShowCanvas, pixels);
    // The code 15104 is 59 * 256, too large for one byte, and the two lock states differ, so
    // swapping them would be noticed.
    sendMessage(pair.a(), MessageType::Key, encodeKey({15104, true, false}));
  });
  bool closed = false;
  const std::optional<Message> canvas = receiveMessage(pair.b(), milliseconds(5000), closed);
  const std::optional<Message> key = receiveMessage(pair.b(), milliseconds(5000), closed);
  // Joined before the assertion: a failing ASSERT returns at once, and destroying a thread that is
  // still joinable ends the process.
  sender.join();
  ASSERT_TRUE(canvas && key);
  EXPECT_EQ(canvas->payload, pixels);
  const KeyReport report = decodeKey(key->payload);
  EXPECT_EQ(report.code, 15104);
  EXPECT_TRUE(report.capsLock);
  EXPECT_FALSE(report.numLock);
}

TEST(DisplayProtocol, WaitingEndsWithNothingAfterTheTimeOrWhenTheOtherEndIsGone) {
  SocketPair pair;
  bool closed = false;
  // Both waits return nothing; only the closed flag tells a timeout from an end that is gone.
  EXPECT_EQ(receiveMessage(pair.b(), milliseconds(20), closed), std::nullopt);
  EXPECT_FALSE(closed);
  pair.closeB();
  EXPECT_EQ(receiveMessage(pair.a(), milliseconds(1000), closed), std::nullopt);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(sendMessage(pair.a(), MessageType::Beep));  // no SIGPIPE either
}

// What the choice depends on, and the expected result. In the three pointers nullptr stands for a
// variable that is not set, which differs from one set to "".
struct ChoiceCase {
  std::string name;
  const char* setting;
  bool terminal;
  const char* x11;
  const char* wayland;
  DisplayKind kind;
};

// The rows follow the precedence: a setting by name wins, then a terminal, then an X or Wayland
// desktop. With none of these the answer is still Terminal. An empty value counts as not set, both
// for the setting and for X.
const ChoiceCase kChoices[] = {
    {"headless when asked", "headless", false, ":0", nullptr, DisplayKind::Headless},
    {"window when asked", "window", true, nullptr, nullptr, DisplayKind::Window},
    {"terminal when asked", "terminal", false, ":0", nullptr, DisplayKind::Terminal},
    {"a terminal by default", nullptr, true, ":0", nullptr, DisplayKind::Terminal},
    {"no terminal on X", nullptr, false, ":0", nullptr, DisplayKind::Window},
    {"no terminal on Wayland", nullptr, false, nullptr, "wayland-0", DisplayKind::Window},
    {"an empty setting is none", "", false, ":1", nullptr, DisplayKind::Window},
    {"no terminal and no desktop: the terminal's own error", nullptr, false, "", nullptr,
     DisplayKind::Terminal},
};

class DisplayChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(DisplayChoice, FollowsTheSettingThenTheSituation) {
  const ChoiceCase& c = GetParam();
  EXPECT_EQ(chooseDisplay({c.setting, c.terminal, c.x11, c.wayland}), c.kind);
}

INSTANTIATE_TEST_SUITE_P(Situations, DisplayChoice, ::testing::ValuesIn(kChoices),
                         test::nameBy(&ChoiceCase::name));

}  // namespace
}  // namespace zo::platform::window
