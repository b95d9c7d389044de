// The terminal's key-sequence decoder from any bytes, fed in pieces as reads would bring
// them: keys are KeyCodes in range (a key, or a click on the 80 x 25 screen), a sequence never
// stays pending once its wait is over.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "term/key_parser.h"
#include "zo/platform/mouse.h"

namespace {

bool isKeyCode(zo::platform::KeyCode key) {
  return (key >= 0 && key <= 0xFFFF) || zo::platform::isMouseClick(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using zo::platform::term::KeyParser;
  KeyParser::TimePoint now{};
  KeyParser parser([&now] { return now; });
  // The first byte chooses where the input is cut into reads.
  const std::size_t step = size == 0 ? 1 : 1 + data[0] % 16;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  while (!bytes.empty()) {
    const std::size_t take = bytes.size() < step ? bytes.size() : step;
    parser.feed(bytes.substr(0, take));
    bytes.remove_prefix(take);
    while (const auto key = parser.next()) {
      if (!isKeyCode(*key)) std::abort();
    }
    now += std::chrono::milliseconds(5);
  }
  now += std::chrono::seconds(1);
  while (const auto key = parser.next()) {
    if (!isKeyCode(*key)) std::abort();
  }
  if (parser.timeUntilResolve()) std::abort();
  (void)parser.takeReports();
  return 0;
}
