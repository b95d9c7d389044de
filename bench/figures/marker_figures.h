#pragma once
// The chart's figures on a terminal: a marker move and a whole chart from the indicator key, in
// CPU time on one core and bytes sent, for each way of showing the canvas, from the marker probe.

#include <filesystem>
#include <string>

namespace zo::bench {

// Runs `probe` (zo_marker_probe) once, leaving its figures in `dir`, and prints each figure
// whose name holds `only` (every one when empty) beside its goal. Few moves and charts when
// `smoke`. False when the probe failed.
bool markerFigures(const std::filesystem::path& probe, const std::filesystem::path& dir, bool smoke,
                   const std::string& only);

}  // namespace zo::bench
