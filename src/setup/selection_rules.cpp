// The defaults screen's rules for keys, the highlighted row and typed values.
#include <cmath>

#include "zo/setvals/setvals.h"
#include "zo/shared/numbers.h"

namespace zo::setvals {
namespace {

constexpr int kFirstRow = 11;
constexpr int kLastRow = 17;
constexpr int kUpCode = 72;
constexpr int kDownCode = 80;
constexpr int kSpaceCode = 32;

}  // namespace

KeyAction classifyKey(platform::KeyCode key) {
  const int lastCode = platform::isExtended(key) ? platform::scanCodeOf(key) : key;
  KeyAction action;
  if (lastCode == kUpCode) action.move = -1;
  if (lastCode == kDownCode) action.move = 1;
  action.space = lastCode == kSpaceCode;
  action.save = key == 'Q' || key == 'q';
  return action;
}

int rowAfterMove(int row, int move) {
  row += move;
  if (row < kFirstRow) return kLastRow;
  if (row > kLastRow) return kFirstRow;
  return row;
}

TypedValue typedValue(std::string_view typed, float valueNow) {
  const double number = textToNumber(typed);
  if (number == 0) return {valueNow};
  // An infinity would make DEF1 unreadable, and a 0 would keep the value now although the
  // user typed another: both are refused.
  if (!fitsSingle(number)) return {valueNow, true, std::fabs(number) > 1};
  return {static_cast<float>(number)};
}

}  // namespace zo::setvals
