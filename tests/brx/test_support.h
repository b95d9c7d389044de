#pragma once
// Helpers of the brx tests: a scratch directory, a way to run one command, and a reader and
// writer of daily-file bytes that share no code with the program (plain byte arithmetic).

#include <filesystem>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "temp_directory.h"

namespace zo::brx::test {

// A directory of its own for each test, removed afterwards.
class ScratchDir : public zo::test::TempDir {
 public:
  ScratchDir() : TempDir("brx-test") {}
  // The names of the files in it, sorted.
  std::vector<std::string> fileNames() const;
};

struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs "brx NAME ARGS..." in-process, with `input` as standard input.
CommandResult runBrx(const std::string& name, const std::vector<std::string>& args,
                     const std::string& input = "");

using zo::test::readBytes;
using zo::test::writeBytes;

// One record as seven plain floats, and its 28 bytes built and taken apart by hand.
struct Fields {
  float date, adv, dec, vol, upVol, downVol, oex;
};
std::string recordBytes(const Fields& fields);
std::string fileBytes(const std::vector<Fields>& records);
std::vector<Fields> parseRecords(const std::string& bytes);  // whole records only
bool sameBits(const Fields& a, const Fields& b);

}  // namespace zo::brx::test
