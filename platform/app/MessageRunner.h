#pragma once

#include "platform/app/Message.h"
#include "platform/app/Messenger.h"

#include <condition_variable>
#include <mutex>
#include <thread>

// Sends a copy of a message to a target every interval, count times (or
// until destroyed when count is below 0). The first copy goes one interval
// after construction. Destruction stops it and waits for its thread.
class BMessageRunner {
public:
  BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval, int32 count = -1);
  ~BMessageRunner();

  status_t InitCheck() const { return fInterval > 0 ? B_OK : B_BAD_VALUE; }

  BMessageRunner(const BMessageRunner&) = delete;
  BMessageRunner& operator=(const BMessageRunner&) = delete;

private:
  void Run();

  BMessenger fTarget;
  BMessage fMessage;
  bigtime_t fInterval;
  int32 fCount;
  std::mutex fLock;
  std::condition_variable fWake;
  bool fStop = false;
  std::thread fThread;
};
