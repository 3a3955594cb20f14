/*
 * Draws rectangles, convex polygons, lines, ellipses and coverage masks into a Surface's 32-bit
 * pixels. Shapes are reduced to horizontal runs for Span, which clips them and writes either one
 * ready colour or the result of Compose for each pixel; FillCoverage writes its pixels itself.
 * fTouched gathers a bounding rectangle of the areas drawn. The fast path uses fSolid, which
 * UpdateSolid derives from mode, pattern, colours and inversion, so it goes stale when one of
 * these changes without another call.
 */
#include "platform/display/Painter.h"

#include "platform/display/Surface.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A tolerance, so that rounding errors do not drop a pixel centre lying exactly on an edge.
const float kEdge = 0.001f;

bool finite(BPoint p)
{
  return std::isfinite(p.x) && std::isfinite(p.y);
}

bool finite(BRect r)
{
  return finite(r.LeftTop()) && finite(r.RightBottom());
}

int32 row_at(float y, int32 low, int32 high)
{
  // Clamped while still a float, because converting an out-of-range float to int32 is undefined.
  return int32(std::clamp(y, float(low), float(high)));
}

inline uint8 channel(uint32 pixel, int shift)
{
  return uint8(pixel >> shift);
}

// Clamping lets the modes return raw sums and differences: 200 + 100 becomes 255 and 50 - 80
// becomes 0. Alpha is set to 0xff, so a packed colour is never 0 and fSolid can use 0 for "no
// solid colour".
inline uint32 pack(int r, int g, int b)
{
  return 0xff000000u | (uint32(std::clamp(r, 0, 255)) << 16) | (uint32(std::clamp(g, 0, 255)) << 8)
         | uint32(std::clamp(b, 0, 255));
}

template <typename F>
uint32 per_channel(uint32 dst, uint32 src, F f)
{
  return pack(f(channel(dst, 16), channel(src, 16)), f(channel(dst, 8), channel(src, 8)),
              f(channel(dst, 0), channel(src, 0)));
}

}  // namespace

uint32 pack_color(rgb_color c)
{
  return pack(c.red, c.green, c.blue);
}

rgb_color unpack_color(uint32 pixel)
{
  return make_color(channel(pixel, 16), channel(pixel, 8), channel(pixel, 0), 255);
}

// The frame is cut to the surface but fClip is not, so code that walks the clip rectangles must
// also respect the surface bounds.
Painter::Painter(Surface* surface, const ClipRegion& clip)
    : fSurface(surface), fClip(clip), fClipFrame(clip.Frame().Intersect(surface->Bounds()))
{
  UpdateSolid();
}

uint32 Painter::Compose(uint32 dst, int32 x, int32 y) const
{
  if (fInvert)
    return pack(255 - channel(dst, 16), 255 - channel(dst, 8), 255 - channel(dst, 0));
  // The 8 by 8 pattern is anchored to the surface origin, not to the shape, so neighbouring fills
  // line up. Pixel (10, 3) tests bit 0x20 of row 3.
  bool high = fPattern.data[y & 7] & (0x80 >> (x & 7));
  uint32 src = pack_color(high ? fHigh : fLow);
  switch (fMode) {
    case B_OP_COPY:
      return src;
    case B_OP_OVER:
      // Unset pattern bits are transparent here, while B_OP_COPY paints them in the low colour.
      return high ? src : dst;
    case B_OP_ERASE:
      return high ? pack_color(fLow) : dst;
    case B_OP_INVERT:
      return high ? pack(255 - channel(dst, 16), 255 - channel(dst, 8), 255 - channel(dst, 0))
                  : dst;
    case B_OP_SELECT:
      return high && dst == pack_color(fHigh) ? pack_color(fLow) : dst;
    default:
      return Blend(dst, src, 255);
  }
}

// Arithmetic modes and partial coverage: the source mixed into dst.
uint32 Painter::Blend(uint32 dst, uint32 src, uint8 coverage) const
{
  uint32 full;
  switch (fMode) {
    case B_OP_ADD:
      full = per_channel(dst, src, [](int d, int s) { return d + s; });
      break;
    case B_OP_SUBTRACT:
      full = per_channel(dst, src, [](int d, int s) { return d - s; });
      break;
    case B_OP_BLEND:
      full = per_channel(dst, src, [](int d, int s) { return (d + s) / 2; });
      break;
    case B_OP_MIN:
      full = per_channel(dst, src, [](int d, int s) { return std::min(d, s); });
      break;
    case B_OP_MAX:
      full = per_channel(dst, src, [](int d, int s) { return std::max(d, s); });
      break;
    case B_OP_ALPHA: {
      // Taken from the high colour because packing drops alpha. With alpha 128, dst 0 and src 255
      // a channel becomes 128.
      int a = fHigh.alpha;
      full = per_channel(dst, src, [a](int d, int s) { return d + (s - d) * a / 255; });
      break;
    }
    default:
      full = src;
      break;
  }
  if (coverage == 255)
    return full;
  // Coverage is applied after the mode and moves dst part of the way to the full result; 0 leaves
  // dst as it is.
  int c = coverage;
  return per_channel(dst, full, [c](int d, int s) { return d + (s - d) * c / 255; });
}

