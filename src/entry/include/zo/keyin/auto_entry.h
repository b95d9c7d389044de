#pragma once
// The automatic entry: the days of a market-quotes download (BRX.TXT) placed in the daily
// file, shown for review ten days a page and, on "W", written in day order as one whole-file
// replacement. A download or a daily file that cannot be placed soundly is refused with a
// message naming the file and line, and nothing is written.

#include "zo/keyin/keyin_run.h"

namespace zo::keyin {

[[noreturn]] void autoEntry(KeyinRun& run);

}  // namespace zo::keyin
