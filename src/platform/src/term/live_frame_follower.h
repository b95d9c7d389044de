#pragma once
// The terminal backend's live-frame follower: a thread of its own that, once a frame time while
// the program runs between two waits, has the backend show what the program changed since the
// last frame. While the program waits for a key nothing changes, and the follower rests with its
// timer stopped: a key answered within a frame time (a marker move) wakes no other thread.

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace zo::platform::term {

class LiveFrameFollower {
 public:
  LiveFrameFollower() = default;
  ~LiveFrameFollower();
  LiveFrameFollower(const LiveFrameFollower&) = delete;
  LiveFrameFollower& operator=(const LiveFrameFollower&) = delete;

  // Calls `showFrame` on the follower's thread once every `frameTime` while the program runs, the
  // program taken as running now. False when no timer could be had: without it the follower could
  // not know when a frame is due, and nothing is started.
  bool start(std::chrono::microseconds frameTime, std::function<void()> showFrame);
  // Whether start succeeded (it stays so after stop).
  bool started() const { return started_; }
  // The program runs (the frames go on) or waits (the timer stops).
  void setProgramRunning(bool running);
  // Ends the thread, waiting for a frame it is showing; nothing when none runs.
  void stop();

 private:
  void follow();
  // Starts the frame timer (the first expiry a frame time from now, then every frame time), or
  // stops it.
  void setTimer(bool on);

  std::chrono::microseconds frameTime_{0};
  std::function<void()> showFrame_;
  bool started_ = false;
  std::thread thread_;
  int timer_ = -1;  // expires every frame time while the program runs
  std::atomic<bool> programRunning_{true};
  std::atomic<bool> stopping_{false};
};

}  // namespace zo::platform::term
