#include "zo/chart/print/chart_message.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "zo/platform/console_backend.h"
#include "zo/platform/graphics_canvas.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"

namespace zo::chart {
namespace {

using platform::GraphicsCanvas;
using platform::kCanvasTextColumns;
using platform::kCanvasWidth;
using platform::kCellHeight;

constexpr int kFirstY = (kChartMessageRow - 1) * kCellHeight;
constexpr int kMessageColumn = 2;

// What one text row of the canvas showed: its pixels and the text drawn in its cells.
class SavedTextRow {
 public:
  explicit SavedTextRow(const GraphicsCanvas& canvas) {
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < kCanvasWidth; ++x)
        pixels_[index(x, y)] = static_cast<std::uint8_t>(canvas.pixel(x, kFirstY + y));
    }
    for (int column = 1; column <= kCanvasTextColumns; ++column) {
      cells_[static_cast<std::size_t>(column - 1)] = canvas.textCell(kChartMessageRow, column);
    }
  }

  // The text first, so cells that held characters hold them again (and the others no letter of
  // the message, only a blank), then every pixel that differs.
  void restore(GraphicsCanvas& canvas) const {
    for (int column = 1; column <= kCanvasTextColumns; ++column) {
      const auto& cell = cells_[static_cast<std::size_t>(column - 1)];
      const char character = cell ? static_cast<char>(cell->character) : ' ';
      canvas.text(kChartMessageRow, column, std::string_view(&character, 1), cell ? cell->color : 0);
    }
    for (int y = 0; y < kCellHeight; ++y) {
      for (int x = 0; x < kCanvasWidth; ++x) {
        const int saved = pixels_[index(x, y)];
        if (canvas.pixel(x, kFirstY + y) != saved) canvas.point(x, kFirstY + y, saved);
      }
    }
  }

 private:
  static std::size_t index(int x, int y) { return static_cast<std::size_t>(y * kCanvasWidth + x); }

  std::array<std::uint8_t, static_cast<std::size_t>(kCanvasWidth* kCellHeight)> pixels_{};
  std::array<std::optional<platform::CanvasTextCell>, static_cast<std::size_t>(kCanvasTextColumns)> cells_{};
};

}  // namespace

void showChartMessage(platform::Machine& machine, std::string_view text) {
  GraphicsCanvas& canvas = machine.canvas;
  const SavedTextRow saved(canvas);
  canvas.text(kChartMessageRow, 1, std::string(static_cast<std::size_t>(kCanvasTextColumns), ' '), 0);
  canvas.text(kChartMessageRow, kMessageColumn,
              text.substr(0, static_cast<std::size_t>(kCanvasTextColumns - kMessageColumn + 1)),
              kChartMessageColor);

  platform::TextConsole& console = machine.console;
  platform::ConsoleBackend& backend = console.backend();
  const double start = backend.now();
  console.pause(kChartMessageSeconds);
  // A pause that ended early ended with a key, which is still pending: it dismissed the message.
  if (backend.now() - start < kChartMessageSeconds) console.pollKey();
  saved.restore(canvas);
}

}  // namespace zo::chart
