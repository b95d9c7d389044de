#include "term/key_parser.h"

#include <cstddef>

#include "keyboard/key_tables.h"
#include "zo/platform/cp437.h"
#include "zo/platform/mouse.h"

namespace zo::platform::term {
namespace {

using keyboard::altCharacter;
using keyboard::characterKey;
using keyboard::keypadCharacter;
using keyboard::letterKey;
using keyboard::NamedKey;
using keyboard::pcKeyCode;
using keyboard::tildeKey;
namespace modifier = keyboard::modifier;

constexpr char kEsc = '\x1b';
constexpr std::size_t kMaxSequence = 64;
constexpr std::size_t kMaxString = 4096;
constexpr int kKeyReleased = 3;  // kitty's event type of a key let go

// What the front of the pending bytes turned out to be.
struct Decoded {
  enum Kind { NeedMore, Key, Report, Swallow } kind;
  std::size_t length = 0;  // bytes consumed
  KeyCode key = 0;
};

Decoded needMore() { return {Decoded::NeedMore}; }
Decoded keyOf(KeyCode code, std::size_t length) { return {Decoded::Key, length, code}; }
Decoded swallow(std::size_t length) { return {Decoded::Swallow, length}; }
Decoded report(std::size_t length) { return {Decoded::Report, length}; }

unsigned byteAt(std::string_view buf, std::size_t i) { return static_cast<unsigned char>(buf[i]); }

struct Parameters {
  int first = 1;  // missing or empty parameters count as 1, as terminals mean them
  int second = 1;
  int third = 1;
  int count = 0;      // how many were given
  int secondSub = 1;  // the sub-parameter after the second one's colon (kitty's event type)
};

Parameters readParameters(std::string_view text) {
  Parameters p;
  int index = 0;
  int value = 0;
  bool any = false;
  bool inSubParameter = false;
  int sub = 0;
  bool anySub = false;
  auto store = [&] {
    if (any && index < 3) (index == 0 ? p.first : index == 1 ? p.second : p.third) = value;
    if (index == 1 && anySub) p.secondSub = sub;
    ++index;
    value = 0;
    sub = 0;
    any = false;
    anySub = false;
    inSubParameter = false;
  };
  for (char c : text) {
    if (c == ';') {
      store();
    } else if (c == ':') {
      if (inSubParameter) anySub = false;  // only the first sub-parameter counts
      inSubParameter = true;
    } else if (c >= '0' && c <= '9' && inSubParameter && sub < 100000) {
      sub = sub * 10 + (c - '0');
      anySub = true;
    } else if (c >= '0' && c <= '9' && !inSubParameter && value < 100000) {
      value = value * 10 + (c - '0');
      any = true;
    }
  }
  if (!text.empty()) store();
  p.count = index;
  return p;
}

int modifiersOf(int parameter) { return parameter > 1 ? parameter - 1 : 0; }

Decoded decodeMouse(std::string_view params, char final, std::size_t length, const ScreenShift& shift) {
  int values[3] = {0, 0, 0};
  int index = 0;
  for (char c : params) {
    if (c == ';') {
      if (++index > 2) return swallow(length);
    } else if (c >= '0' && c <= '9' && values[index] < 100000) {
      values[index] = values[index] * 10 + (c - '0');
    }
  }
  const int button = values[0], column = values[1] - shift.columns;
  int row = values[2] - shift.rows;
  if (shift.leftOutRow != 0 && row >= shift.leftOutRow) ++row;
  constexpr int kModifierBits = 4 | 8 | 16;
  const bool leftPress = final == 'M' && (button & ~kModifierBits) == 0;
  if (leftPress && row >= 1 && row <= 25 && column >= 1 && column <= 80) {
    return keyOf(mouseClick(row, column), length);
  }
  return swallow(length);
}

// `buf` holds ESC [ at `start - 2`; `extraModifiers` carries an Alt from a doubled ESC.
Decoded decodeCsi(std::string_view buf, std::size_t start, int extraModifiers, const ScreenShift& shift) {
  std::size_t i = start;
  if (i >= buf.size()) return needMore();
  if (buf[i] == '[') {  // Linux console F1-F5: CSI [ A .. CSI [ E
    if (i + 1 >= buf.size()) return needMore();
    const char c = buf[i + 1];
    if (c >= 'A' && c <= 'E') {
      const auto key = static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (c - 'A'));
      return keyOf(pcKeyCode(key, extraModifiers), i + 2);
    }
    return swallow(i + 2);
  }
  char prefix = 0;
  if (buf[i] == '<' || buf[i] == '=' || buf[i] == '>' || buf[i] == '?') prefix = buf[i++];
  const std::size_t paramsStart = i;
  while (i < buf.size() && byteAt(buf, i) >= 0x30 && byteAt(buf, i) <= 0x3F) ++i;
  const std::size_t paramsEnd = i;
  bool intermediate = false;
  if (i < buf.size() && !(prefix == 0 && buf[i] == '$')) {  // rxvt ends Shift+key with '$'
    while (i < buf.size() && byteAt(buf, i) >= 0x20 && byteAt(buf, i) <= 0x2F) {
      ++i;
      intermediate = true;
    }
  }
  if (i - start > kMaxSequence) return swallow(i);
  if (i >= buf.size()) return needMore();
  const unsigned finalByte = byteAt(buf, i);
  const bool rxvtShift = prefix == 0 && buf[i] == '$';
  if (!rxvtShift && (finalByte < 0x40 || finalByte > 0x7E)) return swallow(i);  // broken off
  const char final = buf[i];
  const std::size_t length = i + 1;
  const std::string_view params = buf.substr(paramsStart, paramsEnd - paramsStart);

