/*
 * Owns one message and remembers a target as a messenger; Invoke sends the given message, or the
 * owned one when none is given, through that messenger.
 */
#include "platform/interface/Invoker.h"

#include "platform/app/Message.h"

BInvoker::BInvoker() = default;

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
    : fMessage(message)
{
  // With neither given the messenger stays as default-constructed, which is what HasTarget takes
  // to mean no target.
  if (handler != nullptr || looper != nullptr)
    SetTarget(handler, looper);
}

BInvoker::BInvoker(BMessage* message, BMessenger target) : fMessage(message), fMessenger(target) {}

BInvoker::~BInvoker()
{
  delete fMessage;
}

status_t BInvoker::SetMessage(BMessage* message)
{
  // Setting the message already held must not delete it, or fMessage would point to freed memory.
  if (message != fMessage)
    delete fMessage;
  fMessage = message;
  return B_OK;
}

uint32 BInvoker::Command() const
{
  return fMessage != nullptr ? fMessage->what : 0;
}

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
  if (handler == nullptr && looper == nullptr) {
    fMessenger = BMessenger();
    return B_OK;
  }
  status_t result;
  BMessenger messenger(handler, looper, &result);
  // A failed lookup keeps the previous target; the caller learns of it only from the result.
  if (result == B_OK)
    fMessenger = messenger;
  return result;
}

status_t BInvoker::SetTarget(BMessenger messenger)
{
  fMessenger = messenger;
  return B_OK;
}

BHandler* BInvoker::Target(BLooper** looper) const
{
  return fMessenger.Target(looper);
}

bool BInvoker::HasTarget() const
{
  return fMessenger != BMessenger();
}

status_t BInvoker::Invoke(BMessage* message)
{
  BMessage* sent = message != nullptr ? message : fMessage;
  if (sent == nullptr)
    return B_BAD_VALUE;
  return fMessenger.SendMessage(sent);
}
