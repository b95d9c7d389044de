/*
 * Runs the window's event loop and answers the program at the other end of the socket. A reader
 * thread turns each message into an SDL event carrying a heap-allocated Message, and the loop
 * takes ownership of it, so the display is called from the loop's thread alone. Window events add
 * key reports to a list that is sent after each batch of events. The loop ends on Close or when
 * the socket closes.
 */
#include "window/display_server.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "window/display_protocol.h"
#include "window/window_display.h"

namespace zo::platform::window {
namespace {

// Reads the program's messages on a thread of its own and hands each to the event loop as an
// SDL event, so the loop sleeps in one place: waiting for events of the window or the program.
class MessageReader {
 public:
  // The thread starts inside this initialiser and reads fd_ and eventType_ at once, so thread_
  // must stay the last member declared.
  MessageReader(int fd, Uint32 eventType) : fd_(fd), eventType_(eventType), thread_([this] { run(); }) {}
  ~MessageReader() { thread_.detach(); }  // it ends with the process, blocked in a read
  MessageReader(const MessageReader&) = delete;
  MessageReader& operator=(const MessageReader&) = delete;

 private:
  void run() {
    for (;;) {
      bool closed = false;
      std::optional<Message> message = receiveMessage(fd_, std::chrono::milliseconds(-1), closed);
      if (!message && !closed) continue;
      SDL_Event event{};
      event.type = eventType_;
      event.user.data1 =
          message ? new Message(std::move(*message)) : nullptr;  // nullptr: the program is gone
      while (SDL_PushEvent(&event) < 0) SDL_Delay(5);            // a full queue empties
      if (!message) return;
    }
  }

  int fd_;
  Uint32 eventType_;
  std::thread thread_;
};

}  // namespace

int runDisplayServer(int fd) {
  std::unique_ptr<WindowDisplay> display;
  try {
    display = std::make_unique<WindowDisplay>();
  } catch (const WindowError& error) {
    sendMessage(fd, MessageType::Failed, error.what());
    return 1;
  }
  // Two consecutive event numbers: the first for messages, the next for the end of a scripted
  // press.
  const Uint32 messageEvent = SDL_RegisterEvents(2);
  const Uint32 pressDoneEvent = messageEvent + 1;
  if (messageEvent == static_cast<Uint32>(-1) || !sendMessage(fd, MessageType::Ready)) return 1;
  MessageReader reader(fd, messageEvent);

  bool closedSent = false;
  std::vector<KeyReport> keys;
  for (;;) {
    SDL_Event event;
    const int wait = display->millisecondsToNextBlink();
    // The wait lasts until the next blink, or a second when none is due. The minimum of 1 ms keeps
    // a due blink from turning the loop into a busy one.
    if (!SDL_WaitEventTimeout(&event, wait < 0 ? 1000 : std::max(wait, 1))) {
      display->refresh();
      continue;
    }
    bool end = false;
    // Handles everything already queued before the keys are sent and the window is refreshed once.
    do {
      if (event.type == messageEvent) {
        // Frees the Message on every path out of this block.
        std::unique_ptr<Message> message(static_cast<Message*>(event.user.data1));
        if (!message) return 0;  // every program of the suite has ended
        switch (message->type) {
          case MessageType::ShowText:
            // A payload of the wrong size is dropped and the last picture stays.
            if (auto screen = decodeScreen(message->payload)) display->showText(*screen);
            break;
          case MessageType::ShowCanvas:
            display->showCanvas(message->payload);
            break;
          case MessageType::Tone:
            // Milliseconds become seconds: 250 gives 0.25.
            display->tone(intAt(message->payload, 0), intAt(message->payload, 1) / 1000.0);
            break;
          case MessageType::Beep:
            display->beep();
            break;
          case MessageType::Mouse:
            display->setMouseReporting(!message->payload.empty() && message->payload[0] != 0);
            break;
          case MessageType::Shot: {
            // The loop refreshes only after a batch, so a picture received earlier in this one is
            // brought up before the shot.
            display->refresh();
            const bool written = display->writeShot(message->payload);
            sendMessage(fd, MessageType::ShotDone, std::string(1, written ? '\1' : '\0'));
            break;
          }
          case MessageType::Press: {
            const KeyCode code = intAt(message->payload, 0);
            // A code no key gives is handed over as it is.
            if (!display->pushPress(code)) keys.push_back(KeyReport{code, false, false});
            // Queued behind the events already waiting, so their keys are collected before
            // PressDone is answered.
            SDL_Event done{};
            done.type = pressDoneEvent;
            SDL_PushEvent(&done);
            break;
          }
          case MessageType::Close:
            end = true;
            break;
          default:
            break;
        }
      } else if (event.type == pressDoneEvent) {
        // Keys gathered in this batch are still unsent; they go first, so the program has them
        // when PressDone arrives.
        for (const KeyReport& key : keys) sendMessage(fd, MessageType::Key, encodeKey(key));
        keys.clear();
        sendMessage(fd, MessageType::PressDone);
      } else {
        display->handle(event, keys);
      }
      if (end) break;
    } while (SDL_PollEvent(&event));
    if (end) return 0;
    for (const KeyReport& key : keys) sendMessage(fd, MessageType::Key, encodeKey(key));
    keys.clear();
    // Closed is reported once. The window is only hidden, and messages are still served until the
    // program sends Close or goes away.
    if (display->closedByUser() && !closedSent) {
      sendMessage(fd, MessageType::Closed);
      closedSent = true;
      SDL_HideWindow(display->sdlWindow());
    }
    display->refresh();
  }
}

}  // namespace zo::platform::window
