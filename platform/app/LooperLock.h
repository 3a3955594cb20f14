#pragma once

#include "platform/kernel/OS.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

// A looper's recursive lock. It outlives the looper (waiters share it), so a
// thread waiting for a looper that is being deleted wakes with an error
// instead of touching freed memory.
class LooperLock {
public:
  // B_OK, B_TIMED_OUT (B_WOULD_BLOCK for a zero time-out that would wait)
  // or B_BAD_VALUE once closed. The owner may always lock again.
  status_t Acquire(bigtime_t timeout);
  void Release();
  // Hands the lock held by another thread back (the constructor's lock).
  void ReleaseFor(std::thread::id thread);
  // Gives up every nesting level held by the calling thread; returns how many.
  int32 ReleaseAll();
  // From now on only the owner may lock; waiters fail.
  void Close();

  bool IsOwner() const;
  bool IsLocked() const;
  int32 Count() const;
  thread_id OwnerThread() const;

private:
  mutable std::mutex fMutex;
  std::condition_variable fFree;
  std::thread::id fOwner;
  thread_id fOwnerThread = -1;
  int32 fCount = 0;
  bool fClosed = false;
};

}  // namespace platform
