#pragma once
// A program of the suite started beside the test and others, without waiting for it: for tests
// of programs that run at the same time (two writers of one data directory).

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zo::test {

// Starts `command` in `dir` with `settings` ("NAME=value") added to the environment, standard
// input from /dev/null, standard output and error to `output`. Returns its process, -1 (and a
// test failure) when it could not be started.
pid_t startProgram(const std::filesystem::path& dir, const std::vector<std::string>& command,
                   const std::vector<std::string>& settings, const std::filesystem::path& output);

// Waits for a started program: its exit status, or 128 + the signal that ended it.
int waitForProgram(pid_t child);

}  // namespace zo::test
