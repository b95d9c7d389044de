#pragma once
// The full-screen help viewer every interactive program carries: a fixed header line on top
// and a 24-row window on the program's help text, moved with the cursor keys, left with Esc.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zo::platform {
class TextConsole;
}

namespace zo {

// The help lines one program carries, numbered from 1 and ended by a line that is exactly
// "END". Each program holds its text in the program itself, never in a file.
struct HelpText {
  std::vector<std::string> lines;

  // One line per line end of `text` (a carriage return before a line end is dropped).
  static HelpText fromText(std::string_view text);
};

// The header's first 43 characters: the programs' own help, and the stand-alone help
// programs whose Esc leads back to the main menu.
inline constexpr std::string_view kHelpHeaderEmbedded = " ZO201 HELP FILES         MENU <ESC>       ";
inline constexpr std::string_view kHelpHeaderStandAlone = " ZO201 HELP FILES        MAIN MENU <ESC>   ";

struct HelpStyle {
  int indent = 5;                                     // blanks in front of every text line
  std::string_view headerText = kHelpHeaderEmbedded;  // 43 characters
};

class HelpViewer {
 public:
  static constexpr int kMaxLines = 512;
  static constexpr int kWindowRows = 24;

  // Loads the text once: at most 512 lines, each indented, up to and including "END".
  HelpViewer(platform::TextConsole& console, const HelpText& text, HelpStyle style);

  // Shows the text with top lines `first` .. `last` permitted, starting at `first`, and
  // returns when Esc is pressed, leaving the screen as it last drew it. The caller's other
  // key traps stay live meanwhile.
  void show(std::int16_t first, std::int16_t last);

  // Line `number` (1-based) of the loaded copy as stored; empty past its end.
  std::string_view loadedLine(int number) const;
  int loadedLineCount() const { return static_cast<int>(lines_.size()); }
  // The full 80-character header row.
  std::string headerRow() const;

 private:
  void draw(std::int16_t top) const;

  platform::TextConsole& console_;
  std::string_view headerText_;
  std::vector<std::string> lines_;
};

// Loads `text`, shows it with the range `first` .. `last` and returns on Esc.
void showHelp(platform::TextConsole& console, const HelpText& text, HelpStyle style, std::int16_t first,
              std::int16_t last);

}  // namespace zo
