#pragma once

#include "platform/support/SupportDefs.h"

#include <condition_variable>
#include <mutex>
#include <thread>

// A recursive lock: the thread holding it may lock it again.
class BLocker {
public:
  BLocker();
  explicit BLocker(const char* name);
  ~BLocker();

  bool Lock();
  status_t LockWithTimeout(bigtime_t timeout);
  void Unlock();

  // Whether the calling thread holds the lock.
  bool IsLocked() const;
  int32 CountLocks() const;
  const char* Name() const { return fName; }

  BLocker(const BLocker&) = delete;
  BLocker& operator=(const BLocker&) = delete;

private:
  bool Acquire(bigtime_t timeout);

  mutable std::mutex fMutex;
  std::condition_variable fFree;
  std::thread::id fOwner;
  int32 fCount = 0;
  char fName[32];
};
