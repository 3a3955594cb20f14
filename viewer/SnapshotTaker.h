#pragma once

#include "platform/graphics/Rect.h"
#include "platform/support/SupportDefs.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class BWindow;
class FrameCountingView;

// Writes the main window to a PNG file once the 3-D view has drawn the
// world on show, on a thread of its own so that the window and the render
// thread can go on meanwhile, then tells the application how it went
// (kSnapshotDone with "status": 0 written, 1 failed).
class SnapshotTaker {
public:
  enum : uint32 { kSnapshotDone = 0x27736E70 };  // 'snp

  explicit SnapshotTaker(const char* path);
  ~SnapshotTaker();

  // Why the picture may not be written to path, "" when it may: a file
  // there that is not a PNG image (by its signature) or that is one of the
  // models would be lost, unless forced; what is no regular file never.
  static std::string Refusal(const std::string& path, const std::vector<std::string>& models,
                             bool force);

  // With the window locked, after the world was shown: waits for a frame
  // drawn after `frames`.
  void Start(BWindow* window, FrameCountingView* view, int64 frames);
  bool Started() const { return fStarted; }
  // Writes only that part of the window (window coordinates); before Start.
  void SetArea(BRect windowArea) { fArea = windowArea; }
  const char* Path() const { return fPath.c_str(); }

private:
  void Run(BWindow* window, FrameCountingView* view, int64 frames);
  int Write(BWindow* window);

  std::string fPath;
  std::thread fThread;
  bool fStarted = false;
  BRect fArea;
};
