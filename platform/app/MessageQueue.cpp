/*
 * Implements a blocking queue that owns the messages in it, plus the handshake for ending the
 * thread that drains it. One mutex guards all state, with one condition for arrivals and one for
 * the end of the thread. A thread that means to wait for the end calls ExpectJoin first, then
 * RequestQuit, then WaitFinished.
 */
#include "platform/app/MessageQueue.h"

#include "platform/app/Message.h"

namespace platform {

MessageQueue::~MessageQueue()
{
  Close();
  // Destroying a std::thread that is still joinable would terminate the program.
  if (fThread.joinable())
    fThread.detach();
}

bool MessageQueue::Push(BMessage* message)
{
  {
    std::lock_guard<std::mutex> guard(fMutex);
    if (!fClosed) {
      fMessages.push_back(message);
      fArrived.notify_one();
      return true;
    }
  }
  delete message;
  return false;
}

BMessage* MessageQueue::Pop()
{
  std::unique_lock<std::mutex> guard(fMutex);
  fArrived.wait(guard, [this] { return fQuit || fClosed || !fMessages.empty(); });
  // Tested before the queue is read, so a quit wins over messages that are still waiting.
  if (fQuit || fClosed)
    return nullptr;
  BMessage* message = fMessages.front();
  fMessages.pop_front();
  fHandled++;
  return message;
}

void MessageQueue::RequestQuit()
{
  std::lock_guard<std::mutex> guard(fMutex);
  fQuit = true;
  fArrived.notify_all();
}

bool MessageQueue::QuitRequested() const
{
  std::lock_guard<std::mutex> guard(fMutex);
  return fQuit;
}

void MessageQueue::Close()
{
  // Swapped out under the lock and deleted after it is released, so message destructors never run
  // with the mutex held.
  std::deque<BMessage*> dropped;
  {
    std::lock_guard<std::mutex> guard(fMutex);
    fClosed = true;
    dropped.swap(fMessages);
    fArrived.notify_all();
  }
  for (BMessage* message : dropped)
    delete message;
}

bool MessageQueue::IsClosed() const
{
  std::lock_guard<std::mutex> guard(fMutex);
  return fClosed;
}

int32 MessageQueue::Count() const
{
  std::lock_guard<std::mutex> guard(fMutex);
  return int32(fMessages.size());
}

int64 MessageQueue::Handled() const
{
  std::lock_guard<std::mutex> guard(fMutex);
  return fHandled;
}

void MessageQueue::SetThread(std::thread thread)
{
  std::lock_guard<std::mutex> guard(fMutex);
  fThread = std::move(thread);
}

void MessageQueue::ExpectJoin()
{
  std::lock_guard<std::mutex> guard(fMutex);
  fJoiner = true;
}

void MessageQueue::MarkFinished()
{
  std::lock_guard<std::mutex> guard(fMutex);
  fFinished = true;
  // Nobody will join a looper that quit by itself.
  if (!fJoiner && fThread.joinable())
    fThread.detach();
  fFinishedChanged.notify_all();
}

void MessageQueue::WaitFinished()
{
  std::thread thread;
  {
    std::unique_lock<std::mutex> guard(fMutex);
    fFinishedChanged.wait(guard, [this] { return fFinished; });
    // Moving the thread out lets one waiter join it; another finds it not joinable and just
    // returns.
    thread = std::move(fThread);
  }
  if (thread.joinable())
    thread.join();
}

}  // namespace platform
