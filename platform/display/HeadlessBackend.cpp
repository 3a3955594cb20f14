/*
 * Stands in for a desktop without opening any OS window. It keeps a table of windows by token,
 * with their setup and whether they are shown, and plays the window manager's part: it tracks the
 * active window and posts activation, move and resize events back. One mutex guards the table and
 * the active token, while pixels stay in the shared Surface.
 */
#include "platform/display/HeadlessBackend.h"

#include "platform/display/Events.h"
#include "platform/display/Surface.h"

namespace platform {

status_t HeadlessBackend::Open(std::string*)
{
  return B_OK;
}

void HeadlessBackend::Close()
{
  std::lock_guard<std::mutex> guard(fMutex);
  fWindows.clear();
}

void HeadlessBackend::AddWindow(const std::shared_ptr<Surface>& surface, const WindowSetup& setup)
{
  std::lock_guard<std::mutex> guard(fMutex);
  // The window starts hidden. The empty windowed rectangle marks it as not full screen.
  fWindows[surface->WindowToken()] = Window{surface, setup, false, BRect()};
}

void HeadlessBackend::RemoveWindow(int32 token)
{
  std::lock_guard<std::mutex> guard(fMutex);
  fWindows.erase(token);
  // The active token is cleared without an event, since the window is going away.
  if (fActive == token)
    fActive = -1;
}

void HeadlessBackend::ShowWindow(int32 token, bool shown)
{
  std::lock_guard<std::mutex> guard(fMutex);
  auto found = fWindows.find(token);
  if (found == fWindows.end())
    return;
  // Set before ActivateLocked, which refuses windows that are not shown.
  found->second.shown = shown;
  if (shown && !(found->second.setup.flags & B_AVOID_FOCUS))
    ActivateLocked(token);
  else if (!shown && fActive == token) {
    events::Activated(token, false);
    fActive = -1;
  }
}

void HeadlessBackend::SetTitle(int32 token, const std::string& title)
{
  std::lock_guard<std::mutex> guard(fMutex);
  auto found = fWindows.find(token);
  if (found != fWindows.end())
    found->second.setup.title = title;
}

void HeadlessBackend::MoveWindow(int32 token, BPoint leftTop)
{
  std::lock_guard<std::mutex> guard(fMutex);
  auto found = fWindows.find(token);
  if (found != fWindows.end())
    found->second.setup.frame.OffsetTo(leftTop);
}

void HeadlessBackend::ResizeWindow(int32 token, int32 width, int32 height)
{
  std::lock_guard<std::mutex> guard(fMutex);
  auto found = fWindows.find(token);
  if (found == fWindows.end())
    return;
  BRect& frame = found->second.setup.frame;
  // The frame's edges are inclusive: at left 10, a width of 100 puts right at 109.
  frame.right = frame.left + float(width - 1);
  frame.bottom = frame.top + float(height - 1);
}

// As a window manager does it: the frame changes, and the window hears of it.
void HeadlessBackend::SetFullScreen(int32 token, bool on)
{
  std::lock_guard<std::mutex> guard(fMutex);
  auto found = fWindows.find(token);
  // A valid windowed rectangle means the window is full screen now. Asking for the state it
  // already has is ignored, so a second "on" cannot overwrite the saved frame with the screen's.
  if (found == fWindows.end() || on == found->second.windowed.IsValid())
    return;
  Window& window = found->second;
  BRect frame;
  if (on) {
    window.windowed = window.setup.frame;
    frame = BRect(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  } else {
    frame = window.windowed;
    window.windowed = BRect();
  }
  window.setup.frame = frame;
  events::Moved(token, frame.LeftTop());
  events::Resized(token, frame.Width(), frame.Height());
}

void HeadlessBackend::ActivateWindow(int32 token)
{
  std::lock_guard<std::mutex> guard(fMutex);
  ActivateLocked(token);
}

// The caller holds fMutex. The window losing focus is told before the one gaining it, and
// activating the active window again sends nothing.
void HeadlessBackend::ActivateLocked(int32 token)
{
  auto found = fWindows.find(token);
  if (token == fActive || found == fWindows.end() || !found->second.shown)
    return;
  if (fActive >= 0)
    events::Activated(fActive, false);
  fActive = token;
  events::Activated(token, true);
}

// Nothing to copy: the surface is what a test reads. The region is taken so
// that what the windows asked to present can be counted.
void HeadlessBackend::Present(int32 token)
{
  // The shared pointer keeps the surface alive after fMutex is released, so a window removed
  // meanwhile does no harm and the two mutexes are not held together.
  std::shared_ptr<Surface> surface;
  {
    std::lock_guard<std::mutex> guard(fMutex);
    auto found = fWindows.find(token);
    if (found == fWindows.end())
      return;
    surface = found->second.surface;
  }
  std::lock_guard<std::mutex> guard(surface->Mutex());
  // Several requests may find the region already taken; those are not counted.
  if (!surface->TakePresent().IsEmpty())
    surface->presentCount++;
}

}  // namespace platform
