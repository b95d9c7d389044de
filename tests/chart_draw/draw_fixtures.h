#pragma once
// What the drawing tests share: real bars from the shared breadth data, one chart computed
// as the menu would set it up, and reading text back from the canvas's cells.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "zo/chart/chart_drawing.h"
#include "zo/chart/chart_settings.h"
#include "zo/chart/compute_chart.h"
#include "zo/chart/menu_parameters.h"
#include "zo/chart/three_day_bars.h"
#include "zo/platform/graphics_canvas.h"

namespace zo::chart::testing {

// The days of breadth.csv (742), condensed into the window that ends with endRecord.
BarWindow breadthBars(std::int64_t endRecord);
std::int64_t breadthRecordCount();
// The same days as a daily file of 28-byte records.
void writeBreadthDailyFile(const std::filesystem::path& path);

// One chart as the menu sets it up: zoom first, then the pick with its answers.
struct PickedChart {
  MenuState menu;
  ComputedChart computed;
};
PickedChart pickChart(const BarWindow& bars, const ChartSettings& settings, char key, int zoomMode,
                      std::optional<double> periods = std::nullopt);

// The characters in cells row, column ... column + length - 1, each recognised by comparing
// the cell with the font's rendering of every printable character in the cell's colour; '?'
// for a cell that is no whole glyph. The frame's pixels in the outer cells are left out.
std::string cellText(const platform::GraphicsCanvas& canvas, int row, int column, int length);
// The colour of the glyph pixels of a cell (0 for a blank cell, -1 for mixed colours).
int cellColor(const platform::GraphicsCanvas& canvas, int row, int column);
// True when the cells hold exactly the font's rendering of text in color.
bool cellsShow(const platform::GraphicsCanvas& canvas, int row, int column, std::string_view text, int color);

}  // namespace zo::chart::testing
