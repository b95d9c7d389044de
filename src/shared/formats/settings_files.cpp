// DEF1 and MEM1: comma- and line-separated items of free-format numbers and quoted strings.

#include "zo/shared/settings_files.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "zo/platform/platform_error.h"
#include "zo/platform/file_replace.h"
#include "zo/shared/numbers.h"
#include "zo/shared/writer_lock.h"

namespace zo {
namespace {

constexpr const char* kReadOperation = "read settings";
constexpr const char* kWriteOperation = "write settings";

[[noreturn]] void fail(const char* operation, const std::filesystem::path& path, const std::string& reason) {
  throw platform::PlatformError(operation, path.string(), reason);
}

// Settings files are a line or seven; anything near this size is not one.
constexpr std::uint64_t kMaxSettingsBytes = 64 * 1024;

std::string readSettingsFile(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) fail(kReadOperation, path, "file not found");
  return readWholeFile(path, kMaxSettingsBytes, kReadOperation);
}

// "0x00" for a byte that has no character to show.
std::string byteText(unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 15];
}

// Settings are text: a file with control bytes in it (other than tab and the line ends) is
// not one, however many items it seems to hold. Ctrl+Z ends the text, as DOS editors left it.
std::string settingsText(std::string bytes, const std::filesystem::path& path) {
  if (const std::size_t end = bytes.find('\x1a'); end != std::string::npos) bytes.resize(end);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 32 && byte != '\t' && byte != '\r' && byte != '\n') {
      fail(kReadOperation, path,
           "holds binary data, not settings text (byte " + byteText(byte) + " at offset " +
               std::to_string(i) + ")");
    }
  }
  return bytes;
}

// An item as a message shows it: at most a few characters, anything unprintable as 0xNN.
std::string shownItem(std::string_view item) {
  constexpr std::size_t kShown = 20;
  std::string shown;
  for (std::size_t i = 0; i < item.size() && i < kShown; ++i) {
    const auto byte = static_cast<unsigned char>(item[i]);
    shown += byte >= 32 && byte < 127 ? std::string(1, item[i]) : byteText(byte);
  }
  return "\"" + shown + (item.size() > kShown ? "...\"" : "\"");
}

// Text to number takes the number a text begins with; an item that begins with anything else
// is a damaged file, not a zero.
bool beginsWithNumber(std::string_view item) {
  std::size_t i = 0;
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
  if (i < item.size() && item[i] == '.') ++i;
  return i < item.size() && item[i] >= '0' && item[i] <= '9';
}

// Reads items the way the settings files are read: blanks and line ends before an item are
// skipped; an item ends at a comma, a line end, or (numbers only) a blank.
class ItemReader {
 public:
  ItemReader(std::string text, const std::filesystem::path& path, int wanted)
      : text_(settingsText(std::move(text), path)), path_(path), wanted_(wanted) {}

  double number() {
    start();
    const std::size_t begin = pos_;
    while (pos_ < text_.size() && !endsItem(text_[pos_]) && text_[pos_] != ' ') ++pos_;
    const std::string_view item = std::string_view(text_).substr(begin, pos_ - begin);
    if (!item.empty() && !beginsWithNumber(item)) {
      fail(kReadOperation, path_,
           "item " + std::to_string(read_ + 1) + " " + shownItem(item) + " is not a number");
    }
    asWritten_ = item;
    finish();
    return textToNumber(item);
  }

  std::string string() {
    start();
    std::string item;
    if (pos_ < text_.size() && text_[pos_] == '"') {
      const std::size_t close = text_.find_first_of("\"\r\n", pos_ + 1);
      if (close == std::string::npos || text_[close] != '"') {
        fail(kReadOperation, path_,
             "item " + std::to_string(read_ + 1) + " opens a quote that is not closed on its line");
      }
      item = text_.substr(pos_ + 1, close - pos_ - 1);
      asWritten_ = text_.substr(pos_, close + 1 - pos_);
      pos_ = close + 1;
    } else {
      const std::size_t begin = pos_;
      while (pos_ < text_.size() && !endsItem(text_[pos_])) ++pos_;
      item = text_.substr(begin, pos_ - begin);
      asWritten_ = item;
    }
    finish();
    return item;
  }

