#pragma once
// How brx shows the numbers of daily records in messages and CSV. The records themselves go to
// bytes and back through the shared record encoding (zo/shared/daily_file.h).

#include <string>
#include <string_view>
#include <vector>

#include "zo/shared/daily_file.h"

namespace zo::brx {

// A number as the messages and the CSV show it: the shortest text that reads back exactly.
std::string numberText(float value);
// A date field for messages: "261130 (2026-11-30)", or the raw number when it names no date.
std::string dateText(float value);

}  // namespace zo::brx
