#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lister_steps.h"
#include "zo/lister/record_line.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/printer_channel.h"
#include "zo/platform/program.h"
#include "zo/platform/text_console.h"
#include "zo/shared/colors.h"
#include "zo/shared/daily_file.h"
#include "zo/shared/numbers.h"

namespace zo::lister {
namespace {

// Records read from the file at a time.
constexpr std::int64_t kRecordsPerRead = 4096;
// A printer is sent its lines in writes of about this size. Kept well below a thousand
// records, so that the output keeps flowing while the keyboard is looked at after each one.
constexpr std::size_t kPrinterWriteBytes = 32 * 1024;

// The lines not yet sent to the device. They are sent when the listing ends, however it ends.
// The common record line is written straight into the buffer.
class PendingOutput {
 public:
  explicit PendingOutput(platform::PrinterChannel& device)
      : device_(device), buffer_(kPrinterWriteBytes + kLongestFittingListedRecord) {}
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;
  ~PendingOutput() {
    // Left by a program switch (help, from a key looked at during the listing): what was
    // listed still goes out; a failure then has no one left to tell.
    try {
      send();
    } catch (...) {
    }
  }

  void add(double recordNumber, const DailyRecord& record) {
    if (const char* end = writeFittingListedRecord(room(kLongestFittingListedRecord), recordNumber, record)) {
      used_ = static_cast<std::size_t>(end - buffer_.data());
      return;
    }
    std::string line;
    appendListedRecord(line, recordNumber, record);
    std::memcpy(room(line.size()), line.data(), line.size());
    used_ += line.size();
  }
  std::size_t size() const { return used_; }
  void send() {
    if (used_ == 0) return;
    const std::string_view bytes(buffer_.data(), used_);
    used_ = 0;  // a failure is not sent again on the way out
    device_.write(bytes);
  }

 private:
  char* room(std::size_t bytes) {
    if (used_ + bytes > buffer_.size()) buffer_.resize(used_ + bytes);
    return buffer_.data() + used_;
  }

  platform::PrinterChannel& device_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

// A terminal has no Pause key: Ctrl+S (which stops a terminal's output where flow control is
// on) pauses the listing instead, and any key goes on.
constexpr platform::KeyCode kPauseKey = 19;

// The record a count's label names: the count rounded as the label's pattern rounds it,
// halves away from zero (a start that is not whole, 5.5, lists records 6, 7, ... as labelled).
double recordNamed(double count) { return std::round(count); }

// The counts from `current` on that name no record before the first (a start of 0 or below)
// are passed over at once; how many, or nothing when `stop` is among them (no record of the
// file is in the range).
std::optional<double> countsBeforeTheFirstRecord(double current, double stop) {
  const double skipped = std::ceil(0.5 - current);
  if (stop >= current && stop < current + skipped && stop - current == std::floor(stop - current))
    return std::nullopt;
  return skipped;
}

}  // namespace

std::int64_t listRecords(platform::Machine& machine, platform::PrinterChannel& device, const Range& range) {
  platform::TextConsole& console = machine.console;
  console.setColor(color::LightGrey, color::Blue);
  const DailyFile file;
  const std::int64_t lastRecord = file.recordCount();
  // On the screen every line shows as soon as it is listed; a printer takes them in blocks.
  const std::size_t sendAt = device.deviceName() == "SCRN:" ? 1 : kPrinterWriteBytes;

  std::vector<DailyRecord> block;
  std::int64_t blockFirst = 0;
  PendingOutput pending(device);
  double current = static_cast<double>(range.start) - 1;
  std::int64_t listed = 0;
  for (;;) {
    current += 1;
    // Twice at most: a start so far below that the sum is not exact lands at 0 first.
    std::optional<double> skipped = 0.0;
    while (skipped && recordNamed(current) < 1) {
      skipped = countsBeforeTheFirstRecord(current, range.stop);
      if (skipped) current += *skipped;
    }
    if (!skipped) break;
    // Only records of the file are read: a range that runs past the last record (or a stop
    // number the count never meets) ends after the last one.
    const double slot = recordNamed(current);
    if (!(slot >= 1 && slot <= static_cast<double>(lastRecord))) break;
    const auto n = static_cast<std::int64_t>(slot);
    if (n < blockFirst || n >= blockFirst + static_cast<std::int64_t>(block.size())) {
      block = file.readRecords(n, std::min(lastRecord, n + kRecordsPerRead - 1));
      blockFirst = n;
    }
    pending.add(current, block[static_cast<std::size_t>(n - blockFirst)]);
    ++listed;
    if (pending.size() >= sendAt) pending.send();
    if (current == static_cast<double>(range.stop)) break;
    // A look after every record (the console makes it cheap), so that a key script ends the
    // listing at the same record on every run.
    const std::optional<platform::KeyCode> key = console.pollKey();
    if (key == platform::key::Space) break;
    if (key == kPauseKey) {
      pending.send();
      device.flush();
      console.readKey();  // taken, as the Pause key's own wait takes it
    }
  }
  pending.send();
  device.flush();  // the end menu waits for the user: the printer has the whole listing
  return listed;
}

}  // namespace zo::lister
