/*
 * Shows a help text in a scrolling window under a fixed header row. HelpText::fromText cuts raw
 * text into lines, the HelpViewer constructor indents them and stops at the end marker or the line
 * limit, and show loops between drawing a page and reading a key until Esc. The scroll position is
 * the 1-based number of the line at the top of the window, and show keeps it between the two
 * limits its caller gives.
 */
#include "zo/shared/help_viewer.h"

#include <algorithm>

#include "zo/platform/key_codes.h"
#include "zo/platform/screen.h"
#include "zo/platform/text_console.h"

namespace zo {
namespace {

namespace key = platform::key;

constexpr std::string_view kEndMarker = "END";
constexpr char kArrowUp = '\x18';  // code page 437
constexpr char kArrowDown = '\x19';

std::string fitToRow(std::string_view text) {
  std::string row(text.substr(0, platform::kColumns));
  row.resize(platform::kColumns, ' ');
  return row;
}

}  // namespace

// Takes LF or CR LF endings. A final line end adds no empty line, but empty lines inside the text
// are kept: "A\r\n\r\nB\n" gives "A", "" and "B".
HelpText HelpText::fromText(std::string_view text) {
  HelpText help;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    help.lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return help;
}

HelpViewer::HelpViewer(platform::TextConsole& console, const HelpText& text, HelpStyle style)
    : console_(console), headerText_(style.headerText) {
  const std::string indent(static_cast<std::size_t>(std::max(style.indent, 0)), ' ');
  for (const std::string& line : text.lines) {
    if (static_cast<int>(lines_.size()) == kMaxLines) break;
    // Only a line that is exactly the marker ends the text; one with blanks around it is loaded
    // like the others.
    if (line == kEndMarker) {
      lines_.push_back(line);  // stored without indent, so it shows at column 1
      break;
    }
    lines_.push_back(indent + line);
  }
}

std::string_view HelpViewer::loadedLine(int number) const {
  // Numbers outside the loaded lines give an empty text, which draw pads to a blank row, so a page
  // may run past the end.
  if (number < 1 || number > loadedLineCount()) return {};
  return lines_[static_cast<std::size_t>(number - 1)];
}

std::string HelpViewer::headerRow() const {
  std::string header(headerText_);
  header += "     MOVE:  ";
  header += kArrowUp;
  header += ' ';
  header += kArrowDown;
  header += "  PGUP PGDN  HOME END ";
  return fitToRow(header);
}

void HelpViewer::draw(std::int16_t top) const {
  console_.setTextWindow(1, 1);
  console_.setColor(4, 7);
  console_.locate(1, 1);
  console_.write(headerRow());

  // The text window starts below the header, so writing row 25 never scrolls it away.
  console_.setTextWindow(2, platform::kRows);
  console_.setColor(14, 1);
  for (int i = 0; i < kWindowRows; ++i) {
    // Row 1 is the header, so line `top` lands on row 2. Each row is padded to full width, which
    // wipes what the page before left there.
    console_.locate(i + 2, 1);
    console_.write(fitToRow(loadedLine(top + i)));
  }
}

void HelpViewer::show(std::int16_t first, std::int16_t last) {
  // std::clamp needs its lower limit not above its upper one, so a `last` below `first` is raised
  // to it and the page then stays put.
  last = std::max(first, last);
  if (console_.inGraphics()) console_.leaveGraphics();
  console_.resetTextWindow();
  console_.clear();
  console_.showCursor(false);

  // Takes an int so that a page step past either limit is cut back before it is narrowed to 16
  // bits.
  const auto clamp = [&](int top) {
    return static_cast<std::int16_t>(std::clamp(top, int{first}, int{last}));
  };
  std::int16_t top = first;
  for (;;) {
    draw(top);
    // clang-format off
    switch (console_.readKey()) {
      case key::Up: top = clamp(top - 1); break;
      case key::Down: top = clamp(top + 1); break;
      case key::PgUp: top = clamp(top - kWindowRows); break;
      case key::PgDn: top = clamp(top + kWindowRows); break;
      case key::Home: top = first; break;
      case key::End: top = last; break;
      case key::Esc: console_.resetTextWindow(); return;
      default: break;
    }
    // clang-format on
  }
}

void showHelp(platform::TextConsole& console, const HelpText& text, HelpStyle style, std::int16_t first,
              std::int16_t last) {
  HelpViewer(console, text, style).show(first, last);
}

}  // namespace zo
