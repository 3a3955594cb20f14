#pragma once

#include "platform/support/SupportDefs.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class BMessage;

namespace platform {

// A looper's queue; shared with posters so that posting never touches a
// looper that is going away. Waiting is blocking: an idle looper sleeps.
class MessageQueue {
public:
  ~MessageQueue();

  // Takes the message; false (and the message deleted) once closed.
  bool Push(BMessage* message);
  // The next message, or NULL once a quit was asked for or the queue closed.
  BMessage* Pop();
  void RequestQuit();
  bool QuitRequested() const;
  // Refuses further messages and deletes the waiting ones.
  void Close();
  bool IsClosed() const;
  int32 Count() const;
  // Dispatches started so far, for waiting until a looper settles.
  int64 Handled() const;
  // The looper's thread, kept so that whoever quits the looper can join it.
  void SetThread(std::thread thread);
  // Called before asking the loop to end from another thread: that thread
  // joins the looper's thread instead of letting it detach.
  void ExpectJoin();
  // The looper's last act in its thread: the looper is deleted.
  void MarkFinished();
  void WaitFinished();

private:
  mutable std::mutex fMutex;
  std::condition_variable fArrived;
  std::deque<BMessage*> fMessages;
  int64 fHandled = 0;
  bool fQuit = false;
  bool fClosed = false;
  bool fFinished = false;
  bool fJoiner = false;
  std::thread fThread;
  std::condition_variable fFinishedChanged;
};

}  // namespace platform
