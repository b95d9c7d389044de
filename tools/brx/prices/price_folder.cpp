/*
 * Lists a folder's price files and counts them on several threads. Each worker takes the next file
 * index from a shared counter, parses that file and adds it to a tally of its own. When the files
 * run out, it merges its results into the shared total under a lock. The total is complete only
 * once the threads are joined.
 */
#include "price_folder.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "zo/platform/platform_error.h"
#include "zo/platform/file_replace.h"

namespace zo::brx {
namespace {

// A stock's daily history of a century is some 2 MB; anything beyond this is no price file.
constexpr std::uint64_t kMaxPriceFileBytes = std::uint64_t{256} << 20;

// The whole file into `text`, whose room is kept for the next file.
void readInto(const std::filesystem::path& path, std::string& text) {
  FileReader(path, kMaxPriceFileBytes, "read").readRest(text);
}

}  // namespace

std::vector<std::filesystem::path> priceFilesIn(const std::filesystem::path& folder,
                                                const std::filesystem::path& leaveOut) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with('.')) continue;
    std::error_code error;
    // With an error code, an entry whose state cannot be read is passed over instead of ending the
    // listing.
    if (!std::filesystem::is_regular_file(entry.path(), error)) continue;
    // Compares the files themselves, not their paths, so another spelling of the path or a link to
    // the file is left out too.
    if (!leaveOut.empty() && std::filesystem::equivalent(entry.path(), leaveOut, error)) continue;
    files.push_back(entry.path());
  }
  // A directory is listed in no set order; sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

FolderCount countPriceFiles(const std::vector<std::filesystem::path>& files, const TradingCalendar& calendar,
                            const PriceReadOptions& options, int maxGap, unsigned workers,
                            FolderProgress& progress) {
  FolderCount total{BreadthTally(calendar), 0, 0, {}};
  std::atomic<std::size_t> next{0};
  std::mutex merge;
  const auto work = [&] {
    BreadthTally tally(calendar);
    std::string text;
    std::vector<PriceRow> rows;
    std::size_t stocks = 0;
    std::uint64_t rowCount = 0;
    std::vector<RefusedFile> refused;
    for (std::size_t i = next++; i < files.size(); i = next++) {
      try {
        readInto(files[i], text);
        readPriceHistory(text, options, rows);
        // Reached only when the whole file has parsed: a bad line throws before this, so a refused
        // file leaves nothing in the tally.
        tally.addStock(rows, maxGap);
        ++stocks;
        rowCount += rows.size();
        progress.rows += rows.size();
      } catch (const PriceFileError& error) {
        refused.push_back({files[i], error.what()});
      } catch (const platform::PlatformError& error) {
        refused.push_back({files[i], error.reason()});
      }
      ++progress.filesDone;
    }
    const std::lock_guard<std::mutex> hold(merge);
    total.tally.add(tally);
    total.stocks += stocks;
    total.rows += rowCount;
    total.refused.insert(total.refused.end(), refused.begin(), refused.end());
  };
  // Eight workers for three files become three, and zero workers or no files become one, which is
  // the calling thread itself.
  const unsigned count = std::max(1u, std::min<unsigned>(workers, static_cast<unsigned>(files.size())));
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < count; ++i) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  // Workers merge in whatever order they finish, so the refusals are put back in order by path.
  std::sort(total.refused.begin(), total.refused.end(),
            [](const RefusedFile& a, const RefusedFile& b) { return a.file < b.file; });
  return total;
}

}  // namespace zo::brx
