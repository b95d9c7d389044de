#pragma once
// The file work of a deletion: the daily file copied, block by block, into its replacement
// without one record.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace zo::pruner {

inline constexpr std::string_view kTemporaryName = "BRX.$$$";

// Rewrites `dailyFile` without record `recordNumber` (1 .. its record count) through the
// temporary file kTemporaryName beside it, then renames that over the daily file. The whole
// records before the chosen one are written first (`passDone(0)` after them), then those after
// it (`passDone(1)`); `betweenBlocks` runs between blocks and may throw to abandon the
// rewrite, which leaves the daily file as it was. Failures throw PlatformError.
void removeRecord(const std::filesystem::path& dailyFile, std::int64_t recordNumber,
                  const std::function<void()>& betweenBlocks, const std::function<void(int pass)>& passDone);

}  // namespace zo::pruner
