/*
 * Keeps the last picture given, a text screen or a canvas of palette indexes, and draws it scaled
 * into an SDL window. The show methods just store the picture and mark it dirty; refresh() does
 * the drawing, and the caller has to call it again within millisecondsToNextBlink() for the cursor
 * to blink. Events passed to handle() become key reports, and scripted presses are pushed onto
 * SDL's own queue so that they take the same path. Tones are queued on the audio device, if one
 * could be opened.
 */
#include "window/window_display.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

#include "window/picture_area.h"
#include "window/tone_samples.h"
#include "zo/platform/canvas_png.h"
#include "zo/platform/mouse.h"

namespace zo::platform::window {
namespace {

using Clock = std::chrono::steady_clock;

// The PC's cursor blinks every 16 frames of its 60 Hz screen: 8 frames on, 8 off.
constexpr auto kBlinkHalfPeriod = std::chrono::microseconds(133333);
constexpr double kBeepSeconds = 0.25;
constexpr int kBeepHz = 800;
constexpr double kMostQueuedSeconds = 2.0;  // a burst of tones beyond this is dropped, not queued

// The window's first size: twice the 350 lines, at 4:3, smaller on a small screen.
constexpr int kFirstHeight = 700;

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

}  // namespace

WindowDisplay::WindowDisplay() : argb_(static_cast<std::size_t>(kCanvasWidth * kCanvasHeight)) {
  // Without this hint SDL catches SIGINT and SIGTERM and turns them into quit events, and a
  // SIGTERM would no longer end the process by itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, "ZO201");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw WindowError(sdlError("open the display"));
  int height = kFirstHeight;
  SDL_Rect usable{};
  // A usable height of 720 gives a window 720 - 60 = 660 high; 240 is the floor, the same as the
  // minimum size set below.
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < height + 60)
    height = std::max(240, usable.h - 60);
  // 700 * 4 / 3 is cut to 933, so one is added and pictureArea() chooses the width from 934.
  const int width = pictureArea(height * 4 / 3 + 1, height).width;
  window_ = SDL_CreateWindow("ZO201", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    // The reason is copied before the cleanup, whose SDL calls could replace it. A constructor
    // that throws gets no destructor call, so each failure has to undo by hand what was made
    // before it.
    const std::string reason = sdlError("open a window");
    SDL_Quit();
    throw WindowError(reason);
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ != nullptr)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kCanvasWidth, kCanvasHeight);
  if (texture_ == nullptr) {
    const std::string reason = sdlError("draw in the window");
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
    throw WindowError(reason);
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_StartTextInput();

  // Sound is a nicety: without a device the tones are silent.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    // Just the rate may differ from the one asked for; SDL converts the format and channels
    // itself. The samples therefore stay mono and 16-bit but have to be made at audioRate_.
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audio_ != 0) {
      audioRate_ = have.freq;
      // SDL opens a device paused, and queued tones would stay silent without this.
      SDL_PauseAudioDevice(audio_, 0);
    }
  }
}

