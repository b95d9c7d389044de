#pragma once
// What KEYIN's tests start from: daily files made from the real breadth data in tests/data,
// and the downloads (BRX.TXT) in tests/entry/downloads, in both layouts.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "file_bytes.h"
#include "zo/shared/daily_file.h"

namespace zo::keyin::testing {

// The real days of tests/data/breadth.csv (742 of them, 121203 to 151111), the first `count`.
std::vector<DailyRecord> breadthDays(std::size_t count = static_cast<std::size_t>(-1));
// The same as the bytes of a daily file.
std::string breadthFile(std::size_t count = static_cast<std::size_t>(-1));

// A download fixture by its file name, e.g. "one_day.TXT".
std::string download(std::string_view name);

// `text` with line `number` (1-based) replaced by `line`, or with lines first .. last taken
// out; the lines keep their CR LF ends.
std::string withLine(std::string_view text, int number, std::string_view line);
std::string withoutLines(std::string_view text, int first, int last);

using zo::test::readBytes;
using zo::test::writeBytes;

}  // namespace zo::keyin::testing
