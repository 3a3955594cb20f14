/*
 * Keeps a tree of views, ties it to a window and draws it. A tree is attached from the top down,
 * and the hooks for the whole tree follow from the bottom up. Drawing calls build a PictureOp and
 * hand it to Apply, which updates the drawing state and either records the op or has Execute paint
 * it into the window's surface. A window redraw enters through DrawTree, which paints a view's
 * background, calls its Draw and then goes on to its children. Both paths clip with VisibleRegion
 * and take the surface mutex just while they touch pixels. Changes to frame, scroll or visibility
 * mark areas dirty through the parent or window instead of painting at once.
 */
#include "platform/interface/View.h"

#include "platform/app/Message.h"
#include "platform/display/ClipRegion.h"
#include "platform/display/DisplayScale.h"
#include "platform/display/FontFace.h"
#include "platform/display/Painter.h"
#include "platform/display/Surface.h"
#include "platform/interface/Picture.h"
#include "platform/interface/ScrollBar.h"
#include "platform/interface/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using platform::ClipRegion;
using platform::IntRect;
using platform::PictureOp;

namespace {

PictureOp make_op(PictureOp::Kind kind)
{
  PictureOp op;
  op.kind = kind;
  return op;
}

// Shifts all the coordinates an op can carry, whatever its kind. Fields a kind does not use are
// ignored later, so no choice by kind is needed here.
void translate(PictureOp* op, BPoint by)
{
  op->a += by;
  op->b += by;
  op->c += by;
  op->rect.OffsetBy(by);
}

}  // namespace

// The edges are rounded here, and MoveBy, ResizeBy and ParentResized change them by whole amounts,
// so a frame stays on whole pixels throughout its life.
BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name),
      fFrame(std::round(frame.left), std::round(frame.top), std::round(frame.right),
             std::round(frame.bottom)),
      fResizingMode(resizingMode),
      fFlags(flags),
      fViewColor(make_color(255, 255, 255)),
      fState{make_color(0, 0, 0), make_color(255, 255, 255), B_OP_COPY, 1.0f, B_ORIGIN, BFont()}
{
}

BView::~BView()
{
  // Leaving the parent first detaches the whole subtree while the children are still complete
  // objects. The derived part of this view is already gone by now, so its own overrides of the
  // detach hooks do not run.
  if (fParent != nullptr)
    fParent->RemoveChild(this);
  while (!fChildren.empty()) {
    // The child is taken off the list and loses its parent before it is deleted. Otherwise its
    // destructor would call RemoveChild on this half-destroyed view.
    BView* child = fChildren.back();
    fChildren.pop_back();
    child->fParent = nullptr;
    delete child;
  }
  // Bars that scrolled this view no longer point at it.
  std::vector<BScrollBar*> bars;
  // The list is moved to a local first, so that the loop does not walk fScrollBars while SetTarget
  // runs.
  bars.swap(fScrollBars);
  for (BScrollBar* bar : bars)
    bar->SetTarget(nullptr);
}

BScrollBar* BView::ScrollBar(orientation direction) const
{
  // Searched from the back: when several bars of one direction are listed, the latest entry wins.
  for (auto bar = fScrollBars.rbegin(); bar != fScrollBars.rend(); ++bar) {
    if ((*bar)->Orientation() == direction)
      return *bar;
  }
  return nullptr;
}

void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::AllDetached() {}
void BView::Draw(BRect) {}
void BView::MouseDown(BPoint) {}
void BView::MouseUp(BPoint) {}
void BView::MouseMoved(BPoint, uint32, const BMessage*) {}
void BView::KeyDown(const char*, int32) {}
void BView::KeyUp(const char*, int32) {}
void BView::FrameMoved(BPoint) {}
void BView::FrameResized(float, float) {}
void BView::WindowActivated(bool) {}

void BView::MessageReceived(BMessage* message)
{
  BHandler::MessageReceived(message);
}

// Does nothing without a window, since the focus is held there as one pointer. Giving up the focus
// counts only for the view that has it.
void BView::MakeFocus(bool focus)
{
  if (fWindow == nullptr)
    return;
  // The focus mark comes and goes with the focus.
  if (focus) {
    if (fWindow->fFocus != this) {
      BView* previous = fWindow->fFocus;
      // The new focus is stored before the previous view is told. Its MakeFocus(false) then finds
      // that it is no longer the focus and does not clear the pointer just set. For the same
      // reason it skips its own redraw, which is done here instead.
      fWindow->fFocus = this;
      if (previous != nullptr) {
        previous->MakeFocus(false);
        if (previous->fFlags & B_NAVIGABLE)
          previous->Invalidate();
      }
      if (fFlags & B_NAVIGABLE)
        Invalidate();
    }
  } else if (fWindow->fFocus == this) {
    fWindow->fFocus = nullptr;
    if (fFlags & B_NAVIGABLE)
      Invalidate();
  }
}

bool BView::IsFocus() const
{
  return fWindow != nullptr && fWindow->fFocus == this;
}

void BView::GetPreferredSize(float* width, float* height)
{
  if (width != nullptr)
    *width = fFrame.Width();
  if (height != nullptr)
    *height = fFrame.Height();
}

