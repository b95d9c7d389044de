// The help texts of import and init, the commands brx runs from the outside-data layer.

#include <string_view>

#include "brx.h"

namespace zo::brx {

// The view refers to one string literal, which lives as long as the program, so a caller may keep
// it without a copy. The compiler joins the adjacent pieces, so a line ends only where \n is
// written, and a piece without it runs into the next. The columns of the option list are held by
// spaces alone.
std::string_view importDetails() {
  // Some of these rules follow from how days are stored. With two-digit years 1999-12-31 is 991231
  // and 2000-01-03 is 103, a smaller number, so a run across that change would break the ascending
  // order. Volumes are kept in millions: 1,520,500,000 shares are stored as 1520.5, and 900.5 up,
  // 600 down and 20 unchanged add up to that same total.
  return "Appends days to the daily file FILE, creating FILE when it does not exist. The days come\n"
         "from one CSV (\"-\" reads standard input) or from several files joined by date:\n"
         "\n"
         "  brx import days.csv FILE\n"
         "  brx import adv=A.csv dec=D.csv upvol=U.csv downvol=W.csv unchvol=X.csv oex=I.csv FILE\n"
         "\n"
         "The suite's own CSV starts with the header date,adv,dec,vol,upvol,downvol,oex (or ...,index),\n"
         "its dates YYYY-MM-DD (1950-2049) or YYMMDD, its volumes in millions of shares. Any other table\n"
         "with a header is read by its column names: the usual spellings (\"Date\", \"Advancing Issues\",\n"
         "\"Adv. Volume\", \"Close\", ...; case and punctuation aside) are recognised, others are named with\n"
         "--columns 'date=Date,adv=Advances,...'; a column nothing places is left alone.\n"
         "A NAME=FILE argument gives one series (adv, dec, vol, upvol, downvol, unchvol, oex): lines of a\n"
         "date and a value, with or without a header, or a price file whose Close column is taken. The\n"
         "total volume comes from vol= or as upvol + downvol + unchvol. Only the days every series has\n"
         "are written; how many days each file had that the others lacked is reported. \"--\" before a\n"
         "file whose name holds \"=\" (or starts with \"-\") takes it as a plain file name.\n"
         "\n"
         "Options for the files other than the suite's CSV:\n"
         "  --date-format F        the dates' form: YYYY-MM-DD, YYYYMMDD, YYMMDD and MM/DD/YYYY are\n"
         "                         recognised; DD/MM/YYYY and DD.MM.YYYY are read when named, and slash\n"
         "                         dates that do not show which part is the month are refused until named\n"
         "  --decimal-comma        numbers are written 1.393,25 (fields separated by ';' or TAB, as the\n"
         "                         first line shows; quoted \"1,393\" with a decimal point is 1393)\n"
         "  --volume-unit U        shares, thousands or millions (the default): volumes are stored in\n"
         "                         millions of shares\n"
         "Options for every import:\n"
         "  --from DATE, --to DATE only the days from or up to DATE (YYYY-MM-DD)\n"
         "  --dry-run              show what would be written (the days, the first and last date, the days\n"
         "                         left out for each file, the first rows as stored); write nothing\n"
         "\n"
         "Every date must come after the one before it and after the last record of FILE: the chart's\n"
         "date search relies on ascending dates. Since FILE stores two-digit years, days that run from\n"
         "1999 into 2000 are refused with the command lines that import each side into a directory of\n"
         "its own. The first bad row refuses the whole input (\"line N: reason\") and FILE stays as it was.\n"
         "The new content is written to a temporary file beside FILE, flushed and renamed over it, so\n"
         "FILE is never half written; temporary files an interrupted import left beside FILE are removed\n"
         "first. While another program of the suite changes a file of FILE's directory, the import waits\n"
         "a moment, then refuses (exit 3) and writes nothing. A row is refused by the rules brx check\n"
         "reports (no negative or non-finite count or volume, up plus down volume at most the total). Each\n"
         "input holds at most 256 MB. On a terminal a long import shows its progress.\n";
}

// A literal in the same form as importDetails. It promises that missing files are written and
// existing ones kept, which is what makes a second run harmless; a change to init that overwrote a
// file would have to change this text too. The last record in MEM1 is a count of records, not of
// bytes: at 28 bytes each, a BRX.NDX of 2,800 bytes stands for 100.
std::string_view initDetails() {
  return "Makes DIR ready for the suite with your own data: writes DEF1 with the suggested chart\n"
         "defaults and MEM1 (last record = the records of DIR/BRX.NDX, or 0 without one; printer\n"
         "type E on port 1) where they are missing, and the Exit menu's batch files TASKRUNACH.BAT\n"
         "and B_BATCH.BAT (shell scripts that only print a message) where DIR has none. Files that\n"
         "exist are left as they are, so it is safe to run again. Put your days into DIR/BRX.NDX\n"
         "with brx import.\n";
}

}  // namespace zo::brx
