/*
 * Passes unread keys to the next program as text in an environment variable, which survives the
 * exec. handOnTypedAhead writes the list and takeTypedAhead parses it back through parseKey,
 * removing the variable so that the keys are taken once. Reading is all or nothing: one bad entry
 * discards the whole list.
 */
#include "process/typed_ahead.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zo::platform {
namespace {

// "13,98,97/10": each key's code, with its Caps Lock and Num Lock states after a slash when
// the backend knows them.
constexpr char kVariable[] = "ZO201_TYPED_AHEAD";
constexpr KeyCode kHighestCode = 0xFFFF;

std::optional<TypedKey> parseKey(std::string_view text) {
  TypedKey key;
  const std::size_t slash = text.find('/');
  const std::string_view code = text.substr(0, slash);
  const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), key.code);
  // from_chars stops at the first character that is not a digit, so the end is compared as well:
  // "13x" is refused, not read as 13.
  if (error != std::errc() || end != code.data() + code.size() || key.code < 0 || key.code > kHighestCode)
    return std::nullopt;
  if (slash == std::string_view::npos) return key;
  const std::string_view locks = text.substr(slash + 1);
  auto flag = [](char c) -> std::optional<bool> {
    if (c == '0' || c == '1') return c == '1';
    return std::nullopt;
  };
  if (locks.size() != 2 || !flag(locks[0]) || !flag(locks[1])) return std::nullopt;
  key.locks = LockStates{*flag(locks[0]), *flag(locks[1])};
  return key;
}

}  // namespace

void handOnTypedAhead(const std::vector<TypedKey>& keys) {
  if (keys.empty()) {
    ::unsetenv(kVariable);
    return;
  }
  std::string text;
  for (std::size_t i = 0; i < keys.size() && i < kMostTypedAhead; ++i) {
    if (!text.empty()) text += ',';
    text += std::to_string(keys[i].code);
    if (keys[i].locks) {
      text += '/';
      text += keys[i].locks->capsLock ? '1' : '0';
      text += keys[i].locks->numLock ? '1' : '0';
    }
  }
  ::setenv(kVariable, text.c_str(), 1);
}

std::vector<TypedKey> takeTypedAhead() {
  const char* value = std::getenv(kVariable);
  // Copied before unsetenv, because getenv's pointer leads into the environment.
  const std::string text = value ? value : "";
  ::unsetenv(kVariable);
  std::vector<TypedKey> keys;
  // The loop below would end without seeing the empty entry after a last comma, and "13," would
  // pass as one key.
  if (!text.empty() && text.back() == ',') return keys;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::optional<TypedKey> key = parseKey(std::string_view(text).substr(start, end - start));
    if (!key || keys.size() == kMostTypedAhead) return {};
    keys.push_back(*key);
    start = end + 1;
  }
  return keys;
}

}  // namespace zo::platform
