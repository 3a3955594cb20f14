/*
 * Checks drawing by the pixels it leaves in a test window. A test hands a lambda to paint(), which
 * runs it as the Draw of a PaintView and returns the window's image; Scaled does the same at a
 * chosen display scale and keeps the window, so a test can ask it more. Probes use window
 * coordinates: view point (x, y) is image pixel (x + 10, y + 10) for the helpers' view, and twice
 * that at scale 2.
 */
#include "TestWindow.h"

#include "platform/display/DisplayScale.h"
#include "platform/interface/Picture.h"
#include "platform/interface/StringView.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kBlack = make_color(0, 0, 0);
const rgb_color kGrey = make_color(100, 100, 100);
const rgb_color kRed = make_color(255, 0, 0);

// A view that draws whatever the test gives it.
class PaintView : public BView {
public:
  PaintView(BRect frame, std::function<void(BView*)> paint)
      : BView(frame, "paint", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), fPaint(std::move(paint))
  {
  }
  void Draw(BRect update) override
  {
    updates.push_back(update);
    fPaint(this);
  }
  // The rectangles each Draw was asked for.
  std::vector<BRect> updates;

private:
  std::function<void(BView*)> fPaint;
};

// Returns the whole window, so a test can also probe just outside the 80 x 40 view. The window is
// gone on return, so f may capture the caller's locals by reference.
platform::headless::Image paint(std::function<void(BView*)> f, rgb_color background = kWhite)
{
  TestWindow w;
  w.Locked([&] {
    BView* view = new PaintView(BRect(10, 10, 89, 49), f);
    view->SetViewColor(background);
    w.window->AddChild(view);
  });
  return w.Pixels();
}

// The window as a test at that scale draws it, and the view in it.
struct Scaled {
  explicit Scaled(int32 scale, std::function<void(BView*)> paint)
  {
    // The scale is shared by the whole process and is set first, so that the window is made at it.
    platform::set_display_scale(scale);
    window = std::make_unique<TestWindow>();
    window->Locked([&] {
      view = new PaintView(BRect(10, 10, 89, 49), std::move(paint));
      view->SetViewColor(kWhite);
      window->window->AddChild(view);
    });
    image = window->Pixels();
  }
  // Later tests expect scale 1. This body runs before the members are destroyed, so a window still
  // open closes after the change.
  ~Scaled() { platform::set_display_scale(1); }

  std::unique_ptr<TestWindow> window;
  PaintView* view = nullptr;
  platform::headless::Image image;
};

// Black and the darker half of smoothed text edges count as dark; kRed does not, its red being
// 255.
int32 dark(const platform::headless::Image& image)
{
  int32 n = 0;
  for (int32 y = 0; y < image.height; y++)
    for (int32 x = 0; x < image.width; x++)
      n += image.At(x, y).red < 128;
  return n;
}

int32 count(const platform::headless::Image& image, rgb_color colour)
{
  int32 n = 0;
  for (int32 y = 0; y < image.height; y++)
    for (int32 x = 0; x < image.width; x++)
      n += same_color(image.At(x, y), colour);
  return n;
}

}  // namespace

TEST(Drawing, RectEdgesAreInclusive)
{
  auto image = paint([](BView* v) {
    v->SetHighColor(kBlack);
    // Both edges belong to a BRect, so this is 20 x 16 pixels, from (10, 10) to (29, 25) in the
    // window.
    v->FillRect(BRect(0, 0, 19, 15));
  });
  // The view sits at (10, 10) in the window.
  EXPECT_PIXEL(image, 10, 10, kBlack);
  EXPECT_PIXEL(image, 29, 25, kBlack);
  EXPECT_PIXEL(image, 30, 25, kWhite);
  EXPECT_PIXEL(image, 29, 26, kWhite);
  EXPECT_PIXEL(image, 9, 10, make_color(255, 255, 255));
  // Counting over the whole window finds stray black that the corner probes would miss.
  int covered = 0;
  for (int y = 0; y < image.height; y++)
    for (int x = 0; x < image.width; x++)
      covered += same_color(image.At(x, y), kBlack);
  EXPECT_EQ(covered, 20 * 16);
}

