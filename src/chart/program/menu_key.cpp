#include "zo/plotrix/menu_key.h"

namespace zo::plotrix {

namespace {
// The numeric value of the key text as a number conversion reads it: a digit gives its
// value; nothing else typed as one key begins a number.
int numericValue(const std::string& text) {
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') return text[0] - '0';
  return 0;
}
}  // namespace

std::string keyText(platform::KeyCode key) {
  if (platform::isExtended(key)) {
    return std::string{'\0', static_cast<char>(platform::scanCodeOf(key))};
  }
  return std::string(1, static_cast<char>(key));
}

std::string upperKeyText(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

MenuKeyVerdict judgeMenuKey(const std::string& typed) {
  if (typed == "0" || numericValue(typed) >= 1) return MenuKeyVerdict::Refused;
  const std::string key = upperKeyText(typed);
  if (key == "R" || key == "T" || key == "U" || key == "X" || key == "Y") return MenuKeyVerdict::Refused;
  if (key == "Z") return MenuKeyVerdict::Zoom;
  if (key == "N" || key == "S") return MenuKeyVerdict::Accepted;
  if (key >= "A" && key <= "T") return MenuKeyVerdict::Accepted;
  // std::string compares characters as unsigned bytes, the keyboard's character order.
  if (key < "Y") return MenuKeyVerdict::Accepted;
  return MenuKeyVerdict::Refused;
}

bool startsChart(const std::string& upperText) { return !(upperText < "A") && !(upperText > "z"); }

}  // namespace zo::plotrix
