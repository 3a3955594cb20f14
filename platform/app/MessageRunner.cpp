/*
 * Sends a message repeatedly from a thread of its own, which sleeps on a condition variable
 * between copies so that the destructor can cut the wait short and join.
 */
#include "platform/app/MessageRunner.h"

#include <chrono>

BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
                               int32 count)
    : fTarget(target),
      fMessage(message != nullptr ? *message : BMessage()),
      fInterval(interval),
      fCount(count)
{
  if (fInterval > 0 && fCount != 0)
    fThread = std::thread([this] { Run(); });
}

BMessageRunner::~BMessageRunner()
{
  {
    std::lock_guard<std::mutex> guard(fLock);
    fStop = true;
  }
  fWake.notify_all();
  if (fThread.joinable())
    fThread.join();
}

void BMessageRunner::Run()
{
  auto next = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> guard(fLock);
  for (int32 sent = 0; fCount < 0 || sent < fCount; sent++) {
    // Deadlines step from the start, not from each send, so slow sends do not add up to drift.
    next += std::chrono::microseconds(fInterval);
    if (fWake.wait_until(guard, next, [this] { return fStop; }))
      return;
    // Unlocked so that the destructor can set fStop while a send is under way.
    guard.unlock();
    // A target that is gone ends the runner.
    bool gone = fTarget.SendMessage(&fMessage) == B_BAD_PORT_ID;
    guard.lock();
    if (gone)
      return;
  }
}