  // The item last read as the file holds it (a quoted text with its quotes), and its line.
  const std::string& asWritten() const { return asWritten_; }
  int line() const { return line_; }

 private:
  static bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
  static bool endsItem(char c) { return c == ',' || isLineEnd(c); }

  void start() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || isLineEnd(text_[pos_]))) ++pos_;
    for (; counted_ < pos_; ++counted_) {
      // CR LF, CR alone and LF alone each end a line.
      const char c = text_[counted_];
      if (c == '\n' || (c == '\r' && (counted_ + 1 >= text_.size() || text_[counted_ + 1] != '\n'))) ++line_;
    }
    if (pos_ >= text_.size()) {
      fail(kReadOperation, path_,
           "holds " + std::to_string(read_) + " of the " + std::to_string(wanted_) + " values it needs");
    }
  }

  // Blanks after an item, then the comma that separates it from the next one.
  void finish() {
    ++read_;
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
  }

  std::string text_;
  const std::filesystem::path& path_;
  int wanted_;
  int read_ = 0;
  std::size_t pos_ = 0;
  std::string asWritten_;
  int line_ = 1;
  std::size_t counted_ = 0;  // line ends counted up to here
};

constexpr std::size_t kMemoItems = 6;

// MEM1 as read: the values, and each item's text as the file holds it with the line it is on.
struct MemoRead {
  UserMemo memo;
  std::array<std::string, kMemoItems> asWritten;
  std::array<int, kMemoItems> lines{};
};

MemoRead readMemoItems(std::string bytes, const std::filesystem::path& path) {
  ItemReader reader(std::move(bytes), path, static_cast<int>(kMemoItems));
  MemoRead read;
  std::size_t next = 0;
  const auto note = [&] {
    read.asWritten[next] = reader.asWritten();
    read.lines[next++] = reader.line();
  };
  read.memo.lastRecord = toInt16(reader.number());
  note();
  read.memo.reservedNumber = toInt16(reader.number());
  note();
  for (std::string* text : {&read.memo.reservedText1, &read.memo.reservedText2, &read.memo.printerType,
                            &read.memo.printerPort}) {
    *text = reader.string();
    note();
  }
  return read;
}

// MEM1 as every rewrite writes it: the six items on one line, separated by commas.
std::string memoLine(const std::array<std::string, kMemoItems>& items) {
  std::string line;
  for (const std::string& item : items) line += (line.empty() ? "" : ",") + item;
  return line + "\r\n";
}

// A MEM1 is refused when read if a rewrite that carries its items as they stand would not read
// back the same: then no program could ever write it back. With every item carried as the
// file holds it, that is an empty item 6 written without quotes (possible only with a comma
// after it), which the rewrite's line would end on and so lose.
void requireWritableBack(const MemoRead& read, const std::filesystem::path& path) {
  std::size_t item = 0;
  try {
    const MemoRead back = readMemoItems(memoLine(read.asWritten), path);
    while (item < kMemoItems && back.asWritten[item] == read.asWritten[item]) ++item;
    if (item == kMemoItems) return;
  } catch (const platform::PlatformError&) {
    item = kMemoItems - 1;  // the line read back short: its last item is the one lost
  }
  const std::string where = "line " + std::to_string(read.lines[item]) + ", item " + std::to_string(item + 1);
  fail(kReadOperation, path,
       read.asWritten[item].empty()
           ? where + " is empty without quotes and could not be written back: write it as \"\""
           : where + " " + shownItem(read.asWritten[item]) +
                 " could not be written back as it stands: write it between double quotes");
}

MemoRead readWritableMemo(std::string text, const std::filesystem::path& path) {
  MemoRead read = readMemoItems(std::move(text), path);
  requireWritableBack(read, path);
  return read;
}

