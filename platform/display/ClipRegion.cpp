/*
 * Does the integer rectangle and region arithmetic that clipping rests on. A region is a flat list
 * of non-empty rectangles that share no pixel: Exclude keeps it so by splitting what it cuts, and
 * Include builds on Exclude to add only uncovered parts. The intersections only shrink rectangles,
 * so they cannot create overlap. Neighbours are not merged, so the list may grow as cuts pile up.
 */
#include "platform/display/ClipRegion.h"

#include <algorithm>
#include <cmath>

namespace platform {

IntRect IntRect::Intersect(const IntRect& r) const
{
  // Rectangles that do not meet can come out with right below left or bottom below top, so test
  // the result with IsEmpty.
  return IntRect{std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
                 std::min(bottom, r.bottom)};
}

IntRect IntRect::Union(const IntRect& r) const
{
  // An empty operand is skipped because its coordinates would still stretch the result. Frame
  // relies on this when it starts from {0, 0, 0, 0}.
  if (IsEmpty())
    return r;
  if (r.IsEmpty())
    return *this;
  return IntRect{std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                 std::max(bottom, r.bottom)};
}

IntRect to_pixels(BRect rect)
{
  if (!rect.IsValid())
    return IntRect{};
  auto pixel = [](float v) {
    // Clamp far-away coordinates so conversions cannot overflow.
    return int32(std::floor(std::clamp(v, -1.0e8f, 1.0e8f) + 0.5f));
  };
  // The + 1 turns an inclusive edge into an exclusive one: BRect(0, 0, 9, 9) becomes {0, 0, 10,
  // 10}.
  return IntRect{pixel(rect.left), pixel(rect.top), pixel(rect.right) + 1, pixel(rect.bottom) + 1};
}

BRect to_rect(const IntRect& rect)
{
  return BRect(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
}

ClipRegion::ClipRegion(const IntRect& rect)
{
  if (!rect.IsEmpty())
    fRects.push_back(rect);
}

void ClipRegion::Include(const IntRect& rect)
{
  if (rect.IsEmpty())
    return;
  // Add only the parts not covered yet, so the rectangles stay disjoint.
  ClipRegion fresh(rect);
  for (const IntRect& r : fRects)
    fresh.Exclude(r);
  fRects.insert(fRects.end(), fresh.fRects.begin(), fresh.fRects.end());
}

void ClipRegion::Include(const ClipRegion& region)
{
  for (const IntRect& r : region.fRects)
    Include(r);
}

void ClipRegion::Exclude(const IntRect& cut)
{
  if (cut.IsEmpty())
    return;
  std::vector<IntRect> result;
  result.reserve(fRects.size() + 4);
  for (const IntRect& r : fRects) {
    IntRect overlap = r.Intersect(cut);
    if (overlap.IsEmpty()) {
      result.push_back(r);
      continue;
    }
    // The top and bottom bands take the full width and the side pieces only the overlap's rows, so
    // no pixel lands in two pieces. Cutting {2, 2, 4, 4} from {0, 0, 10, 10} leaves {0, 0, 10, 2},
    // {0, 4, 10, 10}, {0, 2, 2, 4} and {4, 2, 10, 4}.
    IntRect pieces[4] = {
        {r.left, r.top, r.right, overlap.top},
        {r.left, overlap.bottom, r.right, r.bottom},
        {r.left, overlap.top, overlap.left, overlap.bottom},
        {overlap.right, overlap.top, r.right, overlap.bottom},
    };
    for (const IntRect& piece : pieces) {
      if (!piece.IsEmpty())
        result.push_back(piece);
    }
  }
  fRects.swap(result);
}

void ClipRegion::IntersectWith(const IntRect& rect)
{
  std::vector<IntRect> result;
  for (const IntRect& r : fRects) {
    IntRect overlap = r.Intersect(rect);
    if (!overlap.IsEmpty())
      result.push_back(overlap);
  }
  fRects.swap(result);
}

void ClipRegion::IntersectWith(const ClipRegion& region)
{
  std::vector<IntRect> result;
  for (const IntRect& a : fRects) {
    // Both lists are disjoint, so the pairwise overlaps are disjoint as well.
    for (const IntRect& b : region.fRects) {
      IntRect overlap = a.Intersect(b);
      if (!overlap.IsEmpty())
        result.push_back(overlap);
    }
  }
  fRects.swap(result);
}

bool ClipRegion::Intersects(const IntRect& rect) const
{
  for (const IntRect& r : fRects) {
    if (!r.Intersect(rect).IsEmpty())
      return true;
  }
  return false;
}

IntRect ClipRegion::Frame() const
{
  IntRect frame;
  for (const IntRect& r : fRects)
    frame = frame.Union(r);
  return frame;
}

}  // namespace platform
