#pragma once
// Days that run from 1999 into 2000, which one daily file cannot hold (its two-digit years
// would sort 2000 before 1999 for the chart's date search): the command lines that import
// each side into a daily file of its own.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zo/outside/calendar_date.h"
#include "zo/outside/command_args.h"

namespace zo::brx {

// Whether the file's last record (`lastDate`, YYMMDD) and the days after it, ascending, run
// from a year before 2000 into 2000 or later.
bool crossesCentury(std::optional<float> lastDate, std::span<const CalendarDate> dates);

// The two lines after the refusal (each indented by two blanks, the last without a line end):
// how to import each side, the side the daily file FILE already
// holds (or, when it holds none, the days from 2000) into FILE, the other into a directory
// beside FILE's ("DIR-1900s" or "DIR-2000s"). The command lines repeat the import's own
// inputs and options (`parsed`, of which the last positional is FILE), --dry-run left out.
std::string centurySplitAdvice(const ParsedArgs& parsed, std::optional<float> lastDate);

// An argument as a shell takes it back unchanged (quoted where it needs to be).
std::string shellWord(const std::string& word);

}  // namespace zo::brx
