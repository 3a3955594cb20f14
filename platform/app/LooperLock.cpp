/*
 * Builds a recursive lock from an owner, a nesting count and a condition variable, with a mutex
 * held only while these are read or changed. Acquire() waits for a count of zero or for closing,
 * and the release that reaches zero wakes the waiters.
 */
#include "platform/app/LooperLock.h"

#include <chrono>

namespace platform {

status_t LooperLock::Acquire(bigtime_t timeout)
{
  std::thread::id self = std::this_thread::get_id();
  std::unique_lock<std::mutex> guard(fMutex);
  // Tested before fClosed, so an owner can still nest after Close().
  if (fCount > 0 && fOwner == self) {
    fCount++;
    return B_OK;
  }
  auto ready = [this] { return fClosed || fCount == 0; };
  if (timeout == B_INFINITE_TIMEOUT) {
    fFree.wait(guard, ready);
  } else if (!fFree.wait_for(guard, std::chrono::microseconds(timeout < 0 ? 0 : timeout), ready)) {
    return timeout <= 0 ? B_WOULD_BLOCK : B_TIMED_OUT;
  }
  if (fClosed)
    return B_BAD_VALUE;
  fOwner = self;
  fCount = 1;
  guard.unlock();
  // find_thread may take the kernel's registry lock: not under ours.
  thread_id id = find_thread(nullptr);
  guard.lock();
  // The mutex was dropped for find_thread, and ReleaseFor() may have given the lock back from
  // another thread meanwhile; a cleared fOwnerThread must then stay cleared.
  if (fOwner == self)
    fOwnerThread = id;
  return B_OK;
}

void LooperLock::Release()
{
  ReleaseFor(std::this_thread::get_id());
}

void LooperLock::ReleaseFor(std::thread::id thread)
{
  std::lock_guard<std::mutex> guard(fMutex);
  if (fCount == 0 || fOwner != thread)
    return;
  // Locked three times, the first two releases leave 2 and 1 and keep the owner; the third frees
  // the lock.
  if (--fCount == 0) {
    fOwner = std::thread::id();
    fOwnerThread = -1;
    fFree.notify_all();
  }
}

int32 LooperLock::ReleaseAll()
{
  std::lock_guard<std::mutex> guard(fMutex);
  if (fCount == 0 || fOwner != std::this_thread::get_id())
    return 0;
  int32 count = fCount;
  fCount = 0;
  fOwner = std::thread::id();
  fOwnerThread = -1;
  fFree.notify_all();
  return count;
}

void LooperLock::Close()
{
  std::lock_guard<std::mutex> guard(fMutex);
  fClosed = true;
  fFree.notify_all();
}

bool LooperLock::IsOwner() const
{
  std::lock_guard<std::mutex> guard(fMutex);
  return fCount > 0 && fOwner == std::this_thread::get_id();
}

bool LooperLock::IsLocked() const
{
  std::lock_guard<std::mutex> guard(fMutex);
  return fCount > 0;
}

int32 LooperLock::Count() const
{
  std::lock_guard<std::mutex> guard(fMutex);
  return fCount;
}

thread_id LooperLock::OwnerThread() const
{
  std::lock_guard<std::mutex> guard(fMutex);
  return fOwnerThread;
}

}  // namespace platform
