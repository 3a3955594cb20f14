#pragma once

#include "viewer/render/OpenGLView.h"

#include <condition_variable>
#include <mutex>

// The main window's 3-D view. It counts the frames its render thread has
// drawn and swapped, so that the snapshot mode (and tests) can wait for the
// picture of what was last shown.
class FrameCountingView : public OpenGLView {
public:
  explicit FrameCountingView(BRect frame);
  virtual ~FrameCountingView();

  void Draw(BRect updateRect) override;

  int64 Frames();
  // Until more than `count` frames are drawn; false on time-out.
  bool WaitForFrames(int64 count, bigtime_t timeout);

private:
  std::mutex fLock;
  std::condition_variable fDrawn;
  int64 fFrames = 0;
};
