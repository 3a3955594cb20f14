/*
 * Passes dropped files and quit requests to the application and lays out the window's views by
 * hand. KeepLayout records the bounds and frames that later layouts start from; until it has found
 * a view, FrameResized and SetViewSize do nothing. Both lead to LayOut, while viewSize and
 * sizedWindow carry a requested view size across the resize in between.
 */
#include "app/VelurnWindow.h"

#include "app/VelurnMessages.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/View.h"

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
  type_code type;
  if (message->GetInfo(kRefsField, &type) != B_OK)
    return false;
  bool shift = (modifiers() & B_SHIFT_KEY) != 0;
  // AddBool on an existing field would append a second value, so an earlier mark is replaced.
  if (message->HasBool(kMergeModelField))
    message->ReplaceBool(kMergeModelField, shift);
  else
    message->AddBool(kMergeModelField, shift);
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
  }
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

// With the window 100 taller, addOnsRoster's bottom and worldsRoster's top both move by 50, and
// worldsRoster's bottom by 100. Placed::rule is an index into this table.
const Rule kRules[] = {
    {"addOnsRoster", 0, 0, 0, 0.5f},
    {"worldsRoster", 0, 0.5f, 0, 1},
    {"openGLview", 0, 0, 1, 1},
    {"OpenGL config", 0, 1, 0, 1},
};

}  // namespace

void VelurnWindow::KeepLayout()
{
  startBounds = Bounds();
  placed.clear();
  for (size_t i = 0; i < std::size(kRules); i++) {
    if (BView* view = FindView(kRules[i].name))
      placed.push_back(Placed{i, view, view->Frame()});
  }
}

void VelurnWindow::FrameResized(float width, float height)
{
  if (placed.empty())
    return;
  float w = std::max(width, SmallestBounds().Width());
  float h = std::max(height, SmallestBounds().Height());
  // Nothing is laid out at a size that is too small: the correcting resize brings another call.
  if (w != width || h != height) {
    ResizeTo(w, h);
    return;
  }
  // A size other than the one SetViewSize asked for drops the fixed view size, and the view
  // follows the window again.
  if (w != sizedWindow.x || h != sizedWindow.y)
    viewSize = sizedWindow = BPoint(0, 0);
  LayOut(w, h);
}

void VelurnWindow::SetViewSize(float width, float height)
{
  BView* view = FindView("openGLview");
  if (view == nullptr || placed.empty())
    return;
  BRect built = view->Frame();
  // The recorded frame is preferred, as the present one may already be stretched.
  for (const Placed& p : placed) {
    if (p.view == view)
      built = p.frame;
  }
  // BRect sizes are one less than the pixel count: 640 becomes 639. For a view built 319 wide the
  // window grows by 320; a smaller request leaves it at its starting width.
  viewSize = BPoint(width - 1, height - 1);
  sizedWindow = BPoint(startBounds.Width() + std::max(0.0f, viewSize.x - built.Width()),
      startBounds.Height() + std::max(0.0f, viewSize.y - built.Height()));
  if (viewOnly)
    sizedWindow = viewSize;
  // Resizing to the present size would bring no FrameResized, so the layout is done directly.
  if (sizedWindow.x == Bounds().Width() && sizedWindow.y == Bounds().Height())
    LayOut(sizedWindow.x, sizedWindow.y);
  else
    ResizeTo(sizedWindow.x, sizedWindow.y);
}

void VelurnWindow::ShowViewOnly()
{
  // Set before the resize, or SmallestBounds would hold the window at its starting size.
  viewOnly = true;
  for (const Placed& p : placed) {
    if (std::strcmp(kRules[p.rule].name, "openGLview") == 0)
      sizedWindow = BPoint(p.frame.Width(), p.frame.Height());
    else
      p.view->Hide();
  }
  ResizeTo(sizedWindow.x, sizedWindow.y);
  LayOut(sizedWindow.x, sizedWindow.y);
  sizedWindow = BPoint(0, 0);
}

BRect VelurnWindow::SmallestBounds() const
{
  return viewOnly ? BRect(0, 0, 15, 15) : startBounds;
}

void VelurnWindow::LayOut(float width, float height)
{
  if (viewOnly) {
    if (BView* view = FindView("openGLview")) {
      BRect to(0, 0, viewSize.x > 0 ? viewSize.x : width, viewSize.x > 0 ? viewSize.y : height);
      view->MoveTo(to.LeftTop());
      view->ResizeTo(to.Width(), to.Height());
    }
    return;
  }
  // Measured from the recorded start, not the last layout, so rounding does not add up over many
  // resizes.
  float dw = width - startBounds.Width();
  float dh = height - startBounds.Height();
  for (const Placed& p : placed) {
    const Rule& rule = kRules[p.rule];
    BRect f = p.frame;
    BRect to(f.left + std::round(rule.left * dw), f.top + std::round(rule.top * dh),
        f.right + std::round(rule.right * dw), f.bottom + std::round(rule.bottom * dh));
    BView* view = p.view;
    if (viewSize.x > 0 && view->Name() != nullptr && std::strcmp(view->Name(), "openGLview") == 0)
      to = BRect(to.left, to.top, to.left + viewSize.x, to.top + viewSize.y);
    view->MoveTo(to.LeftTop());
    view->ResizeTo(to.Width(), to.Height());
  }
}
