#pragma once
// Cuts a line into items separated by any of a set of delimiter characters. Runs of
// delimiters count as one separator; leading and trailing delimiters give no empty items.

#include <cstddef>
#include <string>
#include <string_view>

namespace zo {

class TokenSplitter {
 public:
  // A non-empty text starts a new split from its first character; an empty text continues
  // the split started earlier. Returns the next item, or an empty text when none is left.
  std::string next(std::string_view text, std::string_view delimiters);

 private:
  std::string text_;
  std::size_t searchPosition_ = 1;  // 1-based, where the next search starts
};

// The same over one splitter kept for the whole run of the program.
std::string nextToken(std::string_view text, std::string_view delimiters);

}  // namespace zo
