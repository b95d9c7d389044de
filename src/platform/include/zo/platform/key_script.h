#pragma once
// The key script of the headless console: a text file of typed characters and named keys,
// consumed in order. The format is described in docs/headless.md.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "zo/platform/key_codes.h"

namespace zo::platform {

struct ScriptItem {
  enum class Kind {
    Key,      // a key press: `key`
    Idle,     // the user waits: later keys are not seen by polls until the program blocks
    Printer,  // from here on printer `printer` (1 or 2) reports `printerFault`
  };
  Kind kind = Kind::Key;
  KeyCode key = 0;
  int printer = 0;
  bool printerFault = false;
  int line = 0;  // where it stands in the script, for messages
  friend bool operator==(const ScriptItem&, const ScriptItem&) = default;
};

class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A key script of a few thousand lines is large; this is far beyond any script a person or a
// test writes, and keeps an endless file from being read without end.
inline constexpr std::uint64_t kMaxKeyScriptBytes = 16 << 20;

// The text of the key script file `path`, read by its size at once: what is not a regular file
// (a device, a pipe, a directory) or is larger than kMaxKeyScriptBytes is refused with a
// PlatformError naming the file, never read without end or waited on.
std::string readKeyScriptFile(const std::filesystem::path& path);

// Parses a whole script. Throws KeyScriptError naming the line of anything it cannot read.
std::vector<ScriptItem> parseKeyScript(std::string_view text);

// The KeyCode of a name as written between < and > ("Enter", "F10", "Alt+P", "Code 15104",
// "Click 1,5" for a mouse click on row 1, column 5), case-insensitive; nothing for an unknown
// name.
std::optional<KeyCode> keyCodeForName(std::string_view name);

}  // namespace zo::platform
