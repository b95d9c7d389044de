// The window itself under SDL's dummy video driver: key and mouse events as the keyboard and
// the mouse send them, the picture read back from the renderer at several window sizes.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <set>
#include <vector>

#include "window/frame_painter.h"
#include "window/picture_area.h"
#include "window/window_display.h"
#include "zo/platform/canvas_png.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/mouse.h"

namespace zo::platform::window {
namespace {

// Tests push events into SDL's own queue, and drain then passes them to the display in order, so
// they take the path of real input without a screen or a keyboard.
class DummyWindow : public ::testing::Test {
 protected:
  // SDL reads the drivers' names from the environment when it starts video and audio, so they must
  // be set before the display is made.
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    display_ = std::make_unique<WindowDisplay>();
  }

  // Sends the key press alone. SDL reports typed text as a separate event, so a key that types
  // needs a pushText after it.
  void pushKey(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
  }
  void pushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array; strlcpy cuts longer text and always ends it with
    // a zero.
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    SDL_PushEvent(&event);
  }
  void pushClick(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }

  // Empties the queue, including events SDL adds itself, such as those of a window resize. That is
  // why tests also call it after resizing and ignore the keys it returns.
  std::vector<KeyReport> drain() {
    std::vector<KeyReport> keys;
    SDL_Event event;
    while (SDL_PollEvent(&event)) display_->handle(event, keys);
    return keys;
  }
  // Takes the events out of the queue as drain does, so a second call sees only what was pushed
  // since.
  std::vector<KeyCode> codes() {
    std::vector<KeyCode> out;
    for (const KeyReport& key : drain()) out.push_back(key.code);
    return out;
  }

  // The picture at canvas resolution, each pixel read at the middle of where it is drawn, and
  // whether every window pixel is a PC colour (no smoothing) and black outside the picture.
  struct Sampled {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 640 x 350
    bool onlyPcColours = true;
    bool blackOutside = true;
  };
  Sampled sample() {
    Sampled s;
    const std::vector<std::uint32_t> window = display_->readPixels(s.width, s.height);
    // When nothing could be read, pixels stays empty and cannot equal an expected picture.
    if (window.empty()) return s;
    const Area area = pictureArea(s.width, s.height);
    const std::set<std::uint32_t> palette(kPcPalette.begin(), kPcPalette.end());
    // Looks at each window pixel, not just the sampled ones: smoothing would show as blended
    // colours at the edges of enlarged pixels, which the sampling further down passes by.
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        const std::uint32_t p = window[static_cast<std::size_t>(y * s.width + x)];
        if (!palette.count(p)) s.onlyPcColours = false;
        const bool inside = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
        if (!inside && p != 0) s.blackOutside = false;
      }
    }
    for (int y = 0; y < kCanvasHeight; ++y) {
      for (int x = 0; x < kCanvasWidth; ++x) {
        // The half steps to the middle of the enlarged pixel, away from edges where rounding
        // decides which neighbour is drawn. With an area 1280 wide, x = 0 reads offset 1 and x =
        // 639 reads offset 1279.
        const int wx = area.x + static_cast<int>((x + 0.5) * area.width / kCanvasWidth);
        const int wy = area.y + static_cast<int>((y + 0.5) * area.height / kCanvasHeight);
        s.pixels.push_back(window[static_cast<std::size_t>(wy * s.width + wx)]);
      }
    }
    return s;
  }

  std::unique_ptr<WindowDisplay> display_;
};

// Turns colour numbers into the RGB values that readPixels gives; the mask keeps each index within
// the 16 colours.
std::vector<std::uint32_t> rgbOf(const Frame& frame) {
  std::vector<std::uint32_t> out;
  for (const std::uint8_t index : frame) out.push_back(kPcPalette[index & 15]);
  return out;
}

// Eight events must give six keys: the text after Alt+P is dropped, and the press of Shift+A gives
// nothing because its text brings the 'A'. A key counted twice or lost would shift all the later
// indices.
TEST_F(DummyWindow, KeysArriveWithTheirLockStatesAndTextOnce) {
  pushKey(SDL_SCANCODE_F1, SDLK_F1, KMOD_NUM);
  pushKey(SDL_SCANCODE_P, SDLK_p, KMOD_LALT | KMOD_CAPS);
  pushText("p");  // what a desktop may send with Alt+P: not typed as well
  pushKey(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL);
  pushKey(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT);
  pushText("A");
  pushKey(SDL_SCANCODE_F4, SDLK_F4, KMOD_LCTRL);
  pushKey(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT);
  const std::vector<KeyReport> keys = drain();
  ASSERT_EQ(keys.size(), 6u);
  EXPECT_EQ(keys[0].code, key::F1);
  EXPECT_TRUE(keys[0].numLock);
  EXPECT_FALSE(keys[0].capsLock);
  EXPECT_EQ(keys[1].code, key::AltP);
  EXPECT_TRUE(keys[1].capsLock);
  EXPECT_EQ(keys[2].code, key::CtrlLeft);
  EXPECT_EQ(keys[3].code, 'A');
  EXPECT_EQ(keys[4].code, key::extended(97));
  EXPECT_EQ(keys[5].code, key::extended(15));
}

TEST_F(DummyWindow, F11AndAltEnterSwitchFullScreenInsteadOfGivingAKey) {
  // Compared with the state at the start, so the test holds whether the window opens full screen
  // or not. The second switch puts that state back.
  const bool before = display_->fullScreen();
  pushKey(SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE);
  EXPECT_EQ(codes(), std::vector<KeyCode>{});
  EXPECT_NE(display_->fullScreen(), before);
  pushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  EXPECT_EQ(codes(), std::vector<KeyCode>{});
  EXPECT_EQ(display_->fullScreen(), before);
}

