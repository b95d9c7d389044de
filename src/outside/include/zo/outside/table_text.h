#pragma once
// The text of outside tables: lines, fields split by the separator the first line uses
// (comma, semicolon or TAB), double quotes around a field, and numbers written with a decimal
// point or comma and with thousands separators.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zo::brx {

// The lines of a text without their line ends (LF, CR LF or CR alone) and without a
// spreadsheet's byte-order mark; blank lines are left out, each line keeps its number.
struct TextLine {
  std::size_t number;  // 1 for the first line of the text
  std::string_view text;
};
std::vector<TextLine> textLines(std::string_view text);

// The separator of a table, from its first line: a semicolon or a TAB where one stands outside
// quotes, else a comma.
char detectSeparator(std::string_view firstLine);

// The fields of one line, blanks around each trimmed and the quotes of a quoted field taken
// off ("" inside one is a quote).
std::vector<std::string> splitFields(std::string_view line, char separator);

// How a table writes its numbers. The thousands separator is the mark that is not the decimal
// one, taken only between groups of three digits ("1,393", "12,345.5"; "1.393" with a decimal
// comma).
struct NumberStyle {
  bool decimalComma = false;
};

// The number a field holds, as the plain decimal text of it ("1,393.5" -> "1393.5"); nullopt
// when it holds none (empty, other characters, separators not between groups of three).
std::optional<std::string> plainNumber(std::string_view field, NumberStyle style);

// A field as a message shows it: quoted, at most 40 characters, control bytes and every byte
// from 127 on as \xNN.
std::string shownField(std::string_view field);

// Several fields so shown, joined by ", ".
std::string shownFields(const std::vector<std::string>& fields);

// A header name compared as people write it: case, blanks and punctuation left out
// ("Adv. Volume" -> "advvolume").
std::string headerKey(std::string_view name);

}  // namespace zo::brx
