#pragma once
// End-to-end cases as data: every folder under a program's sessions/ directory is one headless
// run of the built program.
//
// A case folder holds:
//   case.txt    settings of the run, one "name = value" a line ('#' starts a comment):
//                 hand_over = N     the hand-over value the program is started with
//               and whatever the program's own preparation reads (CasePreparation)
//   keys        the key script (docs/headless.md)
//   expect.txt  one expectation a line ('#' starts a comment):
//                 shows: TEXT                some screen shows TEXT
//                 never: TEXT                no screen shows TEXT
//                 below: TEXT => NEXT        on some screen the row under TEXT reads NEXT
//                 last row R: TEXT           row R of the last screen reads TEXT
//                 last colour R C: FG BG     the colours of that cell on the last screen
//                 switches: A B ...          the programs switched to, in order (may be empty)
//                 exit: N                    the exit status of the last program
//                 tones: N                   how many tones sounded
//                 beeps: N                   how many beeps sounded
//                 file NAME: TEXT            the file's whole content afterwards; "\r\n" is CR LF
//                 same file NAME             the file is byte for byte as the case gave it
//                 no file NAME               the file does not exist afterwards
//   any other file is copied into the program's directory before the run: DEF1, MEM1, BRX.TXT
//   and files ending in .BAT are DOS text and get CR LF line ends, the rest is copied as it is.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "session.h"

namespace zo::test {

using CaseSettings = std::map<std::string, std::string>;
// Puts the program's own files into the work directory from the case's settings (for
// example a daily file of N records), after the case folder's files were copied.
using CasePreparation = std::function<void(const std::filesystem::path& caseDir, const CaseSettings& settings,
                                           const std::filesystem::path& workDir)>;

// The case folders under `casesDir`, sorted by name.
std::vector<std::string> caseNames(const std::filesystem::path& casesDir);

// Runs case `name` of `casesDir` with `program` and checks every expectation, adding a
// GoogleTest failure for each that fails (the trace is kept then, and named).
void runCase(const std::string& program, const std::filesystem::path& casesDir, const std::string& name,
             const CasePreparation& prepare = {});

// A GoogleTest name for a case folder's name.
std::string caseTestName(const std::string& name);

// A case said in code, for what a case folder cannot say (files made by the suite's own
// writers, checks of computed lines): what the program's directory holds, the keys, the
// environment. It runs as a case folder does.
struct ProgramCase {
  std::string keys;
  std::map<std::string, std::string> files{};  // name: bytes, put into the program's directory
  std::vector<std::string> folders{};          // folders made there
  std::vector<std::pair<std::string, std::string>> environment{};
  int handOverValue = 0;
};

// What a run leaves: the session, its last screen and what its directory holds afterwards.
struct CaseRun {
  SessionResult result;
  TraceScreen last;
  std::map<std::string, std::string> filesAfter;  // the regular files
  std::set<std::string> namesAfter;               // every entry, of whatever kind

  // The regular file `name` of the program's directory afterwards; nothing when there is none.
  std::optional<std::string> file(const std::string& name) const;
  bool exists(const std::string& name) const { return namesAfter.count(name) != 0; }
};

// Runs `program` on `programCase` (the caller checks result.timedOut).
CaseRun runProgramCase(const std::string& program, const ProgramCase& programCase);

}  // namespace zo::test
