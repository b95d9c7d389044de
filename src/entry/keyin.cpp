/*
 * Loops over the three activities, none of which returns, so the cases need no break; a caught
 * BeginActivity chooses the next one, and an exception of another type leaves the loop.
 */
#include "zo/keyin/keyin.h"

#include "keyin_steps.h"
#include "zo/shared/writer_lock.h"

namespace zo::keyin {

void runKeyin(platform::Machine& machine) {
  KeyinRun run(machine);
  removeStaleReplacementsWhileNoOtherWriter(run.dailyFile);
  Activity next = Activity::StartScreen;
  for (;;) {
    try {
      switch (next) {
        case Activity::StartScreen:
          runStartScreen(run);
        case Activity::ManualEntry:
          manualEntry(run);
        case Activity::AutoEntry:
          autoEntry(run);
      }
    } catch (const BeginActivity& request) {
      next = request.activity;
    }
  }
}

}  // namespace zo::keyin
