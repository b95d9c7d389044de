/*
 * Runs a private X server with one terminal on it and turns what the terminal draws into RGB
 * pixels. The constructor makes a temporary directory, picks a free display under a lock shared
 * between processes, waits until the server reports that number and then starts xterm; the later
 * calls run command-line tools with DISPLAY set to that server. A screenshot goes from xwd into a
 * file of the directory and from there through the dump decoder. Wherever the constructor gives up
 * early, xterm_ stays at -1, so started() has to be asked before the session is used.
 */
#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "file_bytes.h"
#include "shell_command.h"

extern char** environ;

namespace zo::realterm::testing {
namespace {

using namespace std::chrono_literals;

// `command -v` is built into the shell, hence the call through system(). The name goes into the
// line unquoted, so it has to be a plain word.
bool onPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Makes one shell word of any text: a single quote inside closes the quoted part, adds an escaped
// quote and opens it again, so it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Holds an exclusive lock shared by every test process while it picks a display number and
// starts its server there, so that parallel tests never race for one display.
class DisplayChoiceLock {
 public:
  // The lock belongs to the open file, which children share. Without O_CLOEXEC the server started
  // under the lock would inherit the descriptor and keep the lock for as long as it lives.
  DisplayChoiceLock() : fd_(::open("/tmp/zo-realterm-displays.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    // Blocks until the present holder lets go. If the file could not be opened, the choice goes on
    // without a lock.
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~DisplayChoiceLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  // A copy would close the same descriptor a second time.
  DisplayChoiceLock(const DisplayChoiceLock&) = delete;
  DisplayChoiceLock& operator=(const DisplayChoiceLock&) = delete;

 private:
  int fd_;
};

// Starts `argv` with its error output (and standard output) appended to `logPath`, DISPLAY set
// to `display`, and `extraFd` (if not -1) as its descriptor 3; returns its process id, or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::string& logPath, const std::string& display,
            int extraFd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Appending lets the server and each xterm attempt share one log without overwriting each other.
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The duplicate on 3 does not carry the close-on-exec flag, so it outlives the exec although the
  // pipe was opened with O_CLOEXEC.
  if (extraFd >= 0) posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
  std::vector<std::string> env;
  // An inherited DISPLAY is dropped, so the child sees either the one given here or none at all.
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string_view(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
  }
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The pointers lead into the strings of `env`, so they are taken only after its last push_back,
  // which could have moved them.
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  // Looks the program up in PATH and returns an error number, 0 for success, instead of setting
  // errno.
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

// What the server writes on its display descriptor once it listens (its display number), read
// for at most `limit`; empty if it ended or said nothing.
std::string readDisplayNumber(int fd, std::chrono::milliseconds limit) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The number counts as complete only with its newline; it may arrive in several reads.
  while (text.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    // Waits just for the time that is left, so several short reads together still keep to `limit`.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // Zero means that no write end is open any more, so the server has ended. This works because
    // the constructor closes its own copy before reading; otherwise the wait would last the whole
    // limit.
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// With WNOHANG, waitpid returns 0 while the child lives. Once the child has ended, the same call
// reaps it, and later calls fail and give false too. It works only for children of this process.
bool running(pid_t pid) {
  if (pid <= 0) return false;
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) == 0;
}

// Puts four bytes together from the most significant down: 00 00 00 07 read as big-endian and 07
// 00 00 00 read as little-endian both give 7. The caller makes sure that at + 3 is inside `bytes`.
std::uint32_t word(const std::string& bytes, std::size_t at, bool bigEndian) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(bigEndian ? i : 3 - i)]);
    v = v << 8 | b;
  }
  return v;
}

// Counts the zero bits below the mask: 0xFF00 gives 8. A zero mask gives 0; without that test the
// loop would not end.
int shiftOf(std::uint32_t mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1u) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

std::string missingXTools() {
  std::string missing;
  for (const char* tool : {"Xvfb", "xterm", "xwd", "xdotool"}) {
    if (!onPath(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
  }
  return missing;
}

std::string readText(const std::string& path) { return test::fileBytes(path); }

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // `done` is asked before the clock, so it runs at least once even with a limit of zero. The wait
  // can overrun the limit by one sleep and the time `done` itself takes.
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(30ms);
  }
}

