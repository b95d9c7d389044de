#include "zo/shared/token_splitter.h"

namespace zo {

std::string TokenSplitter::next(std::string_view text, std::string_view delimiters) {
  if (!text.empty()) {
    text_ = std::string(text);
    searchPosition_ = 1;
  }
  const auto isDelimiter = [&](char c) { return delimiters.find(c) != std::string_view::npos; };

  std::size_t start = searchPosition_ - 1;  // 0-based from here on
  while (start < text_.size() && isDelimiter(text_[start])) ++start;
  if (start >= text_.size()) return {};  // nothing left; the search position stays

  std::size_t end = start;
  while (end < text_.size() && !isDelimiter(text_[end])) ++end;
  searchPosition_ = end + 1;  // the delimiter's 1-based position, or one past the end
  return text_.substr(start, end - start);
}

std::string nextToken(std::string_view text, std::string_view delimiters) {
  static TokenSplitter programSplitter;
  return programSplitter.next(text, delimiters);
}

}  // namespace zo
