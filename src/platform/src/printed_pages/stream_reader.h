#pragma once
// What both printer languages share: reading the stream byte by byte, and the bytes that are
// text and plain paper motion on either printer.

#include <cstdint>
#include <optional>
#include <string_view>

#include "printed_pages/page_builder.h"

namespace zo::platform::pages {

class StreamReader {
 public:
  explicit StreamReader(std::string_view bytes) : bytes_(bytes) {}
  bool atEnd() const { return at_ >= bytes_.size(); }
  std::size_t offset() const { return at_; }
  std::size_t left() const { return bytes_.size() - at_; }
  std::uint8_t next() { return static_cast<std::uint8_t>(bytes_[at_++]); }
  std::optional<std::uint8_t> peek() const {
    if (atEnd()) return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[at_]);
  }
  // Up to `count` bytes, fewer where the stream ends.
  std::string_view take(std::size_t count) {
    const std::string_view part = bytes_.substr(at_, count);
    at_ += part.size();
    return part;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// A printable character, backspace, tab, or a control code either printer ignores: handled, and
// true. Carriage return, line feed and form feed are the language's own.
bool printText(PageBuilder& page, std::uint8_t c);

}  // namespace zo::platform::pages
