/*
 * Addresses a handler by tokens instead of pointers, so a messenger can outlive its target. Calls
 * that reach the target first look up the looper token in the LooperRegistry, and the entry found
 * supplies the looper, its lock or its queue. Sending copies the message, stamps the copy with the
 * target and pushes it to that queue.
 */
#include "platform/app/Messenger.h"

#include "platform/app/Looper.h"
#include "platform/app/LooperLock.h"
#include "platform/app/LooperRegistry.h"
#include "platform/app/Message.h"
#include "platform/app/MessageQueue.h"

#include <tuple>

using platform::LooperEntry;
using platform::LooperRegistry;

BMessenger::BMessenger() = default;

// A given looper must be the handler's own. On failure the tokens stay at -1, and the reason is
// reported only through result.
BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
{
  status_t status = B_OK;
  if (handler != nullptr) {
    const BLooper* owner = handler->Looper();
    if (owner == nullptr)
      status = B_BAD_HANDLER;
    else if (looper != nullptr && looper != owner)
      status = B_MISMATCHED_VALUES;
    else {
      fLooperToken = owner->LooperToken();
      fHandlerToken = handler->Token();
    }
  } else if (looper != nullptr) {
    fLooperToken = looper->LooperToken();
    fPreferred = true;
  } else {
    status = B_BAD_VALUE;
  }
  if (result != nullptr)
    *result = status;
}

bool BMessenger::IsValid() const
{
  LooperEntry entry;
  // A looper can still be registered after its queue has closed, so both are checked.
  return LooperRegistry::Default().FindToken(fLooperToken, &entry) && !entry.queue->IsClosed();
}

BHandler* BMessenger::Target(BLooper** looper) const
{
  LooperEntry entry;
  bool live = LooperRegistry::Default().FindToken(fLooperToken, &entry);
  if (looper != nullptr)
    *looper = live ? entry.looper : nullptr;
  // The looper has already been reported here, so a NULL result with a non-NULL looper can mean
  // the preferred handler.
  if (!live || fPreferred)
    return nullptr;
  return BHandler::ForToken(fHandlerToken);
}

bool BMessenger::LockTarget() const
{
  return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
  LooperEntry entry;
  if (!LooperRegistry::Default().FindToken(fLooperToken, &entry))
    return B_BAD_PORT_ID;
  return entry.lock->Acquire(timeout);
}

status_t BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
  BMessage message(command);
  return SendMessage(&message, replyTo);
}

status_t BMessenger::SendMessage(BMessage* message, BHandler*, bigtime_t) const
{
  if (message == nullptr)
    return B_BAD_VALUE;
  LooperEntry entry;
  if (!LooperRegistry::Default().FindToken(fLooperToken, &entry))
    return B_BAD_PORT_ID;
  // Push takes this copy over and deletes it if the queue is closed, so neither outcome leaves it
  // to be freed here.
  BMessage* copy = new BMessage(*message);
  copy->fTarget = fHandlerToken;
  copy->fPreferred = fPreferred;
  // The queue never fills, so the time-out never applies.
  return entry.queue->Push(copy) ? B_OK : B_BAD_PORT_ID;
}

bool BMessenger::operator==(const BMessenger& other) const
{
  return fLooperToken == other.fLooperToken && fHandlerToken == other.fHandlerToken
         && fPreferred == other.fPreferred;
}

bool BMessenger::operator<(const BMessenger& other) const
{
  // Compares the same three fields as operator==, so messengers that are equal are also equivalent
  // in sorted containers.
  return std::tie(fLooperToken, fHandlerToken, fPreferred)
         < std::tie(other.fLooperToken, other.fHandlerToken, other.fPreferred);
}