TEST(Drawing, StrokesCoverTheirEndsAndOnlyTheOutline)
{
  auto image = paint([](BView* v) {
    v->SetHighColor(kBlack);
    // From 0 to 5 is six pixels, 10 to 15 in the window, so 16 is the first white one.
    v->StrokeLine(BPoint(0, 0), BPoint(5, 0));
    v->StrokeRect(BRect(10, 10, 14, 13));
    v->SetPenSize(3);
    v->StrokeLine(BPoint(30, 20), BPoint(40, 20));
  });
  EXPECT_PIXEL(image, 10, 10, kBlack);
  EXPECT_PIXEL(image, 15, 10, kBlack);
  EXPECT_PIXEL(image, 16, 10, kWhite);
  EXPECT_PIXEL(image, 20, 20, kBlack);
  EXPECT_PIXEL(image, 24, 23, kBlack);
  // The view's (12, 11), inside the outline.
  EXPECT_PIXEL(image, 22, 21, kWhite);
  // Pen size 3: one row above and below the line.
  EXPECT_PIXEL(image, 45, 29, kBlack);
  EXPECT_PIXEL(image, 45, 30, kBlack);
  EXPECT_PIXEL(image, 45, 31, kBlack);
  EXPECT_PIXEL(image, 45, 33, kWhite);
}

TEST(Drawing, FarAwayEndPointsDrawOnlyWhatIsVisible)
{
  auto image = paint([](BView* v) {
    v->SetHighColor(kBlack);
    v->StrokeLine(BPoint(-1e7f, 5), BPoint(1e7f, 5));
    // 3e9 does not fit an int32, which ends at 2147483647, so converting it before clipping would
    // be undefined.
    v->StrokeLine(BPoint(30, -3e9f), BPoint(30, 3e9f));
    // The top edge lies on the view's last row, 39, and the rest falls below, so one row is all
    // that can show.
    v->FillTriangle(BPoint(-1e9f, 39), BPoint(1e9f, 39), BPoint(0, 1e9f));
    const float nan = std::nanf("");
    v->FillTriangle(BPoint(nan, 0), BPoint(1, 1), BPoint(0, 1));
    // Drawn at its huge extent this would blacken the view, and the probe at (41, 20) would not be
    // white.
    v->FillEllipse(BRect(-1e30f, -1e30f, 1e30f, nan));
    v->StrokeLine(BPoint(nan, nan), BPoint(3, 3));
  });
  EXPECT_PIXEL(image, 10, 15, kBlack);
  EXPECT_PIXEL(image, 89, 15, kBlack);
  // One pixel left of the view: the long line is clipped to the view, not to the window.
  EXPECT_PIXEL(image, 9, 15, kWhite);
  EXPECT_PIXEL(image, 40, 10, kBlack);
  EXPECT_PIXEL(image, 40, 49, kBlack);
  EXPECT_PIXEL(image, 41, 20, kWhite);
}

