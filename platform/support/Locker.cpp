/*
 * Builds a recursive lock from a mutex, a condition variable, an owner and a count. The mutex is
 * held just while these fields are read or changed; the lock counts as taken while fCount is above
 * 0. Threads that find it taken sleep on fFree until the last Unlock.
 */
#include "platform/support/Locker.h"

#include <chrono>
#include <cstring>

BLocker::BLocker() : BLocker("some BLocker") {}

BLocker::BLocker(const char* name)
{
  // Names are cut to 31 characters; strncpy adds no terminator to a name that fills its limit.
  std::strncpy(fName, name ? name : "", sizeof(fName) - 1);
  fName[sizeof(fName) - 1] = '\0';
}

BLocker::~BLocker() = default;

bool BLocker::Acquire(bigtime_t timeout)
{
  std::unique_lock<std::mutex> guard(fMutex);
  std::thread::id self = std::this_thread::get_id();
  if (fCount > 0 && fOwner == self) {
    fCount++;
    return true;
  }
  auto isFree = [this] { return fCount == 0; };
  // Beyond a century counts as waiting for ever.
  if (timeout < 0 || timeout > bigtime_t(1) << 52) {
    fFree.wait(guard, isFree);
  } else if (!fFree.wait_for(guard, std::chrono::microseconds(timeout), isFree)) {
    return false;
  }
  fOwner = self;
  fCount = 1;
  return true;
}

bool BLocker::Lock()
{
  return Acquire(-1);
}

status_t BLocker::LockWithTimeout(bigtime_t timeout)
{
  // Acquire reads a negative timeout as for ever, so it becomes 0 here, a single try.
  return Acquire(timeout < 0 ? 0 : timeout) ? B_OK : B_TIMED_OUT;
}

void BLocker::Unlock()
{
  std::lock_guard<std::mutex> guard(fMutex);
  // A call from a thread that does not hold the lock changes nothing.
  if (fCount == 0 || fOwner != std::this_thread::get_id())
    return;
  if (--fCount == 0) {
    fOwner = std::thread::id();
    // Waking one waiter is enough, since a single thread can take the lock.
    fFree.notify_one();
  }
}

bool BLocker::IsLocked() const
{
  std::lock_guard<std::mutex> guard(fMutex);
  return fCount > 0 && fOwner == std::this_thread::get_id();
}

int32 BLocker::CountLocks() const
{
  std::lock_guard<std::mutex> guard(fMutex);
  return fCount;
}