// Goes through GetPreferredSize, so a class that overrides it decides the size; the version here
// gives the current size and changes nothing.
void BView::ResizeToPreferred()
{
  float width;
  float height;
  GetPreferredSize(&width, &height);
  ResizeTo(width, height);
}

// Moves the origin of the view's coordinates, not its frame. Children shift too, because their
// positions are converted through fScroll, and so the whole view is redrawn.
void BView::ScrollTo(BPoint where)
{
  if (where == fScroll)
    return;
  fScroll = where;
  Invalidate();
}

void BView::ScrollBy(float dx, float dy)
{
  ScrollTo(BPoint(fScroll.x + dx, fScroll.y + dy));
}

// The background belongs to DrawTree and not to the drawing state, so this bypasses Apply: it is
// not recorded in a picture, and PopState does not restore it.
void BView::SetViewColor(rgb_color color)
{
  if (color == fViewColor)
    return;
  fViewColor = color;
  Invalidate();
}

void BView::SetHighColor(rgb_color color)
{
  PictureOp op = make_op(PictureOp::kHighColor);
  op.color = color;
  Apply(op);
}

void BView::SetLowColor(rgb_color color)
{
  PictureOp op = make_op(PictureOp::kLowColor);
  op.color = color;
  Apply(op);
}

// Starts from the current font and replaces the parts named in the mask. The result is recorded as
// a complete font, so a replay does not depend on the font in force at that time.
void BView::SetFont(const BFont* font, uint32 mask)
{
  if (font == nullptr)
    return;
  PictureOp op = make_op(PictureOp::kFont);
  op.font = fState.font;
  if (mask & B_FONT_FAMILY_AND_STYLE) {
    // The whole font is copied and the old size put back. With a current size of 12 and an 18
    // point argument, the family mask alone keeps 12; adding B_FONT_SIZE gives 18.
    float size = op.font.Size();
    op.font = *font;
    op.font.SetSize(size);
  }
  if (mask & B_FONT_SIZE)
    op.font.SetSize(font->Size());
  Apply(op);
}

void BView::SetFlags(uint32 flags)
{
  fFlags = flags;
}

void BView::SetResizingMode(uint32 mode)
{
  fResizingMode = mode;
}

// Hide and Show nest: after two calls of Hide the first Show leaves level 1 and the second brings
// the view back. A redraw is asked for just at the step between visible and hidden.
void BView::Show()
{
  if (--fHideLevel == 0)
    InvalidateFrame();
}

void BView::Hide()
{
  if (fHideLevel++ == 0) {
    InvalidateFrame();
    if (fWindow != nullptr)
      fWindow->ViewDetached(this);
  }
}

// A view counts as hidden when it, an ancestor or the window is hidden, so its own level of 0 is
// not enough to make it visible.
bool BView::IsHidden() const
{
  for (const BView* v = this; v != nullptr; v = v->fParent) {
    if (v->fHideLevel > 0)
      return true;
  }
  return fWindow != nullptr && fWindow->IsHidden();
}

// Inserts the child in front of before, or at the end when before is NULL or not a child of this
// view. The order matters: later children are drawn later and are asked first by ViewAt.
void BView::AddChild(BView* child, BView* before)
{
  if (child == nullptr || child == this)
    return;
  if (child->fParent != nullptr) {
    std::fprintf(stderr, "BView::AddChild: '%s' already has a parent\n",
                 child->Name() != nullptr ? child->Name() : "");
    return;
  }
  auto at = std::find(fChildren.begin(), fChildren.end(), before);
  fChildren.insert(at, child);
  child->fParent = this;
  if (fWindow != nullptr) {
    // The complete subtree is attached before the first AllAttached hook runs, so those hooks can
    // rely on the views below them having a window.
    child->Attach(fWindow);
    child->CallAllAttached();
    child->InvalidateFrame();
  }
}

// Takes the child out of the tree without deleting it; from then on it is the caller's. Returns
// false for NULL or a view that is not a child.
bool BView::RemoveChild(BView* child)
{
  auto found = std::find(fChildren.begin(), fChildren.end(), child);
  if (child == nullptr || found == fChildren.end())
    return false;
  if (fWindow != nullptr) {
    // Must come before Detach: the area is passed on through the child's parent and needs the
    // child's window, which Detach clears.
    child->InvalidateFrame();
    child->Detach();
    child->CallAllDetached();
  }
  // Looked up again because the detach hooks may have changed the list of children, which would
  // leave the earlier iterator invalid.
  fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
  child->fParent = nullptr;
  return true;
}

bool BView::RemoveSelf()
{
  return fParent != nullptr && fParent->RemoveChild(this);
}

BView* BView::ChildAt(int32 index) const
{
  return index >= 0 && index < CountChildren() ? fChildren[index] : nullptr;
}

BView* BView::NextSibling() const
{
  if (fParent == nullptr)
    return nullptr;
  auto& siblings = fParent->fChildren;
  auto at = std::find(siblings.begin(), siblings.end(), this);
  return at == siblings.end() || at + 1 == siblings.end() ? nullptr : *(at + 1);
}

BView* BView::PreviousSibling() const
{
  if (fParent == nullptr)
    return nullptr;
  auto& siblings = fParent->fChildren;
  auto at = std::find(siblings.begin(), siblings.end(), this);
  return at == siblings.end() || at == siblings.begin() ? nullptr : *(at - 1);
}

