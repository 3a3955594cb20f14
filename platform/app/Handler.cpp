/*
 * Ties each handler to a registry token and lets callers lock the looper that owns it. The
 * constructor registers the token and the destructor removes it first of all, so from then on
 * ForToken() gives null. Locking goes through the static BLooper::LockLooper(), which checks the
 * looper's address in the registry before using it.
 */
#include "platform/app/Handler.h"

#include "platform/app/Looper.h"
#include "platform/app/LooperRegistry.h"

using platform::LooperRegistry;

BHandler::BHandler(const char* name) : fToken(LooperRegistry::Default().NewToken())
{
  SetName(name);
  LooperRegistry::Default().AddHandler(fToken, this);
}

BHandler::~BHandler()
{
  LooperRegistry::Default().RemoveHandler(fToken);
  if (fLooper != nullptr && fLooper != this)
    fLooper->RemoveHandler(this);
}

void BHandler::MessageReceived(BMessage* message)
{
  if (fNextHandler != nullptr && fNextHandler != this)
    fNextHandler->MessageReceived(message);
}

void BHandler::SetName(const char* name)
{
  // Remembers null apart from an empty string, which fName alone could not tell.
  fHasName = name != nullptr;
  fName = name != nullptr ? name : "";
}

const char* BHandler::Name() const
{
  return fHasName ? fName.c_str() : nullptr;
}

void BHandler::SetNextHandler(BHandler* handler)
{
  fNextHandler = handler;
}

bool BHandler::LockLooper()
{
  BLooper* looper = fLooper;
  // The handler may have moved to another looper during the wait, so it is compared again under
  // the lock; on a mismatch the comma expression unlocks and yields false.
  return looper != nullptr && BLooper::LockLooper(looper, B_INFINITE_TIMEOUT, nullptr)
         && (fLooper == looper || (looper->Unlock(), false));
}

status_t BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
  BLooper* looper = fLooper;
  if (looper == nullptr)
    return B_BAD_VALUE;
  status_t status;
  if (!BLooper::LockLooper(looper, timeout, &status))
    return status;
  if (fLooper != looper) {
    looper->Unlock();
    return B_MISMATCHED_VALUES;
  }
  return B_OK;
}

void BHandler::UnlockLooper()
{
  if (fLooper != nullptr)
    fLooper->Unlock();
}

BHandler* BHandler::ForToken(int32 token)
{
  return LooperRegistry::Default().Handler(token);
}
