#include "app/SnapshotTaker.h"

#include "app/FrameCountingView.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/headless/Headless.h"
#include "platform/interface/Window.h"

#include <cstdio>

namespace {

// Software OpenGL draws a large world in well under this.
const bigtime_t kFrameWait = 120000000;
const bigtime_t kSettleWait = 10000000;

}  // namespace

SnapshotTaker::SnapshotTaker(const char* p) : fPath(p) {}

SnapshotTaker::~SnapshotTaker()
{
  if (fThread.joinable())
    fThread.join();
}

void SnapshotTaker::Start(BWindow* window, FrameCountingView* view, int64 frames)
{
  fStarted = true;
  fThread = std::thread([this, window, view, frames] { Run(window, view, frames); });
}

void SnapshotTaker::Run(BWindow* window, FrameCountingView* view, int64 frames)
{
  int status = 1;
  if (!view->WaitForFrames(frames, kFrameWait))
    std::fprintf(stderr, "Velurn: the 3-D view drew nothing in time; no snapshot written\n");
  else
    status = Write(window);
  BMessage done(kSnapshotDone);
  done.AddInt32("status", status);
  be_app_messenger.SendMessage(&done);
}

// The capture is taken with the window locked, so that no pass of the
// render thread is half-way through the frame.
int SnapshotTaker::Write(BWindow* window)
{
  platform::headless::Settle(window, kSettleWait);
  status_t status = B_ERROR;
  platform::headless::Image image;
  // With a time-out, which BAutolock does not take.
  if (BLooper::LockLooper(window, kSettleWait, &status)) {
    image = platform::headless::Capture(window);
    window->Unlock();
    if (fArea.IsValid())
      image = image.Crop(fArea);
  }
  status = image.width > 0 ? image.SavePNG(fPath.c_str()) : B_ERROR;
  if (status != B_OK) {
    std::fprintf(stderr, "Velurn: cannot write the snapshot %s: %s\n", fPath.c_str(),
        status_text(status));
    return 1;
  }
  return 0;
}
