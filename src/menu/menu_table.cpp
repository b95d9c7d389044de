#include "zo/vadoz/menu_table.h"

#include <array>

namespace zo::vadoz {
namespace {

using enum ItemAction;

// Within one menu the first letters choose: where two items share one, the letter moves to
// the next of them in turn.
constexpr std::array kChartItems{
    MenuItem{"Current chart", StartProgram, "PLOTRIX.EXE", 1},
    MenuItem{"History chart by date", StartProgram, "PLOTRIX.EXE", 2},
    MenuItem{"History chart by record number", StartProgram, "PLOTRIX.EXE", 3},
};
constexpr std::array kDataItems{
    MenuItem{"Add new data", StartProgram, "KEYIN.EXE"},
    MenuItem{"View data", StartProgram, "LISTER.EXE"},
    MenuItem{"Edit data", StartProgram, "AMENDR.EXE"},
    MenuItem{"Delete data", StartProgram, "PRUNER.EXE"},
};
constexpr std::array kSetupItems{
    MenuItem{"Defaults and printer", StartProgram, "SETVALS.EXE"},
};
constexpr std::array kHelpItems{
    MenuItem{"General information", StartProgram, "GUIDEM.EXE", 1},
    MenuItem{"One day charts", StartProgram, "GUIDEM.EXE", 2},
    MenuItem{"Three day charts", StartProgram, "GUIDEM.EXE", 3},
    MenuItem{"Defaults", StartProgram, "GUIDEM.EXE", 4},
    MenuItem{"Exit menu help", StartProgram, "GUIDEX.EXE"},
};
constexpr std::array kExitItems{
    MenuItem{"To command prompt", LeaveToPrompt},
    MenuItem{"First batch file (TASKRUNACH.BAT)", StartProgram, "TASKRUNA.EXE"},
    MenuItem{"Second batch file (B_BATCH.BAT)", RunSecondBatch},
};

const std::array kMenus{
    Menu{"Chart", kChartItems}, Menu{"Data", kDataItems}, Menu{"Setup", kSetupItems},
    Menu{"Help", kHelpItems},   Menu{"Exit", kExitItems},
};

}  // namespace

std::span<const Menu> mainMenus() { return kMenus; }

}  // namespace zo::vadoz
