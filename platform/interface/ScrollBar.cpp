/*
 * Turns arrow clicks, page clicks, thumb drags and wheel messages into a new value, and a new
 * value into a scroll of the target view. After construction the value changes only in SetValue,
 * which rounds, clamps, redraws and calls ValueChanged to move the target along one axis. Drawing
 * and hit testing share the same frame methods, which work out the layout from bounds, range and
 * proportion on each call. A drag lives in fDragOffset from MouseDown to MouseUp.
 */
#include "platform/interface/ScrollBar.h"

#include "platform/app/Message.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/Window.h"

#include <algorithm>
#include <cmath>

namespace {

// Lower limit for the thumb's length, and its whole length while no proportion is set.
const float kMinThumb = 10;

// A vertical bar sticks to the parent's right edge and stretches with its height; a horizontal one
// sticks to the bottom and stretches with its width.
uint32 resizing_for(orientation direction)
{
  return direction == B_VERTICAL ? B_FOLLOW_TOP_BOTTOM | B_FOLLOW_RIGHT
                                 : B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM;
}

}  // namespace

// The value starts at 0 moved into the range. The upper limit is raised to min when max is
// smaller, because std::clamp needs ordered limits. fTarget starts as null so that SetTarget has
// no old target to leave.
BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
                       orientation direction)
    : BView(frame, name, resizing_for(direction), B_WILL_DRAW | B_FRAME_EVENTS),
      fTarget(nullptr),
      fMin(min),
      fMax(max),
      fValue(std::clamp(0.0f, min, std::max(min, max))),
      fOrientation(direction)
{
  SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  SetTarget(target);
}

BScrollBar::~BScrollBar()
{
  SetTarget(nullptr);
}

// The target knows its bars (BView::ScrollBar) and forgets them when either
// side goes.
void BScrollBar::SetTarget(BView* target)
{
  // Leaving the old list comes first: a stale entry there would be used by the old target's
  // destructor. Setting the same target again moves the bar to the end of the list.
  if (fTarget != nullptr)
    std::erase(fTarget->fScrollBars, this);
  fTarget = target;
  if (target != nullptr)
    target->fScrollBars.push_back(this);
}

void BScrollBar::SetValue(float value)
{
  // Rounding comes before clamping, so a fractional limit can still become the value: with a
  // maximum of 10.4, 10.3 gives 10 but 50 gives 10.4.
  value = std::clamp(std::round(value), fMin, std::max(fMin, fMax));
  if (value == fValue)
    return;
  // Stored before ValueChanged runs, so a hook that sets the same value again returns at the test
  // above instead of recursing.
  fValue = value;
  Invalidate();
  ValueChanged(value);
}

// The target unless it has left the bar's window; a deleted target has
// already cleared itself from the bar.
BView* BScrollBar::LiveTarget() const
{
  BWindow* window = Window();
  if (fTarget == nullptr || window == nullptr)
    return fTarget;
  return fTarget->Window() == window ? fTarget : nullptr;
}

void BScrollBar::ValueChanged(float newValue)
{
  BView* target = LiveTarget();
  if (target == nullptr)
    return;
  // The other axis keeps its current scroll position, so a vertical and a horizontal bar can share
  // one target.
  BPoint where = target->Bounds().LeftTop();
  if (fOrientation == B_HORIZONTAL)
    where.x = newValue;
  else
    where.y = newValue;
  target->ScrollTo(where);
}

void BScrollBar::SetProportion(float proportion)
{
  proportion = std::clamp(proportion, 0.0f, 1.0f);
  if (proportion == fProportion)
    return;
  fProportion = proportion;
  Invalidate();
}

void BScrollBar::SetRange(float min, float max)
{
  fMin = min;
  fMax = max;
  // Needed even if the value stays, since the thumb's size or place may change while SetValue
  // returns early. Shrinking 0..100 to 0..50 at value 80 moves the value to 50 and scrolls the
  // target.
  Invalidate();
  SetValue(fValue);
}

