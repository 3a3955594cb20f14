#pragma once

#include "platform/support/SupportDefs.h"

#include <string>

class BLooper;
class BMessage;

// Receives messages in its looper's thread.
class BHandler {
public:
  explicit BHandler(const char* name = nullptr);
  BHandler(const BHandler&) = delete;
  BHandler& operator=(const BHandler&) = delete;
  virtual ~BHandler();

  // Unhandled messages go on to the next handler.
  virtual void MessageReceived(BMessage* message);

  BLooper* Looper() const { return fLooper; }
  void SetName(const char* name);
  const char* Name() const;
  virtual void SetNextHandler(BHandler* handler);
  BHandler* NextHandler() const { return fNextHandler; }

  bool LockLooper();
  status_t LockLooperWithTimeout(bigtime_t timeout);
  void UnlockLooper();

  // Identifies the handler in messages and messengers; never reused.
  int32 Token() const { return fToken; }
  // The live handler with that token, or NULL.
  static BHandler* ForToken(int32 token);

private:
  friend class BLooper;

  std::string fName;
  bool fHasName = false;
  BLooper* fLooper = nullptr;
  BHandler* fNextHandler = nullptr;
  int32 fToken;
};
