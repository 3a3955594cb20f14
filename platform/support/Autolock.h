#pragma once

#include "platform/support/Locker.h"

// Holds a lock for the lifetime of the object, when it could be taken: a
// BLocker, or anything else locked by a Lock() that says whether it worked
// and released by Unlock() (a looper, a window, a scene).
class BAutolock {
public:
  template <class Lockable>
  explicit BAutolock(Lockable* lockable)
      : fObject(lockable),
        fUnlock([](void* object) { static_cast<Lockable*>(object)->Unlock(); }),
        fLocked(lockable != nullptr && lockable->Lock())
  {
  }
  template <class Lockable>
  explicit BAutolock(Lockable& lockable) : BAutolock(&lockable)
  {
  }
  ~BAutolock()
  {
    if (fLocked)
      fUnlock(fObject);
  }

  bool IsLocked() const { return fLocked; }

  BAutolock(const BAutolock&) = delete;
  BAutolock& operator=(const BAutolock&) = delete;

private:
  void* fObject;
  void (*fUnlock)(void*);
  bool fLocked;
};
