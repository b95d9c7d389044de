#pragma once
// Runs one of the user's batch files (shell scripts) on a plain screen below a title line.

#include <string_view>

namespace zo::platform {
struct Machine;
}

namespace zo {

// Light grey on black, cleared, `title` on the top line; the batch file `fileName` of the
// current directory is run by /bin/sh on the same screen. When it succeeds the screen is
// cleared at once; when it fails or is missing its message stays readable until a key is
// pressed (any key), and then the screen is cleared. One that is not a file (a pipe, a device,
// a directory) is not run: "NAME is a pipe (FIFO), not a file" stays so instead, with status
// 126. Returns the shell's exit status.
int runBatchScreen(platform::Machine& machine, std::string_view title, std::string_view fileName);

}  // namespace zo
