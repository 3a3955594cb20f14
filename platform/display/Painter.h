#pragma once

#include "platform/display/ClipRegion.h"
#include "platform/graphics/GraphicsDefs.h"

namespace platform {

class Surface;

// Rasterises into a surface (whose mutex the caller holds), inside a clip
// region in surface pixels. Pixel centres sit on whole coordinates and
// shapes include their edges, as BeOS draws them.
class Painter {
public:
  Painter(Surface* surface, const ClipRegion& clip);

  void SetColors(rgb_color high, rgb_color low)
  {
    fHigh = high;
    fLow = low;
    UpdateSolid();
  }
  void SetMode(drawing_mode mode)
  {
    fMode = mode;
    UpdateSolid();
  }
  void SetPattern(const pattern& p)
  {
    fPattern = p;
    UpdateSolid();
  }

  void FillRect(const IntRect& rect);
  void InvertRect(const IntRect& rect);
  void StrokeLine(BPoint a, BPoint b, float penSize);
  void FillTriangle(BPoint a, BPoint b, BPoint c);
  void FillEllipse(BRect rect);
  void StrokeEllipse(BRect rect, float penSize);
  // An 8-bit coverage mask (a glyph) with its top left corner at (x, y).
  void FillCoverage(const uint8* mask, int32 pitch, int32 width, int32 height, int32 x, int32 y);

  // The pixels touched since construction, in surface coordinates.
  IntRect Touched() const { return fTouched; }

private:
  void Span(int32 y, int32 x0, int32 x1);
  void UpdateSolid();
  void FillConvex(const BPoint* points, int32 count);
  bool ClipLine(BPoint* a, BPoint* b) const;
  // A column kept just outside the clip frame, so spans stay in range.
  int32 ClampX(double x) const;
  uint32 Compose(uint32 dst, int32 x, int32 y) const;
  uint32 Blend(uint32 dst, uint32 src, uint8 coverage) const;

  Surface* fSurface;
  const ClipRegion& fClip;
  IntRect fClipFrame;
  rgb_color fHigh = {0, 0, 0, 255};
  rgb_color fLow = {255, 255, 255, 255};
  drawing_mode fMode = B_OP_COPY;
  pattern fPattern = B_SOLID_HIGH;
  bool fInvert = false;
  // The pixel every span gets, or 0 when each pixel must be composed.
  uint32 fSolid = 0;
  IntRect fTouched;
};

uint32 pack_color(rgb_color color);
rgb_color unpack_color(uint32 pixel);

}  // namespace platform
