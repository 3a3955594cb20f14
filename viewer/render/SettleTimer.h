#pragma once

#include "platform/kernel/OS.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Tells when the view has stopped moving: Moving() holds from a move until
// `delay` after the last one, and then `settled` is called once, on the
// timer's own thread.
class SettleTimer {
public:
  SettleTimer(bigtime_t delay, std::function<void()> settled);
  ~SettleTimer();

  SettleTimer(const SettleTimer&) = delete;
  SettleTimer& operator=(const SettleTimer&) = delete;

  // From any thread.
  void Moved();
  void SetDelay(bigtime_t delay) { fDelay = delay; }
  bool Moving() const { return system_time() < fDeadline.load(); }
  // No call of `settled` is made once this returns.
  void Stop();

private:
  void Run();

  std::atomic<bigtime_t> fDelay;
  std::function<void()> fSettled;
  std::atomic<bigtime_t> fDeadline{0};
  std::mutex fMutex;
  std::condition_variable fWake;
  bool fArmed = false;
  bool fStopping = false;
  std::thread fThread;
};
