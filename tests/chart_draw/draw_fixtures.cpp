/*
 * Supplies the drawing tests with bars, computed charts and a way to read the canvas. The CSV is
 * parsed once, and both the bars in memory and the daily file on disk come from those records, so
 * a session test and a direct computation see the same days. Text is recognised by drawing the
 * candidate character on an empty canvas and comparing the cell pixel by pixel, with the frame's
 * pixels skipped.
 */
#include "draw_fixtures.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "zo/shared/daily_file.h"

namespace zo::chart::testing {

namespace {

const std::vector<DailyRecord>& breadthDays() {
  // Parsed on the first call and kept for the rest of the run. If the parsing throws, nothing is
  // kept and the next call tries again.
  static const std::vector<DailyRecord> days = [] {
    const std::string path = std::string(ZO_TEST_DATA_DIR) + "/breadth.csv";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<DailyRecord> records;
    std::string line;
    // The first line holds the column titles and is dropped.
    std::getline(in, line);
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      std::istringstream fields(line);
      std::string cell[7];
      for (std::string& c : cell) std::getline(fields, c, ',');
      // The date is cut out by position from a form like 1990-04-17: 90 x 10000 + 4 x 100 + 17 =
      // 900417. Six digits fit a float exactly.
      const int yymmdd = std::stoi(cell[0].substr(2, 2)) * 10000 + std::stoi(cell[0].substr(5, 2)) * 100 +
                         std::stoi(cell[0].substr(8, 2));
      auto number = [](const std::string& text) { return std::strtof(text.c_str(), nullptr); };
      records.push_back(DailyRecord{static_cast<float>(yymmdd), number(cell[1]), number(cell[2]),
                                    number(cell[3]), number(cell[4]), number(cell[5]), number(cell[6])});
    }
    return records;
  }();
  return days;
}

// The frame runs through the outer cells after the price labels are written: its pixels are
// no part of any text.
bool onFrame(int x, int y) {
  return x == 0 || x == platform::kCanvasWidth - 1 || y == 1 || y == platform::kCanvasHeight - 1;
}

// The background must match as well as the glyph, so a cell with extra dots is no match.
bool cellMatches(const platform::GraphicsCanvas& canvas, int row, int column, unsigned char character,
                 int color) {
  platform::GraphicsCanvas scratch;
  scratch.text(row, column, std::string(1, static_cast<char>(character)), color);
  for (int dy = 0; dy < platform::kCellHeight; ++dy) {
    for (int dx = 0; dx < platform::kCellWidth; ++dx) {
      const int x = (column - 1) * platform::kCellWidth + dx;
      const int y = (row - 1) * platform::kCellHeight + dy;
      if (!onFrame(x, y) && canvas.pixel(x, y) != scratch.pixel(x, y)) return false;
    }
  }
  return true;
}

}  // namespace

std::int64_t breadthRecordCount() { return static_cast<std::int64_t>(breadthDays().size()); }

void writeBreadthDailyFile(const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const DailyRecord& record : breadthDays()) {
    const RecordBytes bytes = encodeRecord(record);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A stream keeps its error state, so this one check also covers a failed open.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

BarWindow breadthBars(std::int64_t endRecord) {
  // Record numbers start at 1, so record 1 is element 0. The index is not checked: endRecord must
  // not go beyond breadthRecordCount().
  return loadBars([](std::int64_t n) { return breadthDays()[static_cast<std::size_t>(n - 1)]; }, endRecord);
}

PickedChart pickChart(const BarWindow& bars, const ChartSettings& settings, char key, int zoomMode,
                      std::optional<double> periods) {
  PickedChart picked;
  applyZoom(picked.menu, static_cast<std::int16_t>(zoomMode));
  // The order follows the menu: zoom, key prompt, pick, and then the computation from the
  // parameters that the pick has left in the menu.
  beginKeyPrompt(picked.menu);
  const IndicatorInfo* indicator = findIndicator(key);
  if (indicator == nullptr) throw std::invalid_argument("no indicator");
  PickAnswers answers;
  // Periods passed for an indicator that does not ask for them are dropped.
  if (indicator->asksPeriods()) answers.periods = periods;
  pickIndicator(picked.menu, *indicator, settings, answers);
  // A new run state for each pick, so nothing carries over from a chart computed earlier.
  RunState run;
  picked.computed = computeChart(bars, settings, chartParameters(picked.menu), run);
  return picked;
}

int cellColor(const platform::GraphicsCanvas& canvas, int row, int column) {
  int color = 0;
  for (int dy = 0; dy < platform::kCellHeight; ++dy) {
    for (int dx = 0; dx < platform::kCellWidth; ++dx) {
      const int x = (column - 1) * platform::kCellWidth + dx;
      const int y = (row - 1) * platform::kCellHeight + dy;
      const int pixel = canvas.pixel(x, y);
      if (pixel == 0 || onFrame(x, y)) continue;
      // Two different colours besides black end the search at once; cellText then shows the cell
      // as '?'.
      if (color != 0 && pixel != color) return -1;
      color = pixel;
    }
  }
  return color;
}

std::string cellText(const platform::GraphicsCanvas& canvas, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    const int color = cellColor(canvas, row, c);
    char found = '?';
    if (color == 0) {
      found = ' ';
    } else if (color > 0) {
      // The printable characters without the blank, which was settled by the colour 0 above. The
      // first match wins.
      for (int character = 33; character < 127; ++character) {
        if (cellMatches(canvas, row, c, static_cast<unsigned char>(character), color)) {
          found = static_cast<char>(character);
          break;
        }
      }
    }
    text += found;
  }
  return text;
}

bool cellsShow(const platform::GraphicsCanvas& canvas, int row, int column, std::string_view text,
               int color) {
  // An empty text matches anywhere, since no cell is compared.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!cellMatches(canvas, row, column + static_cast<int>(i), static_cast<unsigned char>(text[i]), color)) {
      return false;
    }
  }
  return true;
}

}  // namespace zo::chart::testing
