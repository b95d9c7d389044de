// The record line. The listing writes one for every record, so the common case (a finite
// value of sensible size) is formatted here directly; the rest goes to formatPattern, and the
// tests hold both to the same output.

#include "zo/lister/record_line.h"

#include <cmath>
#include <cstdint>

#include "zo/shared/numbers.h"

namespace zo::lister {
namespace {

// A pattern of the line: blanks, then one number field, nothing after it.
struct Shape {
  std::size_t prefixBlanks = 0;
  int wholePlaces = 0;  // '#' before the point, a minus sign included
  int decimals = 0;     // '#' after the point
  bool point = false;
};

constexpr Shape shapeOf(std::string_view pattern) {
  Shape shape;
  std::size_t i = 0;
  while (i < pattern.size() && pattern[i] == ' ') ++i;
  shape.prefixBlanks = i;
  for (; i < pattern.size(); ++i) {
    if (pattern[i] == '.') {
      shape.point = true;
    } else {
      ++(shape.point ? shape.decimals : shape.wholePlaces);
    }
  }
  return shape;
}

constexpr std::array<Shape, 7> kFieldShapes = [] {
  std::array<Shape, 7> shapes{};
  for (std::size_t i = 0; i < shapes.size(); ++i) shapes[i] = shapeOf(kFieldPatterns[i]);
  return shapes;
}();
constexpr Shape kNumberShape = shapeOf(kNumberPattern);
static_assert(kNumberShape.prefixBlanks == 0 && kNumberShape.wholePlaces == 4 && !kNumberShape.point);
static_assert(kFieldShapes[6].prefixBlanks == 2 && kFieldShapes[6].wholePlaces == 5 &&
              kFieldShapes[6].decimals == 2);

// Beyond this the digits no longer fit the integer arithmetic below.
constexpr double kLargestDirect = 1e15;

constexpr std::uint64_t powerOfTen(int decimals) { return decimals == 0 ? 1 : 10 * powerOfTen(decimals - 1); }

// A record line is put together here and added to the output at once.
class LineBuilder {
 public:
  explicit LineBuilder(std::string& out) : out_(out) {}
  LineBuilder(const LineBuilder&) = delete;
  LineBuilder& operator=(const LineBuilder&) = delete;
  ~LineBuilder() { flush(); }

  void add(char c) { line_[length_++] = c; }
  void addBlanks(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) line_[length_++] = ' ';
  }
  // The digits of `value`, right-aligned in `width` columns that hold them all.
  void addDigits(std::uint64_t value, std::size_t width) {
    for (std::size_t i = width; i-- > 0;) {
      line_[length_ + i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    length_ += width;
  }
  // Text of any length (a value formatPattern writes in full).
  void addLong(std::string_view text) {
    flush();
    out_ += text;
  }
  // Room for one more item written directly; far more than the widest one needs.
  bool hasRoomForAnItem() const { return length_ + kItemRoom <= sizeof line_; }
  void flush() {
    out_.append(line_, length_);
    length_ = 0;
  }

 private:
  static constexpr std::size_t kItemRoom = 64;
  std::string& out_;
  char line_[4 * kItemRoom];
  std::size_t length_ = 0;
};

// Adds `value` in `shape` as formatPattern would write it, for a shape with `Decimals`
// places after the point (a constant, so that the divisions below are cheap).
template <int Decimals>
void addFixed(LineBuilder& line, const Shape& shape, double value) {
  constexpr std::uint64_t kUnit = powerOfTen(Decimals);
  // The values come from single-precision fields (24 significant bits), so the scaled value
  // is exact in double, and adding a half before cutting the fraction off rounds the true
  // value, halves away from zero.
  const auto scaled = static_cast<std::uint64_t>(std::fabs(value) * static_cast<double>(kUnit) + 0.5);
  const std::uint64_t whole = scaled / kUnit;
  const auto room = static_cast<std::size_t>(shape.wholePlaces);
  // A value that rounds to zero shows no minus sign; a lone 0 before the point is left out
  // when it has no room.
  const bool minus = value < 0 && scaled != 0;
  std::size_t digits = 0;
  if (whole != 0 || !shape.point || (minus ? 2u : 1u) <= room) {
    digits = 1;
    for (std::uint64_t rest = whole; rest >= 10; rest /= 10) ++digits;
  }
  const std::size_t wholeLength = (minus ? 1 : 0) + digits;

  if (wholeLength <= room) {
    line.addBlanks(shape.prefixBlanks + room - wholeLength);
  } else {
    line.addBlanks(shape.prefixBlanks);
    line.add('%');
  }
  if (minus) line.add('-');
  line.addDigits(whole, digits);
  if (shape.point) {
    line.add('.');
    line.addDigits(scaled % kUnit, Decimals);
  }
}

void addItem(LineBuilder& line, const Shape& shape, std::string_view pattern, double value) {
  const bool direct = std::isfinite(value) && std::fabs(value) < kLargestDirect && line.hasRoomForAnItem();
  switch (direct ? shape.decimals : -1) {
    case 0:
      addFixed<0>(line, shape, value);
      return;
    case 1:
      addFixed<1>(line, shape, value);
      return;
    case 2:
      addFixed<2>(line, shape, value);
      return;
    default:
      line.addLong(formatPattern(pattern, value));
  }
}

}  // namespace

void appendRecordLine(std::string& out, double recordNumber, const DailyRecord& record) {
  LineBuilder line(out);
  addItem(line, kNumberShape, kNumberPattern, recordNumber);
  line.add('.');
  const float fields[] = {record.date,  record.adv,     record.dec, record.vol,
                          record.upVol, record.downVol, record.oex};
  for (std::size_t i = 0; i < kFieldShapes.size(); ++i)
    addItem(line, kFieldShapes[i], kFieldPatterns[i], fields[i]);
}

std::string recordLine(double recordNumber, const DailyRecord& record) {
  std::string line;
  appendRecordLine(line, recordNumber, record);
  return line;
}

}  // namespace zo::lister
