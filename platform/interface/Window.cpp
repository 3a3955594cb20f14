/*
 * Turns display events and invalid areas into hook calls and redraws on the window's own thread.
 * Views draw into a surface shared with the display, which knows the window by its looper token
 * and is told of size, place, title and visibility as they change. Invalid rectangles gather in
 * one region and a single posted message leads to the redraw, so many changes cost one pass. Input
 * reaches DispatchMessage first, which picks the view by pointer position, mouse tracking or
 * focus. The focus, mouse and tracking pointers refer to views in the tree and must be cleared
 * when such a view leaves.
 */
#include "platform/interface/Window.h"

#include "platform/app/Application.h"
#include "platform/app/LooperRegistry.h"
#include "platform/app/Message.h"
#include "platform/display/ClipRegion.h"
#include "platform/display/DisplayBackend.h"
#include "platform/display/DisplayScale.h"
#include "platform/display/Surface.h"
#include "platform/interface/Control.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using platform::ClipRegion;
using platform::display;

namespace {

// Internal messages of the window's own thread.
const uint32 kUpdate = be_four_cc("_UPD");
const uint32 kSync = be_four_cc("_SYN");
// Of B_WINDOW_RESIZED: the window has that size already (its own ResizeTo).
const char* const kAppliedField = "be:applied";

// Splits the look off the older single window type; feel_of does the same for the behaviour. A
// type without a case gets the titled look.
window_look look_of(window_type type)
{
  switch (type) {
    case B_MODAL_WINDOW:
      return B_MODAL_WINDOW_LOOK;
    case B_DOCUMENT_WINDOW:
      return B_DOCUMENT_WINDOW_LOOK;
    case B_BORDERED_WINDOW:
      return B_BORDERED_WINDOW_LOOK;
    case B_FLOATING_WINDOW:
      return B_FLOATING_WINDOW_LOOK;
    default:
      return B_TITLED_WINDOW_LOOK;
  }
}

// Modal and floating types alone have a feel of their own here; document and bordered windows
// differ in look but behave as normal ones.
window_feel feel_of(window_type type)
{
  switch (type) {
    case B_MODAL_WINDOW:
      return B_MODAL_APP_WINDOW_FEEL;
    case B_FLOATING_WINDOW:
      return B_FLOATING_APP_WINDOW_FEEL;
    default:
      return B_NORMAL_WINDOW_FEEL;
  }
}

// Each edge is rounded by itself, so the size can change: left 10.4 and right 20.6 are 10.2 apart
// but become 10 and 21, which are 11 apart.
BRect whole_pixels(BRect r)
{
  return BRect(std::round(r.left), std::round(r.top), std::round(r.right), std::round(r.bottom));
}

}  // namespace

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
    : BLooper(title)
{
  Init(frame, title, look_of(type), feel_of(type), flags, workspace);
}

BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
                 uint32 workspace)
    : BLooper(title)
{
  Init(frame, title, look, feel, flags, workspace);
}

// The order matters. The title and frame are set before PublishState and Bounds read them, and the
// dirty region and surface exist before the top view is attached, since invalidating uses both.
// The display hears of the window once surface and view tree are ready.
void BWindow::Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
                   uint32 workspace)
{
  fTitle = title != nullptr ? title : "";
  SetName(("w>" + fTitle).c_str());
  fLook = look;
  fFeel = feel;
  fFlags = flags;
  fWorkspaces = workspace;
  fFrame = whole_pixels(frame);
  fDirty = std::make_unique<ClipRegion>();
  platform::display();
  int32 scale = platform::display_scale();
  // A rectangle's width is right minus left, and both edge pixels count, hence the + 1: a frame
  // from 0 to 99 has width 99 and covers 100 pixels, or 200 in the framebuffer at scale 2.
  fSurface = std::make_shared<platform::Surface>((fFrame.IntegerWidth() + 1) * scale,
                                                 (fFrame.IntegerHeight() + 1) * scale,
                                                 LooperToken(), scale);
  platform::LooperRegistry::Default().MarkWindow(this);
  PublishState();
  fTopView = new BView(Bounds(), "top view", B_FOLLOW_ALL, B_WILL_DRAW);
  fTopView->Attach(this);
  fTopView->CallAllAttached();
  display()->AddWindow(fSurface, platform::WindowSetup{fTitle, fFrame, fLook, fFeel, fFlags});
  InvalidateWindowRect(Bounds());
}

