#pragma once
// What a program and the window's display process say to each other over their socket. The
// display process owns the window and outlives a program switch, so the window stays in place:
// each program of the suite takes over the socket from the one before.
//
// A message is one type byte, a 32-bit length and the payload, in the machine's byte order
// (both ends are the same build on the same machine).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zo/platform/graphics_canvas.h"
#include "zo/platform/key_codes.h"
#include "zo/platform/screen.h"

namespace zo::platform::window {

enum class MessageType : std::uint8_t {
  // program -> display
  ShowText = 1,    // a Screen (encodeScreen)
  ShowCanvas = 2,  // 640 x 350 colour indices
  Tone = 3,        // frequency and milliseconds, two int32
  Beep = 4,
  Mouse = 5,  // one byte: report clicks or not
  Shot = 6,   // a file path: write what the window shows as PNG, then answer ShotDone
  Press = 7,  // a KeyCode of a key script: play it as key presses, then answer PressDone
  Close = 8,  // the suite has ended: close the window
  // display -> program
  Ready = 20,     // the window is open
  Failed = 21,    // it could not open: the reason
  Key = 22,       // KeyCode int32, Caps Lock byte, Num Lock byte
  ShotDone = 23,  // one byte: written or not
  PressDone = 24,
  Closed = 25,  // the user closed the window
};

struct Message {
  MessageType type{};
  std::string payload;
};

// Whole messages or nothing: false when the other end is gone.
bool sendMessage(int fd, MessageType type, std::string_view payload = {});
// Waits at most `timeout` (negative: for ever) for a message to begin; nothing when none came
// or the other end is gone (then `closed` is set).
std::optional<Message> receiveMessage(int fd, std::chrono::milliseconds timeout, bool& closed);

std::string encodeScreen(const Screen& screen);
std::optional<Screen> decodeScreen(std::string_view payload);

std::string encodeInts(std::initializer_list<std::int32_t> values);
// The int32 at `index` of a payload of ints, or 0.
std::int32_t intAt(std::string_view payload, std::size_t index);

struct KeyReport {
  KeyCode code = 0;
  bool capsLock = false;
  bool numLock = false;
};
std::string encodeKey(const KeyReport& key);
KeyReport decodeKey(std::string_view payload);

// Whether `fd` is an open stream socket (the one handed over across a switch).
bool isSocket(int fd);
void setCloseOnExec(int fd, bool on);

}  // namespace zo::platform::window
