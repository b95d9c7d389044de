#pragma once
// Helpers of the brx tests: a scratch directory, a way to run one command, and a reader and
// writer of daily-file bytes that share no code with the program (plain byte arithmetic).

#include <filesystem>
#include <string>
#include <vector>

namespace zo::brx::test {

// A directory of its own for each test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::vector<std::string> fileNames() const;

 private:
  std::filesystem::path path_;
};

struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs "brx NAME ARGS..." in-process, with `input` as standard input.
CommandResult runBrx(const std::string& name, const std::vector<std::string>& args,
                     const std::string& input = "");

std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

// One record as seven plain floats, and its 28 bytes built and taken apart by hand.
struct Fields {
  float date, adv, dec, vol, upVol, downVol, oex;
};
std::string recordBytes(const Fields& fields);
std::string fileBytes(const std::vector<Fields>& records);
std::vector<Fields> parseRecords(const std::string& bytes);  // whole records only
bool sameBits(const Fields& a, const Fields& b);

}  // namespace zo::brx::test
