#pragma once
// The Data menu's import of a file without a shell: the file asked for (the CSV files of the
// data directory offered by number), brx import's dry run shown, and the import made on
// confirmation, every message in brx's own words.

#include <string>
#include <string_view>
#include <vector>

namespace zo::platform {
struct Machine;
}

namespace zo::vadoz {

// The daily file of the data directory the import goes into.
inline constexpr std::string_view kImportTarget = "BRX.NDX";

// The files of the current directory whose names end in .csv (any case), sorted.
std::vector<std::string> csvFilesHere();

// What a typed answer names: the listed file of that number, else the text itself as a path;
// empty for an empty answer (back to the menu).
std::string chosenFile(std::string_view answer, const std::vector<std::string>& offered);

// Runs the screen; returns the line the main menu shows afterwards.
std::string runImportScreen(platform::Machine& machine);

}  // namespace zo::vadoz
