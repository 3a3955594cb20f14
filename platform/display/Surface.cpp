/*
 * Holds one window's pixels together with the area still to be presented and the last pointer
 * state. Drawing adds to that area through MarkPresent, and TakePresent hands it over and empties
 * it. Resize and these two do not lock, so the caller holds Mutex() around them.
 */
#include "platform/display/Surface.h"

#include <algorithm>

namespace platform {

Surface::Surface(int32 width, int32 height, int32 windowToken, int32 scale)
    : fWidth(std::max(width, 1)),
      fHeight(std::max(height, 1)),
      fPixels(size_t(fWidth) * fHeight, 0xffffffff),
      fWindowToken(windowToken),
      fScale(std::max(scale, 1))
{
}

void Surface::Resize(int32 width, int32 height, uint32 fill)
{
  width = std::max(width, 1);
  height = std::max(height, 1);
  std::vector<uint32> pixels(size_t(width) * height, fill);
  int32 rows = std::min(height, fHeight);
  int32 columns = std::min(width, fWidth);
  for (int32 y = 0; y < rows; y++) {
    std::copy_n(fPixels.begin() + size_t(y) * fWidth, columns, pixels.begin() + size_t(y) * width);
  }
  // The old buffer is freed on return, so pointers taken from Pixels() earlier dangle.
  fPixels.swap(pixels);
  fWidth = width;
  fHeight = height;
  fPresent = Bounds();
}

bool Surface::MarkPresent(const IntRect& rect)
{
  IntRect clipped = rect.Intersect(Bounds());
  if (clipped.IsEmpty())
    return false;
  bool wasEmpty = fPresent.IsEmpty();
  fPresent = fPresent.Union(clipped);
  return wasEmpty;
}

IntRect Surface::TakePresent()
{
  IntRect rect = fPresent;
  fPresent = IntRect{};
  return rect;
}

void Surface::SetPointer(BPoint where, uint32 buttons)
{
  // The mutex is not recursive: a caller already holding Mutex() would deadlock here.
  std::lock_guard<std::mutex> guard(fMutex);
  fPointer = where;
  fButtons = buttons;
}

void Surface::GetPointer(BPoint* where, uint32* buttons)
{
  std::lock_guard<std::mutex> guard(fMutex);
  if (where != nullptr)
    *where = fPointer;
  if (buttons != nullptr)
    *buttons = fButtons;
}

}  // namespace platform
