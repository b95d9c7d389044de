#pragma once
// The small command-line grammar every command shares: positional arguments and "--name VALUE"
// (or "--name=VALUE") options; "--" ends the options, so that a name may start with '-'.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "brx.h"

namespace zo::brx {

struct ParsedArgs {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;  // "--out" -> "x.csv"
};

// Throws UsageError for an unknown option, a missing value or a wrong number of positionals.
ParsedArgs parseArgs(const CommandArgs& args, const std::vector<std::string>& positionalNames,
                     const std::set<std::string>& valueOptions = {});

}  // namespace zo::brx