XTermSession::XTermSession(const std::vector<std::string>& xtermOptions, const std::string& shellCommand,
                           int screenWidth, int screenHeight) {
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char pattern[] = "/tmp/zo-realterm-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return;
  directory_ = pattern;
  const std::string logPath = directory_ + "/x.log";
  const std::string screen = std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
  // A display number nobody holds. Within this suite the lock keeps two tests from racing for
  // one; against other servers, only the one that gets the number writes it on its display
  // descriptor, the other ends, and the next number is tried.
  const DisplayChoiceLock choosing;
  for (int number = 90; number < 200 && xvfb_ <= 0; ++number) {
    const std::string n = std::to_string(number);
    // A lock file or socket marks a display as taken, or left behind by a server that died;
    // skipping it saves starting a server there.
    if (std::filesystem::exists("/tmp/.X" + n + "-lock") || std::filesystem::exists("/tmp/.X11-unix/X" + n))
      continue;
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    // Descriptor 3 is where spawn puts the write end of the pipe, so the number after -displayfd
    // must match it.
    pid_t pid = spawn({"Xvfb", ":" + n, "-screen", "0", screen, "-nolisten", "tcp", "-br", "-displayfd", "3"},
                      logPath, "", ready[1]);
    ::close(ready[1]);
    // The server counts as up when it was started, wrote exactly the number asked for and is still
    // alive. An empty answer makes atoi give 0, which matches no number from 90 up.
    const bool up = pid > 0 && std::atoi(readDisplayNumber(ready[0], 10s).c_str()) == number && running(pid);
    ::close(ready[0]);
    if (up) {
      xvfb_ = pid;
      display_ = ":" + n;
    } else {
      // Also reaps a server that ended by itself; after a failed start, with pid -1, it does
      // nothing.
      stop(pid);
    }
  }
  if (xvfb_ <= 0) return;
  std::vector<std::string> argv = {"xterm"};
  argv.insert(argv.end(), xtermOptions.begin(), xtermOptions.end());
  // 80 x 25 at the top left unless the options say another size.
  if (std::find(xtermOptions.begin(), xtermOptions.end(), "-geometry") == xtermOptions.end())
    argv.insert(argv.end(), {"-geometry", "80x25+0+0"});
  // xterm takes everything after -e as the command to run, so these come last, behind the options
  // and the geometry.
  argv.insert(argv.end(), {"-e", "/bin/sh", "-c", shellCommand});
  // Under load an xterm started right after its server reported ready now and then ends with
  // "Can't open display"; a fresh xterm on the same server then comes up.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    xterm_ = spawn(argv, logPath, display_);
    if (xterm_ <= 0) return;
    // Ends early when xterm dies, so a failed start costs little time before the next attempt.
    waitUntil([&] { return xtermWindow().has_value() || !running(xterm_); }, 10s);
    if (running(xterm_) && xtermWindow().has_value()) break;
    // Sets xterm_ back to -1, so after a third failure started() is false.
    stop(xterm_);
    std::this_thread::sleep_for(200ms);
  }
  if (xterm_ <= 0) return;
  // The pointer over the window gives it the keyboard (there is no window manager).
  run("xdotool mousemove 20 20");
}

XTermSession::~XTermSession() {
  // The terminal goes first, while its server is still there, and the directory last, since both
  // processes write their log in it.
  stop(xterm_);
  stop(xvfb_);
  if (!directory_.empty()) {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(directory_, ignored);
  }
}

void XTermSession::stop(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  // Polling with running() also reaps the process, so a separate waitpid is needed only after
  // SIGKILL. The id is then reset through the reference, which makes a second stop harmless.
  if (!waitUntil([&] { return !running(pid); }, 3s)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  pid = -1;
}

std::string XTermSession::log() const { return readText(directory_ + "/x.log"); }

// The command is shell text, so callers quote their own arguments. The DISPLAY in front applies to
// the first simple command only, not to later ones of a pipeline or list.
std::string XTermSession::run(const std::string& command) {
  return test::runShell("DISPLAY=" + display_ + " " + command + " 2>/dev/null").output;
}

bool XTermSession::xtermRunning() { return running(xterm_); }

// Reads lines of the form NAME=number, such as WIDTH=484, and passes over other names. Without a
// HEIGHT line or with an empty size there is no window yet, which is what the constructor polls
// for.
std::optional<WindowGeometry> XTermSession::xtermWindow() {
  const std::string out = run("xdotool search --onlyvisible --class xterm getwindowgeometry --shell");
  WindowGeometry g;
  std::istringstream lines(out);
  bool any = false;
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (name == "X") g.x = value;
    if (name == "Y") g.y = value;
    if (name == "WIDTH") g.width = value;
    if (name == "HEIGHT") g.height = value, any = true;
  }
  if (!any || g.width <= 0 || g.height <= 0) return std::nullopt;
  return g;
}

