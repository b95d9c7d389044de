// LISTER end to end: the built program runs headless on a small daily file, with the key
// script of each case, and the case checks the screens, the events and what the printer got.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "case_runner.h"
#include "test_name.h"
#include "zo/lister/lister.h"
#include "zo/lister/record_line.h"
#include "zo/shared/daily_file.h"

namespace zo::lister {
namespace {

using test::SessionResult;
using test::TraceScreen;

// This is the default size of the daily file. Expected texts such as "records 1 to 20" and the
// date 960120, and the ranges that run past the end, are written for 20 records, so changing this
// number means changing them too.
constexpr int kRecords = 20;
// Record 13 has more advancing issues than its pattern holds.
constexpr int kWideRecord = 13;
// The last field chooses the printer port. With "1" the listing goes to LPT1, while the cases that
// put "2" or "3" there expect LPT2 and the device error.
constexpr const char* kMemo = "1300,0,\"\",\"\",\"E\",\"1\"\r\n";

// Every record gets its own date and values, so a line that shows the wrong record cannot match.
// Record 5 is 960105, 1005, 505, 301.25, 200.625, 99.375, 402.5. The quarters, eighths and halves
// are exact in binary, so rounding to two places starts from true ties and gives 200.63 and 99.38.
DailyRecord recordOf(int n) {
  const auto v = static_cast<float>(n);
  return {960100 + v, n == kWideRecord ? 10000 : 1000 + v, 500 + v, 300 + v / 4, 200 + v / 8, 100 - v / 8,
          400 + v / 2};
}

// What the printer gets for records first .. last: an empty line before each record line.
std::string printedLines(int first, int last) {
  std::string text;
  // A usual record line is 62 characters, so each record adds 2 + 62 + 2 = 66 bytes. The expected
  // text comes from the program's own recordLine and so cannot reveal a wrong pattern; the literal
  // line in the byte-for-byte case does that.
  for (int n = first; n <= last; ++n) text += "\r\n" + recordLine(n, recordOf(n)) + "\r\n";
  return text;
}

using ListerRun = test::CaseRun;

// What the printer got (LPT1.PRN), if the run made it.
std::optional<std::string> printed(const ListerRun& run) { return run.file("LPT1.PRN"); }

// The table fills these fields by position. A case that needs only an environment must therefore
// still spell out kRecords and kMemo before it, and a field added in the middle would shift the
// later values.
struct Case {
  // This becomes the test's name, so it has to be unique in the table: GoogleTest rejects
  // duplicate parameter names.
  const char* name;
  const char* keys;
  std::function<void(const ListerRun&)> check;
  int records = kRecords;
  std::optional<std::string> memo = kMemo;  // nothing: no MEM1
  std::vector<std::pair<std::string, std::string>> environment = {};
};

// GoogleTest finds this through the namespace of Case and prints the name when a case fails.
// Without it, the failure message would show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// BRX.NDX is written even when a case asks for 0 records, which makes an empty daily file, not a
// missing one. The tests for a missing file therefore call runProgramCase themselves.
ListerRun runCase(const Case& c) {
  std::vector<DailyRecord> records;
  for (int n = 1; n <= c.records; ++n) records.push_back(recordOf(n));
  test::ProgramCase run{
      .keys = c.keys, .files = {{"BRX.NDX", encodeRecords(records)}}, .environment = c.environment};
  // An empty optional leaves MEM1 out of the folder altogether, which differs from writing it with
  // no content.
  if (c.memo) run.files["MEM1"] = *c.memo;
  return test::runProgramCase("lister", run);
}

std::vector<std::string> switchesOf(const ListerRun& run) { return run.result.switches(); }
using Switches = std::vector<std::string>;

// The message must stand on row 20 in its colours, and the run must then leave by exactly one
// switch, back to LISTER itself. The key script of such a case therefore needs a key left over to
// dismiss the error.
void expectDeviceError(const ListerRun& run) {
  const std::optional<TraceScreen> screen = run.result.firstScreenShowing(kDeviceErrorMessage);
  ASSERT_TRUE(screen) << run.result.trace;
  // Rows and columns of the screen count from 1 but substr counts from 0, so offset 1 is column 2,
  // the same cell whose colours are checked next.
  EXPECT_EQ(screen->row(20).substr(1, 40), kDeviceErrorMessage);
  EXPECT_EQ(screen->fg(20, 2), 12);
  EXPECT_EQ(screen->bg(20, 2), 1);
  EXPECT_EQ(switchesOf(run), Switches{"LISTER.EXE"});  // after any key
}

// The device error with what failed and why on the row below it.
std::function<void(const ListerRun&)> deviceErrorSaying(std::string reason) {
  // The reason is captured by value because the check runs long after this call has returned, when
  // the table's case is executed.
  return [reason](const ListerRun& run) {
    expectDeviceError(run);
    const std::optional<TraceScreen> screen = run.result.firstScreenShowing(kDeviceErrorMessage);
    // An ASSERT that fails inside expectDeviceError leaves only that helper, not this lambda. The
    // screen is looked up and asserted again here so that an absent one is never dereferenced.
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->rowText(21), " " + reason);
    EXPECT_EQ(screen->fg(21, 2), 7);
  };
}

// The leading blank belongs to the line: it puts the first "<" in column 2, the cell whose colour
// the screen listing case checks.
const std::string kEndMenuLine = " <F1=Help>  <F2=Run again>  <F6=Eject>  <F10=Menu>";

// Each case starts the program in a fresh run with its whole key script given beforehand, and its
// lambda judges only the recorded result. Cases that expect a switch compare the full list, so an
// extra restart fails them as surely as a missing one.
const Case kCases[] = {
    {"start_screen_refuses_other_keys_and_f10_goes_to_the_menu", "x<F5><F10>",
     [](const ListerRun& run) {
       const TraceScreen first = run.result.screens().front();
       EXPECT_EQ(first.row(2).substr(0, 23), "   DATA READING PROGRAM");
       EXPECT_EQ(first.row(2).substr(64, 7), "b201.04");
       EXPECT_EQ(first.fg(2, 65), 9);
       EXPECT_EQ(first.fg(4, 2), 7);
       EXPECT_EQ(first.rowText(8), std::string(9, ' ') + "MAKE A SELECTION AND PRESS THE F KEY.");
       EXPECT_EQ(first.rowText(12), std::string(11, ' ') + "F10 ... Quit to Main Menu");
       EXPECT_EQ(first.fg(12, 12), 15);
       // One tone for each refused key, x and F5; F10 is accepted and adds none.
       EXPECT_EQ(run.result.events("tone").size(), 2u);
       EXPECT_EQ(run.result.events("tone")[0].detail, "999 1");
       EXPECT_EQ(switchesOf(run), Switches{"VADOZ.EXE"});
     }},
    {"records_5_to_12_on_the_screen_each_after_an_empty_line", "<F3>5,12<Enter>",
     [](const ListerRun& run) {
       const TraceScreen& s = run.last;
       EXPECT_EQ(s.rowText(2), " Last record number in the file is:  20 ;   Its date is   960120");
       EXPECT_EQ(s.rowText(5), "5,12");
       for (int n = 5; n <= 12; ++n) {
         // Each record takes two rows, an empty one and its line. Record 5 fills rows 6 and 7 and
         // record 12 rows 20 and 21, which leaves row 22 empty above the prompt and the menu.
         const int row = 6 + 2 * (n - 5);
         EXPECT_EQ(s.rowText(row), "") << n;
         EXPECT_EQ(s.rowText(row + 1), recordLine(n, recordOf(n))) << n;
         EXPECT_EQ(s.fg(row + 1, 1), 7);
         EXPECT_EQ(s.bg(row + 1, 1), 1);
       }
       EXPECT_EQ(s.rowText(22), "");
       EXPECT_EQ(s.rowText(23), "  Make a selection and press the F key.");
       EXPECT_EQ(s.fg(23, 3), 11);
       EXPECT_EQ(s.rowText(24), kEndMenuLine);
       EXPECT_EQ(s.fg(24, 2), 14);
       EXPECT_EQ(s.wait, "key");
       // A listing on the screen must not even create the printer file, so the optional has to be
       // empty, not hold an empty text.
       EXPECT_FALSE(printed(run));
     }},
    {"records_5_to_12_to_the_printer_byte_for_byte", "<F4>5,12<Enter>",
     [](const ListerRun& run) {
       ASSERT_TRUE(printed(run));
       EXPECT_EQ(*printed(run), printedLines(5, 12));
       // Eight records of 66 bytes make 528. The size and the literal first record below do not
       // depend on recordLine, unlike the comparison above.
       EXPECT_EQ(printed(run)->size(), 8u * 66u);
       EXPECT_EQ(printed(run)->substr(0, 66),
                 "\r\n   5.  960105  1005   505   301.25   200.63    99.38    402.50\r\n");
       // Where the print went, then the menu, under the typed line.
       EXPECT_EQ(run.last.rowText(6), "  Printed to LPT1 (LPT1.PRN).");
       EXPECT_EQ(run.last.fg(6, 3), 11);
       EXPECT_EQ(run.last.rowText(9), kEndMenuLine);
     }},
    {"a_print_names_the_destination_its_port_leads_to",
     "<F4>1,1<Enter>",
     [](const ListerRun& run) {
       EXPECT_EQ(run.last.rowText(6), "  Printed to LPT1 (listing.txt).");
       EXPECT_EQ(run.last.rowText(9), kEndMenuLine);
     },
     kRecords,
     kMemo,
     {{"ZO201_LPT1", "listing.txt"}}},
    {"record_7_alone", "<F4>7,7<Enter>",
     [](const ListerRun& run) { EXPECT_EQ(printed(run), printedLines(7, 7)); }},
    {"space_ends_the_listing_after_the_record_being_written", "<F3>1,20<Enter><Space>",
     [](const ListerRun& run) {
       // The Space is already waiting when record 1 is written, so it is read right after it.
       // Record 1 stands on row 7, and the prompt follows on row 9 with no second record between.
       EXPECT_EQ(run.last.rowText(7), recordLine(1, recordOf(1)));
       EXPECT_EQ(run.last.rowText(9), "  Make a selection and press the F key.");
     }},
    {"space_ends_a_printed_listing_too", "<F4>1,20<Enter>x<Space>",
     [](const ListerRun& run) { EXPECT_EQ(printed(run), printedLines(1, 1)); }},
    // The keyboard is looked at after every record, however fast the device: keys typed ahead
    // are read one a record, and the listing ends at the same record on every run.
    {"keys_typed_ahead_are_read_one_after_each_record", "<F4>1,20<Enter>xabc<Space>",
     [](const ListerRun& run) { EXPECT_EQ(printed(run), printedLines(1, 4)); }},
    // Ctrl+S stands in for the Pause key a terminal lacks: the listing waits, with what was
    // listed shown (or printed), until a key, which it takes; then it goes on.
    {"ctrl_s_pauses_the_listing_until_a_key", "<F3>1,20<Enter><Ctrl+S><Idle><Space>",
     [](const ListerRun& run) {
       // This must be the first screen that shows record 1, since the listing has run to its end
       // by the last one. findRow gives 0 for a text that is not on the screen, which proves that
       // record 2 had not been written during the pause.
       const std::optional<TraceScreen> paused = run.result.firstScreenShowing(recordLine(1, recordOf(1)));
       ASSERT_TRUE(paused) << run.result.trace;
       EXPECT_EQ(paused->wait, "key");
       EXPECT_EQ(paused->findRow(recordLine(2, recordOf(2))), 0);
       // Space would normally end the listing, but here it is the key that releases the pause and
       // is used up by it, so the listing runs on to record 20.
       EXPECT_TRUE(run.last.contains(recordLine(20, recordOf(20))));
       EXPECT_TRUE(run.last.contains(kEndMenuLine));
       EXPECT_TRUE(run.result.events("tone").empty());
     }},
    {"ctrl_s_pauses_a_printed_listing_with_the_records_so_far_sent", "<F4>1,20<Enter>x<Ctrl+S><Idle>",
     [](const ListerRun& run) {
       // The keys run out during the pause, so nothing later could have flushed the device: record
       // 1 must have reached the file before the wait began.
       EXPECT_EQ(printed(run), printedLines(1, 1));
       EXPECT_FALSE(run.last.contains(kEndMenuLine));
     }},
    {"a_value_too_wide_shows_the_overflow_mark", "<F3>13,13<Enter>",
     [](const ListerRun& run) {
       // The value 10000 needs five digits where the pattern has room for four, so it is written
       // whole behind a "%" instead of being cut. That makes the line longer than the usual 62
       // characters.
       EXPECT_EQ(run.last.rowText(7).substr(0, 21), "  13.  960113  %10000");
       EXPECT_GT(run.last.rowText(7).size(), 62u);
     }},
    {"a_stop_below_the_start_ends_after_the_last_record", "<F4>18,3<Enter>",
     [](const ListerRun& run) { EXPECT_EQ(printed(run), printedLines(18, 20)); }},
    {"a_stop_past_the_last_record_ends_after_it", "<F4>19,100<Enter>",
     [](const ListerRun& run) { EXPECT_EQ(printed(run), printedLines(19, 20)); }},
    {"a_stop_that_is_not_whole_ends_after_the_last_record", "<F4>17,17.5<Enter>",
     [](const ListerRun& run) { EXPECT_EQ(printed(run), printedLines(17, 20)); }},
    // A start below record 1 lists from record 1; a range of counts that name no record of
    // the file lists nothing, and says which records the file holds.
    {"a_start_of_0_lists_from_record_1", "<F4>0,2<Enter>",
     [](const ListerRun& run) { EXPECT_EQ(printed(run), printedLines(1, 2)); }},
    {"a_start_far_below_record_1_lists_from_record_1", "<F3>-1e30,1<Enter>",
     [](const ListerRun& run) {
       // In floating point, adding 1 to -1e30 changes nothing, so counting up from the typed start
       // would never arrive at a record. Record 1 appearing at once shows that the start is raised
       // to 1 first.
       EXPECT_EQ(run.last.rowText(7), recordLine(1, recordOf(1)));
       EXPECT_EQ(run.last.rowText(9), "  Make a selection and press the F key.");
     }},
    {"a_range_below_record_1_lists_nothing_and_says_why", "<F4>-3,0<Enter>",
     [](const ListerRun& run) {
       // The file must exist and be empty. An optional without a value would not equal "", so this
       // also shows that the printer was opened although no record was sent.
       EXPECT_EQ(printed(run), "");
       EXPECT_EQ(run.last.rowText(6), "  No record listed: the file holds records 1 to 20.");
       EXPECT_EQ(run.last.fg(6, 3), 11);
       EXPECT_EQ(run.last.rowText(9), kEndMenuLine);
     }},
    {"a_range_past_the_last_record_lists_nothing_and_says_why", "<F3>21,30<Enter>",
     [](const ListerRun& run) {
       EXPECT_EQ(run.last.rowText(6), "  No record listed: the file holds records 1 to 20.");
       EXPECT_EQ(run.last.rowText(9), kEndMenuLine);
     }},
    // Each line holds the record its label names: 5.5 is labelled 6, as the pattern rounds it.
    {"a_start_that_is_not_whole_lists_the_records_its_labels_name", "<F4>5.5,7.5<Enter>",
     [](const ListerRun& run) {
       // The count goes 5.5, 6.5, 7.5 and meets the stop exactly. The labels round halves upward
       // to 6, 7 and 8, and the data must follow the label; rounding to even would have turned 6.5
       // into 6.
       EXPECT_EQ(printed(run), printedLines(6, 8));
       ASSERT_TRUE(printed(run));
       EXPECT_NE(printed(run)->find("   7.  960107"), std::string::npos);
     }},
    {"a_line_that_is_not_two_numbers_is_asked_for_again", "<F4>5<Enter>a,b<Enter>2,3<Enter>",
     [](const ListerRun& run) {
       // Both "5" and "a,b" are refused, the first for having one value and the second for not
       // being numbers. Only the third line starts the listing, so nothing from the refused ones
       // reaches the printer.
       EXPECT_EQ(run.last.rowText(6), "?Redo from start");
       EXPECT_EQ(printed(run), printedLines(2, 3));
     }},
    {"f6_after_a_screen_listing_clears_it_and_shows_the_menu_again", "<F3>1,2<Enter><Idle><F6>",
     [](const ListerRun& run) {
       EXPECT_EQ(run.last.findRow("960101"), 0);
       EXPECT_EQ(run.last.rowText(3), "  Make a selection and press the F key.");
       EXPECT_EQ(run.last.rowText(4), kEndMenuLine);
     }},
    {"f6_after_printing_sends_a_form_feed_and_shows_the_menu_below", "<F4>1,2<Enter>x<Idle><F6><F6>",
     [](const ListerRun& run) {
       // Each F6 sends a form feed followed by CR LF, and nothing is sent between the two. On the
       // screen every further menu comes three rows below the last, on rows 9, 12 and 15.
       EXPECT_EQ(printed(run), printedLines(1, 2) + "\f\r\n\f\r\n");
       EXPECT_EQ(run.last.rowText(9), kEndMenuLine);
       EXPECT_EQ(run.last.rowText(12), kEndMenuLine);
       EXPECT_EQ(run.last.rowText(15), kEndMenuLine);
     }},
    {"end_menu_refuses_other_keys_then_f2_runs_again", "<F3>1,1<Enter>x<Enter><F2>",
     [](const ListerRun& run) {
       EXPECT_EQ(run.result.events("tone").size(), 2u);
       EXPECT_EQ(switchesOf(run), Switches{"LISTER.EXE"});
       EXPECT_TRUE(run.last.contains("DATA READING PROGRAM"));
     }},
    {"f10_at_the_end_menu_closes_the_printer_and_goes_to_the_menu", "<F4>1,1<Enter>x<F10>",
     [](const ListerRun& run) {
       EXPECT_EQ(run.result.events("printer-close").size(), 1u);
       EXPECT_EQ(switchesOf(run), Switches{"VADOZ.EXE"});
     }},
    {"f1_at_the_start_shows_the_help_then_starts_afresh", "<F1><Down><Esc>",
     [](const ListerRun& run) {
       const std::optional<TraceScreen> help = run.result.firstScreenShowing("VIEW  FILE");
       ASSERT_TRUE(help);
       EXPECT_EQ(help->rowText(2), "     VIEW  FILE");
       EXPECT_EQ(help->rowText(25), "END");
       EXPECT_EQ(switchesOf(run), Switches{"LISTER.EXE"});
     }},
    {"f1_while_the_range_is_typed_acts_after_enter", "<F4>1,<F1>2<Enter><Esc>",
     [](const ListerRun& run) {
       EXPECT_TRUE(run.result.anyScreenShows("VIEW  FILE"));
       // F1 is pressed in the middle of the line but acts only once Enter is read, and it acts
       // before the printer is opened, so no printer file is begun.
       EXPECT_TRUE(run.result.events("printer-open").empty());
       EXPECT_EQ(switchesOf(run), Switches{"LISTER.EXE"});
     }},
    {"f1_during_a_printed_listing_sends_what_was_listed_then_helps", "<F4>1,20<Enter>x<F1><Esc>",
     [](const ListerRun& run) {
       EXPECT_EQ(printed(run), printedLines(1, 1));
       EXPECT_TRUE(run.result.anyScreenShows("VIEW  FILE"));
       EXPECT_EQ(switchesOf(run), Switches{"LISTER.EXE"});
     }},
    {"f1_at_the_end_menu_helps", "<F3>1,1<Enter><F1><Esc>",
     [](const ListerRun& run) {
       EXPECT_TRUE(run.result.anyScreenShows("VIEW  FILE"));
       EXPECT_EQ(switchesOf(run), Switches{"LISTER.EXE"});
     }},
    {"a_faulted_printer_beeps_once_a_second_and_esc_starts_over",
     "<F4>1,2<Enter><Idle><Esc>",
     [](const ListerRun& run) {
       // The number of beeps depends on how long the wait lasts, so only a lower bound is checked.
       EXPECT_GE(run.result.events("beep").size(), 2u);
       EXPECT_TRUE(run.result.events("printer-open").empty());
       EXPECT_FALSE(printed(run));
       EXPECT_EQ(switchesOf(run), Switches{"LISTER.EXE"});
     },
     kRecords,
     kMemo,
     {{"ZO201_PRINTER_STATUS", "1=fault"}}},
    {"a_printer_switched_on_during_the_wait_gets_the_listing",
     "<F4>1,2<Enter><Idle><Printer 1 ready>",
     [](const ListerRun& run) {
       EXPECT_GE(run.result.events("beep").size(), 1u);
       EXPECT_EQ(printed(run), printedLines(1, 2));
     },
     kRecords,
     kMemo,
     {{"ZO201_PRINTER_STATUS", "1=fault"}}},
    {"printer_2_is_used_when_mem1_names_port_2", "<F4>1,1<Enter>",
     [](const ListerRun& run) {
       ASSERT_EQ(run.result.events("printer-open").size(), 1u);
       EXPECT_EQ(run.result.events("printer-open")[0].detail.substr(0, 5), "LPT2:");
       EXPECT_FALSE(printed(run));
     },
     kRecords, "1300,0,\"\",\"\",\"E\",\"2\"\r\n"},
    // A print command gets the whole listing when the program is left by a switch other than
    // F10's: the device is closed and the command waited for, never ended while it still reads.
    {"f2_after_printing_to_a_command_lets_it_take_the_whole_listing",
     "<F4>1,20<Enter>x<Idle><F2>",
     [](const ListerRun& run) {
       // The command sleeps before it starts to read, so leaving without waiting for it would lose
       // records. All 20 in the file prove that F2 closed the device and let the command finish.
       EXPECT_EQ(printed(run), printedLines(1, 20));
       EXPECT_EQ(run.result.events("printer-close").size(), 1u);
       EXPECT_EQ(switchesOf(run), Switches{"LISTER.EXE"});
     },
     kRecords,
     kMemo,
     {{"ZO201_LPT1", "|sleep 0.2; cat > LPT1.PRN"}}},
    {"f1_after_printing_to_a_command_lets_it_take_the_whole_listing",
     "<F4>1,20<Enter>x<Idle><F1><Esc>",
     [](const ListerRun& run) {
       EXPECT_TRUE(run.result.anyScreenShows("VIEW  FILE"));
       EXPECT_EQ(printed(run), printedLines(1, 20));
       EXPECT_EQ(switchesOf(run), Switches{"LISTER.EXE"});
     },
     kRecords,
     kMemo,
     {{"ZO201_LPT1", "|sleep 0.2; cat > LPT1.PRN"}}},
    {"f2_after_printing_to_a_command_that_fails_gives_the_device_error",
     "<F4>1,20<Enter>x<Idle><F2><Idle>y",
     [](const ListerRun& run) {
       // The command takes all its input before it ends with status 3. The listing is therefore
       // complete, and the failure can show only when the device is closed.
       EXPECT_EQ(printed(run), printedLines(1, 20));
       expectDeviceError(run);
     },
     kRecords,
     kMemo,
     {{"ZO201_LPT1", "|cat > LPT1.PRN; exit 3"}}},
    // Esc while the printer takes no more bytes (here a print command that never reads, its
    // pipe full) abandons the print as Esc at the printer wait does: a fresh start, no error.
    {"esc_while_the_printer_takes_no_more_starts_over",
     "<F4>1,2000<Enter>x<Idle><Esc>",
     [](const ListerRun& run) {
       // The 2000 records come to about 132,000 bytes, more than the 65,536 a Linux pipe holds by
       // default, so writing to a command that never reads must stall. With the usual 20 records
       // everything would fit and Esc would not meet a blocked printer.
       EXPECT_TRUE(run.result.events("error").empty()) << run.result.trace;
       EXPECT_GE(run.result.events("printer-write").size(), 1u);
       EXPECT_EQ(switchesOf(run), Switches{"LISTER.EXE"});
       EXPECT_TRUE(run.last.contains("DATA READING PROGRAM"));
     },
     2000,
     kMemo,
     {{"ZO201_LPT1", "|sleep 100"}}},
    // F10 waits for the print command to end; Esc ends that wait and the command, and the main
    // menu follows.
    {"esc_while_f10_waits_for_the_print_command_goes_on_to_the_menu",
     "<F4>1,1<Enter>x<F10><Esc>",
     [](const ListerRun& run) {
       // One record fits in the pipe, so the write succeeds and the wait happens at the close.
       // Giving up that wait must count neither as a device error nor as a restart of LISTER.
       EXPECT_TRUE(run.result.events("error").empty()) << run.result.trace;
       EXPECT_EQ(switchesOf(run), Switches{"VADOZ.EXE"});
     },
     kRecords,
     kMemo,
     {{"ZO201_LPT1", "|sleep 100"}}},
    {"a_port_other_than_1_or_2_gives_the_device_error", "<F4>1,2<Enter>xy",
     deviceErrorSaying("open printer: MEM1 names no printer port 1 or 2"), kRecords,
     "1300,0,\"\",\"\",\"E\",\"3\"\r\n"},
    {"a_missing_mem1_gives_the_device_error", "<F4>1,2<Enter>x",
     deviceErrorSaying("read settings MEM1: file not found"), kRecords, std::nullopt},
    {"an_empty_daily_file_gives_the_device_error", "<F3>x",
     deviceErrorSaying("read BRX.NDX: the file holds no records"), 0},
    {"a_pdf_in_a_missing_folder_gives_the_device_error",
     "<F4>1,1<Enter>xy",
     deviceErrorSaying("open LPT1: (/nonexistent-zo/l.pdf): there is no folder /nonexistent-zo"),
     kRecords,
     kMemo,
     {{"ZO201_LPT1", "/nonexistent-zo/l.pdf"}}},
    {"a_pdf_command_that_fails_gives_the_device_error_at_f10",
     "<F4>1,3<Enter>x<Idle><F10><Idle>y",
     deviceErrorSaying("close LPT1: (pdf:|cat>/dev/null;exit 3): the print command ended with status 3"),
     kRecords,
     kMemo,
     {{"ZO201_LPT1", "pdf:|cat>/dev/null;exit 3"}}},
    {"a_printer_that_fails_while_listing_gives_the_device_error",
     "<F4>1,1<Enter>xy",
     deviceErrorSaying("write LPT1: (/dev/full): No space left on device"),
     kRecords,
     kMemo,
     {{"ZO201_LPT1", "/dev/full"}}},
};

class ListerSessions : public ::testing::TestWithParam<Case> {};

TEST_P(ListerSessions, Runs) {
  const ListerRun run = runCase(GetParam());
  // A run that timed out has a trace that may stop anywhere, so the case's check is skipped and
  // the time-out is reported as the one failure.
  ASSERT_FALSE(run.result.timedOut);
  GetParam().check(run);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListerSessions, ::testing::ValuesIn(kCases), test::nameBy(&Case::name));

TEST(ListerMissingFile, AMissingDailyFileGivesTheDeviceError) {
  // No MEM1 is supplied either, yet the error has to name BRX.NDX.
  const ListerRun run = test::runProgramCase("lister", {.keys = "<F3>x"});
  deviceErrorSaying("read BRX.NDX: there is no such file")(run);
  // Trying to read the daily file must not create an empty one, or the next run would report a
  // file without records instead of a missing file.
  EXPECT_FALSE(run.exists("BRX.NDX"));
}

TEST(ListerMissingFile, ADirectoryForTheDailyFileIsNamedAsOne) {
  // The name exists but is a folder, so a plain test for existence would pass; the message has to
  // tell this apart from a missing file.
  const ListerRun run = test::runProgramCase("lister", {.keys = "<F3>x", .folders = {"BRX.NDX"}});
  deviceErrorSaying("read BRX.NDX: is a directory, not the daily file")(run);
}

}  // namespace
}  // namespace zo::lister
