#include "viewer/SnapshotTaker.h"

#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/headless/Headless.h"
#include "platform/interface/Window.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/RegularFile.h"
#include "qev/QEVtextBufferedOutput.h"
#include "viewer/FrameCountingView.h"
#include "viewer/SnapshotGuard.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

struct SnapshotTaker::Picture {
  platform::headless::Image image;
};

namespace {

// Without a time limit: software OpenGL draws a large world in well under
// this.
const bigtime_t kFrameWait = 120000000;
// Each wait is this long at most, so that a snapshot given up is let go.
const bigtime_t kWaitSlice = 100000;
const bigtime_t kSettleSlice = 1000000;
// zlib's fastest: a thumbnail a few kilobytes larger, written in a third of
// the time.
const int kPngLevel = 1;

}  // namespace

SnapshotTaker::SnapshotTaker(const char* p, SnapshotGuard* guard) : fPath(p), fGuard(guard) {}

std::string SnapshotTaker::Refusal(const std::string& path, const std::vector<std::string>& models,
                                   bool force)
{
  struct stat target;
  if (stat(path.c_str(), &target) != 0)
    return std::string();
  std::string name = QEVprintable(path.c_str());
  if (!S_ISREG(target.st_mode))
    return "cannot write the snapshot " + name + ": not a regular file";
  if (force)
    return std::string();
  for (const std::string& model : models) {
    struct stat st;
    if (stat(model.c_str(), &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino)
      return "will not write the snapshot over " + name
             + ", one of the model files (--force writes it anyway)";
  }
  // An empty file holds nothing to lose.
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  unsigned char head[8] = {};
  status_t status;
  std::string reason;
  int fd = open_regular_file(path.c_str(), &status, &reason);
  ssize_t n = fd >= 0 ? pread(fd, head, sizeof(head), 0) : -1;
  if (fd >= 0)
    close(fd);
  if (target.st_size > 0 && (n != ssize_t(sizeof(head)) || std::memcmp(head, kSignature, 8) != 0))
    return "will not write the snapshot over " + name
           + ", which is not a PNG image (--force writes it anyway)";
  return std::string();
}

SnapshotTaker::~SnapshotTaker()
{
  fAbandoned = true;
  if (fThread.joinable())
    fThread.join();
}

void SnapshotTaker::SetView(BPoint size, bool viewOnly)
{
  fViewSize = size;
  fViewOnly = viewOnly;
}

void SnapshotTaker::Start(BWindow* window, FrameCountingView* view, int64 frames)
{
  fStarted = true;
  fThread = std::thread([this, window, view, frames] { Run(window, view, frames); });
}

void SnapshotTaker::Run(BWindow* window, FrameCountingView* view, int64 frames)
{
  bigtime_t until = fGuard != nullptr ? fGuard->Deadline() : B_INFINITE_TIMEOUT;
  if (until == B_INFINITE_TIMEOUT)
    until = system_time() + kFrameWait;
  Picture picture;
  int status = 1;
  for (;;) {
    if (!Wait(&until))
      break;
    if (!view->WaitForFrames(frames, kWaitSlice))
      continue;
    if (!platform::headless::Settle(window, std::min(kSettleSlice, until - system_time())))
      continue;
    if (TakePicture(window, view, frames, &picture)) {
      status = Write(picture);
      break;
    }
    // The layout or a frame of the right size is still to come.
    view->WaitForFrames(view->Frames(), kWaitSlice);
  }
  BMessage done(kSnapshotDone);
  done.AddInt32("status", status);
  be_app_messenger.SendMessage(&done);
}

// False when there is no more waiting: given up (told why elsewhere), or out
// of time.
bool SnapshotTaker::Wait(bigtime_t* until) const
{
  if (fAbandoned || (fGuard != nullptr && fGuard->Expired()))
    return false;
  if (system_time() < *until)
    return true;
  if (fGuard == nullptr || fGuard->Deadline() == B_INFINITE_TIMEOUT)
    std::fprintf(stderr, "Velurn: the 3-D view drew nothing in time; no snapshot written\n");
  return false;
}

// With the window locked, so that no pass of the render thread is half-way
// through the frame. The window must show the view at its size, drawn at
// that size since the world was shown, with nothing left to redraw.
bool SnapshotTaker::TakePicture(BWindow* window, FrameCountingView* view, int64 frames,
                                Picture* picture)
{
  status_t status;
  // With a time-out, which BAutolock does not take.
  if (!BLooper::LockLooper(window, kSettleSlice, &status))
    return false;
  BRect bounds = view->Bounds();
  BRect area = view->ConvertToWindow(bounds);
  BRect all = window->Bounds();
  bool ready = view->Frames() > frames && view->FrameFits()
               && bounds.IntegerWidth() + 1 == int32(fViewSize.x)
               && bounds.IntegerHeight() + 1 == int32(fViewSize.y) && all.Contains(area)
               && (!fViewOnly || area == all) && !window->NeedsUpdate();
  if (ready)
    picture->image = platform::headless::Capture(window);
  window->Unlock();
  if (!ready)
    return false;
  platform::headless::Image& image = picture->image;
  if (image.width != all.IntegerWidth() + 1 || image.height != all.IntegerHeight() + 1)
    return false;
  if (fViewOnly && area != all)
    image = image.Crop(area);
  return true;
}

// The old picture stays until the new one is whole on disk.
int SnapshotTaker::Write(const Picture& picture)
{
  std::string reason;
  AtomicFile file;
  int error = 0;
  status_t status;
  if ((error = file.Open(fPath.c_str())) != 0)
    reason = errno_text(error);
  else if ((status = picture.image.WritePNG(file.Stream(), kPngLevel)) != B_OK) {
    // The stream's own error says why (a full disk, ...), when there is one.
    int cause = errno;
    reason =
        std::ferror(file.Stream()) != 0 && cause != 0 ? errno_text(cause) : status_text(status);
  } else if (fAbandoned || (fGuard != nullptr && !fGuard->MayCommit()))
    return 1;
  else if ((error = file.Commit()) != 0)
    reason = errno_text(error);
  if (!reason.empty()) {
    std::fprintf(stderr, "Velurn: cannot write the snapshot %s: %s\n",
                 QEVprintable(fPath.c_str()).c_str(), reason.c_str());
    return 1;
  }
  return 0;
}
