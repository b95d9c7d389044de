#pragma once
// The window itself, in the display process: the PC display scaled sharply to the largest 4:3
// area of a resizable window, the cursor blinking, full screen on Alt+Enter or F11, keys and mouse
// clicks as KeyCodes, tones through the audio device (silent without one).

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "window/display_protocol.h"
#include "window/frame_painter.h"
#include "window/sdl_keys.h"
#include "window/tone_samples.h"
#include "zo/platform/screen.h"

namespace zo::platform::window {

class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WindowDisplay {
 public:
  // Opens the window, hidden until it has a picture, and the audio device if there is one.
  // Throws WindowError with SDL's reason when there is no display to open a window on.
  WindowDisplay();
  ~WindowDisplay();
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  void showText(const Screen& screen);
  void showCanvas(std::string_view pixels);  // 640 x 350 colour indices
  void setMouseReporting(bool on) { mouse_ = on; }
  void tone(int frequencyHz, double seconds);
  void beep();

  // Handles one event of the window; the keys it gives for the program are added to `keys`.
  void handle(const SDL_Event& event, std::vector<KeyReport>& keys);
  // Pushes the events of a key script's press into SDL's queue; false when no key gives `code`.
  bool pushPress(KeyCode code);

  // Draws what changed since the last draw, and the cursor's blink when it is due.
  void refresh();
  // How long the event loop may sleep before the cursor's blink changes (negative: for ever).
  int millisecondsToNextBlink() const;

  // What the window shows now, written as an RGB PNG; false when it could not be written.
  bool writeShot(const std::filesystem::path& path);
  // The window's pixels as 0xRRGGBB, row by row, and their size.
  std::vector<std::uint32_t> readPixels(int& width, int& height);

  bool closedByUser() const { return closedByUser_; }
  SDL_Window* sdlWindow() const { return window_; }
  bool fullScreen() const;
  void toggleFullScreen();

 private:
  void draw(bool cursorOn);
  bool cursorBlinks() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  int audioRate_ = kSampleRate;

  Screen screen_;
  Frame canvas_{};
  bool graphics_ = false;
  bool hasPicture_ = false;
  bool dirty_ = false;
  bool shown_ = false;
  bool mouse_ = false;
  bool closedByUser_ = false;
  bool suppressText_ = false;  // the text input of a key already given as a KeyCode
  bool cursorOn_ = true;
  std::chrono::steady_clock::time_point blinkChanged_ = std::chrono::steady_clock::now();
  std::vector<std::uint32_t> argb_;
};

}  // namespace zo::platform::window
