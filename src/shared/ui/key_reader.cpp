#include "zo/shared/key_reader.h"

#include "zo/platform/text_console.h"

namespace zo {

platform::KeyCode readKeyCode(platform::TextConsole& console) {
  // The console's waiting read polls the backend and runs armed traps at once between looks.
  return console.readKey();
}

}  // namespace zo