BWindow::~BWindow()
{
  // The display lets go of the window before its views are taken apart.
  display()->RemoveWindow(LooperToken());
  while (fTopView->CountChildren() > 0) {
    // Taking the last child first leaves the indexes of the others alone. The window owns its
    // views: each is removed from the tree, then deleted.
    BView* child = fTopView->ChildAt(fTopView->CountChildren() - 1);
    fTopView->RemoveChild(child);
    delete child;
  }
  fTopView->Detach();
  fTopView->CallAllDetached();
  delete fTopView;
  fTopView = nullptr;
}

void BWindow::Quit()
{
  if (fFlags & B_QUIT_ON_WINDOW_CLOSE)
    be_app_messenger.SendMessage(B_QUIT_REQUESTED);
  if (!IsHidden()) {
    // Visible means a level of zero or less, after any number of Show() calls. Setting 1 hides the
    // window whatever the level was, and PublishState then reports it hidden.
    fShowLevel = 1;
    display()->ShowWindow(LooperToken(), false);
    PublishState();
  }
  BLooper::Quit();
}

bool BWindow::QuitRequested()
{
  return true;
}

void BWindow::MessageReceived(BMessage* message)
{
  BLooper::MessageReceived(message);
}

void BWindow::FrameMoved(BPoint) {}
void BWindow::FrameResized(float, float) {}
void BWindow::WindowActivated(bool) {}

void BWindow::MenusBeginning() {}

thread_id BWindow::Run()
{
  return BLooper::Run();
}

void BWindow::Show()
{
  // Calls are counted, starting from a level of 1. After two Hide() calls on a visible window the
  // level is 2 and two Show() calls are needed; after one Show() too many it is -1, and the first
  // Hide() only brings it back to 0 with the window still visible.
  if (--fShowLevel == 0) {
    display()->ShowWindow(LooperToken(), true);
    PublishState();
    InvalidateWindowRect(Bounds());
  }
  // Only a window whose thread is not running yet is started, so later calls just change
  // visibility.
  if (!IsRunning())
    Run();
}

void BWindow::Hide()
{
  if (fShowLevel++ == 0) {
    display()->ShowWindow(LooperToken(), false);
    PublishState();
  }
}

bool BWindow::IsHidden() const
{
  return fShowLevel > 0;
}

// Passing false does nothing, nor does a hidden window ask. fActive changes only when the
// display's activation message arrives.
void BWindow::Activate(bool active)
{
  if (active && !IsHidden())
    display()->ActivateWindow(LooperToken());
}

void BWindow::AddChild(BView* child, BView* before)
{
  fTopView->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child)
{
  return fTopView->RemoveChild(child);
}