std::string quoted(const std::string& item, const std::filesystem::path& path) {
  // A quote or a line end inside the item would make the file read back differently.
  if (item.find_first_of("\"\r\n") != std::string::npos) {
    fail(kWriteOperation, path, "a text item holds a double quote or a line end");
  }
  return '"' + item + '"';
}

// Replaces the file whole, so a failure at any point leaves the old file as it was.
void replaceSettingsFile(const std::filesystem::path& path, const std::string& bytes) {
  try {
    replaceFileContents(path, bytes);
  } catch (const platform::PlatformError& error) {
    fail(kWriteOperation, path, error.reason());
  }
}

}  // namespace

ChartDefaults loadChartDefaults(const std::filesystem::path& path) {
  return chartDefaultsFromText(readSettingsFile(path), path);
}

ChartDefaults chartDefaultsFromText(std::string text, const std::filesystem::path& path) {
  ItemReader reader(std::move(text), path, 7);
  ChartDefaults d;
  int index = 0;
  for (float* item : {&d.priceAverage, &d.oexDowFactor, &d.shortDtoAverage, &d.longAverage, &d.shortAverage,
                      &d.envelopeFraction, &d.obOsFraction}) {
    const double value = reader.number();
    ++index;
    // Converting a double beyond the float range is undefined, and an infinite default would
    // reach the chart's arithmetic: such a file is refused like any other unreadable one.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
      fail(kReadOperation, path, "value " + std::to_string(index) + " is too large for single precision");
    }
    *item = static_cast<float>(value);
  }
  return d;
}

void saveChartDefaults(const ChartDefaults& d, const std::filesystem::path& path) {
  std::string text;
  for (float item : {d.priceAverage, d.oexDowFactor, d.shortDtoAverage, d.longAverage, d.shortAverage,
                     d.envelopeFraction, d.obOsFraction}) {
    text += freeFormatSettings(item) + "\r\n";
  }
  replaceSettingsFile(path, text);
}

UserMemo loadUserMemo(const std::filesystem::path& path) {
  return userMemoFromText(readSettingsFile(path), path);
}

UserMemo userMemoFromText(std::string text, const std::filesystem::path& path) {
  return readWritableMemo(std::move(text), path).memo;
}

void saveUserMemo(const UserMemo& memo, const std::filesystem::path& path) {
  const std::string text = freeFormatSettings(memo.lastRecord) + "," +
                           freeFormatSettings(memo.reservedNumber) + "," + quoted(memo.reservedText1, path) +
                           "," + quoted(memo.reservedText2, path) + "," + quoted(memo.printerType, path) +
                           "," + quoted(memo.printerPort, path) + "\r\n";
  replaceSettingsFile(path, text);
}

void changeUserMemo(const UserMemoChange& change, const std::filesystem::path& path) {
  const WriterLock lock(path);
  // Under the lock, so that no other writer's temporary file is taken for a stale one.
  removeStaleReplacements(path);
  const std::string held = readSettingsFile(path);
  MemoRead read = readWritableMemo(held, path);
  if (change.lastRecord) read.asWritten[0] = freeFormatSettings(*change.lastRecord);
  if (change.printerType) read.asWritten[4] = quoted(std::string(1, *change.printerType), path);
  if (change.printerPort) read.asWritten[5] = quoted(std::string(1, *change.printerPort), path);
  const std::string line = memoLine(read.asWritten);
  // The chart program keeps its last record at every start, most often the one MEM1 holds: a
  // rewrite to the same bytes is left out, and with it two flushes to the disk.
  if (line == held) return;
  replaceSettingsFile(path, line);
}

ChartDefaultsAsRead readChartDefaults(const std::filesystem::path& path) {
  ChartDefaultsAsRead read;
  read.bytes = readSettingsFile(path);
  read.values = chartDefaultsFromText(read.bytes, path);
  return read;
}

void saveChartDefaultsOver(const ChartDefaultsAsRead& read, const ChartDefaults& values,
                           const std::filesystem::path& path) {
  const WriterLock lock(path);
  removeStaleReplacements(path);
  if (readSettingsFile(path) != read.bytes) throw changedSinceRead(path);
  saveChartDefaults(values, path);
}

}  // namespace zo
