#pragma once
// Every price file of a folder counted into one breadth tally, the files parsed on every core
// at once. Each worker holds one file and one tally (a few counters a trading day), so memory
// follows the largest file and the calendar, never the folder.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "breadth_tally.h"
#include "price_history.h"

namespace zo::brx {

// The price files of a folder: its regular files (and links to them) by name, leaving out
// hidden files and `leaveOut` (the index file, when it lies in the folder).
std::vector<std::filesystem::path> priceFilesIn(const std::filesystem::path& folder,
                                                const std::filesystem::path& leaveOut);

// How far a count has come, for a progress line read while it runs.
struct FolderProgress {
  std::atomic<std::size_t> filesDone{0};
  std::atomic<std::uint64_t> rows{0};
};

struct RefusedFile {
  std::filesystem::path file;
  std::string reason;
};

struct FolderCount {
  BreadthTally tally;
  std::size_t stocks = 0;  // the files counted
  std::uint64_t rows = 0;
  std::vector<RefusedFile> refused;  // by name
};

// A file that cannot be read or holds a bad line is refused, and counts for nothing.
FolderCount countPriceFiles(const std::vector<std::filesystem::path>& files, const TradingCalendar& calendar,
                            const PriceReadOptions& options, int maxGap, unsigned workers,
                            FolderProgress& progress);

}  // namespace zo::brx