  if (prefix == '<' && (final == 'M' || final == 'm')) return decodeMouse(params, final, length, shift);
  // Answers to queries (DECRPM, device attributes) carry a private prefix or an intermediate.
  const bool isAnswer = prefix == '?' || prefix == '>' || intermediate;
  if (isAnswer) return report(length);
  if (prefix != 0) return swallow(length);
  const Parameters p = readParameters(params);
  int modifiers = extraModifiers;
  std::optional<NamedKey> named;
  switch (final) {
    case 'u':  // kitty keyboard protocol: CSI code ; modifiers[:event] u
      if (p.secondSub == kKeyReleased) return swallow(length);
      if (auto code = characterKey(p.first, modifiersOf(p.second) | extraModifiers))
        return keyOf(*code, length);
      return swallow(length);
    case '~':
      if (p.first == 27 && p.count >= 3) {  // xterm's modifyOtherKeys: CSI 27 ; modifiers ; code ~
        if (auto code = characterKey(p.third, modifiersOf(p.second) | extraModifiers))
          return keyOf(*code, length);
        return swallow(length);
      }
      named = tildeKey(p.first);
      modifiers |= modifiersOf(p.second);
      break;
    case '^':  // rxvt: Ctrl
    case '$':  // rxvt: Shift
    case '@':  // rxvt: Ctrl+Shift
      named = tildeKey(p.first);
      modifiers |= final == '^'   ? modifier::kCtrl
                   : final == '$' ? modifier::kShift
                                  : modifier::kCtrl | modifier::kShift;
      break;
    case 'a':
    case 'b':
    case 'c':
    case 'd':  // rxvt: Shift + arrow
      named = letterKey(static_cast<char>(final - 'a' + 'A'));
      modifiers |= modifier::kShift;
      break;
    default:
      named = letterKey(final);
      modifiers |= modifiersOf(p.second);
      break;
  }
  if (!named) return swallow(length);
  return keyOf(pcKeyCode(*named, modifiers), length);
}

// `buf` holds ESC O at `start - 2`.
Decoded decodeSs3(std::string_view buf, std::size_t start, int extraModifiers) {
  std::size_t i = start;
  while (i < buf.size() && byteAt(buf, i) >= 0x30 && byteAt(buf, i) <= 0x3F) ++i;
  if (i - start > kMaxSequence) return swallow(i);
  if (i >= buf.size()) return needMore();
  const unsigned finalByte = byteAt(buf, i);
  if (finalByte < 0x40 || finalByte > 0x7E) return swallow(i);
  const char final = buf[i];
  const std::size_t length = i + 1;
  // Old xterm and Konsole put the modifier right after SS3 ("ESC O 5 P"), newer ones after "1;".
  const Parameters p = readParameters(buf.substr(start, i - start));
  const int modifiers = extraModifiers | modifiersOf(i > start && p.second == 1 ? p.first : p.second);
  if (final >= 'a' && final <= 'd') {  // rxvt: Ctrl + arrow
    const auto named = letterKey(static_cast<char>(final - 'a' + 'A'));
    return keyOf(pcKeyCode(*named, modifiers | modifier::kCtrl), length);
  }
  if (auto named = letterKey(final)) return keyOf(pcKeyCode(*named, modifiers), length);
  if (auto ch = keypadCharacter(final)) return keyOf(*ch, length);
  return swallow(length);
}

// OSC (ESC ]), APC (ESC _) and DCS (ESC P) strings end with BEL or ESC \.
Decoded decodeString(std::string_view buf, bool isReport) {
  for (std::size_t i = 2; i < buf.size(); ++i) {
    if (buf[i] == '\a') return isReport ? report(i + 1) : swallow(i + 1);
    if (buf[i] == kEsc) {
      if (i + 1 >= buf.size()) return needMore();
      if (buf[i + 1] == '\\') return isReport ? report(i + 2) : swallow(i + 2);
      return swallow(i);  // broken off by a new sequence
    }
  }
  if (buf.size() > kMaxString) return swallow(buf.size());
  return needMore();
}

Decoded decodeEscape(std::string_view buf, const ScreenShift& shift) {
  if (buf.size() < 2) return needMore();
  const char c = buf[1];
  if (c == '[') return decodeCsi(buf, 2, 0, shift);
  if (c == 'O') return decodeSs3(buf, 2, 0);
  // Terminals send these strings only as answers (a colour, a setting, a picture's status).
  if (c == ']' || c == '_') return decodeString(buf, true);
  // A setting's answer is DCS 0 or 1 $ r ...; ESC P and anything else is Alt+Shift+P.
  if (c == 'P' && buf.size() >= 3 && (buf[2] == '0' || buf[2] == '1')) {
    if (buf.size() < 4) return needMore();
    if (buf[3] == '$') return decodeString(buf, true);
  }
  if (c == kEsc) {  // rxvt sends Alt + a key as ESC before the key's sequence
    if (buf.size() < 3) return needMore();
    // A terminal's answer ("ESC [ ?") right after an Esc the user pressed is the Esc key and
    // then the answer: no key's sequence starts with "?".
    if (buf[2] == '[' && buf.size() < 4) return needMore();
    if (buf[2] == '[' && buf[3] == '?') return keyOf(key::Esc, 1);
    if (buf[2] == '[' || buf[2] == 'O') {
      return buf[2] == '[' ? decodeCsi(buf, 3, modifier::kAlt, shift) : decodeSs3(buf, 3, modifier::kAlt);
    }
    return keyOf(key::Esc, 1);
  }
  if (auto alt = altCharacter(c)) return keyOf(*alt, 2);
  return keyOf(key::Esc, 1);  // Esc, then the next byte on its own
}

std::size_t utf8Length(unsigned lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// A terminal that sets the eighth bit for Alt (xterm unless asked for ESC instead) sends Alt+p as
// the byte 0xF0, or in a UTF-8 locale as that byte's character, U+00F0.
Decoded metaOf(unsigned byte, std::size_t length) {
  if (auto alt = altCharacter(static_cast<char>(byte & 0x7F))) return keyOf(*alt, length);
  return swallow(length);
}

Decoded decodeUtf8(std::string_view buf) {
  const unsigned lead = byteAt(buf, 0);
  const std::size_t length = utf8Length(lead);
  if (length == 0) return metaOf(lead, 1);
  char32_t cp = lead & (0x3Fu >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= buf.size()) return needMore();
    const unsigned b = byteAt(buf, i);
    if ((b & 0xC0) != 0x80) return i == 1 ? metaOf(lead, 1) : swallow(i);
    cp = (cp << 6) | (b & 0x3F);
  }
  const auto ch = unicodeToCp437(cp);
  if (ch && *ch >= 0x80) return keyOf(*ch, length);
  // A Latin-1 character the PC keyboard cannot type is an eighth-bit Alt (typed accented letters
  // that code page 437 has stay letters).
  if (cp >= 0xA0 && cp <= 0xFF) return metaOf(static_cast<unsigned>(cp), length);
  return swallow(length);  // nothing on a PC keyboard gives this character
}

Decoded decode(std::string_view buf, const ScreenShift& shift) {
  const unsigned b = byteAt(buf, 0);
  if (b == 0x1B) return decodeEscape(buf, shift);
  if (b == '\r') return keyOf(key::Enter, 1);
  if (b == '\n') return keyOf(key::Enter, 1);
  if (b == 0x7F || b == 0x08) return keyOf(key::Backspace, 1);
  if (b == 0) return swallow(1);
  if (b < 0x80) return keyOf(static_cast<KeyCode>(b), 1);
  return decodeUtf8(buf);
}

}  // namespace