// The window's top view is internal: views lying directly in it report no parent. Code here that
// needs the real chain uses fParent.
BView* BView::Parent() const
{
  if (fWindow != nullptr && fParent == fWindow->fTopView)
    return nullptr;
  return fParent;
}

// Depth first, starting with this view itself; among equal names the first one met in child order
// is returned. Views without a name are passed over.
BView* BView::FindView(const char* name) const
{
  if (name == nullptr)
    return nullptr;
  if (Name() != nullptr && std::strcmp(Name(), name) == 0)
    return const_cast<BView*>(this);
  for (BView* child : fChildren) {
    if (BView* found = child->FindView(name))
      return found;
  }
  return nullptr;
}

// The window, the handler entry and the next handler are set before AttachedToWindow, so the hook
// can already use them. Messages a view does not handle go on to its parent, or to the window when
// it has none.
void BView::Attach(BWindow* window)
{
  fWindow = window;
  window->AddHandler(this);
  SetNextHandler(fParent != nullptr ? static_cast<BHandler*>(fParent) : window);
  AttachedToWindow();
  // A child may remove its siblings while attaching: walk a copy.
  std::vector<BView*> children = fChildren;
  for (BView* child : children) {
    // The hook may have removed a child, or added one that AddChild attached at once. Testing
    // parent and window keeps a child from being attached in the wrong place or twice.
    if (child->fParent == this && child->fWindow == nullptr)
      child->Attach(window);
  }
}

// Runs from the leaves up: a view's AllAttached comes after those of its children, the reverse of
// the order in Attach.
void BView::CallAllAttached()
{
  std::vector<BView*> children = fChildren;
  for (BView* child : children)
    child->CallAllAttached();
  AllAttached();
}

// DetachedFromWindow runs first, while the view still has its window and its children are
// attached. fWindow is cleared last because the calls before it go through that pointer.
void BView::Detach()
{
  DetachedFromWindow();
  std::vector<BView*> children = fChildren;
  for (BView* child : children)
    child->Detach();
  fWindow->ViewDetached(this);
  fWindow->RemoveHandler(this);
  SetNextHandler(nullptr);
  fWindow = nullptr;
}

// Called after Detach has gone through the subtree, so these hooks run without a window, children
// before their parent.
void BView::CallAllDetached()
{
  std::vector<BView*> children = fChildren;
  for (BView* child : children)
    child->CallAllDetached();
  AllDetached();
}

// The visible part in the view's own coordinates, so it moves with the scroll position. A frame of
// (10, 10, 109, 59) scrolled to (0, 20) has the bounds (0, 20, 99, 69).
BRect BView::Bounds() const
{
  return BRect(fScroll.x, fScroll.y, fScroll.x + fFrame.Width(), fScroll.y + fFrame.Height());
}

void BView::MoveBy(float dx, float dy)
{
  SetFrame(fFrame.OffsetByCopy(std::round(dx), std::round(dy)));
}

void BView::MoveTo(BPoint where)
{
  MoveBy(std::round(where.x) - fFrame.left, std::round(where.y) - fFrame.top);
}

void BView::ResizeBy(float dw, float dh)
{
  BRect frame = fFrame;
  frame.right += std::round(dw);
  frame.bottom += std::round(dh);
  SetFrame(frame);
}

void BView::ResizeTo(float width, float height)
{
  ResizeBy(width - fFrame.Width(), height - fFrame.Height());
}

// Moves and sizes the view; children follow their resizing modes and the
// frame hooks are delivered later by the window's thread.
void BView::SetFrame(BRect frame)
{
  if (frame == fFrame)
    return;
  bool moved = frame.LeftTop() != fFrame.LeftTop();
  float dw = frame.Width() - fFrame.Width();
  float dh = frame.Height() - fFrame.Height();
  // Invalidated before and after the change, so that both the area left behind and the one now
  // covered are redrawn.
  InvalidateFrame();
  fFrame = frame;
  // A pure move leaves the children alone, as their frames are relative to this view. The list is
  // copied because resizing a child runs further code while the loop is under way.
  if (dw != 0 || dh != 0) {
    std::vector<BView*> children = fChildren;
    for (BView* child : children)
      child->ParentResized(dw, dh);
  }
  InvalidateFrame();
  // Views without B_FRAME_EVENTS get no messages. A change of both place and size posts two, the
  // move first.
  if (fWindow == nullptr || !(fFlags & B_FRAME_EVENTS))
    return;
  if (moved) {
    BMessage message(B_VIEW_MOVED);
    fWindow->PostMessage(&message, this);
  }
  if (dw != 0 || dh != 0) {
    BMessage message(B_VIEW_RESIZED);
    fWindow->PostMessage(&message, this);
  }
}