// Plain fills (a solid pattern copied) are the common case: one colour.
void Painter::UpdateSolid()
{
  bool high = true;
  bool low = true;
  for (uint8 bits : fPattern.data) {
    high = high && bits == 0xff;
    low = low && bits == 0;
  }
  fSolid = 0;
  // In B_OP_OVER a pattern of zeros draws nothing, so only a fully set one counts as solid there.
  if (!fInvert && (fMode == B_OP_COPY || (fMode == B_OP_OVER && high)) && (high || low))
    fSolid = pack_color(high ? fHigh : fLow);
}

void Painter::Span(int32 y, int32 x0, int32 x1)
{
  // Also guards the row pointer below: a row inside fClipFrame is inside the surface.
  if (y < fClipFrame.top || y >= fClipFrame.bottom)
    return;
  uint32* row = fSurface->Pixels() + size_t(y) * fSurface->Width();
  // The clip rectangles are disjoint, so a span composes a pixel once. A second pass would undo an
  // inversion or blend twice.
  for (const IntRect& r : fClip.Rects()) {
    if (y < r.top || y >= r.bottom)
      continue;
    int32 left = std::max({x0, r.left, 0});
    int32 right = std::min({x1, r.right, fSurface->Width()});
    if (fSolid != 0 && left < right)
      std::fill(row + left, row + right, fSolid);
    else
      for (int32 x = left; x < right; x++)
        row[x] = Compose(row[x], x, y);
    if (left < right)
      fTouched = fTouched.Union(IntRect{left, y, right, y + 1});
  }
}

void Painter::FillRect(const IntRect& rect)
{
  IntRect r = rect.Intersect(fClipFrame);
  for (int32 y = r.top; y < r.bottom; y++)
    Span(y, r.left, r.right);
}

void Painter::InvertRect(const IntRect& rect)
{
  fInvert = true;
  // Clears fSolid, which would otherwise make Span paint a colour instead of inverting; the second
  // call restores it.
  UpdateSolid();
  FillRect(rect);
  fInvert = false;
  UpdateSolid();
}

// Fills the pixels whose centres lie inside (or on the edge of) a convex
// polygon. Doubles and clamping keep far-away corners exact and in range.
void Painter::FillConvex(const BPoint* points, int32 count)
{
  // NaN or infinity would spoil the conversions to int32 below, so the whole shape is dropped.
  for (int32 i = 0; i < count; i++) {
    if (!finite(points[i]))
      return;
  }
  double top = points[0].y;
  double bottom = points[0].y;
  for (int32 i = 1; i < count; i++) {
    top = std::min(top, double(points[i].y));
    bottom = std::max(bottom, double(points[i].y));
  }
  // Pixel centres sit on whole y, so the first row is rounded up and the last one down; both are
  // included.
  int32 y0 = int32(std::max(std::ceil(top - kEdge), double(fClipFrame.top)));
  int32 y1 = int32(std::min(std::floor(bottom + kEdge), double(fClipFrame.bottom - 1)));
  for (int32 y = y0; y <= y1; y++) {
    // Starts as an empty interval and widens with the edges that meet the row. For (0, 0), (4, 0),
    // (0, 4), row 1 finds x = 0 and x = 3 and fills four pixels.
    double left = 1e300;
    double right = -1e300;
    for (int32 i = 0; i < count; i++) {
      double ax = points[i].x;
      double ay = points[i].y;
      double bx = points[(i + 1) % count].x;
      double by = points[(i + 1) % count].y;
      // A level edge would divide by nearly zero below. On its own row it contributes both ends.
      if (std::fabs(ay - by) < kEdge) {
        if (std::fabs(ay - y) <= kEdge) {
          left = std::min({left, ax, bx});
          right = std::max({right, ax, bx});
        }
        continue;
      }
      double t = (y - ay) / (by - ay);
      if (t < -kEdge || t > 1 + kEdge)
        continue;
      double x = ax + std::clamp(t, 0.0, 1.0) * (bx - ax);
      left = std::min(left, x);
      right = std::max(right, x);
    }
    if (left > right)
      continue;
    // One pixel beyond the clip frame is enough: a span wholly outside stays outside, and the
    // values fit int32.
    double lo = fClipFrame.left - 1.0;
    double hi = fClipFrame.right + 1.0;
    Span(y, int32(std::clamp(std::ceil(left - kEdge), lo, hi)),
         int32(std::clamp(std::floor(right + kEdge), lo, hi)) + 1);
  }
}