// The pointer is put back over the window first, because it decides who gets the keyboard. True
// means that xdotool succeeded, not that the program in the terminal has already reacted.
bool XTermSession::key(const std::string& keyName) {
  run("xdotool mousemove 20 20");
  return std::system(
             ("DISPLAY=" + display_ + " xdotool key " + quoted(keyName) + " >/dev/null 2>&1").c_str()) == 0;
}

std::optional<RgbImage> XTermSession::screenshot() {
  const std::string path = directory_ + "/shot.xwd";
  run("xwd -root -silent -out " + quoted(path));
  return decodeXwd(readText(path));
}

std::optional<RgbImage> decodeXwd(const std::string& bytes) {
  // 100 bytes are 25 header words of four bytes; the highest one used below, field 19, lies at
  // bytes 76 to 79.
  if (bytes.size() < 100) return std::nullopt;
  const bool bigEndian = word(bytes, 4, true) == 7;  // the file version tells the header's byte order
  if (!bigEndian && word(bytes, 4, false) != 7) return std::nullopt;
  auto field = [&](int index) { return word(bytes, static_cast<std::size_t>(index) * 4, bigEndian); };
  const std::uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
  const std::uint32_t bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
  const std::uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16);
  // TrueColor, or DirectColor with its default ramp, as the dump reports once an SDL window is up.
  const std::uint32_t visualClass = field(13);
  if ((visualClass != 4 && visualClass != 5) || (bitsPerPixel != 32 && bitsPerPixel != 24) || width > 16384 ||
      height > 16384)
    return std::nullopt;
  // The pixels follow the header and a colour table of 12 bytes an entry: a header of 100 bytes
  // and 256 entries put them at 3172. Computed in size_t, since 32 bits could wrap.
  const std::size_t start = headerSize + std::size_t{colours} * 12;
  // A dump cut short, for instance by a failed write, gives nothing.
  if (bytes.size() < start + std::size_t{bytesPerLine} * height) return std::nullopt;
  RgbImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.resize(std::size_t{width} * height);
  const std::size_t step = bitsPerPixel / 8;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      // Rows lie bytesPerLine apart, which can be more than width * step because of padding at the
      // end.
      const std::size_t at = start + std::size_t{y} * bytesPerLine + x * step;
      std::uint32_t v = 0;
      for (std::size_t i = 0; i < step; ++i) {
        // Byte order 0 has the least significant byte first, so the bytes are taken from the last
        // back: 33 22 11 00 becomes 0x00112233.
        const auto b = static_cast<std::uint8_t>(bytes[at + (byteOrder == 0 ? step - 1 - i : i)]);
        v = v << 8 | b;
      }
      // Each mask cuts out one channel and the shift brings it down: 0x112233 with the mask
      // 0xFF0000 gives 0x11. Packing them as 0xRRGGBB expects channels of 8 bits.
      const std::uint32_t r = (v & redMask) >> shiftOf(redMask), g = (v & greenMask) >> shiftOf(greenMask),
                          b = (v & blueMask) >> shiftOf(blueMask);
      image.pixels[std::size_t{y} * width + x] = r << 16 | g << 8 | b;
    }
  }
  return image;
}

RgbImage XTermSession::shootUntil(const std::function<bool(const RgbImage&)>& done,
                                  std::chrono::milliseconds limit, const std::string& prefix) {
  RgbImage last;
  waitUntil(
      [&] {
        auto shot = screenshot();
        if (!shot) return false;
        // Stored before it is judged, so after a timeout the caller still gets the latest picture.
        // The result does not tell whether `done` held, so the caller has to check the image; its
        // width is 0 if no screenshot could be decoded.
        last = std::move(*shot);
        return done(last);
      },
      limit);
  keepShot(last, prefix);
  return last;
}

void keepShot(const RgbImage& shot, const std::string& prefix) {
  const char* folder = std::getenv("ZO_REALTERM_SHOTS");
  if (folder == nullptr || shot.width == 0) return;
  // Counts over the whole process and not per prefix, so shots with the prefixes a and b become
  // a-1 and b-2.
  static int number = 0;
  const std::string path = std::string(folder) + "/" + prefix + "-" + std::to_string(++number) + ".ppm";
  // Binary PPM: a text header with size and highest value, then three bytes a pixel.
  std::string bytes = "P6\n" + std::to_string(shot.width) + " " + std::to_string(shot.height) + "\n255\n";
  for (std::uint32_t p : shot.pixels) {
    // The cast keeps the low 8 bits, so 0x112233 goes out as 11, 22, 33.
    bytes += static_cast<char>(p >> 16);
    bytes += static_cast<char>(p >> 8);
    bytes += static_cast<char>(p);
  }
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

}  // namespace zo::realterm::testing