void BView::ParentResized(float dw, float dh)
{
  // Moves one edge: by the full change when it is tied to the far side, by half when it is tied to
  // the centre, otherwise not at all. Half is rounded away from zero, so a change of 41 moves a
  // centred edge by 21.
  auto follow = [](uint32 rule, float* edge, float delta, uint32 far) {
    if (rule == far)
      *edge += delta;
    else if (rule == B_VIEW_RULE_CENTER)
      *edge += std::round(delta / 2);
  };
  uint32 mode = fResizingMode;
  BRect frame = fFrame;
  // The mode holds one rule in four bits for each edge: left, top, right and bottom from the high
  // end down. When the parent grows by 40, a left edge tied left and a right edge tied right
  // stretch the view by 40; with both tied right it moves by 40.
  follow((mode >> 12) & 0xf, &frame.left, dw, B_VIEW_RULE_RIGHT);
  follow((mode >> 4) & 0xf, &frame.right, dw, B_VIEW_RULE_RIGHT);
  follow((mode >> 8) & 0xf, &frame.top, dh, B_VIEW_RULE_BOTTOM);
  follow(mode & 0xf, &frame.bottom, dh, B_VIEW_RULE_BOTTOM);
  SetFrame(frame);
}

// Removes the scroll offset, then adds the place in the parent. With a scroll of (0, 50) and a
// frame at (10, 20), the point (5, 60) becomes (15, 30). ConvertFromParent undoes these steps.
BPoint BView::ConvertToParent(BPoint point) const
{
  return point - fScroll + fFrame.LeftTop();
}

BRect BView::ConvertToParent(BRect rect) const
{
  return rect.OffsetByCopy(fFrame.LeftTop() - fScroll);
}

BPoint BView::ConvertFromParent(BPoint point) const
{
  return point - fFrame.LeftTop() + fScroll;
}

BRect BView::ConvertFromParent(BRect rect) const
{
  return rect.OffsetByCopy(fScroll - fFrame.LeftTop());
}

// Window position of the view's point (0, 0), with the scrolling of this view and its ancestors
// included. In a scrolled view that is not the top left corner of its frame. The window
// conversions are plain shifts by this amount.
BPoint BView::OriginInWindow() const
{
  BPoint origin = ConvertToParent(B_ORIGIN);
  for (const BView* v = fParent; v != nullptr; v = v->fParent)
    origin = v->ConvertToParent(origin);
  return origin;
}

BPoint BView::ConvertToWindow(BPoint point) const
{
  return point + OriginInWindow();
}

BRect BView::ConvertToWindow(BRect rect) const
{
  return rect.OffsetByCopy(OriginInWindow());
}

BPoint BView::ConvertFromWindow(BPoint point) const
{
  return point - OriginInWindow();
}

BRect BView::ConvertFromWindow(BRect rect) const
{
  return rect.OffsetByCopy(-OriginInWindow());
}

void BView::ConvertToScreen(BPoint* point) const
{
  *point = ConvertToScreen(*point);
}

// Without a window the result stays in the coordinates of the topmost ancestor's parent, and no
// screen offset is added.
BPoint BView::ConvertToScreen(BPoint point) const
{
  BPoint p = ConvertToWindow(point);
  return fWindow != nullptr ? fWindow->ConvertToScreen(p) : p;
}

void BView::ConvertToScreen(BRect* rect) const
{
  *rect = ConvertToScreen(*rect);
}

BRect BView::ConvertToScreen(BRect rect) const
{
  // Just the corner is converted and the size is kept, as the conversion shifts without scaling.
  BPoint leftTop = ConvertToScreen(rect.LeftTop());
  return rect.OffsetToCopy(leftTop);
}

void BView::ConvertFromScreen(BPoint* point) const
{
  *point = ConvertFromScreen(*point);
}

BPoint BView::ConvertFromScreen(BPoint point) const
{
  BPoint p = fWindow != nullptr ? fWindow->ConvertFromScreen(point) : point;
  return ConvertFromWindow(p);
}

void BView::ConvertFromScreen(BRect* rect) const
{
  *rect = ConvertFromScreen(*rect);
}

BRect BView::ConvertFromScreen(BRect rect) const
{
  BPoint leftTop = ConvertFromScreen(rect.LeftTop());
  return rect.OffsetToCopy(leftTop);
}

void BView::SetDrawingMode(drawing_mode mode)
{
  PictureOp op = make_op(PictureOp::kDrawingMode);
  op.mode = mode;
  Apply(op);
}

void BView::SetPenSize(float size)
{
  PictureOp op = make_op(PictureOp::kPenSize);
  op.value = size;
  Apply(op);
}

void BView::MovePenTo(BPoint where)
{
  PictureOp op = make_op(PictureOp::kPenLocation);
  op.a = where;
  Apply(op);
}

// The step is resolved against the current pen at once and recorded as an absolute position.
void BView::MovePenBy(float dx, float dy)
{
  MovePenTo(fState.pen + BPoint(dx, dy));
}

void BView::GetFont(BFont* font) const
{
  if (font != nullptr)
    *font = fState.font;
}

void BView::SetFontSize(float size)
{
  BFont font(fState.font);
  font.SetSize(size);
  SetFont(&font, B_FONT_SIZE);
}

float BView::StringWidth(const char* string) const
{
  return fState.font.StringWidth(string);
}

float BView::StringWidth(const char* string, int32 length) const
{
  return fState.font.StringWidth(string, length);
}

void BView::GetFontHeight(font_height* height) const
{
  fState.font.GetHeight(height);
}

void BView::PushState()
{
  Apply(make_op(PictureOp::kPushState));
}

void BView::PopState()
{
  Apply(make_op(PictureOp::kPopState));
}

