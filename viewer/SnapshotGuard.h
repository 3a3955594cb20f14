#pragma once

#include "platform/kernel/OS.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Watches a snapshot from a thread of its own so that it ends in time and
// leaves nothing behind. Past its time limit it says so in one line and
// calls `expired` (which stops the loads and the drawing, and quits); if
// the process is still there kGrace later, the guard ends it (the time
// counts from the guard's making, before anything is loaded). SIGINT and
// SIGTERM end it at once. Either way the temporary file beside the picture
// goes and no picture is written.
class SnapshotGuard {
public:
  // SIGINT and SIGTERM must be blocked in every thread (block_quit_signals,
  // before any other thread is made), so that they reach the guard's only.
  // A limit of 0: no time limit, the signals are still watched.
  explicit SnapshotGuard(bigtime_t limit);
  // Unblocks the signals in the calling thread again.
  ~SnapshotGuard();

  // What to call when the time is up, on the guard's thread.
  void SetExpired(std::function<void()> expired);
  // Asked before the picture replaces the file: false once the time is up,
  // and then the picture is to be dropped.
  bool MayCommit();
  bool Expired();
  // When the time is up, or B_INFINITE_TIMEOUT without a limit.
  bigtime_t Deadline() const { return fDeadline; }

  // How long the snapshot has to end once the time is up.
  static constexpr bigtime_t kGrace = 3000000;

  SnapshotGuard(const SnapshotGuard&) = delete;
  SnapshotGuard& operator=(const SnapshotGuard&) = delete;

private:
  void Watch();
  void Expire();
  [[noreturn]] void EndBySignal(int signal);

  bigtime_t fLimit;
  bigtime_t fDeadline;
  std::function<void()> fExpired;
  int fSignals = -1;
  int fWake = -1;
  std::mutex fLock;
  bool fTimeUp = false;
  bool fCommitting = false;
  std::thread fThread;
};
