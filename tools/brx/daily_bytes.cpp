/*
 * Converts a daily file's bytes to records and back, one slot of kRecordSize bytes at a time, and
 * forms the number and date texts used in messages.
 */
#include "daily_bytes.h"

#include <algorithm>

#include "calendar_date.h"
#include "zo/shared/numbers.h"

namespace zo::brx {

std::vector<DailyRecord> decodeRecords(std::string_view bytes) {
  std::vector<DailyRecord> records;
  // The division drops a short tail: 60 bytes at 28 a record give 2 records, and the last 4 bytes
  // are not read.
  const std::size_t count = bytes.size() / kRecordSize;
  records.reserve(count);
  for (std::size_t n = 0; n < count; ++n) {
    RecordBytes slot;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(n * kRecordSize), kRecordSize, slot.begin());
    records.push_back(decodeRecord(slot));
  }
  return records;
}

void appendRecord(std::string& bytes, const DailyRecord& record) {
  const RecordBytes slot = encodeRecord(record);
  bytes.append(reinterpret_cast<const char*>(slot.data()), slot.size());
}

std::string encodeRecords(const std::vector<DailyRecord>& records) {
  std::string bytes;
  bytes.reserve(records.size() * kRecordSize);
  for (const DailyRecord& record : records) appendRecord(bytes, record);
  return bytes;
}

std::string numberText(float value) { return shortestRoundTrip(value); }

std::string dateText(float value) {
  const YymmddReading reading = readYymmdd(value);
  // A value that names no date still gets a text, so messages can quote a damaged field.
  if (!reading.date) return numberText(value);
  return numberText(value) + " (" + formatIsoDate(*reading.date) + ")";
}

}  // namespace zo::brx