KeyParser::KeyParser(Clock clock) : clock_(std::move(clock)) {}

void KeyParser::feed(std::string_view bytes) {
  if (bytes.empty()) return;
  lastInput_ = clock_();
  pending_.append(bytes);
  decodePending();
}

void KeyParser::decodePending() {
  while (!pending_.empty()) {
    const Decoded d = decode(pending_, shift_);
    if (d.kind == Decoded::NeedMore) return;
    // Some terminals end a line with CR LF; the LF then belongs to the Enter already counted.
    const bool lineFeedAfterReturn = afterReturn_ && pending_[0] == '\n';
    afterReturn_ = pending_[0] == '\r';
    if (d.kind == Decoded::Key && !lineFeedAfterReturn) keys_.push_back(d.key);
    if (d.kind == Decoded::Report) reports_.push_back(pending_.substr(1, d.length - 1));
    pending_.erase(0, d.length);
  }
}

std::chrono::milliseconds KeyParser::waitFor(std::string_view pending) const {
  const bool introducerOnly =
      pending.size() == 1 ||
      (pending.size() == 2 && (pending[1] == kEsc || pending[1] == 'O' || pending[1] == '['));
  if (pending.size() == 1 && byteAt(pending, 0) >= 0x80) return kEscWait;  // an Alt byte, or UTF-8 cut
  return pending[0] == kEsc && introducerOnly ? kEscWait : kSequenceWait;
}

