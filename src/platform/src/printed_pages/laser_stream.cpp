// The laser printer's commands: reset, raster resolution, raster graphics (uncompressed, run
// length or TIFF packed rows), line spacing and cursor moves; every other command is read by
// its syntax (parameter, group, value, terminator, and the data bytes a W command carries) and
// skipped.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "printed_pages/language_streams.h"

namespace zo::platform::pages {
namespace {

constexpr std::int64_t kUnitsPer48 = kPageUnitsPerInch / 48;
constexpr std::int64_t kUnitsPer300 = kPageUnitsPerInch / 300;
constexpr std::int64_t kUnitsPerDecipoint = kPageUnitsPerInch / 720;
// The widest raster row a sheet can take at the finest resolution, in bytes.
constexpr std::size_t kLongestRow = 600 * 9;

// ESC E replaces the whole of this with the defaults. rasterX and rasterY have a meaning only
// while raster is true.
struct LaserState {
  std::int64_t vmi = kTextLineHeight;  // line spacing
  int resolution = 75;
  int compression = 0;
  bool raster = false;
  std::int64_t rasterX = 0;
  std::int64_t rasterY = 0;  // in units, the top of the next row
};

// Comparing doubles with == is exact for these whole numbers, and 300.5 is refused. The check also
// keeps the resolution from becoming zero, which dotHeight() divides by.
bool validResolution(double value) {
  for (int r : {75, 100, 150, 200, 300, 600}) {
    if (value == r) return true;
  }
  return false;
}

// One raster row's bytes as sent, unpacked by the compression mode; nothing for an unknown mode.
std::optional<std::string> unpackRow(std::string_view data, int mode) {
  if (mode == 0) return std::string(data);
  std::string row;
  if (mode == 1) {  // pairs: repeat count - 1, byte
    // The bytes 2, 0xFF become three bytes 0xFF; an odd byte at the end is ignored. The length is
    // tested between pairs, so a row can run past kLongestRow by up to 255 bytes, which
    // rasterRow() cuts off.
    for (std::size_t i = 0; i + 1 < data.size() && row.size() < kLongestRow; i += 2)
      row.append(static_cast<std::size_t>(static_cast<std::uint8_t>(data[i])) + 1, data[i + 1]);
    return row;
  }
  if (mode == 2) {  // TIFF packed bits
    for (std::size_t i = 0; i < data.size() && row.size() < kLongestRow;) {
      // Read as signed: 0 to 127 copies that many bytes plus one, -1 to -127 repeats the next
      // byte, and -128 does nothing. So 2 copies three bytes, and 0xFD (-3) followed by 0xAA gives
      // four bytes 0xAA.
      const auto control = static_cast<std::int8_t>(data[i++]);
      if (control >= 0) {
        // substr() shortens a copy that would pass the end of the data; i may then lie beyond the
        // end, which stops the loop.
        row += data.substr(i, static_cast<std::size_t>(control) + 1);
        i += static_cast<std::size_t>(control) + 1;
      } else if (control != -128 && i < data.size()) {
        row.append(static_cast<std::size_t>(1 - control), data[i++]);
      }
    }
    return row;
  }
  return std::nullopt;
}

// Interprets one stream: run() takes plain bytes, escape() the two-byte commands, and
// parameterized() splits the longer ones into single calls of command(). Raster rows keep their
// own position in the state, and the cursor catches up in endRaster().
class LaserReader {
 public:
  LaserReader(StreamReader& in, PageBuilder& page, StreamProblems& problems)
      : in_(in), page_(page), problems_(problems) {}

  void run() {
    while (!in_.atEnd()) {
      const std::uint8_t c = in_.next();
      if (c == 0x1B) {
        escape();
      } else if (c == '\r') {
        page_.carriageReturn();
      } else if (c == '\n') {
        // Unlike the dot-matrix reader, a line feed here keeps the column.
        page_.feed(state_.vmi, kTextLineHeight);
      } else if (c == '\f') {
        // Raster graphics end before the page does; otherwise the next row would be placed on the
        // new page at the old page's height.
        endRaster();
        page_.formFeed();
      } else if (!printText(page_, c)) {
        problems_.damaged(in_.offset() - 1, "an unknown control code " + std::to_string(c) + " skipped");
      }
    }
  }

 private:
  void escape() {
    const std::size_t start = in_.offset() - 1;
    // Only looked at, because parameterized() reads this byte itself.
    const std::optional<std::uint8_t> first = in_.peek();
    if (!first) return problems_.damaged(start, "the stream ends inside a command");
    if (*first >= 0x21 && *first <= 0x2F) return parameterized(start);
    in_.next();
    if (*first == 'E') {
      // The order matters: the raster is closed while its state still exists, and the page is
      // ejected before the state is replaced. An unmarked page is not ejected, so the cursor is
      // sent to the top left explicitly.
      endRaster();
      page_.ejectIfMarked();
      state_ = LaserState{};
      page_.carriageReturn();
      page_.moveDownTo(0);
    } else if (*first == '=') {
      page_.feed(state_.vmi / 2, kTextLineHeight);
    } else if (*first < 0x30 || *first > 0x7E) {
      problems_.damaged(start, "an unknown command ESC " + std::to_string(*first) + " skipped");
    }
    // ESC 9 (margins), ESC Y and ESC Z (display functions) and the like change nothing here.
  }