int32 BWindow::CountChildren() const
{
  return fTopView->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const
{
  return fTopView->ChildAt(index);
}

BView* BWindow::FindView(const char* name) const
{
  // The search starts at the children, so the internal top view is not found by its own name.
  for (BView* child : fTopView->fChildren) {
    if (BView* found = child->FindView(name))
      return found;
  }
  return nullptr;
}

BView* BWindow::FindView(BPoint point) const
{
  BView* view = fTopView->ViewAt(point);
  // The top view is an inner detail: a point over bare window background gives NULL.
  return view == fTopView ? nullptr : view;
}

BRect BWindow::Bounds() const
{
  return BRect(0, 0, fFrame.Width(), fFrame.Height());
}

void BWindow::MoveBy(float dx, float dy)
{
  MoveTo(fFrame.LeftTop() + BPoint(dx, dy));
}

void BWindow::MoveTo(BPoint where)
{
  where = BPoint(std::round(where.x), std::round(where.y));
  // Compared after rounding: moving a window at (10, 21) to (10.4, 20.6) does nothing and posts no
  // message.
  if (where == fFrame.LeftTop())
    return;
  fFrame.OffsetTo(where);
  display()->MoveWindow(LooperToken(), where);
  // FrameMoved is called when this message is dispatched, not from inside this call.
  BMessage message(B_WINDOW_MOVED);
  message.AddPoint("where", where);
  PostMessage(&message);
}

void BWindow::ResizeBy(float dw, float dh)
{
  ResizeTo(fFrame.Width() + dw, fFrame.Height() + dh);
}

void BWindow::ResizeTo(float width, float height)
{
  // Rounded and kept at zero or above before the comparison. A request for 99.6 by 49.2 becomes
  // 100 by 49, and the display is asked for 101 by 50 pixels.
  width = std::max(0.0f, std::round(width));
  height = std::max(0.0f, std::round(height));
  if (width == fFrame.Width() && height == fFrame.Height())
    return;
  // The views and framebuffer have the new size when this returns; only the FrameResized hook
  // waits for the message.
  HandleResize(width, height);
  display()->ResizeWindow(LooperToken(), int32(width) + 1, int32(height) + 1);
  // Applied already: the hook is told later, of the size then. Applied
  // again, the size of this message would undo a later ResizeTo until its
  // own message came.
  BMessage message(B_WINDOW_RESIZED);
  message.AddFloat("width", width);
  message.AddFloat("height", height);
  message.AddBool(kAppliedField, true);
  PostMessage(&message);
}

void BWindow::SetFullScreen(bool on)
{
  if (on == fFullScreen)
    return;
  fFullScreen = on;
  // Saved before the display is asked, as later resize and move messages overwrite fFrame.
  if (on)
    fWindowedFrame = fFrame;
  display()->SetFullScreen(LooperToken(), on);
  // Not every display puts the window back as it was (X without a window
  // manager does not).
  if (!on) {
    // Both calls return early if the frame is already back at that size and place.
    ResizeTo(fWindowedFrame.Width(), fWindowedFrame.Height());
    MoveTo(fWindowedFrame.LeftTop());
  }
}

// Applies a new content size: framebuffer, views, and a full redraw.
void BWindow::HandleResize(float width, float height)
{
  // A size the window already has costs no framebuffer change or redraw. The dispatcher still
  // calls FrameResized afterwards.
  if (width == fFrame.Width() && height == fFrame.Height())
    return;
  fFrame.right = fFrame.left + width;
  fFrame.bottom = fFrame.top + height;
  {
    // The display shares the surface, so its size changes under the lock. The scope closes before
    // the views are resized: std::mutex is not recursive, and code that locks the surface again on
    // this thread must not run inside it.
    std::lock_guard<std::mutex> guard(fSurface->Mutex());
    int32 scale = fSurface->Scale();
    fSurface->Resize((int32(width) + 1) * scale, (int32(height) + 1) * scale, 0xffd8d8d8);
  }
  fTopView->ResizeTo(width, height);
  InvalidateWindowRect(Bounds());
}

void BWindow::ConvertToScreen(BPoint* point) const
{
  *point += fFrame.LeftTop();
}

// Window and screen coordinates differ only by the frame's corner. The display scale plays no part
// here; it applies to framebuffer pixels.
BPoint BWindow::ConvertToScreen(BPoint point) const
{
  return point + fFrame.LeftTop();
}

void BWindow::ConvertToScreen(BRect* rect) const
{
  rect->OffsetBy(fFrame.LeftTop());
}

BRect BWindow::ConvertToScreen(BRect rect) const
{
  return rect.OffsetByCopy(fFrame.LeftTop());
}

void BWindow::ConvertFromScreen(BPoint* point) const
{
  *point -= fFrame.LeftTop();
}

BPoint BWindow::ConvertFromScreen(BPoint point) const
{
  return point - fFrame.LeftTop();
}

void BWindow::ConvertFromScreen(BRect* rect) const
{
  rect->OffsetBy(-fFrame.LeftTop());
}

BRect BWindow::ConvertFromScreen(BRect rect) const
{
  return rect.OffsetByCopy(-fFrame.LeftTop());
}

void BWindow::SetTitle(const char* title)
{
  fTitle = title != nullptr ? title : "";
  display()->SetTitle(LooperToken(), fTitle);
  PublishState();
}

// Other threads find windows by title without taking their locks.
void BWindow::PublishState()
{
  // Call this after any change to fTitle or to whether the window is hidden, or lookups from other
  // threads see the old state.
  platform::LooperRegistry::Default().SetWindowState(this, fTitle, !IsHidden());
}

// The subset holds plain pointers and owns nothing. Adding a window twice keeps one entry and
// still returns B_OK.
status_t BWindow::AddToSubset(BWindow* window)
{
  if (window == nullptr || window == this)
    return B_BAD_VALUE;
  if (std::find(fSubset.begin(), fSubset.end(), window) == fSubset.end())
    fSubset.push_back(window);
  return B_OK;
}

status_t BWindow::RemoveFromSubset(BWindow* window)
{
  auto found = std::find(fSubset.begin(), fSubset.end(), window);
  if (found == fSubset.end())
    return B_BAD_VALUE;
  fSubset.erase(found);
  return B_OK;
}

void BWindow::InvalidateWindowRect(BRect rect)
{
  // The rectangle comes in window coordinates, while the dirty region is kept in framebuffer
  // pixels, clipped to the surface.
  platform::IntRect pixels =
      platform::scaled(platform::to_pixels(rect), fSurface->Scale()).Intersect(fSurface->Bounds());
  if (pixels.IsEmpty())
    return;
  fDirty->Include(pixels);
  // One message serves all rectangles added until Update runs; the flag keeps the queue from
  // filling with duplicates.
  if (!fUpdatePending) {
    fUpdatePending = true;
    BMessage message(kUpdate);
    PostMessage(&message);
  }
}

void BWindow::UpdateIfNeeded()
{
  // From another thread this does nothing, and the redraw is left to the message already posted.
  if (!IsLoopThread() || fDirty->IsEmpty())
    return;
  Update();
}

// Redraws the invalid region, parents before children, then presents it
// in one go.
void BWindow::Update()
{
  // Cleared before drawing, so that an Invalidate() from a Draw hook posts a new message. A
  // message whose work UpdateIfNeeded has already done finds the region empty and stops below.
  fUpdatePending = false;
  if (fDirty->IsEmpty())
    return;
  // Drawing works from a local copy and fDirty is emptied first: what is invalidated during the
  // pass is kept for the next one instead of being lost.
  ClipRegion dirty;
  dirty.Include(*fDirty);
  fDirty->MakeEmpty();
  // Points at a local, so it must be reset before this method returns.
  fUpdateClip = &dirty;
  fTopView->DrawTree(dirty);
  fUpdateClip = nullptr;
  {
    std::lock_guard<std::mutex> guard(fSurface->Mutex());
    // Marks the bounding rectangle of the region, which may cover more than was redrawn.
    fSurface->MarkPresent(dirty.Frame());
  }
  // Views drawing during the update have marked their pixels without asking
  // for a present, so whether the mark was new tells nothing: always ask.
  RequestPresent();
}

bool BWindow::NeedsUpdate() const
{
  return fUpdatePending || !fDirty->IsEmpty();
}

void BWindow::RequestPresent()
{
  display()->Present(LooperToken());
}

void BWindow::Flush() const
{
  display()->Present(LooperToken());
}

void BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
  // Messages for a view come first. Moved and resized ones are answered with the view's present
  // geometry, not the message's, so after several quick resizes each late hook call reports the
  // final size.
  if (handler != this) {
    BView* view = dynamic_cast<BView*>(handler);
    if (view != nullptr && message->what == B_VIEW_RESIZED) {
      view->FrameResized(view->Bounds().Width(), view->Bounds().Height());
      return;
    }
    if (view != nullptr && message->what == B_VIEW_MOVED) {
      view->FrameMoved(view->Frame().LeftTop());
      return;
    }
    BLooper::DispatchMessage(message, handler);
    return;
  }
  switch (message->what) {
    case kUpdate:
      Update();
      return;
    case kSync: {
      int32 sem;
      if (message->FindInt32("sem", &sem) == B_OK)
        release_sem(sem);
      return;
    }
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_MOVED:
      HandleMouse(message);
      return;
    case B_KEY_DOWN:
    case B_KEY_UP:
      HandleKey(message);
      return;
    case B_WINDOW_ACTIVATED:
      HandleActivation(message->GetBool("active", true));
      return;
    case B_WINDOW_RESIZED: {
      float width;
      float height;
      if (message->FindFloat("width", &width) == B_OK
          && message->FindFloat("height", &height) == B_OK) {
        // Without the applied field the size is news from the display and must be carried out. In
        // both cases the hook gets the size of now, which may be newer than the message's.
        if (!message->GetBool(kAppliedField, false))
          HandleResize(width, height);
        FrameResized(fFrame.Width(), fFrame.Height());
      }
      return;
    }
    case B_WINDOW_MOVED: {
      BPoint where;
      if (message->FindPoint("where", &where) == B_OK) {
        fFrame.OffsetTo(where);
        FrameMoved(where);
      }
      return;
    }
    case B_MOUSE_WHEEL_CHANGED: {
      BPoint where;
      message->FindPoint("where", &where);
      // The wheel goes to the view under the pointer, regardless of focus or mouse tracking.
      if (BView* view = fTopView->ViewAt(where))
        view->MessageReceived(message);
      return;
    }
    default:
      break;
  }
  // Dropped messages go to the view under the drop point, and from there up
  // the chain of parents to the window.
  if (message->WasDropped()) {
    BView* view = fTopView->ViewAt(message->DropPoint());
    // Over the bare top view the message falls through to the window's own handling.
    if (view != nullptr && view != fTopView) {
      view->MessageReceived(message);
      return;
    }
  }
  BLooper::DispatchMessage(message, handler);
}