void Painter::FillTriangle(BPoint a, BPoint b, BPoint c)
{
  BPoint points[3] = {a, b, c};
  FillConvex(points, 3);
}

void Painter::StrokeLine(BPoint a, BPoint b, float penSize)
{
  if (!finite(a) || !finite(b))
    return;
  if (penSize > 1.5f) {
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    float length = std::sqrt(dx * dx + dy * dy);
    // No direction can be taken from a zero length, so a square dot is drawn: pen 3 at (10, 10)
    // covers pixels 9 to 11 both ways.
    if (length < kEdge) {
      float h = penSize / 2;
      FillRect(to_pixels(BRect(a.x - h + 0.5f, a.y - h + 0.5f, a.x + h - 0.5f, a.y + h - 0.5f)));
      return;
    }
    // The normal, scaled to half the pen. From (0, 0) to (10, 0) with pen 4 it is (0, 2), so the
    // corners lie at y = 2 and y = -2. The ends are cut square at a and b.
    float nx = -dy / length * penSize / 2;
    float ny = dx / length * penSize / 2;
    BPoint quad[4] = {BPoint(a.x + nx, a.y + ny), BPoint(b.x + nx, b.y + ny),
                      BPoint(b.x - nx, b.y - ny), BPoint(a.x - nx, a.y - ny)};
    FillConvex(quad, 4);
    return;
  }
  if (!ClipLine(&a, &b))
    return;
  // Bresenham over the rounded end points, both included.
  int32 x0 = int32(std::floor(a.x + 0.5f));
  int32 y0 = int32(std::floor(a.y + 0.5f));
  int32 x1 = int32(std::floor(b.x + 0.5f));
  int32 y1 = int32(std::floor(b.y + 0.5f));
  int32 dx = std::abs(x1 - x0);
  // Kept negative, so that one error term serves both tests in the loop.
  int32 dy = -std::abs(y1 - y0);
  int32 sx = x0 < x1 ? 1 : -1;
  int32 sy = y0 < y1 ? 1 : -1;
  int32 error = dx + dy;
  while (true) {
    Span(y0, x0, x0 + 1);
    if (x0 == x1 && y0 == y1)
      break;
    // Taken before either step changes error, so one turn can move both ways. (0, 0) to (4, 2)
    // draws (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
    int32 e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

// Cuts a line to the clip frame (with a margin, so that the pixels chosen
// inside do not change), so that far-away end points cost nothing.
bool Painter::ClipLine(BPoint* a, BPoint* b) const
{
  double left = fClipFrame.left - 2.0;
  double top = fClipFrame.top - 2.0;
  double right = fClipFrame.right + 2.0;
  double bottom = fClipFrame.bottom + 2.0;
  double t0 = 0;
  double t1 = 1;
  double dx = double(b->x) - a->x;
  double dy = double(b->y) - a->y;
  // One entry per side, in the order left, right, top, bottom. The point at t is within a side
  // while t * p <= q.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a->x - left, right - a->x, a->y - top, bottom - a->y};
  for (int i = 0; i < 4; i++) {
    // The line runs parallel to this side, so it is either wholly outside or not limited by it.
    if (p[i] == 0) {
      if (q[i] < 0)
        return false;
      continue;
    }
    double t = q[i] / p[i];
    // A negative p enters at t, a positive one leaves. With the frame's left at 0, a line from x =
    // -12 to 8 gives -10 / -20, so t0 is 0.5 and the line starts at x = -2.
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  if (t0 > t1)
    return false;
  // Held in a local because *b is computed from the old *a.
  BPoint start(float(a->x + t0 * dx), float(a->y + t0 * dy));
  *b = BPoint(float(a->x + t1 * dx), float(a->y + t1 * dy));
  *a = start;
  return true;
}

int32 Painter::ClampX(double x) const
{
  return int32(std::clamp(x, fClipFrame.left - 1.0, fClipFrame.right + 1.0));
}

void Painter::FillEllipse(BRect rect)
{
  if (!finite(rect) || !rect.IsValid())
    return;
  float cx = (rect.left + rect.right) / 2;
  float cy = (rect.top + rect.bottom) / 2;
  // Half a pixel is added because the edges are pixel centres: BRect(0, 0, 9, 9) has centre 4.5
  // and radius 5. In row 0, t is -0.9 and half about 2.18, which fills pixels 3 to 6.
  float rx = rect.Width() / 2 + 0.5f;
  float ry = rect.Height() / 2 + 0.5f;
  if (rx <= 0 || ry <= 0)
    return;
  // The limits of y0 and y1 differ by one, so an ellipse wholly above or below the frame gives y0
  // > y1 and no rows.
  int32 y0 = row_at(std::ceil(rect.top - kEdge), fClipFrame.top, fClipFrame.bottom);
  int32 y1 = row_at(std::floor(rect.bottom + kEdge), fClipFrame.top - 1, fClipFrame.bottom - 1);
  for (int32 y = y0; y <= y1; y++) {
    float t = (y - cy) / ry;
    float half = rx * std::sqrt(std::max(0.0f, 1 - t * t));
    Span(y, ClampX(std::ceil(cx - half)), ClampX(std::floor(cx + half)) + 1);
  }
}

void Painter::StrokeEllipse(BRect rect, float penSize)
{
  if (!finite(rect) || !rect.IsValid())
    return;
  float width = std::max(penSize, 1.0f);
  float cx = (rect.left + rect.right) / 2;
  float cy = (rect.top + rect.bottom) / 2;
  float rx = rect.Width() / 2 + 0.5f;
  float ry = rect.Height() / 2 + 0.5f;
  float irx = rx - width;
  float iry = ry - width;
  int32 y0 = row_at(std::ceil(rect.top - kEdge), fClipFrame.top, fClipFrame.bottom);
  int32 y1 = row_at(std::floor(rect.bottom + kEdge), fClipFrame.top - 1, fClipFrame.bottom - 1);
  for (int32 y = y0; y <= y1; y++) {
    float t = (y - cy) / ry;
    float outer = rx * std::sqrt(std::max(0.0f, 1 - t * t));
    int32 left = ClampX(std::ceil(cx - outer));
    int32 right = ClampX(std::floor(cx + outer)) + 1;
    // The 2 stands for "no hole" and sends the row to the full span below.
    float it = iry > 0 ? (y - cy) / iry : 2;
    if (irx <= 0 || std::fabs(it) >= 1) {
      Span(y, left, right);
      continue;
    }
    float inner = irx * std::sqrt(1 - it * it);
    // Leaves at least one pixel of outline on each side, even where rounding puts the inner and
    // outer edges in the same column.
    int32 innerLeft = std::max(ClampX(std::ceil(cx - inner)), left + 1);
    int32 innerRight = std::min(ClampX(std::floor(cx + inner)) + 1, right - 1);
    Span(y, left, innerLeft);
    Span(y, innerRight, right);
  }
}

void Painter::FillCoverage(const uint8* mask, int32 pitch, int32 width, int32 height, int32 x,
                           int32 y)
{
  // Text: copy mode blends the high colour with the low one (the background
  // the caller promises), the other modes with what is there.
  uint32 high = pack_color(fHigh);
  uint32 low = pack_color(fLow);
  for (const IntRect& r : fClip.Rects()) {
    IntRect area = IntRect{x, y, x + width, y + height}.Intersect(r).Intersect(fSurface->Bounds());
    for (int32 py = area.top; py < area.bottom; py++) {
      uint32* row = fSurface->Pixels() + size_t(py) * fSurface->Width();
      // Shifted by -x so that surface columns index the mask directly: with x = 20, column 23
      // reads mask column 3.
      const uint8* coverage = mask + size_t(py - y) * pitch - x;
      for (int32 px = area.left; px < area.right; px++) {
        uint8 c = coverage[px];
        // Uncovered pixels keep what is there, in copy mode too.
        if (c == 0)
          continue;
        // Does not read the old pixel: with low 255, high 0 and c = 128 a channel becomes 127.
        if (fMode == B_OP_COPY)
          row[px] = per_channel(low, high, [c](int d, int s) { return d + (s - d) * c / 255; });
        else if (fMode == B_OP_OVER || fMode == B_OP_ERASE || fMode == B_OP_INVERT
                 || fMode == B_OP_SELECT)
          row[px] = per_channel(row[px], high, [c](int d, int s) { return d + (s - d) * c / 255; });
        else
          row[px] = Blend(row[px], high, c);
      }
    }
    // The whole clipped mask area counts as touched, even where coverage is zero.
    if (!area.IsEmpty())
      fTouched = fTouched.Union(area);
  }
}

}  // namespace platform
