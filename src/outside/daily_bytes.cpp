/*
 * Turns a record's numbers into message text, adding the calendar day in brackets only when the
 * date field names one.
 */
#include "zo/outside/daily_bytes.h"

#include "zo/outside/calendar_date.h"
#include "zo/shared/numbers.h"

namespace zo::brx {

std::string numberText(float value) { return shortestRoundTrip(value); }

std::string dateText(float value) {
  const YymmddReading reading = readYymmdd(value);
  if (!reading.date) return numberText(value);
  return numberText(value) + " (" + formatIsoDate(*reading.date) + ")";
}

}  // namespace zo::brx
