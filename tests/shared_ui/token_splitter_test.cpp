/*
 * Checks splitting that keeps its place between calls: a non-empty text starts a new split, and an
 * empty one asks for the next item of the current split. Delimiters are passed with every call, so
 * they may differ from one item to the next. Most tests own a splitter, while the last uses the
 * free function, whose place outlives the single call. An empty result means that nothing is left.
 */
#include "zo/shared/token_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_name.h"

namespace zo {
namespace {

// The quote mark is a plain delimiter here, so quoted items lose their quotes.
const std::string kItemDelimiters = " ,\t\"";

// Passes the text once only, since repeating it would start over. At least one item is returned,
// even for zero calls.
std::vector<std::string> splitAll(TokenSplitter& splitter, const std::string& text, std::size_t calls) {
  std::vector<std::string> tokens{splitter.next(text, kItemDelimiters)};
  while (tokens.size() < calls) tokens.push_back(splitter.next("", kItemDelimiters));
  return tokens;
}

TEST(TokenSplitter, RunsOfDelimitersAreOneSeparatorAndTheEndGivesEmptyTexts) {
  TokenSplitter splitter;
  // The leading blank and the doubled comma give no empty items; calls four and five are past the
  // end.
  EXPECT_EQ(splitAll(splitter, " 950823, 2125,,987", 5),
            (std::vector<std::string>{"950823", "2125", "987", "", ""}));
}

struct SplitCase {
  std::string text;
  std::vector<std::string> tokens;  // then an empty text
};

class TokenSplitterCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TokenSplitterCases, GivesTheItemsThenNothing) {
  TokenSplitter splitter;
  const SplitCase& c = GetParam();
  std::vector<std::string> expected = c.tokens;
  // One call more than there are items, so the end is checked too; a text of delimiters alone
  // expects just one empty text.
  expected.push_back("");
  EXPECT_EQ(splitAll(splitter, c.text, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, TokenSplitterCases,
                         ::testing::Values(SplitCase{"950823 1500 800 123.5 60 50 455.2",
                                                     {"950823", "1500", "800", "123.5", "60", "50", "455.2"}},
                                           SplitCase{"\"950823\",\t\"1500\"", {"950823", "1500"}},
                                           SplitCase{"single", {"single"}},
                                           SplitCase{"trailing,,, ", {"trailing"}}, SplitCase{" ,\t\"", {}},
                                           SplitCase{"a,b", {"a", "b"}}),
                         [](const ::testing::TestParamInfo<SplitCase>& caseInfo) {
                           // GoogleTest wants unique names without punctuation, so the raw text
                           // cannot serve as one.
                           return test::spelledNameOf(caseInfo.param.text);
                         });

TEST(TokenSplitter, ANonEmptyTextStartsOver) {
  TokenSplitter splitter;
  EXPECT_EQ(splitter.next("1 2 3", kItemDelimiters), "1");
  EXPECT_EQ(splitter.next("", kItemDelimiters), "2");
  // The unread "3" is dropped when the new text arrives.
  EXPECT_EQ(splitter.next("7 8", kItemDelimiters), "7");
  EXPECT_EQ(splitter.next("", kItemDelimiters), "8");
  EXPECT_EQ(splitter.next("", kItemDelimiters), "");
}

TEST(TokenSplitter, DelimitersMayChangeBetweenCalls) {
  TokenSplitter splitter;
  EXPECT_EQ(splitter.next("a b,c d", ","), "a b");
  // The comma that ended "a b" is not consumed, so it opens the next item once only blanks
  // separate.
  EXPECT_EQ(splitter.next("", " "), ",c");
  EXPECT_EQ(splitter.next("", " "), "d");
}

TEST(TokenSplitter, NothingStartedGivesNothing) {
  TokenSplitter splitter;
  EXPECT_EQ(splitter.next("", kItemDelimiters), "");
}

TEST(NextToken, KeepsItsSplitForTheWholeRun) {
  // The split is shared between calls, so the test begins with a non-empty text to be independent
  // of earlier use.
  EXPECT_EQ(nextToken(" 950823, 2125,,987", kItemDelimiters), "950823");
  EXPECT_EQ(nextToken("", kItemDelimiters), "2125");
  EXPECT_EQ(nextToken("", kItemDelimiters), "987");
  EXPECT_EQ(nextToken("", kItemDelimiters), "");
}

}  // namespace
}  // namespace zo
