#pragma once

namespace zo::brx {

// The whole command line of brx; returns the exit status.
int run(int argc, char** argv);

}  // namespace zo::brx
