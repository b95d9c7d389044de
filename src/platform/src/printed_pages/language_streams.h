#pragma once
// The two printer languages, each reading a whole print onto the sheet.

#include "printed_pages/page_builder.h"
#include "printed_pages/stream_reader.h"

namespace zo::platform::pages {

void readDotMatrixStream(StreamReader& in, PageBuilder& page, StreamProblems& problems);
void readLaserStream(StreamReader& in, PageBuilder& page, StreamProblems& problems);

}  // namespace zo::platform::pages
