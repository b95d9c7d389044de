/*
 * Writes one day under the writer lock and turns a refusal into a result the caller can act on.
 */
#include <optional>
#include <string>

#include "keyin_steps.h"
#include "zo/shared/colors.h"
#include "zo/shared/screen_pieces.h"
#include "zo/shared/writer_lock.h"

namespace zo::keyin {

using platform::TextConsole;

DayWrite writeDay(DailyFile& file, const FileSnapshot& seen, float record, const DailyRecord& values,
                  std::string& refusal) {
  // Declared outside the try block so that the lock is held until the function returns, past the
  // write.
  std::optional<WriterLock> lock;
  try {
    lock.emplace(file.path());
  } catch (const WriteRefused& refused) {
    refusal = refused.what();
    return DayWrite::Busy;
  }
  // Checked only once the lock is held; checked earlier, the file could still be changed by
  // another writer before the write.
  try {
    requireUnchanged(file.path(), seen);
  } catch (const WriteRefused& refused) {
    refusal = refused.what();
    return DayWrite::Changed;
  }
  file.writeRecord(static_cast<std::int64_t>(record), values);
  return DayWrite::Written;
}

void showRefusal(TextConsole& console, const std::string& refusal) {
  int row = kRefusalRow;
  for (const std::string& sentence : messageRows(refusal, 2))
    writeAt(console, row++, 2, sentence, color::LightRed, kScreenBackground);
  screenColors(console);
  console.beep();
}

}  // namespace zo::keyin