void BWindow::HandleMouse(BMessage* message)
{
  BPoint where;
  message->FindPoint("where", &where);
  uint32 buttons = uint32(message->GetInt32("buttons", 0));
  // Stored before any hook runs, so a view asking for the pointer inside its hook gets this
  // event's values.
  fMousePosition = where;
  fMouseButtons = buttons;
  BView* under = fTopView->ViewAt(where);
  // From press to release the pressed view gets the events, even with the pointer outside it.
  BView* target = fTrackingView != nullptr ? fTrackingView : under;
  if (message->what == B_MOUSE_DOWN) {
    SetFocusShown(false);
    // Only asks the display; the click is still delivered to the view below.
    if (!fActive && !(fFlags & B_AVOID_FOCUS))
      Activate(true);
    fTrackingView = under;
    target = under;
  }
  if (target == nullptr)
    return;
  BPoint local = target->ConvertFromWindow(where);
  message->AddPoint("be:view_where", local);
  switch (message->what) {
    case B_MOUSE_DOWN:
      target->MouseDown(local);
      break;
    case B_MOUSE_UP:
      // With several buttons held, tracking lasts until the last one is up. It ends before the
      // hook is called, so the hook finds no tracking left.
      if (buttons == 0)
        fTrackingView = nullptr;
      target->MouseUp(local);
      break;
    default:
      // Enter and exit calls wait while a view tracks the mouse. The first move after the release
      // tells the old view that the pointer left, then the new one that it entered.
      if (target != fMouseView && fTrackingView == nullptr) {
        if (fMouseView != nullptr)
          fMouseView->MouseMoved(fMouseView->ConvertFromWindow(where), B_EXITED_VIEW, nullptr);
        fMouseView = target;
        target->MouseMoved(local, B_ENTERED_VIEW, nullptr);
      } else {
        // During tracking the target may not be the view under the pointer, and then it is told
        // B_OUTSIDE_VIEW.
        uint32 transit = target == under ? B_INSIDE_VIEW : B_OUTSIDE_VIEW;
        target->MouseMoved(local, transit, nullptr);
      }
      break;
  }
}

