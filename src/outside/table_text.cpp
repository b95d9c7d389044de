/*
 * Cuts the text of a delimited table into numbered lines, splits a line into fields, and turns
 * fields into plain numbers, header keys or printable text for messages. The separator detected in
 * one line is passed to the splitting, which must follow the same quoting rules. A malformed
 * number comes back as nullopt, while an unclosed quote simply runs to the end of its line.
 */
#include "zo/outside/table_text.h"

namespace zo::brx {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text, char separator) {
  // A tab that is the separator marks a field boundary, so it does not count as padding.
  const auto blank = [separator](char c) { return c == ' ' || (c == '\t' && separator != '\t'); };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Digits in groups: the first of one to three, the others of exactly three, separated by
// `mark`; true with the digits alone in `digits`.
bool groupedDigits(std::string_view text, char mark, std::string& digits) {
  std::size_t group = 0;
  bool first = true;
  for (const char c : text) {
    if (isDigit(c)) {
      digits += c;
      if (++group > 3 && !first) return false;
    } else if (c == mark) {
      // A mark closes the group before it: 12,345 gets past this, while 1234,567 fails with four
      // digits in the first group.
      if (group == 0 || (first && group > 3) || (!first && group != 3)) return false;
      first = false;
      group = 0;
    } else {
      return false;
    }
  }
  // No mark follows the last group, so its length is checked here: 1,23 fails.
  return group > 0 && (first || group == 3);
}

}  // namespace

std::vector<TextLine> textLines(std::string_view text) {
  // A UTF-8 byte order mark would otherwise become part of the first field.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<TextLine> lines;
  std::size_t number = 1;
  while (!text.empty()) {
    const auto end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    bool blank = true;
    for (const char c : line) blank = blank && isBlank(c);
    // Blank lines are dropped but still counted, so the numbers match the lines of the text.
    if (!blank) lines.push_back({number, line});
    if (end == std::string_view::npos) break;
    // CR LF is one line end, and a lone CR or LF is one too; taking CR LF as two would double the
    // line numbers.
    const std::size_t next = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
    text.remove_prefix(next);
    ++number;
  }
  return lines;
}

char detectSeparator(std::string_view firstLine) {
  bool quoted = false, tab = false;
  for (const char c : firstLine) {
    // A doubled quote inside a quoted field flips this twice and leaves the state as it was.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    // A semicolon wins at once, even after tabs or commas; a tab beats commas wherever it stands.
    if (c == ';') return ';';
    if (c == '\t') tab = true;
  }
  return tab ? '\t' : ',';
}

std::vector<std::string> splitFields(std::string_view line, char separator) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (;;) {
    std::string field;
    while (at < line.size() && line[at] != separator && isBlank(line[at]) && line[at] != '"') ++at;
    if (at < line.size() && line[at] == '"') {
      ++at;
      while (at < line.size()) {
        if (line[at] == '"') {
          // Two quotes stand for one: "a""b" gives a"b.
          if (at + 1 < line.size() && line[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        field += line[at++];
      }
      // Anything between the closing quote and the separator belongs to the field.
      const std::size_t end = line.find(separator, at);
      field += std::string(trimmed(line.substr(at, end - at), separator));
      at = end;
    } else {
      const std::size_t end = line.find(separator, at);
      field = std::string(trimmed(line.substr(at, end - at), separator));
      at = end;
    }
    fields.push_back(std::move(field));
    // A trailing separator leads to one more round, which adds an empty field: a,b, gives three
    // fields, and an empty line gives one.
    if (at == std::string_view::npos) return fields;
    ++at;
  }
}

// With decimalComma, -1.234,50 becomes -1234.50. A leading plus is dropped, and spaces are
// refused.
std::optional<std::string> plainNumber(std::string_view field, NumberStyle style) {
  const char decimal = style.decimalComma ? ',' : '.';
  const char thousands = style.decimalComma ? '.' : ',';
  std::string plain;
  if (!field.empty() && (field.front() == '-' || field.front() == '+')) {
    if (field.front() == '-') plain += '-';
    field.remove_prefix(1);
  }
  const auto point = field.find(decimal);
  const std::string_view whole = field.substr(0, point);
  std::string digits;
  if (whole.find(thousands) != std::string_view::npos) {
    if (!groupedDigits(whole, thousands, digits)) return std::nullopt;
  } else {
    for (const char c : whole) {
      if (!isDigit(c)) return std::nullopt;
    }
    digits = whole;
  }
  plain += digits;
  if (point != std::string_view::npos) {
    const std::string_view fraction = field.substr(point + 1);
    for (const char c : fraction) {
      if (!isDigit(c)) return std::nullopt;
    }
    // Digits on one side are enough, so .5 and 5. pass, but a lone decimal mark is refused.
    if (digits.empty() && fraction.empty()) return std::nullopt;
    plain += '.';
    plain += fraction;
  } else if (digits.empty()) {
    return std::nullopt;
  }
  return plain;
}

std::string shownField(std::string_view text) {
  constexpr std::size_t kShown = 40;
  constexpr char kDigits[] = "0123456789abcdef";
  std::string shown = "\"";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    // Unsigned, so that bytes from 128 up still give an index from 0 to 15 after the shift.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 32 || byte >= 127) {
      shown += std::string("\\x") + kDigits[byte >> 4] + kDigits[byte & 15];
    } else {
      shown += text[i];
    }
  }
  if (text.size() > kShown) return shown + "...\" (" + std::to_string(text.size()) + " characters)";
  return shown + "\"";
}

std::string shownFields(const std::vector<std::string>& fields) {
  std::string shown;
  for (const std::string& field : fields) shown += (shown.empty() ? "" : ", ") + shownField(field);
  return shown;
}

// Up Volume and UP-VOLUME both give upvolume. A name without ASCII letters or digits gives an
// empty key.
std::string headerKey(std::string_view name) {
  std::string key;
  for (const char c : name) {
    if (c >= 'A' && c <= 'Z') key += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || isDigit(c)) key += c;
  }
  return key;
}

}  // namespace zo::brx
