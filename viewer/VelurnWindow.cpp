/*
 * Lays out the main window's views and hands dropped files and quit requests to the application.
 * KeepLayout records the starting bounds and frames, and LayOut computes every later placement
 * from that record, so it has to run first: with no recorded views, FrameResized and SetViewSize
 * change nothing. A fixed view size and the window size made for it are kept as a pair, by which
 * FrameResized tells its own resizes from the user's.
 */
#include "viewer/VelurnWindow.h"

#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/View.h"
#include "viewer/VelurnMessages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

VelurnWindow::VelurnWindow(BRect frame, const char* title, window_look look, window_feel feel,
                           uint32 flags, uint32 workspace)
    : BWindow(frame, title, look, feel, flags, workspace)
{
}

VelurnWindow::~VelurnWindow() = default;

bool VelurnWindow::ForwardRefs(BMessage* message)
{
  // The test is for the refs field alone, whatever the message's code, so a menu item carrying
  // refs takes the same way as a drop.
  type_code type;
  if (message->GetInfo(kRefsField, &type) != B_OK)
    return false;
  be_app->PostMessage(message);
  return true;
}

void VelurnWindow::MessageReceived(BMessage* message)
{
  if (ForwardRefs(message))
    return;
  if (message->what == RENDER_MODE_CHANGED) {
    if (BView* view = FindView("openGLview"))
      view->MessageReceived(message);
    return;
  }
  DesktopMessage(message);
}

bool VelurnWindow::QuitRequested()
{
  be_app->PostMessage(B_QUIT_REQUESTED);
  return false;
}

namespace {

// How each view follows a resize: the share of the new width and height
// its edges move by (left, top, right, bottom).
struct Rule {
  const char* name;
  float left, top, right, bottom;
};

// clang-format off
const Rule kRules[] = {
    {"menuBar", 0, 0, 0, 0},
    {"status", 0, 0, 1, 0},
    {"addOnsRoster", 0, 0, 0, 0.5f},
    {"worldsRoster", 0, 0.5f, 0, 1},
    {"openGLview", 0, 0, 1, 1},
    {"OpenGL config", 0, 1, 0, 1},
};
// clang-format on

}  // namespace

void VelurnWindow::KeepLayout()
{
  fStartBounds = Bounds();
  fPlaced.clear();
  for (size_t i = 0; i < std::size(kRules); i++) {
    if (BView* view = FindView(kRules[i].name))
      fPlaced.push_back(Placed{i, view, view->Frame()});
  }
}

void VelurnWindow::FrameResized(float width, float height)
{
  if (beforeLayOut)
    beforeLayOut();
  if (fPlaced.empty())
    return;
  // Below the smallest size nothing is laid out: the window is sent back to the limit, and the
  // resize this causes does the layout.
  float w = std::max(width, SmallestBounds().Width());
  float h = std::max(height, SmallestBounds().Height());
  if (w != width || h != height) {
    ResizeTo(w, h);
    return;
  }
  // A size other than the one SetViewSize made comes from the user: the fixed view size is dropped
  // and the view follows the window again.
  if (w != fSizedWindow.x || h != fSizedWindow.y)
    fViewSize = fSizedWindow = BPoint(0, 0);
  LayOut(w, h);
}

void VelurnWindow::SetViewSize(float width, float height)
{
  BView* view = FindView("openGLview");
  if (view == nullptr || fPlaced.empty())
    return;
  BRect built = view->Frame();
  // The recorded frame counts, not the present one, which an earlier layout may have stretched.
  for (const Placed& p : fPlaced) {
    if (p.view == view)
      built = p.frame;
  }
  // A BRect's width is one less than its pixels. Asked for 800 x 600 with a built view of 639 x
  // 479, fViewSize is 799 x 599 and the window grows by 160 and 120; a smaller view leaves the
  // window at its starting size.
  fViewSize = BPoint(width - 1, height - 1);
  fSizedWindow = BPoint(fStartBounds.Width() + std::max(0.0f, fViewSize.x - built.Width()),
                        fStartBounds.Height() + std::max(0.0f, fViewSize.y - built.Height()));
  if (fViewOnly)
    fSizedWindow = fViewSize;
  // Laid out at once, not when the resize comes back as a message: the
  // view has its size before anything else may look at it.
  ResizeTo(fSizedWindow.x, fSizedWindow.y);
  LayOut(fSizedWindow.x, fSizedWindow.y);
}

void VelurnWindow::ShowViewOnly()
{
  fViewOnly = true;
  for (const Placed& p : fPlaced) {
    if (std::strcmp(kRules[p.rule].name, "openGLview") == 0)
      fSizedWindow = BPoint(p.frame.Width(), p.frame.Height());
    else
      p.view->Hide();
  }
  ResizeTo(fSizedWindow.x, fSizedWindow.y);
  LayOut(fSizedWindow.x, fSizedWindow.y);
  // No window has this size, so the next resize to be laid out clears fViewSize and the view fills
  // the window, unless SetViewSize sets the pair anew.
  fSizedWindow = BPoint(0, 0);
}

BRect VelurnWindow::SmallestBounds() const
{
  return fViewOnly ? BRect(0, 0, 15, 15) : fStartBounds;
}

void VelurnWindow::LayOut(float width, float height)
{
  if (fViewOnly) {
    if (BView* view = FindView("openGLview")) {
      BRect to(0, 0, fViewSize.x > 0 ? fViewSize.x : width, fViewSize.x > 0 ? fViewSize.y : height);
      view->MoveTo(to.LeftTop());
      view->ResizeTo(to.Width(), to.Height());
    }
    return;
  }
  float dw = width - fStartBounds.Width();
  float dh = height - fStartBounds.Height();
  for (const Placed& p : fPlaced) {
    const Rule& rule = kRules[p.rule];
    BRect f = p.frame;
    // Always offset from the built frame, so rounding never adds up over many resizes. With dh =
    // 101 the lower edge of the upper list and the upper edge of the lower one both move by
    // round(50.5) = 51, which keeps the gap between them.
    BRect to(f.left + std::round(rule.left * dw), f.top + std::round(rule.top * dh),
             f.right + std::round(rule.right * dw), f.bottom + std::round(rule.bottom * dh));
    BView* view = p.view;
    if (fViewSize.x > 0 && view->Name() != nullptr && std::strcmp(view->Name(), "openGLview") == 0)
      to = BRect(to.left, to.top, to.left + fViewSize.x, to.top + fViewSize.y);
    view->MoveTo(to.LeftTop());
    view->ResizeTo(to.Width(), to.Height());
  }
}
