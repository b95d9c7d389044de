#pragma once
// The manual entry of one day: the record number, the entry line of seven values, the two
// checks with the user, the write of one record and the choice of another day or the menu.

#include "zo/keyin/keyin_run.h"

namespace zo::keyin {

// Runs day after day until the user goes to the menu or starts over; leaves by a program
// switch only.
[[noreturn]] void manualEntry(KeyinRun& run);

}  // namespace zo::keyin
