// The 8-pin dot-matrix printer's commands: line spacing, bit image, reset, and the print
// commands that change nothing on a page of these pictures (type styles, widths) skipped with
// their parameters.

#include "printed_pages/language_streams.h"

#include <array>
#include <string>

namespace zo::platform::pages {
namespace {

constexpr std::int64_t kUnitsPer72 = kPageUnitsPerInch / 72;
constexpr std::int64_t kUnitsPer216 = kPageUnitsPerInch / 216;
constexpr std::int64_t kDefaultLineSpacing = kTextLineHeight;
constexpr int kPins = 8;
constexpr int kVerticalDots = 72;  // the pins are 1/72 inch apart

struct DotMatrixState {
  std::int64_t lineSpacing = kDefaultLineSpacing;
};

// Commands with a fixed number of parameter bytes that put nothing on the paper here.
int ignoredParameters(std::uint8_t command) {
  switch (command) {
    case 'E': case 'F': case 'G': case 'H': case '4': case '5': case 'M': case 'P': case 'g':
    case 'O': case '<': case '6': case '7': case '8': case '9': case 0x0F: case 0x0E: case 'T':
      return 0;
    case '-': case 'W': case 'w': case 'x': case 'k': case '!': case 't': case 'R': case 'l':
    case 'Q': case 'N': case 'S': case 'p': case 'U': case 'j': case 'a': case 'q': case 'r':
    case 'I': case 'm': case 's': case 'i':
      return 1;
    default:
      // Not a count: escape() takes it as an unknown command and reports it, where 0 means known
      // and without parameters.
      return -1;
  }
}

// The horizontal density of a bit-image command, dots per inch; 0 for a mode of 24 pins.
int bitImageDensity(std::uint8_t command, std::uint8_t mode) {
  if (command == 'K') return 60;
  if (command == 'L' || command == 'Y') return 120;
  if (command == 'Z') return 240;
  // Indexed by the mode byte of ESC *: mode 4 gives 80 and mode 6 gives 90, while 7 and above fall
  // outside the table and give 0.
  constexpr std::array<int, 7> kModes{60, 120, 120, 240, 80, 72, 90};
  return mode < kModes.size() ? kModes[mode] : 0;
}

void bitImage(StreamReader& in, PageBuilder& page, StreamProblems& problems, std::size_t start,
              std::uint8_t command) {
  const std::size_t header = command == '*' ? 3 : 2;
  // Checked before the header is read, so the next() calls below have their bytes. Taking what is
  // left ends the main loop instead of printing a stray header byte as text.
  if (in.left() < header) {
    problems.damaged(start, "the stream ends inside a bit-image command");
    in.take(header);
    return;
  }
  const std::uint8_t mode = command == '*' ? in.next() : 0;
  const std::size_t low = in.next();
  // The column count comes low byte first: 44 then 1 means 44 + 256 = 300 columns.
  const std::size_t columns = low + 256 * static_cast<std::size_t>(in.next());
  const int density = bitImageDensity(command, mode);
  if (density == 0) {
    problems.damaged(start, "a 24-pin bit image (mode " + std::to_string(mode) + ") left out");
    // A 24-pin column is three bytes. They are taken although nothing is drawn, or the picture's
    // data would be read as text and commands.
    in.take(columns * 3);
    return;
  }
  const std::string_view data = in.take(columns);
  if (data.size() < columns) {
    problems.damaged(start, "the stream ends inside a bit image: " + std::to_string(data.size()) + " of " +
                                std::to_string(columns) + " columns");
  }
  // A picture cut short is still drawn, as wide as the columns that arrived.
  const int width = static_cast<int>(data.size());
  // The data comes column by column but dots() wants it row by row, so each pin becomes a row.
  // With a width of 10, the byte 0x81 in column 2 sets index 2 (pin 0) and index 72 (pin 7).
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(width) * kPins, 0);
  for (int column = 0; column < width; ++column) {
    const auto byte = static_cast<std::uint8_t>(data[static_cast<std::size_t>(column)]);
    for (int pin = 0; pin < kPins; ++pin)  // the top pin is bit 7
      bits[static_cast<std::size_t>(pin * width + column)] = (byte >> (7 - pin)) & 1;
  }
  page.dots(DotResolution{density, kVerticalDots}, page.x(), page.y(), width, kPins, bits);
  // The print position ends up just right of the picture, so text or another picture continues
  // there: 120 columns at 60 per inch move it two inches.
  page.moveTo(page.x() + static_cast<std::int64_t>(width) * (kPageUnitsPerInch / density));
}

void escape(StreamReader& in, PageBuilder& page, StreamProblems& problems, DotMatrixState& state) {
  // The caller has already read the ESC, so one back is the command's first byte, the place each
  // report from here names.
  const std::size_t start = in.offset() - 1;
  if (in.atEnd()) {
    problems.damaged(start, "the stream ends inside a command");
    return;
  }
  const std::uint8_t command = in.next();
  // Gives nothing at the end of the stream, after reporting it, so a command that lacks its
  // parameter leaves the state and the position as they were.
  auto parameter = [&]() -> std::optional<std::uint8_t> {
    if (in.atEnd()) {
      problems.damaged(start, "the stream ends inside a command");
      return std::nullopt;
    }
    return in.next();
  };
  switch (command) {
    case '@':
      // The reset puts back the line spacing and the left edge; the height on the page and what is
      // already printed stay.
      state = DotMatrixState{};
      page.carriageReturn();
      return;
    case 'A':
      // For n = 12 the spacing becomes 12/72, a sixth of an inch.
      if (const auto n = parameter()) state.lineSpacing = *n * kUnitsPer72;
      return;
    case '3':
      if (const auto n = parameter()) state.lineSpacing = *n * kUnitsPer216;
      return;
    case '0':
      state.lineSpacing = kPageUnitsPerInch / 8;
      return;
    case '2':
      state.lineSpacing = kDefaultLineSpacing;
      return;
    case 'J':
      // A single feed: the column and the stored line spacing both stay.
      if (const auto n = parameter()) page.feed(*n * kUnitsPer216, kTextLineHeight);
      return;
    case '$': {
      const auto low = parameter();
      // The second byte is asked for only when the first was there, so a stream that ends here is
      // reported once. Bytes 44 and 1 make 300 sixtieths, five inches from the left edge.
      const auto high = low ? parameter() : std::nullopt;
      if (high) page.moveTo((*low + 256 * *high) * (kPageUnitsPerInch / 60));
      return;
    }
    case 'C': {
      const auto n = parameter();
      if (n && *n == 0) parameter();  // the page length in inches; ours is the paper's
      return;
    }
    case 'K': case 'L': case 'Y': case 'Z': case '*':
      bitImage(in, page, problems, start, command);
      return;
    default:
      break;
  }
  const int skip = ignoredParameters(command);
  if (skip < 0) {
    problems.damaged(start, "an unknown command ESC " + std::to_string(command) + " skipped");
    // The number of parameters is not known, so none are taken; whatever follows is read as
    // ordinary input.
    return;
  }
  if (in.take(static_cast<std::size_t>(skip)).size() < static_cast<std::size_t>(skip))
    problems.damaged(start, "the stream ends inside a command");
}

}  // namespace

void readDotMatrixStream(StreamReader& in, PageBuilder& page, StreamProblems& problems) {
  DotMatrixState state;
  while (!in.atEnd()) {
    const std::uint8_t c = in.next();
    if (c == 0x1B) {
      escape(in, page, problems, state);
    } else if (c == '\r') {
      page.carriageReturn();
    } else if (c == '\n' || c == '\v') {
      // A line feed returns the carriage too on this printer.
      page.carriageReturn();
      // The room required at the foot is at least a text line, even when the spacing is set
      // tighter for pictures.
      page.feed(state.lineSpacing, std::max(state.lineSpacing, kTextLineHeight));
    } else if (c == '\f') {
      page.formFeed();
    } else if (!printText(page, c)) {
      problems.damaged(in.offset() - 1, "an unknown control code " + std::to_string(c) + " skipped");
    }
  }
}

}  // namespace zo::platform::pages