void BScrollBar::GetRange(float* min, float* max) const
{
  if (min != nullptr)
    *min = fMin;
  if (max != nullptr)
    *max = fMax;
}

void BScrollBar::SetSteps(float smallStep, float largeStep)
{
  fSmallStep = smallStep;
  fLargeStep = largeStep;
}

void BScrollBar::GetSteps(float* smallStep, float* largeStep) const
{
  if (smallStep != nullptr)
    *smallStep = fSmallStep;
  if (largeStep != nullptr)
    *largeStep = fLargeStep;
}

// Geometry along the bar: an arrow at each end, the track between them.
float BScrollBar::Along(BPoint point) const
{
  return fOrientation == B_VERTICAL ? point.y : point.x;
}

namespace {

// Arrows are square unless the bar is too short for two. Rectangles include their last pixel,
// hence the + 1: a bar 14 wide and 100 tall gets arrows of 14, one 20 tall gets arrows of 10 and
// no track.
float arrow_length(BRect bounds, orientation direction)
{
  float length = (direction == B_VERTICAL ? bounds.Height() : bounds.Width()) + 1;
  float across = (direction == B_VERTICAL ? bounds.Width() : bounds.Height()) + 1;
  return std::max(std::min(across, std::floor(length / 2)), 0.0f);
}

// Both offsets are inclusive, so callers pass start + length - 1 as the end.
BRect along_rect(BRect bounds, orientation direction, float from, float to)
{
  if (direction == B_VERTICAL)
    return BRect(bounds.left, bounds.top + from, bounds.right, bounds.top + to);
  return BRect(bounds.left + from, bounds.top, bounds.left + to, bounds.bottom);
}

}  // namespace

BRect BScrollBar::DecrementArrowFrame() const
{
  return along_rect(Bounds(), fOrientation, 0, arrow_length(Bounds(), fOrientation) - 1);
}

BRect BScrollBar::IncrementArrowFrame() const
{
  BRect bounds = Bounds();
  float length = (fOrientation == B_VERTICAL ? bounds.Height() : bounds.Width()) + 1;
  return along_rect(bounds, fOrientation, length - arrow_length(bounds, fOrientation), length - 1);
}

float BScrollBar::TrackLength() const
{
  BRect bounds = Bounds();
  float length = (fOrientation == B_VERTICAL ? bounds.Height() : bounds.Width()) + 1;
  return std::max(length - 2 * arrow_length(bounds, fOrientation), 0.0f);
}

float BScrollBar::ThumbLength() const
{
  // With a track of 72, a proportion of 0.25 gives 18, and 0.05 gives 4, raised to 10. The last
  // min keeps the thumb inside a track shorter than that.
  float track = TrackLength();
  float length = fProportion > 0 ? std::round(track * fProportion) : kMinThumb;
  return std::min(std::max(length, kMinThumb), track);
}

BRect BScrollBar::ThumbFrame() const
{
  // Draw relies on the empty rectangle being invalid. The range test also keeps the division below
  // from dividing by zero.
  if (!HasRange() || TrackLength() <= 0)
    return BRect();
  float start = arrow_length(Bounds(), fOrientation);
  float room = TrackLength() - ThumbLength();
  // The value's share of the free room: range 0..100 at 50, track 72 and thumb 18 leave room 54,
  // so the offset is 27 and the thumb covers 41 to 58 after an arrow of 14.
  float offset = std::round(room * (fValue - fMin) / (fMax - fMin));
  return along_rect(Bounds(), fOrientation, start + offset, start + offset + ThumbLength() - 1);
}

void BScrollBar::MouseDown(BPoint where)
{
  if (!HasRange())
    return;
  if (DecrementArrowFrame().Contains(where)) {
    SetValue(fValue - fSmallStep);
    return;
  }
  if (IncrementArrowFrame().Contains(where)) {
    SetValue(fValue + fSmallStep);
    return;
  }
  BRect thumb = ThumbFrame();
  if (thumb.Contains(where)) {
    // Remembers where the thumb was gripped so that it does not jump to the pointer. A press at 45
    // on a thumb starting at 41 stores 4; zero or more means a drag is on.
    fDragOffset = Along(where) - Along(thumb.LeftTop());
    SetMouseEventMask(B_POINTER_EVENTS);
    return;
  }
  // Beside the thumb: a page towards the click.
  if (Along(where) < Along(thumb.LeftTop()))
    SetValue(fValue - fLargeStep);
  else
    SetValue(fValue + fLargeStep);
}

void BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
  if (fDragOffset < 0 || !HasRange())
    return;
  float room = TrackLength() - ThumbLength();
  // A thumb that fills the track cannot move, and the division below needs room.
  if (room <= 0)
    return;
  float start = arrow_length(Bounds(), fOrientation) + Along(Bounds().LeftTop());
  // Inverse of the offset in ThumbFrame: pointer 45, grip 4 and start 14 give 27, and 27 of 54 is
  // the middle of the range. Positions past the ends are left for SetValue to clamp.
  float position = Along(where) - fDragOffset - start;
  SetValue(fMin + position / room * (fMax - fMin));
}

void BScrollBar::MouseUp(BPoint)
{
  fDragOffset = -1;
}

void BScrollBar::MessageReceived(BMessage* message)
{
  float delta;
  if (message->what == B_MOUSE_WHEEL_CHANGED && HasRange()) {
    const char* field = fOrientation == B_VERTICAL ? "be:wheel_delta_y" : "be:wheel_delta_x";
    // A wheel message without this axis's field goes on to BView, so it is not swallowed here.
    if (message->FindFloat(field, &delta) == B_OK) {
      SetValue(fValue + delta * fSmallStep);
      return;
    }
  }
  BView::MessageReceived(message);
}

void BScrollBar::Draw(BRect)
{
  BRect bounds = Bounds();
  rgb_color panel = ViewColor();
  SetHighColor(tint_color(panel, HasRange() ? B_DARKEN_1_TINT : B_LIGHTEN_1_TINT));
  FillRect(bounds);
  SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
  StrokeRect(bounds);
  DrawArrow(DecrementArrowFrame(), false);
  DrawArrow(IncrementArrowFrame(), true);
  BRect thumb = ThumbFrame();
  if (!thumb.IsValid())
    return;
  platform::draw_bevel(this, thumb, true, panel);
  // Three grip lines across the middle of the thumb.
  BPoint centre((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
  SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
  for (float d = -2; d <= 2; d += 2) {
    if (fOrientation == B_VERTICAL)
      StrokeLine(BPoint(thumb.left + 3, std::floor(centre.y + d)),
                 BPoint(thumb.right - 3, std::floor(centre.y + d)));
    else
      StrokeLine(BPoint(std::floor(centre.x + d), thumb.top + 3),
                 BPoint(std::floor(centre.x + d), thumb.bottom - 3));
  }
}

void BScrollBar::DrawArrow(BRect frame, bool increment)
{
  if (!frame.IsValid())
    return;
  rgb_color panel = ViewColor();
  platform::draw_bevel(this, frame, true, panel);
  SetHighColor(HasRange() ? ui_color(B_CONTROL_TEXT_COLOR) : tint_color(panel, B_DARKEN_2_TINT));
  BPoint c(std::floor((frame.left + frame.right) / 2), std::floor((frame.top + frame.bottom) / 2));
  // A quarter of the shorter side, at least one pixel: a 14 by 14 frame has width 13 and gives 3.
  // The tip points away from the track on both arrows.
  float s = std::max(std::floor(std::min(frame.Width(), frame.Height()) / 4), 1.0f);
  if (fOrientation == B_VERTICAL) {
    float tip = increment ? c.y + s : c.y - s;
    float base = increment ? c.y - s : c.y + s;
    FillTriangle(BPoint(c.x - s, base), BPoint(c.x + s, base), BPoint(c.x, tip));
  } else {
    float tip = increment ? c.x + s : c.x - s;
    float base = increment ? c.x - s : c.x + s;
    FillTriangle(BPoint(base, c.y - s), BPoint(base, c.y + s), BPoint(tip, c.y));
  }
}
