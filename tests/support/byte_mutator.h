#pragma once
// Deterministic damage for random-input tests: bit flips, stray bytes, deleted runs, and
// "nasty pieces" chosen by each test for the reader it attacks. The raw engine output (not a
// distribution) keeps the cases the same on every standard library.

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zo::test {

class ByteMutator {
 public:
  struct Limits {
    std::size_t maxEdits = 3;     // edits per case, at least one
    std::size_t maxErase = 6;     // bytes one deletion removes, at least one
    std::size_t maxReplaced = 4;  // bytes one nasty piece replaces, at least one
  };

  ByteMutator(std::uint32_t seed, std::vector<std::string> nastyPieces, Limits limits)
      : engine_(seed), pieces_(std::move(nastyPieces)), limits_(limits) {}
  ByteMutator(std::uint32_t seed, std::vector<std::string> nastyPieces)
      : ByteMutator(seed, std::move(nastyPieces), Limits{}) {}

  std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(engine_()) % n; }

  std::string mutate(std::string bytes) {
    const std::size_t edits = 1 + below(limits_.maxEdits);
    for (std::size_t i = 0; i < edits; ++i) {
      const std::size_t at = below(bytes.size() + 1);
      const std::string& piece = pieces_[below(pieces_.size())];
      switch (below(5)) {
        case 0:  // flip bits of one byte
          if (!bytes.empty()) bytes[below(bytes.size())] ^= static_cast<char>(1 + below(255));
          break;
        case 1:  // insert a random byte
          bytes.insert(at, 1, static_cast<char>(below(256)));
          break;
        case 2:  // delete a run
          if (!bytes.empty()) bytes.erase(below(bytes.size()), 1 + below(limits_.maxErase));
          break;
        case 3:  // insert a nasty piece
          bytes.insert(at, piece);
          break;
        default:  // replace a run with a nasty piece
          if (!bytes.empty()) bytes.replace(below(bytes.size()), 1 + below(limits_.maxReplaced), piece);
          break;
      }
    }
    return bytes;
  }

  // Up to 63 bytes of noise.
  std::string randomBytes() {
    std::string bytes(below(64), '\0');
    for (char& c : bytes) c = static_cast<char>(below(256));
    return bytes;
  }

 private:
  std::mt19937 engine_;
  std::vector<std::string> pieces_;
  Limits limits_;
};

}  // namespace zo::test
