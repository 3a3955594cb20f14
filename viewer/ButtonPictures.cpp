/*
 * Draws small button faces and keeps each as a recorded picture. For each index, Record opens a
 * picture on the context view, paints the face, lays the glyph over it and stores the result in
 * the set. The glyph's square is worked out from the face's rectangle, so the shapes follow its
 * size.
 */
#include "viewer/ButtonPictures.h"

#include "platform/interface/Picture.h"
#include "platform/interface/View.h"

#include <algorithm>
#include <cmath>

namespace {

const BRect kFace(0, 0, 19, 15);

void line(BView* v, float x0, float y0, float x1, float y1)
{
  v->StrokeLine(BPoint(x0, y0), BPoint(x1, y1));
}

void draw_face(BView* v, BRect r)
{
  float l = r.left, t = r.top, rr = r.right, b = r.bottom;
  v->SetHighColor(255, 255, 255);
  v->FillRect(r);
  v->SetHighColor(88, 88, 88);
  // The edges stop one pixel short of the corners, which keep the white fill and look rounded.
  line(v, l + 1, t, rr - 1, t);
  line(v, l + 1, b, rr - 1, b);
  line(v, l, t + 1, l, b - 1);
  line(v, rr, t + 1, rr, b - 1);
  v->SetHighColor(235, 235, 235);
  v->FillRect(BRect(l + 4, t + 4, rr - 3, b - 3));
  v->SetHighColor(184, 184, 184);
  line(v, rr - 2, t + 3, rr - 2, b - 2);
  line(v, l + 3, b - 2, rr - 2, b - 2);
  v->SetHighColor(144, 144, 144);
  line(v, rr - 1, t + 2, rr - 1, b - 1);
  line(v, l + 2, b - 1, rr - 1, b - 1);
}

// The centred square inside the middle half of the face, on whole pixels.
BRect glyph_square(BRect r)
{
  // For the 19 by 15 face this leaves 9.5 by 7.5, then a centred square of 7.5 at (5.75, 3.75);
  // rounding gives (5, 3) to (13, 11).
  BRect g = r.InsetByCopy(r.Width() / 4, r.Height() / 4);
  float side = std::min(g.Width(), g.Height());
  g.InsetBy((g.Width() - side) / 2, (g.Height() - side) / 2);
  float left = std::floor(g.left);
  float top = std::floor(g.top);
  float width = std::ceil(g.Width());
  return BRect(left, top, left + width, top + width);
}

// Inset by a fraction of its size, and square again.
BRect squared_inset(BRect g, float fraction)
{
  BRect s = g.InsetByCopy(g.Width() * fraction, g.Height() * fraction);
  s.bottom = s.top + s.Width();
  return s;
}

void draw_glyph(BView* v, BRect g, int32 glyph)
{
  switch (glyph) {
    case ButtonPictures::kPlay: {
      // With a square from (5, 3) to (13, 11), u is 2 and the triangle's points are (7.5, 3),
      // (11.5, 7) and (7.5, 11).
      float x0 = std::round(g.left);
      float u = std::round(g.Width() / 4);
      v->FillTriangle(BPoint(x0 + u + 0.5f, g.top), BPoint(x0 + 3 * u + 0.5f, g.top + 2 * u),
                      BPoint(x0 + u + 0.5f, g.top + 4 * u));
      break;
    }
    case ButtonPictures::kStop:
      v->FillRect(squared_inset(g, 0.2f));
      break;
    case ButtonPictures::kPause: {
      BRect s = squared_inset(g, 0.1f);
      float q = s.IntegerWidth() / 4.0f;
      v->FillRect(BRect(s.left, s.top, s.left + q, s.bottom));
      v->FillRect(BRect(s.right - q, s.top, s.right, s.bottom));
      break;
    }
    default: {
      BRect s = squared_inset(g, 0.1f);
      v->SetPenSize(0.33f * s.Width());
      v->StrokeLine(s.LeftTop(), s.RightBottom());
      v->StrokeLine(s.RightTop(), s.LeftBottom());
      v->SetPenSize(1);
      break;
    }
  }
}

}  // namespace

void ButtonPictures::Record(BView* context, Set& pictures)
{
  for (int32 i = 0; i < kCount; i++) {
    context->PushState();
    context->BeginPicture(new BPicture);
    context->SetPenSize(1);
    draw_face(context, kFace);
    // Set after draw_face, which leaves its last grey as the high colour. Indexes from kDisabled
    // on repeat the same glyphs in grey, hence the modulo below.
    if (i < kDisabled)
      context->SetHighColor(0, 0, 0);
    else
      context->SetHighColor(180, 180, 180);
    draw_glyph(context, glyph_square(kFace), i % kDisabled);
    pictures[i].reset(context->EndPicture());
    context->PopState();
  }
}