void BView::StrokeLine(BPoint start, BPoint end, pattern p)
{
  PictureOp op = make_op(PictureOp::kStrokeLine);
  op.a = start;
  op.b = end;
  op.pat = p;
  Apply(op);
}

void BView::StrokeLine(BPoint end, pattern p)
{
  StrokeLine(fState.pen, end, p);
}

namespace {

PictureOp shape_op(PictureOp::Kind kind, BRect rect, pattern p)
{
  PictureOp op = make_op(kind);
  op.rect = rect;
  op.pat = p;
  return op;
}

PictureOp triangle_op(PictureOp::Kind kind, BPoint p1, BPoint p2, BPoint p3, pattern p)
{
  PictureOp op = make_op(kind);
  op.a = p1;
  op.b = p2;
  op.c = p3;
  op.pat = p;
  return op;
}

}  // namespace

void BView::StrokeRect(BRect rect, pattern p)
{
  Apply(shape_op(PictureOp::kStrokeRect, rect, p));
}

void BView::FillRect(BRect rect, pattern p)
{
  Apply(shape_op(PictureOp::kFillRect, rect, p));
}

void BView::InvertRect(BRect rect)
{
  Apply(shape_op(PictureOp::kInvertRect, rect, B_SOLID_HIGH));
}

void BView::StrokeEllipse(BRect rect, pattern p)
{
  Apply(shape_op(PictureOp::kStrokeEllipse, rect, p));
}

void BView::FillEllipse(BRect rect, pattern p)
{
  Apply(shape_op(PictureOp::kFillEllipse, rect, p));
}

void BView::StrokeTriangle(BPoint p1, BPoint p2, BPoint p3, pattern p)
{
  Apply(triangle_op(PictureOp::kStrokeTriangle, p1, p2, p3, p));
}

void BView::FillTriangle(BPoint p1, BPoint p2, BPoint p3, pattern p)
{
  Apply(triangle_op(PictureOp::kFillTriangle, p1, p2, p3, p));
}

void BView::DrawString(const char* string, BPoint where)
{
  if (string != nullptr)
    DrawString(string, int32(std::strlen(string)), where);
}

void BView::DrawString(const char* string, int32 length, BPoint where)
{
  if (string == nullptr || length <= 0)
    return;
  PictureOp op = make_op(PictureOp::kDrawString);
  op.a = where;
  // The text ends at the length or at the terminator, whichever comes first: a length of 10 with
  // "abc" draws three bytes. A string without a terminator is thus fine as long as length bytes
  // are readable.
  op.text.assign(string, strnlen(string, size_t(length)));
  Apply(op);
}

void BView::DrawString(const char* string)
{
  DrawString(string, fState.pen);
}

// Opens a list that AddLine fills and EndLineArray draws; an unfinished list is dropped. The count
// is just a hint for the reservation, clamped to 0 to 4096, and more lines than that can be added.
void BView::BeginLineArray(int32 count)
{
  fLineArray = std::make_unique<std::vector<PictureOp>>();
  fLineArray->reserve(size_t(std::clamp(count, 0, 4096)));
}

void BView::AddLine(BPoint start, BPoint end, rgb_color color)
{
  if (fLineArray == nullptr)
    return;
  // The colour travels with the line, so the view's high colour stays as it was.
  PictureOp op = make_op(PictureOp::kColoredLine);
  op.a = start;
  op.b = end;
  op.color = color;
  fLineArray->push_back(op);
}

void BView::EndLineArray()
{
  // Taken out of the member first, so the array is closed before its lines are applied.
  std::unique_ptr<std::vector<PictureOp>> lines = std::move(fLineArray);
  if (lines == nullptr)
    return;
  for (const PictureOp& op : *lines)
    Apply(op);
}

// Earlier content of the picture is discarded. The view keeps a bare pointer, so the picture must
// stay alive until EndPicture hands it back; drawing in between is recorded and does not reach the
// window.
void BView::BeginPicture(BPicture* picture)
{
  if (picture == nullptr)
    return;
  picture->Clear();
  fPicture = picture;
}

BPicture* BView::EndPicture()
{
  BPicture* picture = fPicture;
  fPicture = nullptr;
  return picture;
}

void BView::DrawPicture(const BPicture* picture)
{
  DrawPicture(picture, B_ORIGIN);
}

void BView::DrawPicture(const BPicture* picture, BPoint where)
{
  // A picture being recorded cannot be drawn into itself, as its replay would append to the
  // picture being read.
  if (picture != nullptr && picture != fPicture)
    Replay(picture, where);
}

// The picture's state changes stay inside it.
void BView::Replay(const BPicture* picture, BPoint origin)
{
  // A copy, because translate changes each op and the picture must keep its own coordinates. The
  // ops go through Apply, so replaying while another picture is open records them there, already
  // shifted.
  std::vector<PictureOp> ops = picture->Ops();
  PushState();
  for (PictureOp& op : ops) {
    translate(&op, origin);
    Apply(op);
  }
  PopState();
}

