/*
 * Provides the point and rectangle value types for coordinates, with float members and plain
 * arithmetic. Nothing is normalised: setters, insets and intersections may leave a rectangle whose
 * right or bottom lies before its left or top, and IsValid() is how a caller tells. The offset and
 * inset methods change the rectangle and return it for chaining, while their Copy variants leave
 * it alone.
 */
#pragma once

#include "platform/support/SupportDefs.h"

#include <algorithm>
#include <cmath>

class BPoint {
public:
  constexpr BPoint() : x(0), y(0) {}
  constexpr BPoint(float px, float py) : x(px), y(py) {}

  void Set(float px, float py)
  {
    x = px;
    y = py;
  }

  BPoint operator+(const BPoint& p) const { return BPoint(x + p.x, y + p.y); }
  BPoint operator-(const BPoint& p) const { return BPoint(x - p.x, y - p.y); }
  BPoint operator-() const { return BPoint(-x, -y); }
  BPoint& operator+=(const BPoint& p)
  {
    x += p.x;
    y += p.y;
    return *this;
  }
  BPoint& operator-=(const BPoint& p)
  {
    x -= p.x;
    y -= p.y;
    return *this;
  }
  // Exact float comparison: points that differ only by rounding are unequal.
  bool operator==(const BPoint& p) const { return x == p.x && y == p.y; }
  bool operator!=(const BPoint& p) const { return !(*this == p); }

  float x;
  float y;
};

const BPoint B_ORIGIN(0, 0);

// Edges are inclusive: BRect(0, 0, 19, 15) covers 20 x 16 pixels, and its
// Width() is 19.
class BRect {
public:
  // Starts out invalid, since all zeros would already cover one pixel.
  constexpr BRect() : left(0), top(0), right(-1), bottom(-1) {}
  constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
  constexpr BRect(BPoint leftTop, BPoint rightBottom)
      : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y)
  {
  }

  void Set(float l, float t, float r, float b)
  {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }

  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  // Rounds a fractional extent up: left 0 and right 18.5 give 19.
  int32 IntegerWidth() const { return int32(std::ceil(right - left)); }
  int32 IntegerHeight() const { return int32(std::ceil(bottom - top)); }
  bool IsValid() const { return left <= right && top <= bottom; }

  BPoint LeftTop() const { return BPoint(left, top); }
  BPoint RightBottom() const { return BPoint(right, bottom); }
  BPoint LeftBottom() const { return BPoint(left, bottom); }
  BPoint RightTop() const { return BPoint(right, top); }
  // The corner setters move two edges and leave the other two, so they change the size, unlike
  // OffsetTo().
  void SetLeftTop(BPoint p)
  {
    left = p.x;
    top = p.y;
  }
  void SetRightBottom(BPoint p)
  {
    right = p.x;
    bottom = p.y;
  }
  void SetLeftBottom(BPoint p)
  {
    left = p.x;
    bottom = p.y;
  }
  void SetRightTop(BPoint p)
  {
    right = p.x;
    top = p.y;
  }

  BRect& OffsetBy(float dx, float dy)
  {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
  }
  BRect& OffsetBy(BPoint d) { return OffsetBy(d.x, d.y); }
  // Turned into a distance so that the size is kept: (10, 10, 29, 25) moved to (0, 0) becomes (0,
  // 0, 19, 15).
  BRect& OffsetTo(float x, float y) { return OffsetBy(x - left, y - top); }
  BRect& OffsetTo(BPoint p) { return OffsetTo(p.x, p.y); }
  BRect OffsetByCopy(float dx, float dy) const
  {
    BRect r(*this);
    return r.OffsetBy(dx, dy);
  }
  BRect OffsetByCopy(BPoint d) const { return OffsetByCopy(d.x, d.y); }
  BRect OffsetToCopy(float x, float y) const
  {
    BRect r(*this);
    return r.OffsetTo(x, y);
  }
  BRect OffsetToCopy(BPoint p) const { return OffsetToCopy(p.x, p.y); }
  // Positive distances shrink, negative ones grow, on both sides of each axis: (0, 0, 9, 9) inset
  // by 2 is (2, 2, 7, 7), but inset by 5 it is (5, 5, 4, 4), which is invalid.
  BRect& InsetBy(float dx, float dy)
  {
    left += dx;
    right -= dx;
    top += dy;
    bottom -= dy;
    return *this;
  }
  BRect& InsetBy(BPoint d) { return InsetBy(d.x, d.y); }
  BRect InsetByCopy(float dx, float dy) const
  {
    BRect r(*this);
    return r.InsetBy(dx, dy);
  }
  BRect InsetByCopy(BPoint d) const { return InsetByCopy(d.x, d.y); }

  bool Contains(BPoint p) const
  {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }
  // Compares edges without asking IsValid(), so a default rectangle counts as contained in (0, 0,
  // 9, 9).
  bool Contains(const BRect& r) const
  {
    return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
  }
  // Sharing one edge is enough: (0, 0, 9, 9) and (9, 0, 19, 9) meet in the column at 9.
  bool Intersects(const BRect& r) const
  {
    return IsValid() && r.IsValid() && std::max(left, r.left) <= std::min(right, r.right)
           && std::max(top, r.top) <= std::min(bottom, r.bottom);
  }

  // Intersection.
  BRect operator&(const BRect& r) const
  {
    // Rectangles that don't meet give an invalid result: 0 to 4 with 10 to 14 gives left 10 and
    // right 4.
    return BRect(std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                 std::min(bottom, r.bottom));
  }
  // Union: the smallest rectangle holding both.
  BRect operator|(const BRect& r) const
  {
    // An invalid operand still takes part: a default rectangle joined with (5, 5, 9, 9) gives (0,
    // 0, 9, 9).
    return BRect(std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                 std::max(bottom, r.bottom));
  }
  bool operator==(const BRect& r) const
  {
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
  }
  bool operator!=(const BRect& r) const { return !(*this == r); }

  float left;
  float top;
  float right;
  float bottom;
};
