// What the terminal backend writes per frame of the chart, measured on a pseudo-terminal that
// runs the chart probe: the first picture, one marker move, a present with nothing changed,
// and the way back to the text screen, for each way of showing the canvas. A marker move must
// stay small (symbols: only changed cells; sixel: one picture), and nothing may be sent when
// nothing changed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "x_session.h"

namespace zo::realterm::testing {
namespace {

using namespace std::chrono_literals;

extern "C" char** environ;

class PtyProbe {
 public:
  PtyProbe(const std::string& graphics, int pixelWidth, int pixelHeight) {
    char pattern[] = "/tmp/zo-realterm-pty-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return;
    dir_ = pattern;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view entry(*e);
      if (entry.rfind("TMUX", 0) == 0 || entry.rfind("ZO201_", 0) == 0 || entry.rfind("TERM=", 0) == 0)
        continue;
      env.emplace_back(entry);
    }
    env.push_back("TERM=xterm-256color");
    env.push_back("ZO201_COLORS=24bit");
    env.push_back("ZO201_GRAPHICS=" + graphics);
    env.push_back("ZO_PROBE_STATE=" + dir_ + "/state");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = ZO_REALTERM_PROBE;
    char* argv[] = {program.data(), nullptr};
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    size.ws_xpixel = static_cast<unsigned short>(pixelWidth);
    size.ws_ypixel = static_cast<unsigned short>(pixelHeight);
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      ::execve(argv[0], argv, envp.data());
      ::_exit(127);
    }
  }
  ~PtyProbe() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  PtyProbe(const PtyProbe&) = delete;
  PtyProbe& operator=(const PtyProbe&) = delete;

  bool started() const { return pid_ > 0 && master_ >= 0; }

  // Sends `keys`, then collects what the program writes until it notes `state` and has been
  // quiet for a while. Empty optional when the state never came.
  std::optional<std::string> step(const std::string& keys, const std::string& state) {
    if (!keys.empty() && !send(keys)) return std::nullopt;
    std::string out;
    auto quietSince = std::chrono::steady_clock::now();
    const bool reached = waitUntil(
        [&] {
          pollfd p{master_, POLLIN, 0};
          while (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN) != 0) {
            char buffer[65536];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
            quietSince = std::chrono::steady_clock::now();
          }
          return readText(dir_ + "/state") == state + "\n" &&
                 std::chrono::steady_clock::now() - quietSince > 150ms;
        },
        10s);
    if (!reached) return std::nullopt;
    return out;
  }

  bool send(const std::string& keys) {
    return ::write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }

  int exitStatus() {
    int status = 0;
    const bool ended = waitUntil(
        [&] {
          drain();
          return ::waitpid(pid_, &status, WNOHANG) == pid_;
        },
        10s);
    if (!ended) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Reads what is left so the program is never blocked on a full terminal.
  void drain() {
    char buffer[65536];
    pollfd p{master_, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0 && ::read(master_, buffer, sizeof buffer) > 0) {
    }
  }

 private:
  std::string dir_;
  int master_ = -1;
  pid_t pid_ = -1;
};

struct FrameCase {
  const char* name;
  const char* graphics;
  int pixelWidth, pixelHeight;  // the text area the kernel reports (0: not known)
  bool pixels;                  // shown as sixel or kitty pixels
  int scale = 1;                // of the sixel picture
};

class FrameBytes : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameBytes, AMarkerMoveStaysSmallAndAnUnchangedChartSendsNothing) {
  const FrameCase& c = GetParam();
  PtyProbe probe(c.graphics, c.pixelWidth, c.pixelHeight);
  ASSERT_TRUE(probe.started());
  ASSERT_TRUE(probe.step("", "text-before"));
  const auto first = probe.step("g", "chart 630 1");
  ASSERT_TRUE(first);
  const auto move = probe.step("\x1b[D", "chart 627 2");
  ASSERT_TRUE(move);
  const auto unchanged = probe.step("n", "chart 627 3");
  ASSERT_TRUE(unchanged);
  const auto leave = probe.step("\x1b", "text-after");
  ASSERT_TRUE(leave);
  std::cout << "[ frames   ] " << c.name << ": first chart " << first->size() << " bytes, marker move "
            << move->size() << ", unchanged " << unchanged->size() << ", back to text " << leave->size()
            << "\n";
  RecordProperty("first_chart_bytes", static_cast<int>(first->size()));
  RecordProperty("marker_move_bytes", static_cast<int>(move->size()));

  EXPECT_EQ(*unchanged, "") << "a present with nothing drawn since sent bytes";
  const bool sixel = std::string_view(c.graphics) == "sixel";
  const bool kitty = std::string_view(c.graphics) == "kitty";
  EXPECT_EQ(first->find("\x1bP") != std::string::npos, sixel && c.pixels);
  EXPECT_EQ(move->find("\x1bP") != std::string::npos, sixel && c.pixels);
  EXPECT_EQ(move->find("\x1b[2J"), std::string::npos) << "a marker move cleared the screen";
  if (c.pixels) {
    EXPECT_LT(move->size(), 16000u * static_cast<unsigned>(c.scale));  // one picture, run-length coded
  } else {
    EXPECT_LT(move->size() * 10, first->size()) << "symbols re-sent more than the changed cells";
  }
  if (sixel) {
    EXPECT_NE(leave->find("\x1b[2J"), std::string::npos);
  }
  if (kitty) {
    EXPECT_NE(leave->find("\x1b_Ga=d,d=I,i=201"), std::string::npos);
  }
  EXPECT_NE(leave->find("BACK"), std::string::npos);
  ASSERT_TRUE(probe.send("\x1b"));
  EXPECT_EQ(probe.exitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(Protocols, FrameBytes,
                         ::testing::Values(FrameCase{"Symbols", "symbols", 0, 0, false},
                                           FrameCase{"SixelAreaUnknown", "sixel", 0, 0, true},
                                           FrameCase{"Sixel800x500", "sixel", 800, 500, true},
                                           FrameCase{"SixelScale2", "sixel", 1280, 700, true, 2},
                                           // xterm's own font: a picture smaller than the canvas.
                                           FrameCase{"SixelAreaSmaller", "sixel", 480, 325, true},
                                           FrameCase{"SixelAreaTooSmall", "sixel", 240, 175, false},
                                           FrameCase{"Kitty", "kitty", 0, 0, true}),
                         [](const ::testing::TestParamInfo<FrameCase>& item) {
                           return std::string(item.param.name);
                         });

}  // namespace
}  // namespace zo::realterm::testing
