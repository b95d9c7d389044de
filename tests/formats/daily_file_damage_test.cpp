// Whatever stands at the daily file's name that is not a regular file is refused in the
// user's terms, at once: never measured as records, never waited on, never "missing".

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "file_bytes.h"
#include "temp_directory.h"
#include "test_name.h"
#include "zo/platform/platform_error.h"
#include "zo/shared/daily_file.h"

namespace zo {
namespace {

using test::TempDir;

// One thing to put at the daily file's name. `make` creates it at the given path, `what` only
// labels the trace, and `reason` is compared in full with `PlatformError::reason()`, so it holds
// neither the operation nor the path.
struct Stand {
  const char* what;
  std::function<void(const std::filesystem::path&)> make;
  const char* reason;
};

struct Use {
  const char* what;
  std::function<void(DailyFile&)> run;
};

// The link loop works because a relative link target is resolved from the link's own directory:
// BRX.NDX pointing to "BRX.NDX" leads back to itself, so following it can never end.
const Stand kStands[] = {
    {"directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
     "is a directory, not the daily file"},
    {"pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     "is a device or pipe, not the daily file"},
    {"link loop", [](const std::filesystem::path& p) { std::filesystem::create_symlink(p.filename(), p); },
     "the name is a loop of symbolic links"},
};

const Use kUses[] = {
    {"exists", [](DailyFile& f) { (void)f.exists(); }},
    {"recordCount", [](DailyFile& f) { (void)f.recordCount(); }},
    {"readRecord", [](DailyFile& f) { (void)f.readRecord(1); }},
    {"writeRecord", [](DailyFile& f) { f.writeRecord(1, DailyRecord{}); }},
};

// The 3 stands and 4 uses give 12 combinations, each in a fresh directory, so nothing an earlier
// operation left at the name can influence the next one.
TEST(DailyFileAtAName, ThatIsNoRegularFileIsRefusedByEveryOperation) {
  for (const Stand& stand : kStands) {
    for (const Use& use : kUses) {
      SCOPED_TRACE(std::string(stand.what) + ", " + use.what);
      TempDir dir;
      const std::filesystem::path path = dir / "BRX.NDX";
      stand.make(path);
      DailyFile file(path);
      try {
        use.run(file);
        // Reached only when the operation returned normally, since a refusal jumps straight to the
        // handler.
        ADD_FAILURE() << "no refusal";
      } catch (const platform::PlatformError& error) {
        EXPECT_EQ(error.file(), path.string());
        EXPECT_EQ(error.reason(), stand.reason);
      }
    }
  }
}

TEST(DailyFileAtAName, ThatIsMissingHasNoRecords) {
  TempDir dir;
  DailyFile file(dir / "BRX.NDX");
  EXPECT_FALSE(file.exists());
  EXPECT_EQ(file.recordCount(), 0);
  // The name now exists as a directory entry, but `exists()` follows the link and must still
  // answer false.
  std::filesystem::create_symlink("nowhere", dir / "BRX.NDX");  // a link to nothing
  EXPECT_FALSE(file.exists());
}

}  // namespace
}  // namespace zo
