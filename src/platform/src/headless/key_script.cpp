/*
 * Turns the text of a key script into an ordered list of key presses, idle marks and printer
 * directives. parseKeyScript goes through the text line by line: a character outside angle
 * brackets is a key by itself, and a bracketed name is tried as the idle mark, then as a printer
 * directive, then through keyCodeForName. Names are trimmed and put in upper case before they are
 * compared, and the click and printer helpers count on getting them that way. Script text that
 * cannot be understood throws KeyScriptError with its line number.
 */
#include "zo/platform/key_script.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include "zo/platform/mouse.h"
#include "zo/platform/platform_error.h"
#include "zo/platform/regular_file.h"

namespace zo::platform {
namespace {

struct NamedKey {
  std::string_view name;  // upper case
  KeyCode code;
};

// clang-format off
constexpr std::array kNamedKeys = {
    NamedKey{"ENTER", key::Enter},         NamedKey{"ESC", key::Esc},
    NamedKey{"BACKSPACE", key::Backspace}, NamedKey{"TAB", key::Tab},
    NamedKey{"SPACE", key::Space},         NamedKey{"LT", '<'},
    NamedKey{"UP", key::Up},               NamedKey{"DOWN", key::Down},
    NamedKey{"LEFT", key::Left},           NamedKey{"RIGHT", key::Right},
    NamedKey{"HOME", key::Home},           NamedKey{"END", key::End},
    NamedKey{"PGUP", key::PgUp},           NamedKey{"PGDN", key::PgDn},
    NamedKey{"INS", key::Ins},             NamedKey{"DEL", key::Del},
    NamedKey{"CTRL+LEFT", key::CtrlLeft},  NamedKey{"CTRL+RIGHT", key::CtrlRight},
    NamedKey{"SHIFT+TAB", key::extended(15)},
};
// clang-format on

std::string upper(std::string_view text) {
  std::string out;
  // toupper is undefined for negative values other than EOF, so a byte above 127 must pass through
  // unsigned char first.
  for (char c : text) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Strips blanks only, so a tab stays part of the name. The result points into the caller's text
// and must not outlive it.
std::string_view trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The number must fill the whole text: "12x", an empty text and a value too large for int give
// nothing. A minus sign is accepted, so callers check the range themselves.
std::optional<int> wholeNumber(std::string_view text) {
  text = trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// "<Click 1,5>": a left-button click on row 1, column 5.
std::optional<KeyCode> clickCode(std::string_view name) {
  if (name.rfind("CLICK ", 0) != 0) return std::nullopt;
  const std::string_view place = name.substr(6);
  // Splits at the first comma; in "1,5,6" the column part is "5,6", which wholeNumber refuses.
  const std::size_t comma = place.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<int> row = wholeNumber(place.substr(0, comma));
  const std::optional<int> column = wholeNumber(place.substr(comma + 1));
  if (!row || !column || *row < 1 || *row > kRows || *column < 1 || *column > kColumns) return std::nullopt;
  return mouseClick(*row, *column);
}

// "<Printer 1 fault>" / "<Printer 2 ready>"
std::optional<ScriptItem> printerDirective(const std::string& name) {
  if (name.rfind("PRINTER ", 0) != 0) return std::nullopt;
  // Trimmed before the search for a blank, or a second blank after PRINTER would be taken for the
  // one that ends the port number.
  const std::string rest(trim(std::string_view(name).substr(8)));
  const std::size_t blank = rest.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  const std::optional<int> port = wholeNumber(std::string_view(rest).substr(0, blank));
  const std::string_view state = trim(std::string_view(rest).substr(blank + 1));
  if (!port || (*port != 1 && *port != 2) || (state != "FAULT" && state != "READY")) return std::nullopt;
  ScriptItem item;
  item.kind = ScriptItem::Kind::Printer;
  item.printer = *port;
  item.printerFault = state == "FAULT";
  return item;
}

}  // namespace

std::optional<KeyCode> keyCodeForName(std::string_view rawName) {
  const std::string name = upper(trim(rawName));
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.code;
  }
  // Two or three characters leave room for F1 to F10; F11 reads as 11 and is refused by the range.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    const std::optional<int> n = wholeNumber(std::string_view(name).substr(1));
    if (n && *n >= 1 && *n <= 10) return key::functionKey(*n);
  }
  if (name.size() == 5 && name.rfind("ALT+", 0) == 0 && name[4] >= 'A' && name[4] <= 'Z')
    return key::alt(name[4]);
  // Ctrl with a letter is its place in the alphabet: 'C' - 'A' + 1 is 3. Longer names such as
  // CTRL+LEFT were already found in the table.
  if (name.size() == 6 && name.rfind("CTRL+", 0) == 0 && name[5] >= 'A' && name[5] <= 'Z')
    return name[5] - 'A' + 1;
  if (name.rfind("CODE ", 0) == 0) {
    const std::optional<int> code = wholeNumber(std::string_view(name).substr(5));
    if (code && *code >= 0 && *code <= 0xFFFF) return *code;
  }
  return clickCode(name);
}

std::vector<ScriptItem> parseKeyScript(std::string_view text) {
  std::vector<ScriptItem> items;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    // Without a newline, end is npos and substr takes all that is left, so a last line needs no
    // line break.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The line was counted before it is skipped, which keeps the numbers in error messages right.
    // A '#' further along a line is an ordinary key.
    if (!line.empty() && line.front() == '#') continue;
    // Line breaks yield no item: Enter has to be written as <Enter>.
    for (std::size_t i = 0; i < line.size(); ++i) {
      ScriptItem item;
      item.line = lineNumber;
      if (line[i] != '<') {
        // Through unsigned char, bytes above 127 become codes 128 to 255 instead of negative ones.
        // The item keeps its default kind.
        item.key = static_cast<unsigned char>(line[i]);
        items.push_back(item);
        continue;
      }
      const std::size_t close = line.find('>', i);
      if (close == std::string_view::npos) {
        throw KeyScriptError("line " + std::to_string(lineNumber) +
                             ": '<' without '>' (write <Lt> for a '<')");
      }
      // For "<Up>" at i = 0, close is 3 and the name is the 2 characters from index 1. It is kept
      // as written for the error message.
      const std::string_view name = line.substr(i + 1, close - i - 1);
      const std::string upperName = upper(trim(name));
      if (upperName == "IDLE") {
        item.kind = ScriptItem::Kind::Idle;
      } else if (std::optional<ScriptItem> printer = printerDirective(upperName)) {
        item = *printer;
        // The directive replaced the whole item, including the line number set above.
        item.line = lineNumber;
      } else if (std::optional<KeyCode> code = keyCodeForName(name)) {
        item.key = *code;
      } else {
        throw KeyScriptError("line " + std::to_string(lineNumber) + ": unknown key <" + std::string(name) +
                             ">");
      }
      items.push_back(item);
      // The loop's own ++i then steps past the '>'.
      i = close;
    }
  }
  return items;
}

std::string readKeyScriptFile(const std::filesystem::path& path) {
  constexpr const char* kOperation = "read key script";
  const int fd = openRegularFile(path, kOperation);
  struct stat info {};
  std::string reason;
  // Asks the open descriptor, not the path, so the size belongs to the very file that is read
  // below.
  if (::fstat(fd, &info) != 0)
    reason = std::strerror(errno);
  else if (static_cast<std::uint64_t>(info.st_size) > kMaxKeyScriptBytes)
    reason = "is too large (" + std::to_string(info.st_size) + " bytes, at most " +
             std::to_string(kMaxKeyScriptBytes) + ")";
  // The reason is gathered first so that the descriptor is closed before the exception leaves;
  // strerror has also run before close can change errno.
  if (!reason.empty()) {
    ::close(fd);
    throw PlatformError(kOperation, path.string(), reason);
  }
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    // read may deliver less than asked for, so each round continues where the last one stopped.
    const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  // If the file shrank after fstat, this cuts off the zero bytes that were never filled.
  text.resize(done);
  return text;
}

}  // namespace zo::platform
