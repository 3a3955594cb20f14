#pragma once

#include "addons/contract/ReaderHost.h"
#include "platform/kernel/OS.h"
#include "platform/storage/Entry.h"
#include "qev/QEVappliInterface.h"
#include "qev/QEVparser.h"
#include "viewer/ButtonPictures.h"
#include "viewer/lists/LovItem.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class BLooper;
class BPictureButton;
class BStatusBar;
class BStringView;
class pScene;

// A row of the load window: reads one file on a thread of its own with the
// parser an add-on made for it, shows the progress, and hands the scene to
// the application or merges it into the world it was dropped on.
class LoaderItem : public LovItem, public QEVappliInterface {
public:
  LoaderItem(std::unique_ptr<QEVparser> parser, const entry_ref& ref, pScene* mergeTarget,
             uint32 resizingMode, uint32 flags);
  virtual ~LoaderItem();

  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;
  void SetViewColor(rgb_color colour) override;
  using BView::SetViewColor;
  // The faces of the play and stop buttons; the buttons copy them.
  void SetButtonPictures(const ButtonPictures::Set& pictures);

  int32 Progress(float done, float total, float seconds) override;
  int32 ReportMessage(int32 code, const char* text) override;

  // Sets the input and spawns the thread, suspended; false when the parser
  // refused the file (it is deleted then) or no thread could be made.
  bool Start();
  bool HasThread() const { return thread.load() >= 0; }
  bool IsRunning();
  status_t Resume();
  status_t Pause();
  // Asks the parse to stop; the thread still reports its end.
  status_t Stop(bool wait);

  entry_ref GetRef() const { return ref; }
  QEVparser* Parser();
  // Still to report its end: not refused by its parser.
  bool IsBusy() const { return !fRefused; }
  // Tells apart loaders that reuse the address of a deleted one.
  int64 Serial() const { return fSerial; }

  // Keeps the add-on's image loaded for as long as the parser lives.
  void HoldImage(ReaderImageUse use);
  // The world is going away: its scene is no merge target any more.
  void ForgetMergeTarget(const pScene* scene);
  // The scene the file went into, once the thread has ended; null when the
  // file made no merge.
  pScene* MergedInto() const { return fMergedInto; }
  // Once the thread has reported a parse that failed: the row turns into
  // the reason, waiting to be dismissed, and true is returned; false when
  // there is no failure to show (or it is shown already). With the window
  // locked.
  bool ShowFailure();

private:
  void BuildControls();
  void DrawRate(bool erase);
  void ShowProgress(float fraction, bool loading, const char* bar, const char* time,
                    const char* rate);
  bool LockWindow();
  static int32 Run(void* item);
  int32 Work();
  // Null after a merge (the scene's contents went into the target).
  std::unique_ptr<pScene> MergeOrKeep(std::unique_ptr<pScene> scene);
  void Finish(std::unique_ptr<pScene> scene);
  void DeleteParser();

  BStringView* label = nullptr;
  BPictureButton* playButton = nullptr;
  BPictureButton* stopButton = nullptr;
  BStatusBar* statusBar = nullptr;
  BRect timeArea;
  bool loadingPhase = true;
  pScene* mergeTarget;
  char timeText[32];
  char rateText[32];
  char barText[48];
  std::unique_ptr<QEVparser> parser;
  entry_ref ref;
  thread_info threadInfo;
  std::atomic<thread_id> thread{-1};

  // The thread itself, kept until joined; `thread` only says whether the
  // loader still counts as having one.
  std::atomic<thread_id> fRunner{-1};
  std::atomic<bool> fStopping{false};
  // Guards the parser between the loader thread and Stop, and the merge
  // target between the loader thread and ForgetMergeTarget.
  std::mutex fParserLock;
  std::mutex fMergeLock;
  BLooper* fWindowLooper = nullptr;
  ReaderImageUse fImage;
  int64 fSerial;
  bigtime_t fLastShown = 0;
  // The parser did not take the file: the row waits to be dismissed.
  bool fRefused = false;
  pScene* fMergedInto = nullptr;
  // The last message of the parser, and whether the parse failed (not
  // stopped by the user); written by the thread before it reports its end.
  std::string fLastMessage;
  std::atomic<bool> fFailed{false};
  bool fFailureShown = false;
};
