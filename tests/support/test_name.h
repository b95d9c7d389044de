#pragma once
// Names for the cases of parameterized tests, so ctest lists what each case is instead of a
// dump of its bytes. GoogleTest names take letters, digits and underscores only.

#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace zo::test {

// Words and numbers of a label: letters and digits are kept, every other run of characters
// becomes one '_' (none at the ends). Text without a letter or digit gives "blank".
inline std::string testNameOf(std::string_view text) {
  std::string name;
  bool gap = false;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      if (gap && !name.empty()) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name.empty() ? "blank" : name;
}

// Text where every character counts (typed input, number forms): letters and digits are kept,
// other characters are spelled ("sp", "comma", "dot", "minus", ...), a run of one character as
// the word and its length ("hash4"), so texts that differ only in blanks or signs still get
// different names. Empty text gives "empty".
inline std::string spelledNameOf(std::string_view text) {
  const auto word = [](char c) -> std::string {
    switch (c) {
      case ' ':
        return "sp";
      case '\t':
        return "tab";
      case '\r':
        return "CR";
      case '\n':
        return "LF";
      case ',':
        return "comma";
      case '.':
        return "dot";
      case '-':
        return "minus";
      case '+':
        return "plus";
      case '#':
        return "hash";
      case '%':
        return "pct";
      case '"':
        return "quote";
      case '<':
        return "lt";
      case '>':
        return "gt";
      default: {
        char hex[8];
        std::snprintf(hex, sizeof hex, "x%02X", static_cast<unsigned char>(c));
        return hex;
      }
    }
  };
  std::string name;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i + 1;
    if (std::isalnum(static_cast<unsigned char>(text[i])) != 0) {
      while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end])) != 0) ++end;
      if (!name.empty()) name += '_';
      name += text.substr(i, end - i);
    } else {
      while (end < text.size() && text[end] == text[i]) ++end;
      if (!name.empty()) name += '_';
      name += word(text[i]);
      if (end - i > 1) name += std::to_string(end - i);
    }
    i = end;
  }
  return name.empty() ? "empty" : name;
}

// A number as it reads, spelled: whole numbers in full, others in their shortest form that
// reads back as the same value. -2.5f gives "minus_2_dot_5", 1.0f / 3.0f "0_dot_33333334".
template <typename Number>
std::string numberNameOf(Number value) {
  if (value == std::trunc(value) && std::fabs(value) < Number(1e15)) {
    return spelledNameOf((std::signbit(value) ? "-" : "") +
                         std::to_string(static_cast<long long>(std::fabs(value))));
  }
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return spelledNameOf(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

// A name generator for INSTANTIATE_TEST_SUITE_P that names each case by one of its labels:
//   INSTANTIATE_TEST_SUITE_P(Dialects, SingleKey, testing::ValuesIn(kKeys), nameBy(&KeyCase::dialect));
template <typename Param, typename Text>
auto nameBy(Text Param::*member) {
  return [member](const ::testing::TestParamInfo<Param>& info) { return testNameOf(info.param.*member); };
}

}  // namespace zo::test