  // Several commands that share a parameter and group can be joined, with a lower case terminator
  // on all but the last: ESC &a10c5R runs as &a10C and then &a5R, column 10 and row 5.
  void parameterized(std::size_t start) {
    const std::uint8_t parameter = in_.next();
    std::uint8_t group = 0;
    if (const auto g = in_.peek(); g && *g >= 0x60 && *g <= 0x7E) group = in_.next();
    for (;;) {
      const std::optional<double> value = number();
      const std::optional<std::uint8_t> terminator = in_.peek();
      if (!terminator) return problems_.damaged(start, "the stream ends inside a command");
      const bool last = *terminator >= 0x40 && *terminator <= 0x5E;
      const bool combined = *terminator >= 0x60 && *terminator <= 0x7E;
      // The offending byte is not consumed, so run() reads it next as ordinary input.
      if (!last && !combined) return problems_.damaged(start, "a damaged command skipped");
      in_.next();
      // Lower case is folded to upper case ('c' 0x63 becomes 'C' 0x43), so command() compares one
      // form.
      const auto letter = static_cast<std::uint8_t>(combined ? *terminator - 0x20 : *terminator);
      command(start, parameter, group, letter, value.value_or(0));
      if (last) return;
    }
  }

  // A value: an optional sign, digits, an optional point and digits; nothing when there is none.
  std::optional<double> number() {
    std::string text;
    if (const auto c = in_.peek(); c && (*c == '+' || *c == '-')) text += static_cast<char>(in_.next());
    while (const auto c = in_.peek()) {
      // A value stops at 33 characters. A further digit is then taken for the terminator, and the
      // command is reported as damaged.
      if (!((*c >= '0' && *c <= '9') || *c == '.') || text.size() > 32) break;
      text += static_cast<char>(in_.next());
    }
    if (text.empty() || text == "+" || text == "-" || text == ".") return std::nullopt;
    double value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
  }

  // A whole number for lengths and repeats: 12.9 gives 12, zero and below give 0, and large values
  // stop at 1e9 before the conversion, which would be undefined for a double out of range.
  static std::int64_t count(double value) {
    if (!(value > 0)) return 0;
    return value > 1e9 ? std::int64_t{1000000000} : static_cast<std::int64_t>(value);
  }

  void command(std::size_t start, std::uint8_t parameter, std::uint8_t group, std::uint8_t letter,
               double value) {
    const auto is = [&](char p, char g, char l) {
      return parameter == static_cast<std::uint8_t>(p) && group == static_cast<std::uint8_t>(g) &&
             letter == static_cast<std::uint8_t>(l);
    };
    // Commands that carry data come first, since their bytes must leave the stream whether or not
    // they are used. The raster row has to precede the general W case, which would skip its data.
    if (is('*', 'b', 'W')) return rasterRow(start, count(value));
    if (is('&', 'p', 'X')) return transparentText(start, count(value));
    if (letter == 'W') {  // fonts, patterns, configuration: their data skipped
      if (in_.take(static_cast<std::size_t>(count(value))).size() < static_cast<std::size_t>(count(value)))
        problems_.damaged(start, "the stream ends inside a command's data");
      return;
    }
    if (is('*', 't', 'R')) {
      if (validResolution(value)) {
        state_.resolution = static_cast<int>(value);
      } else {
        problems_.damaged(start, "a raster resolution other than 75, 100, 150, 200, 300 or 600 ignored");
      }
    } else if (is('*', 'r', 'A')) {
      startRaster(value >= 1);
    } else if (is('*', 'r', 'B') || is('*', 'r', 'C')) {
      endRaster();
    } else if (is('*', 'b', 'M')) {
      // Stored unchecked; unpackRow() refuses an unknown mode when a row arrives.
      state_.compression = static_cast<int>(count(value));
    } else if (is('*', 'b', 'Y')) {
      if (!state_.raster) startRaster(false);
      // Skips rows without drawing: at 300 dots per inch, 30 rows move the next one down a tenth
      // of an inch.
      state_.rasterY += count(value) * dotHeight();
    } else if (is('&', 'l', 'C')) {
      // The value may have a fraction, so it is rounded after the multiplication: 8 gives 8/48, a
      // sixth of an inch.
      state_.vmi = static_cast<std::int64_t>(std::llround(std::min(value, 1e6) * kUnitsPer48));
      if (state_.vmi < 0) state_.vmi = 0;
    } else if (is('&', 'l', 'D')) {
      // Lines per inch, so 6 gives a sixth of an inch. The range keeps zero out of the division.
      if (value >= 1 && value <= 48) state_.vmi = kPageUnitsPerInch / static_cast<std::int64_t>(value);
    } else if (is('&', 'l', 'H') && value == 0) {
      endRaster();
      page_.formFeed();
    } else if (is('&', 'a', 'R')) {
      // Rows are measured with the spacing in force now; a later change of spacing does not move
      // the cursor.
      page_.moveDownTo(static_cast<std::int64_t>(std::min(value, 1e6)) * state_.vmi);
    } else if (is('&', 'a', 'C')) {
      page_.moveTo(static_cast<std::int64_t>(std::min(value, 1e6)) * kCharacterWidth);
    } else if (is('*', 'p', 'X')) {
      page_.moveTo(static_cast<std::int64_t>(std::min(value, 1e6)) * kUnitsPer300);
    } else if (is('*', 'p', 'Y')) {
      page_.moveDownTo(static_cast<std::int64_t>(std::min(value, 1e6)) * kUnitsPer300);
    } else if (is('&', 'a', 'H')) {
      page_.moveTo(static_cast<std::int64_t>(std::min(value, 1e7)) * kUnitsPerDecipoint);
    } else if (is('&', 'a', 'V')) {
      page_.moveDownTo(static_cast<std::int64_t>(std::min(value, 1e7)) * kUnitsPerDecipoint);
    }
  }

