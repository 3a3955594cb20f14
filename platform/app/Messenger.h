#pragma once

#include "platform/kernel/OS.h"

class BHandler;
class BLooper;
class BMessage;

// Sends messages to a handler of a looper; safe to keep after the target is
// gone (sending then fails with B_BAD_PORT_ID).
class BMessenger {
public:
  BMessenger();
  // With a NULL handler the target is the looper's preferred handler.
  BMessenger(const BHandler* handler, const BLooper* looper = nullptr, status_t* result = nullptr);

  bool IsValid() const;
  bool IsTargetLocal() const { return true; }
  // The target, or NULL when it is gone or is the preferred handler.
  BHandler* Target(BLooper** looper) const;
  bool LockTarget() const;
  status_t LockTargetWithTimeout(bigtime_t timeout) const;

  // The message is copied.
  status_t SendMessage(uint32 command, BHandler* replyTo = nullptr) const;
  status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr,
                       bigtime_t timeout = B_INFINITE_TIMEOUT) const;

  bool operator==(const BMessenger& other) const;
  bool operator!=(const BMessenger& other) const { return !(*this == other); }
  bool operator<(const BMessenger& other) const;

private:
  int32 fLooperToken = -1;
  int32 fHandlerToken = -1;
  bool fPreferred = false;
};
