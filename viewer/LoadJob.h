#pragma once

#include "addons/contract/ReaderHost.h"
#include "platform/kernel/OS.h"
#include "platform/storage/Entry.h"
#include "qev/QEVappliInterface.h"
#include "qev/QEVparser.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class LoadJobs;
class pScene;

// What a load shows: written by the loader's thread and the controls that
// drive it, read by its row. A new version for every change.
struct LoadState {
  int64 version = 0;
  // The thread has begun: the load can be paused from now on.
  bool started = false;
  // Resumed and not paused or stopped since: the play button is down.
  bool running = false;
  bool stopping = false;
  // Reading the file (true) or processing the scene; and the phase the last
  // report came in.
  bool loading = true;
  bool reportLoading = true;
  // Reports so far, and how many of them began the processing.
  int64 reports = 0;
  int32 processingStarts = 0;
  float fraction = 0;
  std::string bar;
  std::string time;
  std::string rate;
  // The parse failed and the row says why, waiting to be dismissed.
  bool failureShown = false;
  std::string failure;
};

// Reads one file on a thread of its own with the parser an add-on made for
// it, and hands the scene to the application or merges it into the world it
// was dropped on. It is the parser's application interface.
class LoadJob : public QEVappliInterface {
public:
  LoadJob(std::unique_ptr<QEVparser> parser, const entry_ref& ref, pScene* mergeTarget);
  virtual ~LoadJob();

  int32 Progress(float done, float total, float seconds) override;
  int32 ReportMessage(int32 code, const char* text) override;

  // Sets the input and spawns the thread, suspended; false when the parser
  // refused the file (it is deleted then) or no thread could be made.
  bool Start();
  bool HasThread() const { return thread.load() >= 0; }
  bool IsRunning() const;
  status_t Resume();
  // The thread stops at its next safe point, which it never reaches holding
  // a window or scene lock.
  status_t Pause();
  // Asks the parse to stop; the thread still reports its end.
  status_t Stop(bool wait);

  entry_ref GetRef() const { return ref; }
  // Where its file came among the files given or dropped.
  int64 Order() const { return fOrder; }
  void SetOrder(int64 order) { fOrder = order; }
  QEVparser* Parser();
  // Still to report its end: not refused by its parser.
  bool IsBusy() const { return !fRefused.load(); }
  // Tells apart jobs that reuse the address of a deleted one.
  int64 Serial() const { return fSerial; }
  LoadState State() const;

  // Before Start: the parse is stopped once it has run longer than that
  // (pauses not counted; 0 for no limit), and the load fails saying so.
  void SetTimeLimit(bigtime_t limit) { fTimeLimit = limit; }
  // Keeps the add-on's image loaded for as long as the parser lives.
  void HoldImage(ReaderImageUse use);
  // The name of the reader that reads the file, kept after its image goes.
  const std::string& ReaderName() const { return fReaderName; }
  // When the thread was spawned; 0 before.
  bigtime_t StartedAt() const { return fStartedAt; }
  // A load that never starts: its row shows the reason at once, waiting to
  // be dismissed (a file no reader takes, a file that cannot be opened).
  void Refuse(const std::string& reason);
  // The world is going away: its scene is no merge target any more.
  void ForgetMergeTarget(const pScene* scene);
  // The scene the file went into, once the thread has ended; null when the
  // file made no merge.
  pScene* MergedInto() const { return fMergedInto; }
  // Once the thread has reported a parse that failed: the load turns into
  // the reason, waiting to be dismissed, and true is returned; false when
  // there is no failure to show (or it is shown already).
  bool ShowFailure();

private:
  friend class LoadJobs;

  void Changed();
  static int32 Run(void* job);
  int32 Work();
  // Null after a merge (the scene's contents went into the target).
  std::unique_ptr<pScene> MergeOrKeep(std::unique_ptr<pScene> scene);
  void Finish(std::unique_ptr<pScene> scene);
  void DeleteParser();

  pScene* mergeTarget;
  std::unique_ptr<QEVparser> parser;
  entry_ref ref;
  std::atomic<thread_id> thread{-1};

  // The list it is in, told of its changes; set before the thread starts.
  LoadJobs* fOwner = nullptr;
  // The thread itself, kept until joined; `thread` only says whether the
  // job still counts as having one.
  std::atomic<thread_id> fRunner{-1};
  std::atomic<bool> fStopping{false};
  // Guards the parser between the thread and Stop, and the merge target
  // between the thread and ForgetMergeTarget; leaves but for the scene's
  // lock, taken inside the merge lock.
  std::mutex fParserLock;
  std::mutex fMergeLock;
  // Guards fState and fLastMessage; a leaf.
  mutable std::mutex fStateLock;
  LoadState fState;
  std::string fLastMessage;
  ReaderImageUse fImage;
  std::string fReaderName;
  std::atomic<bigtime_t> fStartedAt{0};
  int64 fSerial;
  int64 fOrder = 0;
  bigtime_t fLastShown = 0;
  // The parser did not take the file, or its failure is shown: the load
  // waits to be dismissed.
  std::atomic<bool> fRefused{false};
  pScene* fMergedInto = nullptr;
  // Whether the parse failed (not stopped by the user); written by the
  // thread before it reports its end.
  std::atomic<bool> fFailed{false};
  // The time limit and how the thread spends it: when it began, how long it
  // was paused; whether the limit stopped it. The thread's own.
  bigtime_t fTimeLimit = 0;
  bigtime_t fWorkStart = 0;
  bigtime_t fPaused = 0;
  bool fTimedOut = false;
};
