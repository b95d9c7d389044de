/*
 * Runs commands against string streams and converts daily records between floats and bytes.
 * Building and parsing both go through one pair of little-endian helpers, so the field order in
 * recordBytes and the offsets in parseRecords must change together. Comparison of records rests on
 * the same bytes.
 */
#include "test_support.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "brx.h"

namespace zo::brx::test {

std::vector<std::string> ScratchDir::fileNames() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path()))
    names.push_back(entry.path().filename());
  // Directory iteration has no specified order, so sorting makes the result comparable.
  std::sort(names.begin(), names.end());
  return names;
}

CommandResult runBrx(const std::string& name, const std::vector<std::string>& args,
                     const std::string& input) {
  std::ostringstream out, err;
  std::istringstream in(input);
  CommandIo io{out, err, in};
  CommandResult result;
  result.status = runCommand(name, args, io);
  result.out = out.str();
  result.err = err.str();
  return result;
}

namespace {

// Shifting the bit pattern gives the same bytes on any host: 1.0f is 0x3F800000 and becomes 00 00
// 80 3F.
void appendLittleEndian(std::string& bytes, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

float takeLittleEndian(const std::string& bytes, std::size_t offset) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // Without the unsigned char step, a byte such as 0x80 could be sign-extended and set all
    // higher bits.
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  }
  return std::bit_cast<float>(bits);
}

}  // namespace

std::string recordBytes(const Fields& f) {
  std::string bytes;
  for (float value : {f.date, f.adv, f.dec, f.vol, f.upVol, f.downVol, f.oex})
    appendLittleEndian(bytes, value);
  return bytes;
}

std::string fileBytes(const std::vector<Fields>& records) {
  std::string bytes;
  for (const Fields& record : records) bytes += recordBytes(record);
  return bytes;
}

std::vector<Fields> parseRecords(const std::string& bytes) {
  std::vector<Fields> records;
  // Adding to offset, not subtracting 28 from size(), avoids unsigned wrap-around on short input;
  // 60 bytes give two records and the last 4 are ignored.
  for (std::size_t offset = 0; offset + 28 <= bytes.size(); offset += 28) {
    records.push_back({takeLittleEndian(bytes, offset), takeLittleEndian(bytes, offset + 4),
                       takeLittleEndian(bytes, offset + 8), takeLittleEndian(bytes, offset + 12),
                       takeLittleEndian(bytes, offset + 16), takeLittleEndian(bytes, offset + 20),
                       takeLittleEndian(bytes, offset + 24)});
  }
  return records;
}

// Unlike float ==, this tells 0.0 from -0.0 and lets identical NaNs match.
bool sameBits(const Fields& a, const Fields& b) { return recordBytes(a) == recordBytes(b); }

}  // namespace zo::brx::test
