// KEYIN's download file BRX.TXT from any bytes: days, or a fault naming a line; the days it
// gives are as many as the download says, and a fault's reason fits one screen row.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "zo/keyin/download_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zo::keyin::ParsedDownload parsed = zo::keyin::parseDownload(text);
  if (const auto* download = std::get_if<zo::keyin::Download>(&parsed)) {
    if (download->days < 1 || download->days > zo::keyin::kMaxDownloadDays) std::abort();
    if (download->records.size() != static_cast<std::size_t>(download->days)) std::abort();
  } else {
    const auto& fault = std::get<zo::keyin::DownloadFault>(parsed);
    if (fault.line < 0 || fault.reason.empty() || fault.reason.size() > 80) std::abort();
  }
  return 0;
}
