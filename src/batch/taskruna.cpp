#include "zo/taskruna/taskruna.h"

#include "zo/shared/batch_screen.h"

namespace zo::taskruna {

// The batch file's result is its own: TASKRUNA ends normally whatever the shell reports.
void runTaskruna(platform::Machine& machine) { runBatchScreen(machine, kTitle, kBatchFile); }

}  // namespace zo::taskruna
