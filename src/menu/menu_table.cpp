/*
 * Holds the menus as constant tables that the rest of the menu program reads through mainMenus.
 * Each item pairs a label with an action, and StartProgram items also name a program file and the
 * number handed over to it. An item's position in its array is the index that MenuState carries,
 * so reordering a table changes the screen and the choice together.
 */
#include "zo/vadoz/menu_table.h"

#include <array>

#include "zo/shared/program_files.h"

namespace zo::vadoz {
namespace {

using enum ItemAction;

// Within one menu the first letters choose: where two items share one, the letter moves to
// the next of them in turn.
constexpr std::array kChartItems{
    MenuItem{"Current chart", StartProgram, program_file::Plotrix, 1},
    MenuItem{"History chart by date", StartProgram, program_file::Plotrix, 2},
    MenuItem{"History chart by record number", StartProgram, program_file::Plotrix, 3},
};
// Items without a number hand over 0, the default of MenuItem; the import item has no program file
// because its action never reads one.
constexpr std::array kDataItems{
    MenuItem{"Add new data", StartProgram, program_file::Keyin},
    MenuItem{"View data", StartProgram, program_file::Lister},
    MenuItem{"Edit data", StartProgram, program_file::Amendr},
    MenuItem{"Delete data", StartProgram, program_file::Pruner},
    MenuItem{"Import days from a file", ImportFile},
};
constexpr std::array kSetupItems{
    MenuItem{"Defaults and printer", StartProgram, program_file::Setvals},
};
constexpr std::array kHelpItems{
    MenuItem{"General information", StartProgram, program_file::Guidem, 1},
    MenuItem{"One day charts", StartProgram, program_file::Guidem, 2},
    MenuItem{"Three day charts", StartProgram, program_file::Guidem, 3},
    MenuItem{"Defaults", StartProgram, program_file::Guidem, 4},
    MenuItem{"Exit menu help", StartProgram, program_file::Guidex},
};
constexpr std::array kExitItems{
    MenuItem{"To command prompt", LeaveToPrompt},
    MenuItem{"First batch file (TASKRUNACH.BAT)", StartProgram, program_file::Taskruna},
    MenuItem{"Second batch file (B_BATCH.BAT)", RunSecondBatch},
};

// The titles start with different letters, so a letter on the bar means one menu. The spans point
// into the arrays above, which live as long as the program.
const std::array kMenus{
    Menu{"Chart", kChartItems}, Menu{"Data", kDataItems}, Menu{"Setup", kSetupItems},
    Menu{"Help", kHelpItems},   Menu{"Exit", kExitItems},
};

}  // namespace

std::span<const Menu> mainMenus() { return kMenus; }

}  // namespace zo::vadoz
