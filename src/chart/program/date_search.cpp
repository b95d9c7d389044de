#include "zo/plotrix/date_search.h"

namespace zo::plotrix {

DateSearchResult searchByDate(float date, std::int64_t recordCount,
                              const std::function<float(std::int64_t)>& dateOfRecord) {
  std::int64_t k = 0;
  float lastRead = 0;
  float previous = 0;
  while (!(lastRead > date)) {
    if (k >= recordCount) return {false, k, lastRead};
    previous = lastRead;
    ++k;
    lastRead = dateOfRecord(k);
    if (lastRead == date) return {true, k, date};
  }
  return {false, k - 1, previous};
}

}  // namespace zo::plotrix
