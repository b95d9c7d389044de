/*
 * Builds daily files from the rows of breadth.csv and edits download texts by line. Records go
 * from the CSV through breadthDays into encodeRecords, and the CSV is read again on each call. The
 * line edits split a text with its line ends kept, change the list and join it again, so untouched
 * lines come back byte for byte.
 */
#include "keyin_fixtures.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zo::keyin::testing {
namespace {

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // The newline stays with its line, and a last line without one is kept as it is.
    lines.emplace_back(text.substr(0, end == std::string_view::npos ? text.size() : end + 1));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

}  // namespace

std::vector<DailyRecord> breadthDays(std::size_t count) {
  std::istringstream csv(readBytes(std::filesystem::path(ZO_TEST_DATA_DIR) / "breadth.csv"));
  std::string line;
  std::getline(csv, line);  // the header
  std::vector<DailyRecord> days;
  while (days.size() < count && std::getline(csv, line)) {
    // 2012-12-03,1192,1826,3027.17,969.15,1937.54,643.37
    float values[7] = {};
    std::istringstream fields(line);
    std::string field;
    // The first field is a date and loses its century and dashes: 2012-12-03 gives "12" + "12" +
    // "03", the number 121203.
    for (float& value : values) {
      std::getline(fields, field, ',');
      if (&value == &values[0]) field = field.substr(2, 2) + field.substr(5, 2) + field.substr(8, 2);
      value = std::stof(field);
    }
    days.push_back({values[0], values[1], values[2], values[3], values[4], values[5], values[6]});
  }
  return days;
}

std::string breadthFile(std::size_t count) { return encodeRecords(breadthDays(count)); }

std::string download(std::string_view name) {
  return readBytes(std::filesystem::path(ZO_TEST_SOURCE_DIR) / "downloads" / name);
}

std::string withLine(std::string_view text, int number, std::string_view line) {
  std::vector<std::string> lines = splitLines(text);
  lines.at(static_cast<std::size_t>(number - 1)) = std::string(line) + "\r\n";
  return joined(lines);
}

std::string withoutLines(std::string_view text, int first, int last) {
  std::vector<std::string> lines = splitLines(text);
  // The end is exclusive: first 2 and last 3 erase indexes 1 and 2.
  lines.erase(lines.begin() + (first - 1), lines.begin() + last);
  return joined(lines);
}

}  // namespace zo::keyin::testing