// Taken down in the reverse order of making, since the texture belongs to the renderer and the
// renderer to the window.
WindowDisplay::~WindowDisplay() {
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void WindowDisplay::showText(const Screen& screen) {
  // An equal screen needs no drawing unless a canvas is showing. Without hasPicture_, a first
  // screen equal to the initial screen_ would be skipped and the window would stay hidden.
  if (!graphics_ && hasPicture_ && screen == screen_) return;
  // The cursor shows at once where it moved, as the PC's does when it is set.
  if (screen.cursorRow != screen_.cursorRow || screen.cursorColumn != screen_.cursorColumn ||
      screen.cursorVisible != screen_.cursorVisible) {
    cursorOn_ = true;
    blinkChanged_ = Clock::now();
  }
  screen_ = screen;
  graphics_ = false;
  hasPicture_ = true;
  dirty_ = true;
}

void WindowDisplay::showCanvas(std::string_view pixels) {
  // The copy below relies on equal lengths; a payload of another length is dropped and the old
  // picture stays.
  if (pixels.size() != canvas_.size()) return;
  std::copy(pixels.begin(), pixels.end(), reinterpret_cast<char*>(canvas_.data()));
  graphics_ = true;
  hasPicture_ = true;
  dirty_ = true;
}

void WindowDisplay::tone(int frequencyHz, double seconds) {
  if (audio_ == 0) return;
  const std::vector<std::int16_t> samples = squareWave(frequencyHz, seconds, audioRate_);
  if (samples.empty()) return;
  // Two bytes a sample: at 44100 samples a second, 88200 queued bytes are one second. The limit is
  // tested before the new tone is added, so the queue can pass it by the length of one tone.
  const double queued = SDL_GetQueuedAudioSize(audio_) / (2.0 * audioRate_);
  if (queued > kMostQueuedSeconds) return;
  SDL_QueueAudio(audio_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
}

void WindowDisplay::beep() { tone(kBeepHz, kBeepSeconds); }

bool WindowDisplay::fullScreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowDisplay::toggleFullScreen() {
  SDL_SetWindowFullscreen(window_, fullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  dirty_ = true;
}

void WindowDisplay::handle(const SDL_Event& event, std::vector<KeyReport>& keys) {
  switch (event.type) {
    case SDL_QUIT:
      closedByUser_ = true;
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closedByUser_ = true;
      dirty_ = true;  // resized, exposed, shown: draw again
      return;
    case SDL_KEYDOWN: {
      const KeyDown key{event.key.keysym.scancode, event.key.keysym.sym, event.key.keysym.mod};
      if (isFullScreenToggle(key)) {
        // A held key repeats, and each repeat would switch the mode back and forth; repeats are
        // swallowed without toggling.
        if (event.key.repeat == 0) toggleFullScreen();
        suppressText_ = true;
        return;
      }
      const std::optional<KeyCode> code = keyCodeOf(key);
      // A press that gave a code must not type as well, so the text input that may follow it is
      // dropped. A press without a code clears the flag and lets its text through.
      suppressText_ = code.has_value();
      if (code)
        keys.push_back(KeyReport{*code, (key.modifiers & KMOD_CAPS) != 0, (key.modifiers & KMOD_NUM) != 0});
      return;
    }
    case SDL_TEXTINPUT: {
      if (suppressText_) return;
      // Text events carry no modifiers, unlike key presses, so the lock states are those at the
      // time of handling.
      const SDL_Keymod mod = SDL_GetModState();
      for (const KeyCode code : keyCodesOfText(event.text.text))
        keys.push_back(KeyReport{code, (mod & KMOD_CAPS) != 0, (mod & KMOD_NUM) != 0});
      return;
    }
    case SDL_MOUSEBUTTONDOWN: {
      // A click counts while mouse reporting is on, for the left button, and not when SDL made it
      // from a touch.
      if (!mouse_ || event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
        return;
      int width = 0, height = 0;
      // Mouse positions come in window coordinates, so the window's size is used here. draw()
      // works with the renderer's output size, which can be larger on a high-DPI screen. A click
      // beside the picture finds no cell and is ignored.
      SDL_GetWindowSize(window_, &width, &height);
      if (const auto cell = cellAt(pictureArea(width, height), event.button.x, event.button.y)) {
        const SDL_Keymod mod = SDL_GetModState();
        keys.push_back(
            KeyReport{mouseClick(cell->row, cell->column), (mod & KMOD_CAPS) != 0, (mod & KMOD_NUM) != 0});
      }
      return;
    }
    default:
      return;
  }
}

// Queues the events of one press and returns before they take effect; keys appear once the caller
// has passed the events to handle(). False means that no key gives the code, and then nothing was
// queued.
bool WindowDisplay::pushPress(KeyCode code) {
  SDL_Event event{};
  if (isMouseClick(code)) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const Area area = pictureArea(width, height);
    // The middle of the cell, in window coordinates.
    const int x = ((mouseColumnOf(code) - 1) * kCellWidth + kCellWidth / 2) * area.width / kCanvasWidth;
    // Multiplied before dividing, as area.height / kCanvasHeight alone would be cut to a whole
    // number. Aiming at the middle leaves room for the rounding.
    const int y = ((mouseRowOf(code) - 1) * kCellHeight + kCellHeight / 2) * area.height / kCanvasHeight;
    // The zeroed event does not carry the touch id, so handle() accepts it. With mouse reporting
    // off it is ignored like a real click.
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = SDL_GetWindowID(window_);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    event.button.x = area.x + x;
    event.button.y = area.y + y;
    SDL_PushEvent(&event);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    return true;
  }
  const std::optional<ScriptedPress> press = pressFor(code);
  if (!press) return false;
  if (press->key) {
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(window_);
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = press->key->scancode;
    event.key.keysym.sym = press->key->keycode;
    event.key.keysym.mod = press->key->modifiers;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    return true;
  }
  // A typed character: the key's own press types nothing that the window takes.
  event.type = SDL_KEYDOWN;
  event.key.windowID = SDL_GetWindowID(window_);
  // This press is there to clear suppressText_: after a scripted key with a code the flag is still
  // set, and handle() would drop the text pushed next.
  event.key.keysym.scancode = SDL_SCANCODE_UNKNOWN;
  SDL_PushEvent(&event);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = SDL_GetWindowID(window_);
  std::snprintf(text.text.text, sizeof text.text.text, "%s", press->text.c_str());
  SDL_PushEvent(&text);
  return true;
}

bool WindowDisplay::cursorBlinks() const { return !graphics_ && hasPicture_ && screen_.cursorVisible; }

// Gives -1 when no blink is due. Rounded up, so that a half period just begun gives 134 and the
// caller wakes after the change is due, not just before it; an overdue change gives 0.
int WindowDisplay::millisecondsToNextBlink() const {
  if (!cursorBlinks()) return -1;
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(blinkChanged_ + kBlinkHalfPeriod - Clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

void WindowDisplay::refresh() {
  if (cursorBlinks() && Clock::now() >= blinkChanged_ + kBlinkHalfPeriod) {
    cursorOn_ = !cursorOn_;
    // Counted from now rather than from the time it was due, so a late call makes one change and
    // no burst to catch up.
    blinkChanged_ = Clock::now();
    dirty_ = true;
  }
  if (!dirty_ || !hasPicture_) return;
  draw(cursorOn_);
  SDL_RenderPresent(renderer_);
  dirty_ = false;
  // Shown after the first picture is drawn, so that no empty window appears.
  if (!shown_) {
    SDL_ShowWindow(window_);
    shown_ = true;
  }
}

// Draws into the back buffer without presenting it, which is left to the caller so that
// readPixels() can read in between.
void WindowDisplay::draw(bool cursorOn) {
  Frame text;
  const Frame* frame = &canvas_;
  if (!graphics_) {
    paintText(screen_, cursorOn, text);
    frame = &text;
  }
  // The low four bits choose one of 16 colours, so a stray high bit cannot index past them; the
  // top byte makes the pixel opaque.
  for (std::size_t i = 0; i < frame->size(); ++i) argb_[i] = 0xFF000000u | kPcPalette[(*frame)[i] & 15];
  SDL_UpdateTexture(texture_, nullptr, argb_.data(), kCanvasWidth * 4);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const Area area = pictureArea(width, height);
  const SDL_Rect target{area.x, area.y, area.width, area.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clearing to black paints the borders where the window's shape differs from the picture's.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
}

std::vector<std::uint32_t> WindowDisplay::readPixels(int& width, int& height) {
  width = height = 0;
  if (!hasPicture_) return {};
  // Drawn again just before reading, with the cursor in its bright half, so a shot is the same
  // picture whatever the blink's phase.
  draw(true);
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // Read before presenting, since the back buffer's contents are not kept reliably afterwards.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0) {
    width = height = 0;
    return {};
  }
  SDL_RenderPresent(renderer_);
  // The window now shows the cursor lit. If the blink is in its dark half, the next refresh() has
  // to draw again.
  dirty_ = !cursorOn_;
  for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

bool WindowDisplay::writeShot(const std::filesystem::path& path) {
  int width = 0, height = 0;
  const std::vector<std::uint32_t> pixels = readPixels(width, height);
  if (pixels.empty()) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Made before setjmp(), so that a jump back from libpng does not skip its destructor.
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  volatile bool written = false;  // read again after a longjmp from libpng
  // libpng reports an error by jumping back to this test with a nonzero value, which skips the
  // writing and leaves written false.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
        // A pixel 0x12AB34 is stored as the bytes 0x12, 0xAB, 0x34: red, green, blue.
        row[static_cast<std::size_t>(x * 3)] = static_cast<png_byte>(p >> 16);
        row[static_cast<std::size_t>(x * 3 + 1)] = static_cast<png_byte>(p >> 8);
        row[static_cast<std::size_t>(x * 3 + 2)] = static_cast<png_byte>(p);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  // Closing writes out the last buffered bytes and can fail on a full disk, so it counts towards
  // success. A file that is not complete is removed.
  const bool closed = std::fclose(file) == 0;
  const bool ok = written && closed;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace zo::platform::window
