#pragma once

#include "platform/app/Handler.h"
#include "platform/kernel/OS.h"

#include <memory>
#include <thread>
#include <vector>

class BMessage;
namespace platform {
class LooperLock;
class MessageQueue;
}  // namespace platform

// A handler with its own thread and message queue. The looper is locked
// while it dispatches; Quit() ends the thread and deletes the looper.
class BLooper : public BHandler {
public:
  // The looper is created locked by the calling thread; Run() unlocks it.
  explicit BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY,
                   int32 portCapacity = 200);
  virtual ~BLooper();

  // The message is copied. Posting to a looper that quit fails with B_BAD_PORT_ID.
  status_t PostMessage(uint32 command);
  status_t PostMessage(BMessage* message);
  status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = nullptr);
  status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = nullptr);

  virtual void DispatchMessage(BMessage* message, BHandler* handler);
  void MessageReceived(BMessage* message) override;
  // The message being dispatched, or NULL.
  BMessage* CurrentMessage() const { return fCurrentMessage; }
  BMessage* DetachCurrentMessage();

  void AddHandler(BHandler* handler);
  bool RemoveHandler(BHandler* handler);
  int32 CountHandlers() const;
  BHandler* HandlerAt(int32 index) const;
  int32 IndexOf(BHandler* handler) const;
  BHandler* PreferredHandler() const { return fPreferred; }
  void SetPreferredHandler(BHandler* handler);

  virtual thread_id Run();
  // Call with the looper locked.
  virtual void Quit();
  virtual bool QuitRequested();

  bool Lock();
  void Unlock();
  // B_TIMED_OUT when it expires, B_BAD_VALUE when the looper is gone.
  status_t LockWithTimeout(bigtime_t timeout);
  bool IsLocked() const;
  int32 CountLocks() const;
  thread_id LockingThread() const;
  thread_id Thread() const { return fThread; }

  static BLooper* LooperForThread(thread_id thread);
  // Locks a looper that may have been deleted meanwhile.
  static bool LockLooper(BLooper* looper, bigtime_t timeout, status_t* result);
  // Whether the looper is alive and accepts messages.
  static bool IsValid(const BLooper* looper);

  // Identifies the looper for messengers; never reused.
  int32 LooperToken() const { return fLooperToken; }

protected:
  // Runs the message loop in the calling thread (the application's).
  void Loop();
  // Called once in the looper's thread before the first message.
  virtual void LoopStarted();
  bool IsRunning() const { return fRunning; }
  bool IsLoopThread() const { return std::this_thread::get_id() == fLoopThread; }
  // True once Quit was called: the loop ends after the current message.
  bool IsQuitting() const;
  // Posts without copying; takes the message.
  status_t Enqueue(BMessage* message);
  // Gives back the lock the constructor took for the creating thread.
  void ReleaseConstructionLock();
  // Ends the loop after the current message, deleting nothing.
  void RequestQuit();

private:
  friend class BMessenger;
  void EndLoop();
  BHandler* TargetOf(BMessage* message);

  std::shared_ptr<platform::LooperLock> fLock;
  std::shared_ptr<platform::MessageQueue> fQueue;
  std::vector<BHandler*> fHandlers;
  BHandler* fPreferred = nullptr;
  BMessage* fCurrentMessage = nullptr;
  thread_id fThread = -1;
  std::thread::id fLoopThread;
  std::thread::id fCreator;
  int32 fLooperToken;
  bool fRunning = false;
};