void KeyParser::resolveTimedOut() {
  // What the user meant by a sequence that never went on: ESC alone is the Esc key, ESC O is
  // Alt+Shift+O; anything longer was a sequence cut off, and goes.
  std::string_view rest = pending_;
  while (!rest.empty() && rest[0] == kEsc && (rest.size() == 1 || rest[1] == kEsc)) {
    keys_.push_back(key::Esc);
    rest.remove_prefix(1);
  }
  if (rest.size() == 2 && rest[0] == kEsc && rest[1] == 'O') keys_.push_back(key::alt('O'));
  if (rest.size() == 1 && byteAt(rest, 0) >= 0x80) {
    const Decoded meta = metaOf(byteAt(rest, 0), 1);
    if (meta.kind == Decoded::Key) keys_.push_back(meta.key);
  }
  pending_.clear();
}

std::optional<KeyCode> KeyParser::next() {
  if (keys_.empty() && !pending_.empty() && clock_() - lastInput_ >= waitFor(pending_)) {
    resolveTimedOut();
  }
  if (keys_.empty()) return std::nullopt;
  const KeyCode code = keys_.front();
  keys_.pop_front();
  return code;
}

std::optional<std::chrono::milliseconds> KeyParser::timeUntilResolve() const {
  if (pending_.empty()) return std::nullopt;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(waitFor(pending_) - (clock_() - lastInput_));
  return left.count() > 0 ? left : std::chrono::milliseconds{0};
}

std::vector<std::string> KeyParser::takeReports() {
  std::vector<std::string> taken;
  taken.swap(reports_);
  return taken;
}

}  // namespace zo::platform::term
