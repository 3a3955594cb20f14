#pragma once

#include "platform/app/Messenger.h"

class BHandler;
class BLooper;
class BMessage;

// Holds a message and a target, and sends a copy of the one to the other.
class BInvoker {
public:
  BInvoker();
  BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
  BInvoker(BMessage* message, BMessenger target);
  BInvoker(const BInvoker&) = delete;
  BInvoker& operator=(const BInvoker&) = delete;
  virtual ~BInvoker();

  // Takes the message and deletes the previous one; NULL clears it.
  virtual status_t SetMessage(BMessage* message);
  BMessage* Message() const { return fMessage; }
  uint32 Command() const;

  // A NULL handler with a looper aims at the looper's preferred handler;
  // both NULL clears the target.
  virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
  virtual status_t SetTarget(BMessenger messenger);
  bool IsTargetLocal() const { return true; }
  BHandler* Target(BLooper** looper = nullptr) const;
  BMessenger Messenger() const { return fMessenger; }
  // Whether a target was set (it may have gone since).
  bool HasTarget() const;

  // Sends a copy of message, or of Message() when it is NULL, to the target.
  // B_BAD_VALUE without a message, B_BAD_PORT_ID when the target is gone.
  virtual status_t Invoke(BMessage* message = nullptr);

private:
  BMessage* fMessage = nullptr;
  BMessenger fMessenger;
};
