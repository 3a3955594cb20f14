/*
 * Keeps the tables of live loopers, window states and handlers, with one mutex guarding them and
 * the token counter. Loopers and handlers enter themselves when built and leave when destroyed,
 * and other threads look up an address or token here before using it. Looper lookups copy the
 * entry, whose shared lock and queue remain usable after the mutex is released, even if the looper
 * is then deleted.
 */
#include "platform/app/LooperRegistry.h"

#include <algorithm>

namespace platform {

LooperRegistry& LooperRegistry::Default()
{
  // Never destroyed: loopers may outlive static destruction at exit.
  static LooperRegistry* registry = new LooperRegistry;
  return *registry;
}

int32 LooperRegistry::NewToken()
{
  std::lock_guard<std::mutex> guard(fMutex);
  // Loopers are handlers too and draw from this same counter, so the two kinds of token never
  // clash. Counting starts at 1, which leaves -1 free to mean no target.
  return fNextToken++;
}

void LooperRegistry::AddLooper(const LooperEntry& entry)
{
  std::lock_guard<std::mutex> guard(fMutex);
  fLoopers.push_back(entry);
}

void LooperRegistry::RemoveLooper(const BLooper* looper)
{
  std::lock_guard<std::mutex> guard(fMutex);
  std::erase_if(fLoopers, [looper](const LooperEntry& e) { return e.looper == looper; });
  // A later looper may be allocated at the same address and must not inherit this title.
  fWindowStates.erase(looper);
}

void LooperRegistry::SetThread(const BLooper* looper, thread_id thread)
{
  std::lock_guard<std::mutex> guard(fMutex);
  for (LooperEntry& entry : fLoopers) {
    if (entry.looper == looper)
      entry.thread = thread;
  }
}

bool LooperRegistry::Find(const BLooper* looper, LooperEntry* entry) const
{
  std::lock_guard<std::mutex> guard(fMutex);
  // The address is only compared, never followed, so a pointer to a deleted looper may be passed
  // in.
  for (const LooperEntry& e : fLoopers) {
    if (e.looper == looper) {
      *entry = e;
      return true;
    }
  }
  return false;
}

bool LooperRegistry::FindToken(int32 token, LooperEntry* entry) const
{
  std::lock_guard<std::mutex> guard(fMutex);
  for (const LooperEntry& e : fLoopers) {
    if (e.token == token) {
      *entry = e;
      return true;
    }
  }
  return false;
}

BLooper* LooperRegistry::ForThread(thread_id thread) const
{
  std::lock_guard<std::mutex> guard(fMutex);
  for (const LooperEntry& e : fLoopers) {
    if (e.thread == thread)
      return e.looper;
  }
  return nullptr;
}

// A snapshot: its loopers may be deleted once the mutex is released, so lock them through
// BLooper::LockLooper() before use.
std::vector<BLooper*> LooperRegistry::Loopers() const
{
  std::lock_guard<std::mutex> guard(fMutex);
  std::vector<BLooper*> loopers;
  for (const LooperEntry& e : fLoopers)
    loopers.push_back(e.looper);
  return loopers;
}

void LooperRegistry::MarkWindow(const BLooper* looper)
{
  std::lock_guard<std::mutex> guard(fMutex);
  // Has no effect on a looper that is not registered, so AddLooper() must come first.
  for (LooperEntry& entry : fLoopers) {
    if (entry.looper == looper)
      entry.window = true;
  }
}

std::vector<BLooper*> LooperRegistry::Windows() const
{
  std::lock_guard<std::mutex> guard(fMutex);
  std::vector<BLooper*> windows;
  for (const LooperEntry& e : fLoopers) {
    if (e.window)
      windows.push_back(e.looper);
  }
  return windows;
}

void LooperRegistry::SetWindowState(const BLooper* looper, const std::string& title, bool shown)
{
  std::lock_guard<std::mutex> guard(fMutex);
  // A looper already gone must leave nothing behind for its address.
  if (std::any_of(fLoopers.begin(), fLoopers.end(),
                  [looper](const LooperEntry& e) { return e.looper == looper; }))
    fWindowStates[looper] = WindowState{title, shown};
}

BLooper* LooperRegistry::FindWindow(const std::string& title, bool shownOnly) const
{
  std::lock_guard<std::mutex> guard(fMutex);
  for (const LooperEntry& e : fLoopers) {
    auto state = fWindowStates.find(e.looper);
    // A marked window that has not stored a state yet is skipped. With shownOnly, a hidden window
    // is passed over in favour of a later shown one with the same title.
    if (e.window && state != fWindowStates.end() && state->second.title == title
        && (state->second.shown || !shownOnly))
      return e.looper;
  }
  return nullptr;
}

void LooperRegistry::AddHandler(int32 token, BHandler* handler)
{
  std::lock_guard<std::mutex> guard(fMutex);
  fHandlers[token] = handler;
}

void LooperRegistry::RemoveHandler(int32 token)
{
  std::lock_guard<std::mutex> guard(fMutex);
  fHandlers.erase(token);
}

BHandler* LooperRegistry::Handler(int32 token) const
{
  // The mutex is released on return, so the result proves only that the handler was registered at
  // the moment of the lookup.
  std::lock_guard<std::mutex> guard(fMutex);
  auto found = fHandlers.find(token);
  return found == fHandlers.end() ? nullptr : found->second;
}

}  // namespace platform
