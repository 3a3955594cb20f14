/*
 * A worker thread sleeps until Moved arms it, then until the deadline, which it reads again after
 * each wake because further moves push it on. Stop wakes the thread and joins it.
 */
#include "viewer/render/SettleTimer.h"

#include <chrono>

SettleTimer::SettleTimer(bigtime_t delay, std::function<void()> settled)
    : fDelay(delay), fSettled(std::move(settled)), fThread([this] { Run(); })
{
}

SettleTimer::~SettleTimer()
{
  Stop();
}

void SettleTimer::Moved()
{
  std::lock_guard<std::mutex> guard(fMutex);
  fDeadline = system_time() + fDelay;
  fArmed = true;
  fWake.notify_one();
}

void SettleTimer::Stop()
{
  {
    std::lock_guard<std::mutex> guard(fMutex);
    if (fStopping && !fThread.joinable())
      return;
    fStopping = true;
    fWake.notify_one();
  }
  if (fThread.joinable())
    fThread.join();
}

void SettleTimer::Run()
{
  std::unique_lock<std::mutex> lock(fMutex);
  while (!fStopping) {
    if (!fArmed) {
      fWake.wait(lock);
      continue;
    }
    bigtime_t left = fDeadline.load() - system_time();
    if (left > 0) {
      fWake.wait_for(lock, std::chrono::microseconds(left));
      continue;
    }
    // Disarmed and unlocked before the call, so that a move made during it arms the next round.
    fArmed = false;
    lock.unlock();
    fSettled();
    lock.lock();
  }
}
