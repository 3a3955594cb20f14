#pragma once

#include "viewer/render/OpenGLView.h"

#include <condition_variable>
#include <functional>
#include <mutex>

// The main window's 3-D view. It counts the frames its render thread has
// drawn and swapped at the view's own size, so that the snapshot mode (and
// tests) can wait for the picture of what was last shown.
class FrameCountingView : public OpenGLView {
public:
  explicit FrameCountingView(BRect frame);
  virtual ~FrameCountingView();

  void Draw(BRect updateRect) override;
  void FrameResized(float width, float height) override;

  int64 Frames();
  // Until more than `count` frames are drawn; false on time-out.
  bool WaitForFrames(int64 count, bigtime_t timeout);
  // Whether the last frame swapped has the view's size; with the window
  // locked.
  bool FrameFits() const;

  // Tests: runs on the window's thread before the view's resize reaches
  // its GL surface.
  std::function<void()> beforeResize;

private:
  std::mutex fLock;
  std::condition_variable fDrawn;
  int64 fFrames = 0;
};