void BWindow::HandleKey(BMessage* message)
{
  const char* bytes;
  if (message->FindString("bytes", &bytes) != B_OK)
    return;
  // Shortcuts go with Control or Alt held, whichever view has the focus.
  uint32 mods = uint32(message->GetInt32("modifiers", 0));
  if (message->what == B_KEY_DOWN && fKeyMenuBar != nullptr && bytes[0] != '\0'
      && (mods & (B_CONTROL_KEY | B_COMMAND_KEY)) != 0) {
    // A matching shortcut ends the key press here, ahead of Tab and the focused view. Without a
    // match the key goes on as usual, and key releases are never taken as shortcuts.
    if (BMenuItem* item = fKeyMenuBar->FindShortcut(bytes[0], mods)) {
      item->Invoke();
      return;
    }
  }
  // Tab moves the focus only without Control or Command; with either it reaches the focused view
  // like other keys.
  if (message->what == B_KEY_DOWN && bytes[0] == B_TAB && bytes[1] == '\0'
      && (mods & (B_CONTROL_KEY | B_COMMAND_KEY)) == 0) {
    NavigateFocus((mods & B_SHIFT_KEY) == 0);
    return;
  }
  if (fFocus == nullptr)
    return;
  int32 length = int32(std::strlen(bytes));
  if (message->what == B_KEY_DOWN)
    fFocus->KeyDown(bytes, length);
  else
    fFocus->KeyUp(bytes, length);
}

