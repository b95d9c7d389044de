#pragma once
// The display process: it owns the window for as long as the suite runs, so a program switch
// leaves the window where it is, showing the last picture until the next program draws. Started
// by the first program of the suite; every later one takes over the socket to it.

namespace zo::platform::window {

// The display process's executable, installed beside the programs.
constexpr char kDisplayProgram[] = "zo201-window";

// Set in the display process's environment: the descriptor of its end of the socket.
constexpr char kServeVariable[] = "ZO201_WINDOW_SERVE";

// Runs the display on socket `fd` until the program end closes or the last program ends; the
// process's exit status.
int runDisplayServer(int fd);

}  // namespace zo::platform::window
