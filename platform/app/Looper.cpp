/*
 * Runs message loops: posted messages are copied, queued and dispatched one at a time with the
 * looper's lock held. The lock and the queue are shared with the looper's registry entry, so
 * posting and locking look the looper up by address and then work on those shared objects. Run()
 * starts a thread that loops and finally deletes the looper; Quit() asks the queue to end and,
 * when called from another thread, waits for that to finish.
 */
#include "platform/app/Looper.h"

#include "platform/app/LooperLock.h"
#include "platform/app/LooperRegistry.h"
#include "platform/app/Message.h"
#include "platform/app/MessageQueue.h"

#include <pthread.h>
#include <algorithm>
#include <future>
#include <string>

using platform::LooperEntry;
using platform::LooperRegistry;

BLooper::BLooper(const char* name, int32, int32)
    : BHandler(name),
      fLock(std::make_shared<platform::LooperLock>()),
      fQueue(std::make_shared<platform::MessageQueue>()),
      fCreator(std::this_thread::get_id()),
      fLooperToken(Token())
{
  // Taken before the looper is entered in the registry, so no other thread can lock it while it is
  // still being built.
  fLock->Acquire(B_INFINITE_TIMEOUT);
  AddHandler(this);
  LooperRegistry::Default().AddLooper(LooperEntry{this, fLooperToken, -1, false, fLock, fQueue});
}

BLooper::~BLooper()
{
  fLock->Close();
  fQueue->Close();
  LooperRegistry::Default().RemoveLooper(this);
  // Handlers are detached, not deleted. Clearing the back pointer keeps their destructors from
  // calling into a looper that is gone.
  for (BHandler* handler : fHandlers)
    handler->fLooper = nullptr;
  fHandlers.clear();
}

status_t BLooper::PostMessage(uint32 command)
{
  BMessage message(command);
  return PostMessage(&message);
}

status_t BLooper::PostMessage(BMessage* message)
{
  if (message == nullptr)
    return B_BAD_VALUE;
  BMessage* copy = new BMessage(*message);
  // Addressed by token, so TargetOf() picks the looper itself and not the preferred handler.
  copy->fTarget = fLooperToken;
  return Enqueue(copy);
}

status_t BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
  BMessage message(command);
  return PostMessage(&message, handler, replyTo);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler*)
{
  if (message == nullptr)
    return B_BAD_VALUE;
  if (!IsValid(this))
    return B_BAD_PORT_ID;
  if (handler != nullptr && handler->Looper() != this)
    return B_MISMATCHED_VALUES;
  BMessage* copy = new BMessage(*message);
  copy->fTarget = handler != nullptr ? handler->Token() : -1;
  // Without a handler, the message goes to whichever handler is preferred when it is dispatched,
  // not when it is posted.
  copy->fPreferred = handler == nullptr;
  return Enqueue(copy);
}

status_t BLooper::Enqueue(BMessage* message)
{
  // Through the registry: this looper may be gone already.
  LooperEntry entry;
  // The message belongs to this method from the call on, so a failed lookup has to delete it.
  if (!LooperRegistry::Default().Find(this, &entry)) {
    delete message;
    return B_BAD_PORT_ID;
  }
  return entry.queue->Push(message) ? B_OK : B_BAD_PORT_ID;
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
  // Only a quit request aimed at the looper itself ends it; one sent to another handler is
  // delivered like any other message.
  if (message->what == B_QUIT_REQUESTED && handler == this) {
    if (QuitRequested())
      Quit();
    return;
  }
  handler->MessageReceived(message);
}

void BLooper::MessageReceived(BMessage* message)
{
  BHandler::MessageReceived(message);
}

// Clearing the field is what passes ownership to the caller: Loop() deletes the message only while
// the field still points to it.
BMessage* BLooper::DetachCurrentMessage()
{
  BMessage* message = fCurrentMessage;
  fCurrentMessage = nullptr;
  return message;
}

void BLooper::AddHandler(BHandler* handler)
{
  if (handler == nullptr || handler->fLooper == this)
    return;
  // A handler belongs to one looper at a time, so it leaves the old list first.
  if (handler->fLooper != nullptr)
    handler->fLooper->RemoveHandler(handler);
  handler->fLooper = this;
  fHandlers.push_back(handler);
}

bool BLooper::RemoveHandler(BHandler* handler)
{
  auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
  if (found == fHandlers.end() || handler == this)
    return false;
  fHandlers.erase(found);
  handler->fLooper = nullptr;
  if (fPreferred == handler)
    fPreferred = nullptr;
  return true;
}

int32 BLooper::CountHandlers() const
{
  return int32(fHandlers.size());
}

BHandler* BLooper::HandlerAt(int32 index) const
{
  return index >= 0 && index < CountHandlers() ? fHandlers[index] : nullptr;
}

int32 BLooper::IndexOf(BHandler* handler) const
{
  auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
  return found == fHandlers.end() ? -1 : int32(found - fHandlers.begin());
}

void BLooper::SetPreferredHandler(BHandler* handler)
{
  // A handler of another looper clears the preference, just as null does.
  fPreferred = handler != nullptr && handler->Looper() == this ? handler : nullptr;
}

