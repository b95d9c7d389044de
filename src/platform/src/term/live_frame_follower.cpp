#include "term/live_frame_follower.h"

#include <pthread.h>
#include <signal.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace zo::platform::term {

LiveFrameFollower::~LiveFrameFollower() { stop(); }

bool LiveFrameFollower::start(std::chrono::microseconds frameTime, std::function<void()> showFrame) {
  timer_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  if (timer_ < 0) return false;
  frameTime_ = frameTime;
  showFrame_ = std::move(showFrame);
  started_ = true;
  setTimer(true);  // the program runs
  // The follower takes no signals but the faults of its own: they all go to the program.
  sigset_t all, previous;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  thread_ = std::thread([this] { follow(); });
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return true;
}

void LiveFrameFollower::setProgramRunning(bool running) {
  if (!started_) return;
  programRunning_.store(running, std::memory_order_relaxed);
  setTimer(running);
}

void LiveFrameFollower::setTimer(bool on) {
  itimerspec timer{};
  if (on) {
    const auto frameNs = std::chrono::duration_cast<std::chrono::nanoseconds>(frameTime_).count();
    timer.it_value.tv_nsec = frameNs;
    timer.it_interval.tv_nsec = frameNs;
  }
  ::timerfd_settime(timer_, 0, &timer, nullptr);
}

void LiveFrameFollower::follow() {
  // Its own faults still end the process through the terminal guard.
  sigset_t faults;
  sigemptyset(&faults);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaddset(&faults, sig);
  ::pthread_sigmask(SIG_UNBLOCK, &faults, nullptr);
  for (;;) {
    std::uint64_t expiries = 0;
    const ssize_t got = ::read(timer_, &expiries, sizeof expiries);
    if (stopping_.load(std::memory_order_acquire)) return;
    if (got < 0 && errno == EINTR) continue;
    if (got != static_cast<ssize_t>(sizeof expiries)) return;  // no timer to follow
    // An expiry that came as the program began to wait shows nothing new.
    if (programRunning_.load(std::memory_order_relaxed)) showFrame_();
  }
}

void LiveFrameFollower::stop() {
  if (!thread_.joinable()) return;
  stopping_.store(true, std::memory_order_release);
  itimerspec now{};
  now.it_value.tv_nsec = 1;  // an expiry at once wakes the follower to its end
  ::timerfd_settime(timer_, 0, &now, nullptr);
  thread_.join();
  ::close(timer_);
  timer_ = -1;
}

}  // namespace zo::platform::term
