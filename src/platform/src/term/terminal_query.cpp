/*
 * Sends a batch of queries in one write and sorts the replies into a TerminalAnswers. The device
 * attributes query goes last, so with a terminal that answers in order its reply means that
 * nothing more will come, and the loop stops there. A terminal that stays silent costs no more
 * than about kQueryWait.
 */
#include "term/terminal_query.h"

#include <chrono>
#include <string_view>

#include "term/cursor_style.h"
#include "term/palette.h"
#include "zo/platform/protocol_choice.h"

namespace zo::platform::term {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kQueryWait{100};
// Synchronized output (DEC mode 2026): the terminal shows a frame only once it is complete.
constexpr std::string_view kSyncQuery = "\x1b[?2026$p";

}  // namespace

TerminalAnswers askTerminal(TtyDevice& tty, KeyParser& parser, const TerminalQuestions& asked) {
  std::string queries(kSyncQuery);
  if (asked.kittyGraphics) queries += kKittyGraphicsQuery;
  queries += kSixelGeometryQuery;
  if (asked.palette) queries += kPaletteQuery;
  if (asked.cursorStyle) queries += kCursorStyleQuery;
  queries += kPrimaryDeviceAttributesQuery;
  tty.write(queries);
  TerminalAnswers answers;
  const auto deadline = Clock::now() + kQueryWait;
  while (answers.deviceAttributes.empty()) {
    const auto now = Clock::now();
    if (now >= deadline) break;
    // Rounded up, so that a rest of less than a millisecond does not become a zero wait that spins
    // until the deadline.
    parser.feed(tty.read(std::chrono::ceil<std::chrono::milliseconds>(deadline - now), -1));
    for (const std::string& report : parser.takeReports()) {
      // In "[?2026;2$y", ten characters long, the state stands at index 7. There 1 means set and 2
      // reset; with either the terminal knows the mode.
      if (report.rfind("[?2026;", 0) == 0 && report.size() >= 10) {
        const char value = report[7];
        answers.syncOutput = value == '1' || value == '2';
      } else if (report.rfind("[?", 0) == 0 && report.back() == 'c') {
        answers.deviceAttributes = "\x1b" + report;
      } else if (report.rfind("_G", 0) == 0) {
        answers.kittyAnswer = "\x1b" + report;
      } else if (isPaletteAnswer(report)) {
        answers.paletteAnswered = true;
      } else if (const std::optional<int> style = cursorStyleOf(report); style && asked.cursorStyle) {
        answers.cursorStyle = style;
      } else if (const PixelArea area = sixelGeometryOf(report); area.known()) {
        answers.sixelLimit = area;
      }
    }
  }
  return answers;
}

}  // namespace zo::platform::term