// Every drawing call ends here: recorded while a picture is open, drawn
// otherwise; state changes take effect in both cases.
void BView::Apply(const PictureOp& op)
{
  if (fPicture != nullptr)
    fPicture->Append(op);
  switch (op.kind) {
    case PictureOp::kHighColor:
      fState.high = op.color;
      break;
    case PictureOp::kLowColor:
      fState.low = op.color;
      break;
    case PictureOp::kDrawingMode:
      fState.mode = op.mode;
      break;
    case PictureOp::kPenSize:
      fState.penSize = std::max(op.value, 0.0f);
      break;
    case PictureOp::kPenLocation:
      fState.pen = op.a;
      break;
    case PictureOp::kFont:
      fState.font = op.font;
      break;
    case PictureOp::kPushState:
      fStateStack.push_back(fState);
      break;
    case PictureOp::kPopState:
      // A pop without a matching push leaves the state unchanged.
      if (!fStateStack.empty()) {
        fState = fStateStack.back();
        fStateStack.pop_back();
      }
      break;
    case PictureOp::kDrawString:
      if (fPicture == nullptr)
        Execute(op);
      // The pen ends up behind the text, also while recording, so consecutive DrawString calls
      // without a position continue the line. The width is measured with the font in force at this
      // op.
      fState.pen = op.a + BPoint(StringWidth(op.text.c_str(), int32(op.text.size())), 0);
      break;
    default:
      if (fPicture == nullptr)
        Execute(op);
      break;
  }
}

namespace {

// In display pixels: a thin frame is scale pixels wide.
void stroke_rect(platform::Painter* painter, const IntRect& r, float penSize, int32 scale)
{
  if (r.IsEmpty())
    return;
  if (penSize <= 1.5f) {
    // The right and bottom edges of an IntRect are exclusive. The side bands leave out the rows of
    // the top and bottom bands, so no pixel is painted twice. At scale 2 a rectangle {0, 0, 20,
    // 10} gets rows 0 to 1 and 8 to 9 in full and the sides on rows 2 to 7.
    int32 t = scale;
    painter->FillRect(IntRect{r.left, r.top, r.right, r.top + t});
    painter->FillRect(IntRect{r.left, r.bottom - t, r.right, r.bottom});
    painter->FillRect(IntRect{r.left, r.top + t, r.left + t, r.bottom - t});
    painter->FillRect(IntRect{r.right - t, r.top + t, r.right, r.bottom - t});
    return;
  }
  // The edges run through the middle of their squares.
  BRect f = platform::to_rect(r).InsetByCopy(float(scale - 1) / 2, float(scale - 1) / 2);
  float pen = penSize * float(scale);
  painter->StrokeLine(f.LeftTop(), f.RightTop(), pen);
  painter->StrokeLine(f.RightTop(), f.RightBottom(), pen);
  painter->StrokeLine(f.RightBottom(), f.LeftBottom(), pen);
  painter->StrokeLine(f.LeftBottom(), f.LeftTop(), pen);
}

// Glyphs of the size times the scale, on the baseline's lowest display row.
void draw_text(platform::Painter* painter, const BFont& font, const std::string& text, BPoint where,
               int32 scale)
{
  platform::FontFace* face = font.Face();
  if (face == nullptr || !face->IsUsable())
    return;
  float x = where.x * float(scale);
  // The row is rounded before it is scaled, so text sits on whole interface pixels: y = 10 at
  // scale 2 gives display row 21, the lower of rows 20 and 21.
  int32 baseline = int32(std::floor(where.y + 0.5f)) * scale + scale - 1;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const platform::Glyph* glyph =
        face->GlyphFor(platform::next_codepoint(&p, end), font.Size() * float(scale));
    // next_codepoint has already moved p on, so skipping a missing glyph cannot stall the loop.
    if (glyph == nullptr)
      continue;
    if (glyph->width > 0 && glyph->height > 0) {
      painter->FillCoverage(glyph->coverage.data(), glyph->width, glyph->width, glyph->height,
                            int32(std::floor(x + 0.5f)) + glyph->left, baseline - glyph->top + 1);
    }
    // The position is summed up unrounded and rounded for each glyph, which keeps rounding errors
    // from piling up along the line. Glyphs without pixels, such as a space, just advance it.
    x += glyph->advance;
  }
}

}  // namespace

