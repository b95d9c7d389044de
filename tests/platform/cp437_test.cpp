/*
 * Checks the conversion between code page 437 bytes and Unicode in both directions, and the UTF-8
 * text built from it. Chosen glyphs pin the table to known values, and a sweep over the codes then
 * shows that no two share a glyph and that each maps back to itself. Code 0 is kept out of that
 * sweep, because it shows as a blank just like code 32.
 */
#include "zo/platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace zo::platform {
namespace {

struct Glyph {
  // An int, so that a failure message prints the code as a number and not as a raw character.
  int ch;
  char32_t unicode;
};

TEST(Cp437, SpotChecksAcrossTheTable) {
  const Glyph glyphs[] = {
      {0, U' '},        {1, U'\u263A'},   {3, U'\u2665'},   {7, U'\u2022'},   {13, U'\u266A'},
      {16, U'\u25BA'},  {24, U'\u2191'},  {25, U'\u2193'},  {26, U'\u2192'},  {27, U'\u2190'},
      {30, U'\u25B2'},  {31, U'\u25BC'},  {32, U' '},       {65, U'A'},       {126, U'~'},
      {127, U'\u2302'}, {128, U'\u00C7'}, {156, U'\u00A3'}, {176, U'\u2591'}, {179, U'\u2502'},
      {186, U'\u2551'}, {191, U'\u2510'}, {196, U'\u2500'}, {197, U'\u253C'}, {201, U'\u2554'},
      {205, U'\u2550'}, {219, U'\u2588'}, {223, U'\u2580'}, {225, U'\u00DF'}, {227, U'\u03C0'},
      {241, U'\u00B1'}, {248, U'\u00B0'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const auto& g : glyphs) {
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(g.ch)), g.unicode) << "cp437 " << g.ch;
  }
}

TEST(Cp437, EveryCharacterExceptTheBlankZeroIsDistinctAndMapsBack) {
  std::set<char32_t> seen;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never reach 256.
  for (int ch = 1; ch < 256; ++ch) {
    const char32_t u = cp437ToUnicode(static_cast<std::uint8_t>(ch));
    EXPECT_TRUE(seen.insert(u).second) << "duplicate glyph for " << ch;
    EXPECT_EQ(unicodeToCp437(u), std::optional<std::uint8_t>(static_cast<std::uint8_t>(ch))) << ch;
  }
}

TEST(Cp437, CharactersWithoutAGlyphHaveNoCode) {
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt);  // euro sign
  EXPECT_EQ(unicodeToCp437(U'\u4E2D'), std::nullopt);
  EXPECT_EQ(unicodeToCp437(U'\u03B2'), std::optional<std::uint8_t>(225));  // beta looks like sharp s
}

TEST(Cp437, Utf8EncodingOfEachLength) {
  const struct {
    char32_t cp;
    std::string bytes;
  } cases[] = {
      {U'A', "A"}, {U'\u00E9', "\xC3\xA9"}, {U'\u2554', "\xE2\x95\x94"}, {U'\U0001F600', "\xF0\x9F\x98\x80"}};
  for (const auto& c : cases) {
    std::string out;
    appendUtf8(out, c.cp);
    EXPECT_EQ(out, c.bytes);
  }
}

TEST(Cp437, ByteZeroHasNoGlyphInTheTableButShowsAsABlank) {
  // The raw table holds a null character for code 0; the blank comes from the conversion
  // functions, so code that reads the table directly must handle 0 itself.
  EXPECT_EQ(kCp437ToUnicode[0], U'\0');
  std::string out;
  appendCp437AsUtf8(out, 0);
  appendCp437AsUtf8(out, 201);
  appendCp437AsUtf8(out, 'A');
  // The literal is split because a hex escape takes every hex digit that follows: joined up, \x94A
  // would be read as one escape.
  EXPECT_EQ(out,
            " \xE2\x95\x94"
            "A");
}

}  // namespace
}  // namespace zo::platform