TEST(Drawing, ModesCombineWithWhatIsThere)
{
  struct Case {
    const char* name;
    drawing_mode mode;
    pattern p;
    rgb_color high;
    rgb_color atSetBit;
    rgb_color atClearBit;
  };
  // Over the grey of 100, subtract gives 100 - 80 = 20, and add gives 200 + 100 held at 255, 10 +
  // 100 = 110 and 0 + 100 = 100. At a clear bit copy writes the low colour, while over leaves the
  // grey. The solid pattern has no clear bits, so its two expected colours are equal.
  const Case cases[] = {
      {"copy", B_OP_COPY, B_MIXED_COLORS, kBlack, kBlack, kRed},
      {"over", B_OP_OVER, B_MIXED_COLORS, kBlack, kBlack, kGrey},
      {"subtract", B_OP_SUBTRACT, B_SOLID_HIGH, make_color(80, 80, 80), make_color(20, 20, 20),
       make_color(20, 20, 20)},
      {"add", B_OP_ADD, B_SOLID_HIGH, make_color(200, 10, 0), make_color(255, 110, 100),
       make_color(255, 110, 100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = paint(
        [&c](BView* v) {
          v->SetHighColor(c.high);
          v->SetLowColor(kRed);
          v->SetDrawingMode(c.mode);
          v->FillRect(BRect(0, 0, 7, 7), c.p);
        },
        kGrey);
    // B_MIXED_COLORS sets the bit of (0, 0) and clears that of (1, 0).
    EXPECT_PIXEL(image, 10, 10, c.atSetBit);
    EXPECT_PIXEL(image, 11, 10, c.atClearBit);
    // The first pixel right of the square, which is 8 wide, keeps the background in each mode.
    EXPECT_PIXEL(image, 18, 10, kGrey);
  }
}

TEST(Drawing, TrianglesIncludeTheirCorners)
{
  auto image = paint([](BView* v) {
    v->SetHighColor(kBlack);
    v->FillTriangle(BPoint(0, 0), BPoint(10, 0), BPoint(0, 10));
  });
  EXPECT_PIXEL(image, 10, 10, kBlack);
  EXPECT_PIXEL(image, 20, 10, kBlack);
  EXPECT_PIXEL(image, 10, 20, kBlack);
  // The slanted side is where x + y = 10 in the view. This is (3, 3), sum 6 and inside; (17, 17)
  // is (7, 7), sum 14 and outside.
  EXPECT_PIXEL(image, 13, 13, kBlack);
  EXPECT_PIXEL(image, 17, 17, kWhite);
  EXPECT_PIXEL(image, 21, 10, kWhite);

  auto outline = paint([](BView* v) {
    v->SetHighColor(kBlack);
    v->StrokeTriangle(BPoint(0, 0), BPoint(10, 0), BPoint(0, 10));
  });
  EXPECT_PIXEL(outline, 10, 10, kBlack);
  EXPECT_PIXEL(outline, 20, 10, kBlack);
  // The view's (5, 5), right on the slanted side; (13, 13) is inside and stays empty.
  EXPECT_PIXEL(outline, 15, 15, kBlack);
  EXPECT_PIXEL(outline, 13, 13, kWhite);
}

TEST(Drawing, ParentsDoNotPaintOverChildren)
{
  TestWindow w;
  w.Locked([&] {
    BView* parent = new PaintView(BRect(0, 0, 59, 39), [](BView* v) {
      v->SetHighColor(kBlack);
      v->FillRect(v->Bounds());
    });
    BView* child = new BView(BRect(10, 10, 19, 19), "child", B_FOLLOW_NONE, 0);
    child->SetViewColor(kRed);
    // Reaches to (99, 99) though the parent ends at (59, 39), so only its top left 10 x 10 pixels
    // can show.
    BView* clipped = new BView(BRect(50, 30, 99, 99), "clipped", B_FOLLOW_NONE, 0);
    clipped->SetViewColor(kGrey);
    w.window->AddChild(parent);
    parent->AddChild(child);
    parent->AddChild(clipped);
  });
  auto image = w.Pixels();
  EXPECT_PIXEL(image, 5, 5, kBlack);
  EXPECT_PIXEL(image, 15, 15, kRed);
  EXPECT_PIXEL(image, 55, 35, kGrey);
  // Within the clipped child's own frame but beyond the parent, so the window's white remains.
  EXPECT_PIXEL(image, 65, 35, kWhite);
  // Drawing outside Draw keeps to the same rules.
  w.Locked([&] {
    // PaintView gives itself the name "paint", so this finds the parent.
    BView* parent = w.window->FindView("paint");
    parent->SetHighColor(kWhite);
    parent->FillRect(parent->Bounds());
  });
  image = platform::headless::Capture(w.window);
  EXPECT_PIXEL(image, 5, 5, kWhite);
  EXPECT_PIXEL(image, 15, 15, kRed);
}

TEST(Drawing, PicturesRecordWithoutDrawingAndReplayAtAPoint)
{
  BPicture picture;
  auto image = paint([&picture](BView* v) {
    v->SetHighColor(kGrey);
    v->BeginPicture(&picture);
    v->SetHighColor(kBlack);
    v->FillRect(BRect(0, 0, 3, 3));
    v->SetPenSize(2);
    v->EndPicture();
    // State set while recording stays on the view: the high colour is now black, not grey. Red and
    // pen size 1 are set next, differing from the picture's black and 2, so a leak from the replay
    // would be noticed.
    EXPECT_EQ(v->HighColor(), kBlack);
    v->SetHighColor(kRed);
    v->SetPenSize(1);
    v->DrawPicture(&picture, BPoint(20, 5));
    // State set inside the picture does not leak out of the replay.
    EXPECT_EQ(v->HighColor(), kRed);
    EXPECT_EQ(v->PenSize(), 1.0f);
  });
  EXPECT_GT(picture.CountOps(), 0);
  EXPECT_PIXEL(image, 10, 10, kWhite);
  // The square's corner (0, 0) moves by (20, 5), to (30, 15) in the window, and its far corner (3,
  // 3) to (33, 18). Black, not red, shows that the recorded colour is replayed too.
  EXPECT_PIXEL(image, 30, 15, kBlack);
  EXPECT_PIXEL(image, 33, 18, kBlack);
  EXPECT_PIXEL(image, 34, 18, kWhite);
}

TEST(Drawing, TextWidthAddsUpAndInkStaysInItsBox)
{
  BFont font;
  font_family family;
  font.GetFamilyAndStyle(&family, nullptr);
  EXPECT_STREQ(family, "DejaVu Sans");
  EXPECT_EQ(font.Size(), be_plain_font->Size());
  float whole = font.StringWidth("9 h 99 min 99 s");
  EXPECT_GT(whole, 40);
  EXPECT_LT(whole, 150);
  EXPECT_NEAR(font.StringWidth("ab"), font.StringWidth("a") + font.StringWidth("b"), 0.01);
  EXPECT_EQ(font.StringWidth(""), 0);
  BFont big(font);
  big.SetSize(20);
  // Expecting double the width presumes a plain font of about size 10; the 3 pixels allow for
  // widths that do not grow exactly with the size.
  EXPECT_NEAR(big.StringWidth("Velurn"), 2 * font.StringWidth("Velurn"), 3);
  font_height height;
  font.GetHeight(&height);
  EXPECT_GT(height.ascent, height.descent);

  const BPoint baseline(5, 20);
  auto image = paint([&](BView* v) {
    v->SetHighColor(kBlack);
    v->SetLowColor(kWhite);
    v->DrawString("Hello", baseline);
    EXPECT_NEAR(v->PenLocation().x, baseline.x + v->StringWidth("Hello"), 0.01);
  });
  int ink = 0;
  for (int y = 0; y < image.height; y++) {
    for (int x = 0; x < image.width; x++) {
      // Faint edge pixels are not ink, so smoothing may spill a little outside the box.
      if (image.At(x, y).red > 128)
        continue;
      ink++;
      EXPECT_GE(x, 10 + baseline.x - 1);
      EXPECT_LE(x, 10 + baseline.x + font.StringWidth("Hello") + 1);
      EXPECT_GE(y, 10 + baseline.y - std::ceil(height.ascent));
      EXPECT_LE(y, 10 + baseline.y + std::ceil(height.descent));
    }
  }
  // Without this the bounds above would hold for an image with no text at all.
  EXPECT_GT(ink, 20);
  // "H" rests on the baseline row.
  bool onBaseline = false;
  // Row 30 is the baseline, 10 + 20, and the columns start at the text's origin, 10 + 5.
  for (int x = 15; x < 25; x++)
    onBaseline = onBaseline || image.At(x, 30).red < 128;
  EXPECT_TRUE(onBaseline);
}

TEST(Drawing, AStringViewDrawsItsTextAligned)
{
  TestWindow w;
  BStringView* label = nullptr;
  w.Locked([&] {
    BView* panel = new BView(w.window->Bounds(), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
    panel->SetViewColor(200, 200, 200);
    w.window->AddChild(panel);
    label = new BStringView(BRect(10, 10, 89, 22), "label", "model.nff");
    label->SetAlignment(B_ALIGN_RIGHT);
    panel->AddChild(label);
  });
  auto image = w.Pixels();
  EXPECT_PIXEL(image, 12, 12, make_color(200, 200, 200));
  // Starting past both ends makes a label without ink fail: rightmost would stay at -1.
  int leftmost = image.width;
  int rightmost = -1;
  for (int y = 10; y <= 22; y++)
    for (int x = 10; x <= 89; x++)
      if (image.At(x, y).red < 100) {
        leftmost = std::min(leftmost, x);
        rightmost = std::max(rightmost, x);
      }
  // The label ends at column 89; up to 3 pixels may stay empty after the last letter.
  EXPECT_GE(rightmost, 86);
  EXPECT_LE(rightmost, 89);
  EXPECT_NEAR(rightmost - leftmost, be_plain_font->StringWidth("model.nff"), 3);
}

TEST(Drawing, AWindowAtScaleTwoIsTheSameLayoutInFourTimesThePixels)
{
  auto paint = [](BView* v) {
    v->SetHighColor(kRed);
    v->FillRect(BRect(0, 0, 9, 4));
    v->SetHighColor(kBlack);
    v->StrokeLine(BPoint(20, 0), BPoint(29, 0));
    v->DrawString("Hello", BPoint(2, 30));
    v->SetPenSize(3);
    v->StrokeRect(BRect(40, 10, 60, 30));
    v->SetPenSize(1);
  };
  Scaled one(1, paint);
  BRect frame;
  one.window->Locked([&] { frame = one.window->window->Frame(); });
  int32 darkAtOne = dark(one.image);
  // Closed before the next Scaled changes the shared scale; one.image is kept for the comparisons
  // below.
  one.window.reset();

  Scaled two(2, paint);
  two.window->Locked([&] {
    EXPECT_EQ(two.window->window->Frame(), frame) << "the layout is the same";
    EXPECT_EQ(two.view->Bounds(), BRect(0, 0, 79, 39));
  });
  const platform::headless::Image& image = two.image;
  EXPECT_EQ(image.width, 2 * (frame.IntegerWidth() + 1));
  EXPECT_EQ(image.height, 2 * (frame.IntegerHeight() + 1));
  // The rectangle covers its squares of 2 x 2, and nothing beyond.
  EXPECT_EQ(count(image, kRed), 4 * 10 * 5);
  EXPECT_PIXEL(image, 20, 20, kRed);
  // The view's last red pixel (9, 4) is (19, 14) in the window, which covers columns 38 to 39 and
  // rows 28 to 29.
  EXPECT_PIXEL(image, 39, 29, kRed);
  EXPECT_PIXEL(image, 40, 29, kWhite);
  // The line is two pixels thick.
  EXPECT_PIXEL(image, 60, 20, kBlack);
  EXPECT_PIXEL(image, 60, 21, kBlack);
  EXPECT_PIXEL(image, 60, 22, kWhite);
  // A wide pen is wide in the same measure: three pixels, six at two.
  auto band = [](const platform::headless::Image& at, int32 y, int32 from, int32 to) {
    int32 n = 0;
    for (int32 x = from; x < to; x++)
      n += same_color(at.At(x, y), kBlack);
    return n;
  };
  // Row 30 cuts the stroked rectangle halfway down. Its left side is at column 50, so the pen
  // covers 49 to 51; the range stops at 60, short of the right side at 70. At scale 2 all of these
  // double.
  EXPECT_EQ(band(one.image, 30, 45, 60), 3);
  EXPECT_EQ(band(image, 60, 90, 120), 6);
  // The lines and the text cover four times the pixels.
  int32 darkAtTwo = dark(image);
  // Four times is the aim, but smoothed letters do not grow exactly so, hence the range from 3 to
  // 5.
  EXPECT_GT(darkAtTwo, 3 * darkAtOne) << darkAtOne;
  EXPECT_LT(darkAtTwo, 5 * darkAtOne) << darkAtOne;
}

TEST(Drawing, AtScaleTwoAnInvalidatedRectIsRedrawnAsTheViewSeesIt)
{
  Scaled two(2, [](BView*) {});
  two.window->Locked([&] {
    // Forgets the Draw made while Scaled was built, so that only the one from Invalidate is
    // counted.
    two.view->updates.clear();
    two.view->Invalidate(BRect(5, 6, 14, 16));
  });
  two.window->Pixels();
  two.window->Locked([&] {
    // A failed ASSERT leaves the lambda, so updates[0] is never read from an empty vector.
    ASSERT_EQ(two.view->updates.size(), 1u);
    // In display pixels the rectangle covers columns 30 to 49 and rows 32 to 53; Draw must get it
    // back in view units, neither doubled nor grown by rounding.
    EXPECT_EQ(two.view->updates[0], BRect(5, 6, 14, 16));
  });
}
