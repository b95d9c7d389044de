#pragma once
// Keys typed ahead across a program switch. A terminal or the window hands the program several
// keys at once when they were typed quickly; those the program had not come to when it switched
// are handed to the next program, which takes them before any new key, as the keyboard buffer
// of a PC keeps them while one program starts the next.

#include <optional>
#include <vector>

#include "zo/platform/console_backend.h"

namespace zo::platform {

struct TypedKey {
  KeyCode code = 0;
  std::optional<LockStates> locks;  // when the backend knows them
};

// The most keys handed on; a PC's keyboard buffer holds fewer.
inline constexpr std::size_t kMostTypedAhead = 256;

// Leaves `keys` for the next program (the first kMostTypedAhead of them); none clears.
void handOnTypedAhead(const std::vector<TypedKey>& keys);
// The keys the program before left, and clears them. A malformed hand-over gives none.
std::vector<TypedKey> takeTypedAhead();

}  // namespace zo::platform
