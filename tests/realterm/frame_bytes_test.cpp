// What the terminal backend writes per frame of the chart, measured on a pseudo-terminal that
// runs the chart probe: the first picture, one marker move, a present with nothing changed,
// and the way back to the text screen, for each way of showing the canvas. A marker move must
// stay small (symbols: only changed cells; sixel: one picture), and nothing may be sent when
// nothing changed.

#include <gtest/gtest.h>

#include <iostream>

#include "pty_probe.h"

namespace zo::realterm::testing {
namespace {

using namespace std::chrono_literals;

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
  PtyProbe probe({"TERM=xterm-256color", "ZO201_COLORS=24bit", std::string("ZO201_GRAPHICS=") + c.graphics},
                 c.pixelWidth, c.pixelHeight);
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
