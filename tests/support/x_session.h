#pragma once
// A private X server (Xvfb) with one xterm running a command, for tests that look at the real
// pixels a terminal draws: screenshots of the root window, keys typed through the X server.
// Both processes are ended when the object goes, on every path.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zo::realterm::testing {

// What is missing to run these tests (empty when Xvfb, xterm, xwd and xdotool are all there).
std::string missingXTools();

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

class XTermSession {
 public:
  // Starts Xvfb on a free display from :90 upward (screen width x height, 24 bits) and an xterm
  // with `xtermOptions` running `shellCommand` through /bin/sh, 80 x 25 at the top left unless
  // the options hold a -geometry.
  XTermSession(const std::vector<std::string>& xtermOptions, const std::string& shellCommand,
               int screenWidth = 1280, int screenHeight = 1024);
  ~XTermSession();
  XTermSession(const XTermSession&) = delete;
  XTermSession& operator=(const XTermSession&) = delete;

  bool started() const { return xterm_ > 0; }
  const std::string& display() const { return display_; }
  const std::string& directory() const { return directory_; }
  std::string log() const;  // what Xvfb and xterm wrote on their error output

  std::optional<RgbImage> screenshot();
  // Screenshots until `done` holds for one, at most `limit`; the last one taken, also kept
  // for a person to look at (keepShot, named after `prefix`).
  RgbImage shootUntil(const std::function<bool(const RgbImage&)>& done, std::chrono::milliseconds limit,
                      const std::string& prefix);
  std::optional<WindowGeometry> xtermWindow();
  bool key(const std::string& keyName);  // an X key name, e.g. "Right" or "Escape"
  bool xtermRunning();
  // What `command` (run through the shell on this display) writes on its standard output.
  std::string run(const std::string& command);

 private:
  void stop(pid_t& pid);

  std::string directory_;
  std::string display_;
  pid_t xvfb_ = -1;
  pid_t xterm_ = -1;
};

// Decodes an X window dump (xwd) of 24 or 32 bits per pixel in TrueColor.
std::optional<RgbImage> decodeXwd(const std::string& bytes);

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
std::string readText(const std::string& path);

// With ZO_REALTERM_SHOTS naming a folder, writes `shot` there as <prefix>-<n>.ppm, for a
// person to look at after a failure; otherwise does nothing.
void keepShot(const RgbImage& shot, const std::string& prefix);

}  // namespace zo::realterm::testing