TEST_F(DummyWindow, LeftClicksOnThePictureArriveAsCellsOnlyWhileReported) {
  Screen screen;
  display_->showText(screen);
  display_->refresh();
  int width = 0, height = 0;
  SDL_GetWindowSize(display_->sdlWindow(), &width, &height);
  // Taken from the window's actual size, so the click positions are right at whatever size it
  // opened.
  const Area area = pictureArea(width, height);
  // The middle of row 1, column 5 and of row 25, column 80.
  const auto at = [&](int row, int column, int& x, int& y) {
    // A cell is 8 by 14 canvas pixels, and 4 and 7 lead to its middle. Column 5 is at 4 * 8 + 4 =
    // 36 of 640; row 25 is at 24 * 14 + 7 = 343 of 350. Multiplying before dividing keeps the
    // integer result exact to a pixel.
    x = area.x + ((column - 1) * 8 + 4) * area.width / 640;
    y = area.y + ((row - 1) * 14 + 7) * area.height / 350;
  };
  int x = 0, y = 0;
  at(1, 5, x, y);
  pushClick(x, y);
  // This also empties the queue, so the early click cannot turn up once reporting is on.
  EXPECT_EQ(codes(), std::vector<KeyCode>{});  // not asked for
  display_->setMouseReporting(true);
  pushClick(x, y);
  pushClick(x, y, SDL_BUTTON_RIGHT);
  at(25, 80, x, y);
  pushClick(x, y);
  // Three clicks were made but two arrive: the one with the right button gives no key.
  EXPECT_EQ(codes(), (std::vector<KeyCode>{mouseClick(1, 5), mouseClick(25, 80)}));
}

TEST_F(DummyWindow, ScriptedPressesComeBackAsTheirKeys) {
  // One of each kind: function key, Alt, Ctrl, plain text, Enter, a character beyond ASCII (130 is
  // é) and an extended code.
  const std::vector<KeyCode> wanted = {key::F1,    key::AltP, key::CtrlLeft,    'x',
                                       key::Enter, 130,       key::extended(97)};
  for (const KeyCode code : wanted) ASSERT_TRUE(display_->pushPress(code)) << code;
  EXPECT_EQ(codes(), wanted);
}

TEST_F(DummyWindow, TheTextScreenFillsTheWindowSharplyAtEverySize) {
  Screen screen;
  // Neighbouring letters differ, so a picture shifted by a column cannot match: column 1 holds
  // 'B', column 26 'A' and column 80 'C'.
  for (int c = 1; c <= kColumns; ++c) screen.at(1, c) = Cell{static_cast<std::uint8_t>('A' + c % 26), 14, 1};
  // A solid block fills its cell to the edges, and the cursor stands right beside it.
  screen.at(12, 40) = Cell{0xDB, 12, 0};
  screen.cursorVisible = true;
  screen.cursorRow = 12;
  screen.cursorColumn = 41;
  display_->showText(screen);
  display_->refresh();
  Frame expected{};
  // The expected picture comes from the same painter, so this test is about the scaling and
  // placing in the window, not the shapes of the letters.
  paintText(screen, true, expected);
  // The sizes include a very wide and a very tall window, for bars at the sides or above and
  // below, and one exactly as wide as the canvas.
  for (const auto& [width, height] :
       std::vector<std::pair<int, int>>{{933, 700}, {640, 480}, {1301, 577}, {700, 1000}}) {
    SDL_SetWindowSize(display_->sdlWindow(), width, height);
    // Lets the display handle the resize events before it draws again.
    drain();
    display_->refresh();
    const Sampled s = sample();
    ASSERT_EQ(s.width, width);
    ASSERT_EQ(s.height, height);
    // Compared inside EXPECT_TRUE so that a failure prints this short message and not the contents
    // of two vectors of 224000 pixels.
    EXPECT_TRUE(s.pixels == rgbOf(expected)) << width << "x" << height << ": not the text screen";
    EXPECT_TRUE(s.onlyPcColours) << width << "x" << height << ": smoothed";
    EXPECT_TRUE(s.blackOutside) << width << "x" << height;
  }
  // Smaller than the picture's own pixels some pixels must go, but none is smoothed into grey.
  SDL_SetWindowSize(display_->sdlWindow(), 400, 300);
  drain();
  display_->refresh();
  // With 640 columns on 400 window pixels not every canvas pixel can be seen, so only the colours
  // are checked and not the picture.
  const Sampled small = sample();
  EXPECT_EQ(small.width, 400);
  EXPECT_TRUE(small.onlyPcColours);
}

TEST_F(DummyWindow, TheCanvasIsShownPixelForPixel) {
  std::string pixels(640 * 350, '\0');
  // One byte per pixel holds a colour number from 0 to 15, row by row. The colour changes every
  // three pixels across and on every row, giving slanted stripes: (3, 0) and (0, 1) are both 1. A
  // picture moved by one row differs.
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x)
      pixels[static_cast<std::size_t>(y * 640 + x)] = static_cast<char>((x / 3 + y) % 16);
  }
  display_->showCanvas(pixels);
  display_->refresh();
  // Sampled at the size the window opened with; the sampling undoes the scaling.
  const Sampled s = sample();
  std::vector<std::uint32_t> expected;
  for (const char p : pixels) expected.push_back(kPcPalette[static_cast<std::size_t>(p)]);
  EXPECT_TRUE(s.pixels == expected);
  EXPECT_TRUE(s.onlyPcColours);
}

}  // namespace
}  // namespace zo::platform::window