// Paints one op with the current state, clipped to the view's visible part and, during a window
// update, to the area being updated. Without a window, or while hidden, nothing is painted, though
// Apply still keeps the state.
void BView::Execute(const PictureOp& op)
{
  if (fWindow == nullptr || IsHidden())
    return;
  ClipRegion clip;
  VisibleRegion(&clip);
  if (const ClipRegion* update = fWindow->UpdateClip())
    clip.IntersectWith(*update);
  if (clip.IsEmpty())
    return;
  BPoint o = OriginInWindow();
  platform::Surface* surface = fWindow->fSurface.get();
  // Glyphs are shared between windows: the text lock comes first.
  std::unique_lock<std::recursive_mutex> textLock(platform::FontFace::TextMutex(), std::defer_lock);
  // Taken before the surface mutex and held until the glyph pixels have been copied. Other code
  // that needs both locks must take them in this order, or two threads could block each other.
  if (op.kind == PictureOp::kDrawString)
    textLock.lock();
  bool notify;
  {
    std::lock_guard<std::mutex> guard(surface->Mutex());
    platform::Painter painter(surface, clip);
    painter.SetColors(fState.high, fState.low);
    painter.SetMode(fState.mode);
    painter.SetPattern(op.pat);
    // Interface pixels to display pixels: a point is the centre of its
    // square of scale x scale, a rectangle covers all of its squares.
    const int32 s = surface->Scale();
    const float fs = float(s);
    // At scale 2 the point 3 covers display pixels 6 and 7, and its centre is 3 * 2 + 0.5 = 6.5. A
    // box from 0 to 9 becomes 0 to 19, including the second pixel of its last square.
    const float half = float(s - 1) / 2;
    auto at = [&](BPoint p) { return BPoint((p.x + o.x) * fs + half, (p.y + o.y) * fs + half); };
    auto box = [&](BRect r) {
      r.OffsetBy(o);
      return BRect(r.left * fs, r.top * fs, r.right * fs + fs - 1, r.bottom * fs + fs - 1);
    };
    auto pixels = [&](BRect r) {
      return platform::scaled(platform::to_pixels(r.OffsetByCopy(o)), s);
    };
    float pen = fState.penSize * fs;
    // Scaled, a line is a band: its ends reach out to cover their squares.
    auto line = [&](BPoint a, BPoint b) {
      BPoint from = at(a);
      BPoint to = at(b);
      float dx = to.x - from.x;
      float dy = to.y - from.y;
      float length = std::sqrt(dx * dx + dy * dy);
      // With scale 2 and pen size 1, a line from 0 to 9 runs between the centres 0.5 and 18.5.
      // Reaching out by half the pen, 1, gives -0.5 to 19.5, which covers pixels 0 to 19. A line
      // of no length has no direction and is left as it is, which also avoids a division by zero.
      if (s > 1 && length > 0) {
        BPoint reach(dx / length * pen / 2, dy / length * pen / 2);
        from -= reach;
        to += reach;
      }
      painter.StrokeLine(from, to, pen);
    };
    switch (op.kind) {
      case PictureOp::kStrokeLine:
        line(op.a, op.b);
        break;
      case PictureOp::kColoredLine:
        // Changes the painter's colours for this op alone; fState is untouched.
        painter.SetColors(op.color, fState.low);
        line(op.a, op.b);
        break;
      case PictureOp::kStrokeRect:
        stroke_rect(&painter, pixels(op.rect), fState.penSize, s);
        break;
      case PictureOp::kFillRect:
        painter.FillRect(pixels(op.rect));
        break;
      case PictureOp::kInvertRect:
        painter.InvertRect(pixels(op.rect));
        break;
      case PictureOp::kStrokeTriangle:
        line(op.a, op.b);
        line(op.b, op.c);
        line(op.c, op.a);
        break;
      case PictureOp::kFillTriangle:
        painter.FillTriangle(at(op.a), at(op.b), at(op.c));
        break;
      case PictureOp::kStrokeEllipse:
        painter.StrokeEllipse(box(op.rect), pen);
        break;
      case PictureOp::kFillEllipse:
        painter.FillEllipse(box(op.rect));
        break;
      case PictureOp::kDrawString:
        draw_text(&painter, fState.font, op.text, op.a + o, s);
        break;
      default:
        break;
    }
    notify = surface->MarkPresent(painter.Touched());
  }
  // Done after the surface mutex has been released. During an update no present is requested from
  // here.
  if (notify && fWindow->UpdateClip() == nullptr)
    fWindow->RequestPresent();
}

// The view's pixels in window coordinates, less those of its children.
void BView::VisibleRegion(ClipRegion* region) const
{
  const int32 s = fWindow != nullptr ? fWindow->fSurface->Scale() : 1;
  auto pixels = [s](BRect r) { return platform::scaled(platform::to_pixels(r), s); };
  // The area is cut by the bounds of every ancestor, so a view reaching beyond its parent, or
  // scrolled out of it, does not paint there.
  IntRect area = pixels(ConvertToWindow(Bounds()));
  for (const BView* v = fParent; v != nullptr; v = v->fParent)
    area = area.Intersect(pixels(v->ConvertToWindow(v->Bounds())));
  if (fWindow != nullptr)
    area = area.Intersect(fWindow->fSurface->Bounds());
  *region = ClipRegion(area);
  // With this flag the view may paint over its children; otherwise their frames are cut out below.
  if (fFlags & B_DRAW_ON_CHILDREN)
    return;
  // Only children inside the area cut it: a long list's rows mostly lie
  // outside.
  for (const BView* child : fChildren) {
    if (child->fHideLevel != 0)
      continue;
    IntRect frame = pixels(ConvertToWindow(child->fFrame));
    if (!frame.Intersect(area).IsEmpty())
      region->Exclude(frame);
  }
}