namespace {

// The views Tab stops at, in the order of the tree: navigable, shown,
// enabled when they are controls; menus are reached through their bar.
void collect_navigable(BView* view, std::vector<BView*>* views)
{
  // Returning here leaves out the whole subtree. A disabled control, by contrast, is only skipped
  // itself and its children are still searched.
  if (view->IsHidden() || dynamic_cast<BMenu*>(view) != nullptr)
    return;
  auto* control = dynamic_cast<BControl*>(view);
  if ((view->Flags() & B_NAVIGABLE) && (control == nullptr || control->IsEnabled()))
    views->push_back(view);
  for (int32 i = 0; i < view->CountChildren(); i++)
    collect_navigable(view->ChildAt(i), views);
}

}  // namespace

void BWindow::NavigateFocus(bool forward)
{
  std::vector<BView*> views;
  collect_navigable(fTopView, &views);
  if (views.empty())
    return;
  auto at = std::find(views.begin(), views.end(), fFocus);
  int32 count = int32(views.size());
  // Adding count - 1 steps back without a negative index: of 3 views, from index 0, (0 + 2) % 3
  // gives 2. When the focus is not in the list, Tab starts at the first view and Shift+Tab at the
  // last.
  int32 index = at == views.end() ? (forward ? 0 : count - 1)
                                  : (int32(at - views.begin()) + (forward ? 1 : count - 1)) % count;
  views[size_t(index)]->MakeFocus(true);
  // Comes after MakeFocus, so that the view invalidated for its mark is the newly focused one.
  SetFocusShown(true);
}

void BWindow::SetFocusShown(bool shown)
{
  if (shown == fFocusShown)
    return;
  fFocusShown = shown;
  if (fFocus != nullptr)
    fFocus->Invalidate();
}

namespace {

void tell_activation(BView* view, bool active)
{
  std::vector<BView*> children(view->CountChildren());
  for (int32 i = 0; i < view->CountChildren(); i++)
    children[i] = view->ChildAt(i);
  view->WindowActivated(active);
  for (BView* child : children)
    tell_activation(child, active);
}

}  // namespace

void BWindow::HandleActivation(bool active)
{
  if (active == fActive)
    return;
  // Set before the hooks, so IsActive() gives the new state inside them. The window is told first,
  // then the views, parents before children.
  fActive = active;
  WindowActivated(active);
  for (int32 i = 0; i < fTopView->CountChildren(); i++)
    tell_activation(fTopView->ChildAt(i), active);
}

// A view leaving the window (or hidden) stops taking input.
void BWindow::ViewDetached(BView* view)
{
  // Walks up from v, so a pointer to any descendant of the leaving view counts too; a null pointer
  // gives false. The chain of parents below that view must still be intact.
  auto within = [view](BView* v) {
    for (; v != nullptr; v = v->fParent) {
      if (v == view)
        return true;
    }
    return false;
  };
  // The pointers are dropped silently: no exit or release hook is called from here.
  if (within(fFocus))
    fFocus = nullptr;
  if (within(fMouseView))
    fMouseView = nullptr;
  if (within(fTrackingView))
    fTrackingView = nullptr;
}
