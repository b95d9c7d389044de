#pragma once
// The figures of one key's work in a program on a terminal, and of a program switch: the real
// programs on a pseudo-terminal (or headless) against statically linked baselines doing the
// same plain work (an exec chain, a key answered with the same bytes) or `brx series`.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pair_figures.h"

namespace zo::bench {

struct FigurePlaces {
  std::filesystem::path programs;  // the suite's programs
  std::filesystem::path probes;    // the probes and static baselines of these figures
  std::filesystem::path dir;       // the run's own directory, with the demo data in demo/
};

// The environment of a program on a plain terminal, as after a program switch.
std::map<std::string, std::optional<std::string>> terminalEnv();

// The main menu to the chart program and back: headless, and on a terminal from the keys.
std::vector<Figure> switchFigures(const FigurePlaces& places);
// A marker move in braille, block symbols and sixel, in CPU time of the whole process, for
// runs of `pairs` pairs.
std::vector<Figure> markerMoveFigures(const FigurePlaces& places, int pairs);
// A chart from the indicator key in braille, block symbols and sixel, in CPU time.
std::vector<Figure> chartKeyFigures(const FigurePlaces& places);

}  // namespace zo::bench
