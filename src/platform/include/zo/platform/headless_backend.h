#pragma once
// The headless console: keys from a key script, every screen and event written to a trace,
// canvas snapshots as PNG, virtual time, a scripted printer status. Selected with
// ZO201_DISPLAY=headless; the formats and settings are described in docs/headless.md.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "zo/platform/console_backend.h"

namespace zo::platform {

// The exit status of a program whose key script ran out while it waited for a key.
constexpr int kEndOfScriptStatus = 40;

// While the user waits (an <Idle> in the script, or no keys left), a program that only polls
// is taken to be waiting for the user once it has polled this often in a row with nothing
// else happening, or once this much virtual time has passed.
constexpr int kIdlePollLimit = 1000;
constexpr double kIdleSecondsLimit = 30.0;

struct HeadlessSettings {
  std::filesystem::path keysFile;     // ZO201_KEYS; empty: no keys at all
  std::filesystem::path traceFile;    // ZO201_TRACE, appended; empty: no trace
  std::filesystem::path snapshotDir;  // ZO201_SNAPSHOTS; empty: no canvas PNGs
  std::string printerStatus;          // ZO201_PRINTER_STATUS, e.g. "1=fault,2=ready"
  std::size_t keysTaken = 0;          // ZO201_KEYS_POS: script items used by earlier programs
  double clock = 0;                   // ZO201_CLOCK: virtual seconds at the start
};

HeadlessSettings headlessSettingsFromEnvironment();

// Throws PlatformError when the key script cannot be read or parsed.
std::unique_ptr<ConsoleBackend> makeHeadlessBackend(const HeadlessSettings& settings);

// The status byte the headless printer reports.
constexpr int kPrinterReadyStatus = 0x90;  // not busy, selected
constexpr int kPrinterFaultStatus = 0x18;  // selected, error (bit 3)

}  // namespace zo::platform
