// The quick row reader, which reads eight bytes at a time: every value it takes is the one
// std::from_chars gives, bit for bit, wherever in a word a value or the row ends, with digits
// right up to the end of the room it may read; a text read whole (rows straight from it)
// gives what it gives line by line.

#include "zo/outside/plain_csv_row.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "zo/outside/breadth_csv.h"
#include "zo/outside/csv_number.h"

namespace zo::brx {
namespace {

std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// The value std::from_chars reads from the whole of `text`, if it reads all of it.
std::optional<float> fromChars(const std::string& text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Whether the quick reader promises to take `text`: up to seven digits before the point and,
// after a point, one to seven, whose number and power of ten are exact in single precision.
bool promisedPlain(const std::string& text) {
  const std::size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  if (whole.empty() || whole.size() > 7 || fraction.size() > 7) return false;
  if (point != std::string::npos && fraction.empty()) return false;
  if ((whole + fraction).find_first_not_of("0123456789") != std::string::npos) return false;
  return std::stoull(whole + fraction) <= kLargestExactInteger;
}

// The row in a buffer of exactly the room the reader may read (so that the sanitizers see
// any byte read beyond it), `offset` bytes in, the rest of the room filled with digits.
struct RoomWithRow {
  RoomWithRow(const std::string& row, std::size_t offset)
      : bytes(std::make_unique<char[]>(offset + kPlainRowRoom)), text(bytes.get() + offset) {
    std::memset(bytes.get(), '7', offset + kPlainRowRoom);
    std::memcpy(text, row.data(), std::min(row.size(), kPlainRowRoom));
  }
  std::unique_ptr<char[]> bytes;
  char* text;
};

// A row with `value` as its field number `column` (1 to 6) and small plain values elsewhere.
std::string rowWith(const std::string& value, int column) {
  std::string row = "250102";
  for (int i = 1; i <= 6; ++i) row += "," + (i == column ? value : std::string("1"));
  return row;
}

float fieldOf(const DailyRecord& record, int column) {
  const float fields[] = {record.date,  record.adv,     record.dec, record.vol,
                          record.upVol, record.downVol, record.oex};
  return fields[column];
}

// Checks one value in one column at one offset, through the reader on the room and on the line.
void expectAsFromChars(const std::string& value, int column, std::size_t offset, const char* lineEnd) {
  const std::string row = rowWith(value, column);
  const RoomWithRow room(row + lineEnd, offset);
  DailyRecord record;
  const char* const end = readPlainRow(room.text, record);
  const std::optional<float> expected = fromChars(value);
  const std::string where = "\"" + row + "\" at offset " + std::to_string(offset);
  if (promisedPlain(value)) {
    ASSERT_TRUE(expected) << where;
    ASSERT_EQ(end, room.text + row.size()) << where << ": not taken";
  }
  DailyRecord fromLine;
  const bool lineTaken = readPlainCsvRow(row, fromLine);
  EXPECT_EQ(lineTaken, end != nullptr) << where;
  if (end == nullptr) return;
  ASSERT_TRUE(expected) << where << ": taken, but std::from_chars does not read it whole";
  EXPECT_EQ(end, room.text + row.size()) << where;
  EXPECT_EQ(bitsOf(fieldOf(record, column)), bitsOf(*expected)) << where << ": " << fieldOf(record, column);
  EXPECT_EQ(record.date, 250102.0f) << where;
  if (lineTaken) {
    EXPECT_EQ(bitsOf(fieldOf(fromLine, column)), bitsOf(*expected)) << where;
  }
}

std::string randomDigits(std::mt19937& random, std::size_t count) {
  std::string digits;
  for (std::size_t i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

// Every count of digits from none to ten on either side of the point (and no point), in every
// column, at every offset within a word: the row's last value then ends at every place in one.
TEST(PlainCsvRow, ValuesOfEveryLengthReadAsFromChars) {
  std::mt19937 random(20261221);
  for (std::size_t whole = 0; whole <= 10; ++whole) {
    for (int fraction = -1; fraction <= 10; ++fraction) {  // -1: no point
      for (int column = 1; column <= 6; ++column) {
        for (std::size_t offset = 0; offset < 8; ++offset) {
          for (int n = 0; n < 3; ++n) {
            std::string value = randomDigits(random, whole);
            if (fraction >= 0) value += "." + randomDigits(random, static_cast<std::size_t>(fraction));
            expectAsFromChars(value, column, offset, "\n");
            if (HasFatalFailure()) return;
          }
        }
      }
    }
  }
}

TEST(PlainCsvRow, EdgesOfTheQuickWayReadAsFromChars) {
  for (const char* value : {"0",
                            "0000000",
                            "16777216",
                            "16777217",
                            "1677721.6",
                            "1677721.7",
                            "9999999",
                            "9999999.9",
                            "99999.999",
                            "0.0000001",
                            "000000.1",
                            "1234567.1234567",
                            "0.1",
                            "1244.44",
                            "3314.29",
                            "1.",
                            ".5",
                            "1..2",
                            "1.2.3",
                            "+1",
                            "-1",
                            "1e5",
                            " 1",
                            "1 ",
                            "",
                            "x",
                            "1x",
                            "1\x80",
                            "\xb0",
                            "1/2",
                            "1:2",
                            "9\xfa"
                            "9",
                            "1.5\x8a"
                            "9",
                            "\xff"
                            "9.5",
                            "1.\xff"
                            "9"}) {
    for (int column = 1; column <= 6; ++column) {
      for (const char* lineEnd : {"\n", "\r", "\r\n"}) {
        expectAsFromChars(value, column, 3, lineEnd);
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST(PlainCsvRow, DatesInBothFormsAndOnlyRealDays) {
  struct Case {
    const char* date;
    float expected;  // 0: not taken
  };
  for (const Case& c : {Case{"250102", 250102},
                        Case{"2025-01-02", 250102},
                        Case{"000229", 229},
                        Case{"2000-02-29", 229},
                        Case{"101", 101},
                        Case{"1950-01-01", 500101},
                        Case{"2049-12-31", 491231},
                        Case{"990228", 990228},
                        Case{"990229", 0},
                        Case{"2100-01-01", 0},
                        Case{"1949-12-31", 0},
                        Case{"2025-02-30", 0},
                        Case{"251301", 0},
                        Case{"250100", 0},
                        Case{"0", 0},
                        Case{"1234567", 0},
                        Case{"2025-1-02", 0},
                        Case{"2025/01/02", 0},
                        Case{"2025-01-0x", 0},
                        Case{"", 0}}) {
    const std::string row = std::string(c.date) + ",1,2,3,1,1,4";
    const RoomWithRow room(row + "\n", 0);
    DailyRecord record;
    const char* const end = readPlainRow(room.text, record);
    if (c.expected == 0) {
      EXPECT_EQ(end, nullptr) << c.date;
    } else {
      ASSERT_EQ(end, room.text + row.size()) << c.date;
      EXPECT_EQ(record.date, c.expected) << c.date;
    }
  }
}

// A room with no line end in it, or with the fields going on to its end, is given up on
// without reading beyond it.
TEST(PlainCsvRow, ARowThatRunsToTheEndOfTheRoomIsNotTaken) {
  DailyRecord record;
  for (const std::string& start : {std::string(), std::string("250102"), std::string("250102,1,2,3,1,1,"),
                                   std::string("250102,1,2,3,1,1,4"), std::string("250102,1.")}) {
    for (std::size_t offset = 0; offset < 8; ++offset) {
      const RoomWithRow room(start, offset);  // the rest of the room is digits
      EXPECT_EQ(readPlainRow(room.text, record), nullptr) << start << " at offset " << offset;
    }
  }
  EXPECT_FALSE(readPlainCsvRow(std::string(kPlainRowRoom, '1'), record));
}

// Texts of many rows, long enough that most rows are read straight from them: read whole and
// read in small pieces (every row then read line by line), the same records or refusal; the
// records' values as std::from_chars reads them.
TEST(PlainCsvRow, ATextReadWholeGivesWhatItGivesLineByLine) {
  std::mt19937 random(1221);
  const char* const oddValues[] = {"",   " 5",          "5 ",  "1.",  ".5",   "1e3",
                                   "-2", "12345678901", "0x1", "nan", "2.5.1"};
  const char* const lineEnds[] = {"\n", "\r\n", "\r"};
  for (int text = 0; text < 300; ++text) {
    std::string csv = "date,adv,dec,vol,upvol,downvol,oex\n";
    std::vector<std::vector<std::string>> rows;
    const int rowCount = 1 + static_cast<int>(random() % 60);
    for (int n = 0; n < rowCount; ++n) {
      const int day = 1 + n % 28, month = 1 + n / 28 % 12;
      char date[16];
      if (random() % 2)
        std::snprintf(date, sizeof date, "25%02d%02d", month, day);
      else
        std::snprintf(date, sizeof date, "2025-%02d-%02d", month, day);
      std::vector<std::string> fields{date};
      for (int column = 1; column <= 6; ++column) {
        std::string value = randomDigits(random, 1 + random() % 5);
        if (random() % 2) value += "." + randomDigits(random, 1 + random() % 4);
        if (column == 4 || column == 5) value = randomDigits(random, 1 + random() % 2);  // up + down <= vol
        if (column == 3) value = "2" + randomDigits(random, 3);
        if (random() % 400 == 0) value = oddValues[random() % std::size(oddValues)];
        fields.push_back(value);
      }
      std::string row = fields[0];
      for (std::size_t i = 1; i < fields.size(); ++i) row += "," + fields[i];
      if (random() % 100 == 0) row = "";  // a blank line
      csv += row + lineEnds[random() % (text % 2 == 0 ? 1 : 3)];
      if (!row.empty()) rows.push_back(fields);
    }
    std::vector<DailyRecord> whole, inPieces;
    std::string wholeRefusal, piecesRefusal;
    try {
      whole = importCsv(csv, std::nullopt);
    } catch (const CsvRowError& error) {
      wholeRefusal = error.what();
    }
    try {
      CsvImport import(std::nullopt, [&](const DailyRecord& record) { inPieces.push_back(record); });
      const std::size_t pieceSize = 1 + random() % 64;
      for (std::size_t at = 0; at < csv.size(); at += pieceSize)
        import.add(std::string_view(csv).substr(at, pieceSize));
      import.finish();
    } catch (const CsvRowError& error) {
      piecesRefusal = error.what();
    }
    ASSERT_EQ(wholeRefusal, piecesRefusal) << csv;
    if (!wholeRefusal.empty()) continue;
    ASSERT_EQ(whole, inPieces) << csv;
    ASSERT_EQ(whole.size(), rows.size()) << csv;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (int column = 1; column <= 6; ++column) {
        std::string field = rows[r][static_cast<std::size_t>(column)];
        while (!field.empty() && field.front() == ' ') field.erase(0, 1);
        while (!field.empty() && field.back() == ' ') field.pop_back();
        const std::optional<float> expected = fromChars(field);
        ASSERT_TRUE(expected) << field;
        ASSERT_EQ(bitsOf(fieldOf(whole[r], column)), bitsOf(*expected)) << field;
      }
    }
  }
}

}  // namespace
}  // namespace zo::brx