  std::int64_t dotHeight() const { return kPageUnitsPerInch / state_.resolution; }

  void startRaster(bool atTheCursor) {
    state_.raster = true;
    // The left edge is fixed here for the whole picture, so cursor moves between rows do not shift
    // it.
    state_.rasterX = atTheCursor ? page_.x() : 0;
    state_.rasterY = page_.y();
  }

  void endRaster() {
    // Without this test, ending a raster that was never started would send the cursor to an old or
    // zero rasterY. Otherwise the cursor goes below the picture, so text that follows does not
    // land on it.
    if (!state_.raster) return;
    state_.raster = false;
    page_.moveDownTo(state_.rasterY);
  }

  void rasterRow(std::size_t start, std::int64_t length) {
    const std::string_view data = in_.take(static_cast<std::size_t>(length));
    if (data.size() < static_cast<std::size_t>(length)) {
      problems_.damaged(start, "the stream ends inside a raster row: " + std::to_string(data.size()) + " of " +
                                   std::to_string(length) + " bytes");
    }
    if (!state_.raster) startRaster(false);  // a row outside raster graphics starts them
    const std::optional<std::string> row = unpackRow(data, state_.compression);
    if (!row) {
      problems_.damaged(start, "a raster row in compression mode " + std::to_string(state_.compression) +
                                   " left out");
      // The row is lost but its height is kept, so the rows after it stay in place.
      state_.rasterY += dotHeight();
      return;
    }
    // Uncompressed rows have no limit in unpackRow(), so this is where they are cut to 5400 bytes,
    // or 43200 dots.
    const std::size_t bytes = std::min(row->size(), kLongestRow);
    std::vector<std::uint8_t> bits(bytes * 8, 0);
    for (std::size_t i = 0; i < bytes; ++i) {
      const auto byte = static_cast<std::uint8_t>((*row)[i]);
      for (int bit = 0; bit < 8; ++bit) bits[i * 8 + static_cast<std::size_t>(bit)] = (byte >> (7 - bit)) & 1;
    }
    // A picture that passes the foot does not break onto a new page; its remaining dots are
    // counted as lost. An empty row takes the other branch, draws nothing and still marks the
    // page.
    if (state_.rasterY + dotHeight() > page_.printableHeight()) {
      problems_.dotsOffThePage(static_cast<std::int64_t>(std::count(bits.begin(), bits.end(), 1)));
    } else {
      page_.dots(DotResolution{state_.resolution, state_.resolution}, state_.rasterX, state_.rasterY,
                 static_cast<int>(bits.size()), 1, bits);
    }
    state_.rasterY += dotHeight();
  }

  void transparentText(std::size_t start, std::int64_t length) {
    const std::string_view data = in_.take(static_cast<std::size_t>(length));
    if (data.size() < static_cast<std::size_t>(length)) problems_.damaged(start, "the stream ends inside text");
    // Bytes are printed without being interpreted, so an ESC or a line feed in this data starts no
    // command and moves no line. Those from 0x80 up become question marks.
    for (char c : data) page_.character(static_cast<std::uint8_t>(c) < 0x80 ? static_cast<char32_t>(c) : U'?');
  }

  StreamReader& in_;
  PageBuilder& page_;
  StreamProblems& problems_;
  LaserState state_;
};

}  // namespace

void readLaserStream(StreamReader& in, PageBuilder& page, StreamProblems& problems) {
  LaserReader(in, page, problems).run();
}

}  // namespace zo::platform::pages
