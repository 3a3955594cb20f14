#pragma once

#include "platform/graphics/Rect.h"
#include "platform/support/SupportDefs.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class BWindow;
class FrameCountingView;
class SnapshotGuard;

// Writes the main window to a PNG file once the 3-D view has drawn the
// world on show, on a thread of its own so that the window and the render
// thread can go on meanwhile, then tells the application how it went
// (kSnapshotDone with "status": 0 written, 1 failed). The picture is taken
// only once the window shows the view at the size asked, drawn at that size.
class SnapshotTaker {
public:
  enum : uint32 { kSnapshotDone = 0x27736E70 };  // 'snp

  // The guard, when there is one, bounds the waits and has the last word
  // on writing.
  explicit SnapshotTaker(const char* path, SnapshotGuard* guard = nullptr);
  // Gives up what it still waits for, and waits for its thread.
  ~SnapshotTaker();

  // Why the picture may not be written to path, "" when it may: a file
  // there that is not a PNG image (by its signature) or that is one of the
  // models would be lost, unless forced; what is no regular file never.
  static std::string Refusal(const std::string& path, const std::vector<std::string>& models,
                             bool force);

  // Before Start: the view's size in pixels, and whether the picture is the
  // view alone (the window showing nothing else).
  void SetView(BPoint size, bool viewOnly);
  // With the window locked, after the world was shown: waits for a frame
  // drawn after `frames`.
  void Start(BWindow* window, FrameCountingView* view, int64 frames);
  bool Started() const { return fStarted; }
  const char* Path() const { return fPath.c_str(); }

private:
  struct Picture;
  void Run(BWindow* window, FrameCountingView* view, int64 frames);
  bool Wait(bigtime_t* until) const;
  bool TakePicture(BWindow* window, FrameCountingView* view, int64 frames, Picture* picture);
  int Write(const Picture& picture);

  std::string fPath;
  SnapshotGuard* fGuard;
  std::thread fThread;
  bool fStarted = false;
  std::atomic<bool> fAbandoned{false};
  BPoint fViewSize;
  bool fViewOnly = false;
};
