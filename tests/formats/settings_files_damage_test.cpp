// Damaged and hostile settings files: each is refused with the file's name and what is wrong
// with it, never read as zeros, never waited on, never an internal error.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "file_bytes.h"
#include "temp_directory.h"
#include "test_name.h"
#include "zo/platform/platform_error.h"
#include "zo/shared/settings_files.h"

namespace zo {
namespace {

using test::TempDir;
using test::writeBytes;

// What stands under the settings file's name. Only Bytes uses the bytes of the case; the other
// kinds leave them empty.
enum class Kind { Bytes, Directory, Fifo, LinkLoop };

struct Damage {
  const char* what;
  const char* file;  // "DEF1" or "MEM1"
  Kind kind;
  std::string bytes;
  const char* reason;  // what the message says is wrong
};

// The name alone picks the reader: anything other than "DEF1" is read by the rules of MEM1.
void load(const std::filesystem::path& path) {
  if (path.filename() == "DEF1") {
    loadChartDefaults(path);
  } else {
    loadUserMemo(path);
  }
}

class DamagedSettingsFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSettingsFile, IsRefusedNamingTheFileAndTheDamage) {
  const Damage& damage = GetParam();
  TempDir dir;
  const std::filesystem::path path = dir / damage.file;
  switch (damage.kind) {
    case Kind::Bytes:
      writeBytes(path, damage.bytes);
      break;
    case Kind::Directory:
      std::filesystem::create_directory(path);
      break;
    case Kind::Fifo:
      // Opening a pipe for reading normally blocks until a writer appears, so a loader that simply
      // opened it would hang the test here instead of failing it.
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case Kind::LinkLoop:
      // The link's target is its own relative name, so following it leads back to itself.
      std::filesystem::create_symlink(damage.file, path);
      break;
  }
  try {
    load(path);
    // FAIL records the failure and returns; it throws nothing, so the handler below cannot swallow
    // it.
    FAIL() << "read without complaint";
  } catch (const platform::PlatformError& error) {
    EXPECT_EQ(error.operation(), "read settings");
    EXPECT_EQ(error.file(), path.string());
    EXPECT_EQ(error.reason(), damage.reason);
  }
}

// Offsets count from 0: "30", CR, LF and "8.5" fill 0 to 6, which puts the NUL at 7. Both binary
// cases pass a length because a string built from a plain literal would end at its first NUL. A
// quoted item in a message is cut to 20 characters and "...", and bytes outside ASCII are spelled
// in hex, so the three bytes of one character show as 0xE20x820xAC. A blank ends a number item,
// which is why only "price" is named.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSettingsFile,
    ::testing::Values(
        Damage{"DEF1 a directory", "DEF1", Kind::Directory, "", "is a directory, not a file"},
        Damage{"MEM1 a directory", "MEM1", Kind::Directory, "", "is a directory, not a file"},
        Damage{"MEM1 a pipe nobody writes to", "MEM1", Kind::Fifo, "", "is a pipe (FIFO), not a file"},
        Damage{"MEM1 a loop of symbolic links", "MEM1", Kind::LinkLoop, "",
               "the name is a loop of symbolic links"},
        Damage{"MEM1 with a quote left open", "MEM1", Kind::Bytes, "700,0,\"abc\r\n\"\",\"E\",\"1\"\r\n",
               "item 3 opens a quote that is not closed on its line"},
        Damage{"MEM1 with its last quote left open", "MEM1", Kind::Bytes, "700,0,\"\",\"\",\"E\",\"1\r\n",
               "item 6 opens a quote that is not closed on its line"},
        Damage{"DEF1 of binary junk", "DEF1", Kind::Bytes,
               std::string("\x7f"
                           "ELF\x02\x01\x01\0\0\0",
                           10),
               "holds binary data, not settings text (byte 0x02 at offset 4)"},
        Damage{"DEF1 with a NUL among its numbers", "DEF1", Kind::Bytes,
               std::string("30\r\n8.5\0\r\n3\r\n20\r\n10\r\n.05\r\n.6\r\n", 25),
               "holds binary data, not settings text (byte 0x00 at offset 7)"},
        Damage{"DEF1 of words", "DEF1", Kind::Bytes, "price average thirty\r\n",
               "item 1 \"price\" is not a number"},
        Damage{"MEM1 whose record number is text", "MEM1", Kind::Bytes, "last,0,\"\",\"\",\"E\",\"1\"\r\n",
               "item 1 \"last\" is not a number"},
        Damage{"DEF1 whose text item is long", "DEF1", Kind::Bytes,
               "30,8.5,3,20,10,abcdefghijklmnopqrstuvwxyz,.6",
               "item 6 \"abcdefghijklmnopqrst...\" is not a number"},
        Damage{"DEF1 whose text item is not ASCII", "DEF1", Kind::Bytes, "30,8.5,3,20,10,\xe2\x82\xac,.6",
               "item 6 \"0xE20x820xAC\" is not a number"}),
    test::nameBy(&Damage::what));

TEST(DamagedSettingsFile, CtrlZEndsTheTextAsDosEditorsLeftIt) {
  TempDir dir;
  // The byte 0x01 after the Ctrl-Z (0x1A) would count as binary data in the text, so this passes
  // only if reading stops at the mark.
  writeBytes(dir / "DEF1", "30\r\n8.5\r\n3\r\n20\r\n10\r\n.05\r\n.6\r\n\x1a\x1a junk \x01");
  EXPECT_EQ(loadChartDefaults(dir / "DEF1"), ChartDefaults{});
}

}  // namespace
}  // namespace zo
