#pragma once
// The small command-line grammar every command shares: positional arguments and "--name VALUE"
// (or "--name=VALUE") options; "--" ends the options, so that a name may start with '-'.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "zo/outside/command_io.h"

namespace zo::brx {

struct ParsedArgs {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;  // "--out" -> "x.csv"
  std::set<std::string> flags;                 // "--dry-run"
  std::size_t beforeOptionsEnd = 0;            // how many positionals came before "--"
};

// Throws UsageError for an unknown option, a missing value or a wrong number of positionals.
ParsedArgs parseArgs(const CommandArgs& args, const std::vector<std::string>& positionalNames,
                     const std::set<std::string>& valueOptions = {});
// The same with options that take no value (`flagOptions`) and any number of positionals.
ParsedArgs parseOptions(const CommandArgs& args, const std::set<std::string>& valueOptions,
                        const std::set<std::string>& flagOptions);

}  // namespace zo::brx
