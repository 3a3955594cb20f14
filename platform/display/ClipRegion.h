#pragma once

#include "platform/graphics/Rect.h"

#include <vector>

namespace platform {

// Whole pixels, right and bottom exclusive.
struct IntRect {
  int32 left = 0;
  int32 top = 0;
  int32 right = 0;
  int32 bottom = 0;

  bool IsEmpty() const { return right <= left || bottom <= top; }
  IntRect Intersect(const IntRect& r) const;
  IntRect Union(const IntRect& r) const;
  bool operator==(const IntRect& r) const = default;
};

// The pixels a BRect covers: its edges are inclusive, pixel centres sit on
// whole coordinates.
IntRect to_pixels(BRect rect);
BRect to_rect(const IntRect& rect);

// A set of pixels as disjoint rectangles.
class ClipRegion {
public:
  ClipRegion() = default;
  explicit ClipRegion(const IntRect& rect);

  void MakeEmpty() { fRects.clear(); }
  bool IsEmpty() const { return fRects.empty(); }
  void Include(const IntRect& rect);
  void Include(const ClipRegion& region);
  void Exclude(const IntRect& rect);
  void IntersectWith(const IntRect& rect);
  void IntersectWith(const ClipRegion& region);
  bool Intersects(const IntRect& rect) const;
  IntRect Frame() const;
  const std::vector<IntRect>& Rects() const { return fRects; }

private:
  std::vector<IntRect> fRects;
};

}  // namespace platform
