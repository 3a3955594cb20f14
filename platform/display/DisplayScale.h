#pragma once

#include "platform/display/ClipRegion.h"

#include <string>

namespace platform {

// Display pixels per interface pixel, 1 to kMostScale: windows, fonts and
// controls are drawn that many times larger, in the same layout.
int32 display_scale();
// Fixes the scale before any window is made (snapshots draw at 1 whatever
// the desktop asks).
void set_display_scale(int32 scale);

inline constexpr int32 kMostScale = 4;

// The scale the desktop asks for: VELURN_SCALE, else GDK_SCALE, else the
// Xft.dpi of X resources (xrdb -query's output) over 96, rounded; 1 when
// none says, or says something that is no whole scale in range.
int32 scale_from(const char* velurnScale, const char* gdkScale, const std::string& resources);

inline IntRect scaled(const IntRect& r, int32 s)
{
  return IntRect{r.left * s, r.top * s, r.right * s, r.bottom * s};
}
// The interface pixels that display pixels touch.
inline IntRect unscaled(const IntRect& r, int32 s)
{
  auto down = [s](int32 v) { return v >= 0 ? v / s : -((-v + s - 1) / s); };
  auto up = [s](int32 v) { return v >= 0 ? (v + s - 1) / s : -(-v / s); };
  return IntRect{down(r.left), down(r.top), up(r.right), up(r.bottom)};
}

}  // namespace platform
