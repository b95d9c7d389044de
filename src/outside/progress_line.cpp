/*
 * Redraws one progress line in place on a terminal, returning to the line's start each time and
 * padding over longer earlier text; the destructor blanks it.
 */
#include "zo/outside/progress_line.h"

#include <ostream>

namespace zo::brx {
namespace {

constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawStep = std::chrono::milliseconds(200);

}  // namespace

ProgressLine::ProgressLine(std::ostream& out, bool terminal, std::string label,
                           std::function<Clock::time_point()> now)
    : out_(out), terminal_(terminal), label_(std::move(label)), now_(std::move(now)), start_(now_()) {}

ProgressLine::~ProgressLine() {
  if (shownWidth_ == 0) return;
  out_ << '\r' << std::string(shownWidth_, ' ') << '\r' << std::flush;
}

void ProgressLine::show(const std::string& what, std::uint64_t done, std::uint64_t total) {
  if (!terminal_) return;
  const Clock::time_point now = now_();
  // Work that ends within a second shows nothing. After a draw at 1.0 s, a call at 1.1 s is
  // skipped and one at 1.2 s draws.
  if (now - start_ < kQuietStart || (shownWidth_ > 0 && now - lastShown_ < kRedrawStep)) return;
  lastShown_ = now;
  const std::uint64_t percent = total == 0 ? 100 : done * 100 / total;
  std::string line = label_ + what + ": " + std::to_string(percent) + "%";
  const std::size_t width = line.size();
  if (width < shownWidth_) line += std::string(shownWidth_ - width, ' ');
  // Keeps the widest text drawn, so the destructor's blanks cover all of it.
  shownWidth_ = std::max(shownWidth_, width);
  out_ << '\r' << line << std::flush;
}

}  // namespace zo::brx
