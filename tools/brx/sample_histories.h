#pragma once
// The real NYSE breadth histories brx carries for the demo (tests/data/README.md gives their
// sources): each a CSV in the suite's own form, header date,adv,dec,vol,upvol,downvol,index.

#include <string_view>

namespace zo::brx {

// 742 trading days, 2012-12-03 to 2015-11-11, with the S&P 100 (OEX) close.
std::string_view nyseSampleCsv();
// 12,763 trading days, 1965-03-01 to 2015-11-11, with the S&P 500 close (the OEX's history
// does not reach that far back).
std::string_view nyseLongCsv();

}  // namespace zo::brx
