#pragma once

#include "platform/display/ClipRegion.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace platform {

// A window's framebuffer, shared by the window (which draws) and the display
// (which presents). Pixels are 0xAARRGGBB; hold Mutex() to touch them.
class Surface {
public:
  // Width and height in display pixels, scale of them to an interface
  // pixel (see DisplayScale.h).
  Surface(int32 width, int32 height, int32 windowToken, int32 scale = 1);

  std::mutex& Mutex() { return fMutex; }
  int32 Width() const { return fWidth; }
  int32 Height() const { return fHeight; }
  uint32* Pixels() { return fPixels.data(); }
  IntRect Bounds() const { return IntRect{0, 0, fWidth, fHeight}; }
  // Keeps the overlapping pixels, fills the rest.
  void Resize(int32 width, int32 height, uint32 fill);

  // Adds to what the display must present; true when it was empty, i.e.
  // when the display has to be told.
  bool MarkPresent(const IntRect& rect);
  IntRect TakePresent();

  int32 WindowToken() const { return fWindowToken; }
  int32 Scale() const { return fScale; }
  // The pointer as last reported to this window (window coordinates); these
  // lock the mutex themselves.
  void SetPointer(BPoint where, uint32 buttons);
  void GetPointer(BPoint* where, uint32* buttons);
  // Counts presents, so tests can see that idle windows present nothing.
  std::atomic<int32> presentCount{0};

private:
  std::mutex fMutex;
  int32 fWidth;
  int32 fHeight;
  std::vector<uint32> fPixels;
  IntRect fPresent;
  int32 fWindowToken;
  int32 fScale;
  BPoint fPointer;
  uint32 fButtons = 0;
};

}  // namespace platform
