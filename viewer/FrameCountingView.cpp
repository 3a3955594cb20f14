#include "viewer/FrameCountingView.h"

#include "platform/interface/Window.h"

#include <chrono>

FrameCountingView::FrameCountingView(BRect frame)
    : OpenGLView(frame, "openGLview", B_FOLLOW_NONE, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE,
                 BGL_RGB | BGL_DOUBLE | BGL_DEPTH)
{
}

FrameCountingView::~FrameCountingView() = default;

// The window's own redraws (its other views changing, exposures) replay the
// last frame; only the render thread's passes apply the options and draw
// anew. A full pass there held the window, and with it the next pass, for
// as long as a large world takes to draw.
// The view's new size reaches its GL surface when the window's thread
// handles the resize, which may come after a pass: such a pass sizes the
// surface itself, as a frame of the old size is not the view's picture.
void FrameCountingView::Draw(BRect updateRect)
{
  if (Window() != nullptr && find_thread(nullptr) == Window()->Thread()) {
    BGLView::Draw(updateRect);
    return;
  }
  if (Window() != nullptr && !FrameFits())
    OpenGLView::FrameResized(Bounds().Width(), Bounds().Height());
  OpenGLView::Draw(updateRect);
  if (Window() == nullptr || !FrameFits() || DrawingCancelled())
    return;
  std::lock_guard<std::mutex> guard(fLock);
  fFrames++;
  fDrawn.notify_all();
}

void FrameCountingView::FrameResized(float width, float height)
{
  if (beforeResize)
    beforeResize();
  OpenGLView::FrameResized(width, height);
}

bool FrameCountingView::FrameFits() const
{
  int32 width = 0;
  int32 height = 0;
  GetFrameSize(&width, &height);
  int32 scale = DisplayScale();
  return width == (Bounds().IntegerWidth() + 1) * scale
         && height == (Bounds().IntegerHeight() + 1) * scale;
}

int64 FrameCountingView::Frames()
{
  std::lock_guard<std::mutex> guard(fLock);
  return fFrames;
}

bool FrameCountingView::WaitForFrames(int64 count, bigtime_t timeout)
{
  std::unique_lock<std::mutex> guard(fLock);
  return fDrawn.wait_for(guard, std::chrono::microseconds(timeout),
                         [&] { return fFrames > count; });
}
