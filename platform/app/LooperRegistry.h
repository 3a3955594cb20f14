#pragma once

#include "platform/kernel/OS.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class BHandler;
class BLooper;

namespace platform {

class LooperLock;
class MessageQueue;

struct LooperEntry {
  BLooper* looper = nullptr;
  int32 token = -1;
  thread_id thread = -1;
  bool window = false;
  std::shared_ptr<LooperLock> lock;
  std::shared_ptr<MessageQueue> queue;
};

// The live loopers and handlers, so that tokens and pointers held by
// messengers, messages and other threads can be checked before use.
class LooperRegistry {
public:
  static LooperRegistry& Default();

  int32 NewToken();
  void AddLooper(const LooperEntry& entry);
  void RemoveLooper(const BLooper* looper);
  void SetThread(const BLooper* looper, thread_id thread);
  bool Find(const BLooper* looper, LooperEntry* entry) const;
  bool FindToken(int32 token, LooperEntry* entry) const;
  BLooper* ForThread(thread_id thread) const;
  std::vector<BLooper*> Loopers() const;
  void MarkWindow(const BLooper* looper);
  // The live windows, in creation order; no looper is touched to find them.
  std::vector<BLooper*> Windows() const;
  // A window's title and whether it is shown, copied here by the window so
  // that finding it never waits for its lock.
  void SetWindowState(const BLooper* looper, const std::string& title, bool shown);
  // The first live window, in creation order, of that title.
  BLooper* FindWindow(const std::string& title, bool shownOnly) const;

  void AddHandler(int32 token, BHandler* handler);
  void RemoveHandler(int32 token);
  BHandler* Handler(int32 token) const;

private:
  struct WindowState {
    std::string title;
    bool shown = false;
  };

  mutable std::mutex fMutex;
  std::vector<LooperEntry> fLoopers;
  std::unordered_map<const BLooper*, WindowState> fWindowStates;
  std::unordered_map<int32, BHandler*> fHandlers;
  int32 fNextToken = 1;
};

}  // namespace platform
