/*
 * Starts a program with posix_spawnp and returns at once, leaving the caller to collect it with
 * waitForProgram. Each pid should be waited for once, since waiting reaps the process.
 */
#include "spawned_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace zo::test {

pid_t startProgram(const std::filesystem::path& dir, const std::vector<std::string>& command,
                   const std::vector<std::string>& settings, const std::filesystem::path& output) {
  // Copies, because the spawn call takes non-const char pointers; they must stay unchanged until
  // it returns.
  std::vector<std::string> arguments = command;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> own = settings;
  std::vector<char*> environment;
  for (std::string& setting : own) environment.push_back(setting.data());
  // Inherited variables follow the settings, so a lookup that takes the first match finds the
  // setting.
  for (char** inherited = environ; *inherited; ++inherited) environment.push_back(*inherited);
  environment.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in order, so a relative `output` is resolved inside `dir`.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t child = -1;
  const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(failed, 0) << command[0];
  return failed == 0 ? child : -1;
}

int waitForProgram(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  // Death by signal 9 gives 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace zo::test