thread_id BLooper::Run()
{
  if (fRunning)
    return fThread;
  fRunning = true;
  std::promise<void> started;
  std::future<void> ready = started.get_future();
  // The thread keeps its own reference because EndLoop() deletes the looper before MarkFinished()
  // is called.
  std::shared_ptr<platform::MessageQueue> queue = fQueue;
  std::thread thread([this, queue, started = std::move(started)]() mutable {
    std::string name = Name() != nullptr ? Name() : "looper";
    // Linux allows 15 characters plus the terminator; a longer name would be refused as a whole.
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    fLoopThread = std::this_thread::get_id();
    fThread = find_thread(nullptr);
    LooperRegistry::Default().SetThread(this, fThread);
    started.set_value();
    Loop();
    EndLoop();
    queue->MarkFinished();
  });
  queue->SetThread(std::move(thread));
  // Waits until the thread has stored its ids. The construction lock is given back only
  // afterwards, which holds back the first dispatch until then.
  ready.wait();
  ReleaseConstructionLock();
  return fThread;
}

void BLooper::ReleaseConstructionLock()
{
  // Names the creating thread, since Run() may be called from a different one.
  fLock->ReleaseFor(fCreator);
}

void BLooper::RequestQuit()
{
  fQueue->RequestQuit();
}

void BLooper::LoopStarted() {}

void BLooper::Loop()
{
  // The application loops in the thread that made it; Run set the rest.
  if (fLoopThread != std::this_thread::get_id()) {
    fRunning = true;
    fLoopThread = std::this_thread::get_id();
    fThread = find_thread(nullptr);
    LooperRegistry::Default().SetThread(this, fThread);
  }
  LoopStarted();
  while (BMessage* message = fQueue->Pop()) {
    // Fails only when the lock was closed; the popped message is then deleted here because nobody
    // else owns it.
    if (fLock->Acquire(B_INFINITE_TIMEOUT) != B_OK) {
      delete message;
      break;
    }
    fCurrentMessage = message;
    // A target that was deleted or moved to another looper gives null, and the message is dropped
    // undelivered.
    if (BHandler* target = TargetOf(message))
      DispatchMessage(message, target);
    if (fCurrentMessage == message)
      delete message;
    fCurrentMessage = nullptr;
    fLock->Release();
  }
}

// In the looper's own thread, after the loop: deletes the looper with its
// lock held, so that no other thread can be inside it meanwhile.
void BLooper::EndLoop()
{
  // Must come before Close(): once the lock is closed, a thread that does not own it can no longer
  // get it.
  fLock->Acquire(B_INFINITE_TIMEOUT);
  fLock->Close();
  fQueue->Close();
  delete this;
}

BHandler* BLooper::TargetOf(BMessage* message)
{
  if (message->fPreferred)
    return fPreferred != nullptr ? fPreferred : this;
  // With looper token 7, a target of -1 or 7 gives the looper, while 9 gives handler 9 only if it
  // still belongs to this looper.
  if (message->fTarget < 0 || message->fTarget == fLooperToken)
    return this;
  BHandler* handler = BHandler::ForToken(message->fTarget);
  return handler != nullptr && handler->Looper() == this ? handler : nullptr;
}

void BLooper::Quit()
{
  // No loop thread exists to do the deletion, so it happens here.
  if (!fRunning) {
    fLock->Close();
    fQueue->Close();
    delete this;
    return;
  }
  if (std::this_thread::get_id() == fLoopThread) {
    // Only records the request. The current dispatch runs to its end with the object intact, and
    // the loop stops after it.
    fQueue->RequestQuit();
    return;
  }
  // Local references, because the looper may be deleted as soon as its lock is released below.
  std::shared_ptr<platform::MessageQueue> queue = fQueue;
  std::shared_ptr<platform::LooperLock> lock = fLock;
  queue->ExpectJoin();
  queue->RequestQuit();
  // The looper's thread needs the lock to finish: give up ours.
  lock->ReleaseAll();
  queue->WaitFinished();
}

bool BLooper::QuitRequested()
{
  return true;
}

bool BLooper::IsQuitting() const
{
  return fQueue->QuitRequested();
}

bool BLooper::Lock()
{
  return LockLooper(this, B_INFINITE_TIMEOUT, nullptr);
}

void BLooper::Unlock()
{
  fLock->Release();
}

status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
  status_t status;
  LockLooper(this, timeout, &status);
  return status;
}

bool BLooper::IsLocked() const
{
  return fLock->IsOwner();
}

int32 BLooper::CountLocks() const
{
  return fLock->Count();
}

thread_id BLooper::LockingThread() const
{
  return fLock->OwnerThread();
}

BLooper* BLooper::LooperForThread(thread_id thread)
{
  return LooperRegistry::Default().ForThread(thread);
}

bool BLooper::LockLooper(BLooper* looper, bigtime_t timeout, status_t* result)
{
  LooperEntry entry;
  status_t status = B_BAD_VALUE;
  if (LooperRegistry::Default().Find(looper, &entry))
    status = entry.lock->Acquire(timeout);
  if (result != nullptr)
    *result = status;
  return status == B_OK;
}

bool BLooper::IsValid(const BLooper* looper)
{
  LooperEntry entry;
  return LooperRegistry::Default().Find(looper, &entry) && !entry.queue->IsClosed();
}