// Draws this view and then its children, so children come out on top. Testing the view's own hide
// level is enough here, because a hidden ancestor has already ended the walk above it.
void BView::DrawTree(const ClipRegion& dirty)
{
  if (fHideLevel > 0)
    return;
  ClipRegion area;
  VisibleRegion(&area);
  area.IntersectWith(dirty);
  if (!area.IsEmpty()) {
    // A transparent view keeps the pixels already beneath it. The surface lock ends with this
    // block and must not be held during Draw: drawing calls lock the same mutex, which is not
    // recursive.
    if (fViewColor != B_TRANSPARENT_COLOR) {
      platform::Surface* surface = fWindow->fSurface.get();
      std::lock_guard<std::mutex> guard(surface->Mutex());
      platform::Painter painter(surface, area);
      painter.SetColors(fViewColor, fViewColor);
      painter.FillRect(area.Frame());
    }
    // Draw gets the bounding box of the area in the view's coordinates. It may be larger than the
    // area itself, but Execute clips to the exact region.
    if (fFlags & B_WILL_DRAW)
      Draw(ConvertFromWindow(
          platform::to_rect(platform::unscaled(area.Frame(), fWindow->fSurface->Scale()))));
  }
  // A child outside what is to be drawn has nothing to draw.
  IntRect dirtyFrame = dirty.Frame();
  const int32 s = fWindow->fSurface->Scale();
  // Draw may have changed the children, so a copy is walked, and each entry must still belong to
  // this view and window.
  std::vector<BView*> children = fChildren;
  for (BView* child : children) {
    if (child->fParent == this && child->fWindow == fWindow
        && !platform::scaled(platform::to_pixels(ConvertToWindow(child->fFrame)), s)
                .Intersect(dirtyFrame)
                .IsEmpty())
      child->DrawTree(dirty);
  }
}

// Returns the deepest visible view under the point. Parts of a child outside its parent's bounds
// are not hit, since the parent is tested first.
BView* BView::ViewAt(BPoint windowPoint)
{
  if (fHideLevel > 0 || !ConvertToWindow(Bounds()).Contains(windowPoint))
    return nullptr;
  // Later children lie on top.
  for (auto child = fChildren.rbegin(); child != fChildren.rend(); ++child) {
    if (BView* found = (*child)->ViewAt(windowPoint))
      return found;
  }
  return this;
}

void BView::Invalidate(BRect rect)
{
  if (fWindow != nullptr)
    fWindow->InvalidateWindowRect(ConvertToWindow(rect));
}

void BView::Invalidate()
{
  Invalidate(Bounds());
}

void BView::InvalidateFrame()
{
  // The frame is in the parent's coordinates, so the parent passes it on. This also works for a
  // view that has just been hidden, whose old area must be repainted.
  if (fWindow != nullptr && fParent != nullptr)
    fParent->Invalidate(fFrame);
}

void BView::Flush() const
{
  if (fWindow != nullptr)
    fWindow->Flush();
}

void BView::GetMouse(BPoint* location, uint32* buttons, bool)
{
  BPoint where;
  uint32 held = 0;
  if (fWindow != nullptr)
    fWindow->fSurface->GetPointer(&where, &held);
  if (location != nullptr)
    *location = ConvertFromWindow(where);
  if (buttons != nullptr)
    *buttons = held;
}

status_t BView::SetMouseEventMask(uint32 mask, uint32)
{
  fEventMask = mask;
  if (fWindow != nullptr && (mask & B_POINTER_EVENTS))
    fWindow->fTrackingView = this;
  return B_OK;
}

// Copies an image straight to the surface, one source pixel to one display pixel at any scale. It
// does not go through Apply, so it is not recorded in a picture and ignores drawing mode and
// pattern. The rows must follow each other without padding.
void BView::DrawPixels(const uint32* pixels, int32 width, int32 height, bool bottomUp)
{
  if (fWindow == nullptr || pixels == nullptr || width <= 0 || height <= 0 || IsHidden())
    return;
  ClipRegion clip;
  VisibleRegion(&clip);
  if (const ClipRegion* update = fWindow->UpdateClip())
    clip.IntersectWith(*update);
  // The pixels are display pixels, from the view's top left corner.
  BPoint origin = ConvertToWindow(Bounds().LeftTop());
  const int32 s = fWindow->fSurface->Scale();
  int32 x0 = int32(std::floor(origin.x + 0.5f)) * s;
  int32 y0 = int32(std::floor(origin.y + 0.5f)) * s;
  // Limits the loops to the image, so that the source positions computed below stay inside the
  // buffer.
  clip.IntersectWith(IntRect{x0, y0, x0 + width, y0 + height});
  if (clip.IsEmpty())
    return;
  platform::Surface* surface = fWindow->fSurface.get();
  bool notify;
  {
    std::lock_guard<std::mutex> guard(surface->Mutex());
    // The bounds are applied again under the lock, since the writes below rely on the surface's
    // size at this moment.
    clip.IntersectWith(surface->Bounds());
    for (const IntRect& r : clip.Rects()) {
      for (int32 y = r.top; y < r.bottom; y++) {
        // Bottom-up images store their last row first: with a height of 10, the top row on screen
        // is read from row 9.
        int32 row = bottomUp ? height - 1 - (y - y0) : y - y0;
        const uint32* from = pixels + size_t(row) * width + (r.left - x0);
        uint32* to = surface->Pixels() + size_t(y) * surface->Width() + r.left;
        // The top byte is forced to full, so the source's own value there has no effect and the
        // copied pixels are opaque.
        for (int32 x = r.left; x < r.right; x++)
          *to++ = *from++ | 0xff000000u;
      }
    }
    notify = surface->MarkPresent(clip.Frame());
  }
  if (notify && fWindow->UpdateClip() == nullptr)
    fWindow->RequestPresent();
}
