#include "viewer/SnapshotTaker.h"

#include "viewer/FrameCountingView.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/headless/Headless.h"
#include "platform/interface/Window.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/RegularFile.h"
#include "qev/QEVtextBufferedOutput.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Software OpenGL draws a large world in well under this.
const bigtime_t kFrameWait = 120000000;
const bigtime_t kSettleWait = 10000000;

}  // namespace

SnapshotTaker::SnapshotTaker(const char* p) : fPath(p) {}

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
  // The old picture stays until the new one is whole on disk.
  std::string reason;
  AtomicFile file;
  int error = 0;
  if (image.width <= 0)
    reason = "the window could not be captured";
  else if ((error = file.Open(fPath.c_str())) != 0)
    reason = errno_text(error);
  else if ((status = image.WritePNG(file.Stream())) != B_OK) {
    // The stream's own error says why (a full disk, ...), when there is one.
    int cause = errno;
    reason =
        std::ferror(file.Stream()) != 0 && cause != 0 ? errno_text(cause) : status_text(status);
  } else if ((error = file.Commit()) != 0)
    reason = errno_text(error);
  if (!reason.empty()) {
    std::fprintf(stderr, "Velurn: cannot write the snapshot %s: %s\n",
                 QEVprintable(fPath.c_str()).c_str(), reason.c_str());
    return 1;
  }
  return 0;
}
