/*
 * Sorts a command's arguments into options with values, flags and positional names, throwing
 * UsageError for an unknown option or a lacking value. parseOptions leaves the number of names to
 * its caller; parseArgs adds that check for commands with a fixed list of names and no flags.
 */
#include "zo/outside/command_args.h"

namespace zo::brx {

ParsedArgs parseOptions(const CommandArgs& args, const std::set<std::string>& valueOptions,
                        const std::set<std::string>& flagOptions) {
  ParsedArgs parsed;
  bool optionsEnded = false;  // after "--" every argument is a name, even one that starts with '-'
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" is too short to be an option, so it counts as a name.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.positional.push_back(arg);
      if (!optionsEnded) parsed.beforeOptionsEnd = parsed.positional.size();
      continue;
    }
    if (flagOptions.contains(arg)) {
      parsed.flags.insert(arg);
      continue;
    }
    const auto equals = arg.find('=');
    // Without "=" the position is npos, and substr then takes the whole argument.
    const std::string name = arg.substr(0, equals);
    if (!valueOptions.contains(name)) throw UsageError("unknown option " + name);
    if (equals != std::string::npos) {
      parsed.options[name] = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, even "--"; a repeated option keeps its
      // last value.
      parsed.options[name] = args[++i];
    } else {
      throw UsageError("option " + name + " needs a value");
    }
  }
  return parsed;
}

ParsedArgs parseArgs(const CommandArgs& args, const std::vector<std::string>& positionalNames,
                     const std::set<std::string>& valueOptions) {
  ParsedArgs parsed = parseOptions(args, valueOptions, {});
  if (parsed.positional.size() < positionalNames.size()) {
    throw UsageError("missing " + positionalNames[parsed.positional.size()]);
  }
  if (parsed.positional.size() > positionalNames.size()) {
    throw UsageError("unexpected argument \"" + parsed.positional[positionalNames.size()] + "\"");
  }
  return parsed;
}

}  // namespace zo::brx
