#pragma once

#include "platform/support/Locker.h"

// Holds a BLocker for the lifetime of the object, when it could be taken.
class BAutolock {
public:
  explicit BAutolock(BLocker* locker) : fLocker(locker), fLocked(locker && locker->Lock()) {}
  explicit BAutolock(BLocker& locker) : BAutolock(&locker) {}
  ~BAutolock()
  {
    if (fLocked)
      fLocker->Unlock();
  }

  bool IsLocked() const { return fLocked; }

  BAutolock(const BAutolock&) = delete;
  BAutolock& operator=(const BAutolock&) = delete;

private:
  BLocker* fLocker;
  bool fLocked;
};
