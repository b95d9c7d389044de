#pragma once
// zo201 [--demo] [DIR]: starts the main menu in DIR, or in the user's data directory
// ($XDG_DATA_HOME/zo201, else ~/.local/share/zo201), made ready on first use.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace zo::launcher {

struct LaunchRequest {
  bool help = false;
  bool version = false;
  bool demo = false;
  std::optional<std::filesystem::path> directory;
};

// The request the arguments make, or an error message for arguments that make none.
struct ParsedLaunch {
  std::optional<LaunchRequest> request;
  std::string error;
};
ParsedLaunch parseLaunch(const std::vector<std::string>& args);

// The user's data directory from the environment's XDG_DATA_HOME and HOME; nothing when
// neither names an absolute directory.
std::optional<std::filesystem::path> userDataDirectory(const char* xdgDataHome, const char* home);

// Makes `directory` ready: created if missing, the demo data written when asked for and the
// directory holds none yet, the settings files and batch files written where missing. What
// it did goes to `out`; a refusal to `err`. True when the menu can start there.
bool prepareDataDirectory(const std::filesystem::path& directory, bool demo, std::ostream& out,
                          std::ostream& err);

// The main menu's executable for the zo201 at `self`: beside it in a build, or in the
// installed programs' directory.
std::optional<std::filesystem::path> menuExecutable(const std::filesystem::path& self);

// The whole command; returns the exit status when it does not start the menu.
int run(int argc, char** argv);

}  // namespace zo::launcher
