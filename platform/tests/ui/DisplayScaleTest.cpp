// The display scale: what the desktop asks for, and windows drawn that many
// times larger in the same layout.
#include "TestWindow.h"

#include "platform/display/DisplayScale.h"

#include <algorithm>

namespace {

const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kBlack = make_color(0, 0, 0);
const rgb_color kRed = make_color(255, 0, 0);

class PaintView : public BView {
public:
  PaintView(BRect frame, std::function<void(BView*)> paint)
      : BView(frame, "paint", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), fPaint(std::move(paint))
  {
    SetViewColor(kWhite);
  }
  void Draw(BRect update) override
  {
    updates.push_back(update);
    fPaint(this);
  }
  std::vector<BRect> updates;

private:
  std::function<void(BView*)> fPaint;
};

// The window as a test at that scale draws it, and the view in it.
struct Scaled {
  explicit Scaled(int32 scale, std::function<void(BView*)> paint)
  {
    platform::set_display_scale(scale);
    window = std::make_unique<TestWindow>();
    window->Locked([&] {
      view = new PaintView(BRect(10, 10, 89, 49), std::move(paint));
      window->window->AddChild(view);
    });
    image = window->Pixels();
  }
  ~Scaled() { platform::set_display_scale(1); }

  std::unique_ptr<TestWindow> window;
  PaintView* view = nullptr;
  platform::headless::Image image;
};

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

TEST(DisplayScale, TheDesktopsWordInOrder)
{
  const struct {
    const char* velurn;
    const char* gdk;
    const char* resources;
    int32 scale;
  } cases[] = {
      {nullptr, nullptr, "", 1},
      {"2", "3", "Xft.dpi:\t288\n", 2},
      {nullptr, "3", "Xft.dpi:\t96\n", 3},
      {nullptr, nullptr, "Xcursor.size:\t24\nXft.dpi:\t192\n", 2},
      {nullptr, nullptr, "Xft.dpi:\t144\n", 2},
      {nullptr, nullptr, "Xft.dpi:\t120\n", 1},
      {nullptr, nullptr, "Xft.dpi:\t9600\n", 1},
      {nullptr, nullptr, "Xft.dpi:\tlots\n", 1},
      {nullptr, nullptr, "MyXft.dpi:\t192\n", 1},
      {"0", "1.5", "Xft.dpi:\t192\n", 2},
      {"9", nullptr, "", 1},
      {"2x", "", "", 1},
      {"", "4", "", 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::scale_from(c.velurn, c.gdk, c.resources), c.scale)
        << (c.velurn ? c.velurn : "-") << " " << (c.gdk ? c.gdk : "-") << " " << c.resources;
}

TEST(DisplayScale, AWindowAtTwoIsTheSameLayoutInFourTimesThePixels)
{
  auto paint = [](BView* v) {
    v->SetHighColor(kRed);
    v->FillRect(BRect(0, 0, 9, 4));
    v->SetHighColor(kBlack);
    v->StrokeLine(BPoint(20, 0), BPoint(29, 0));
    v->DrawString("Hello", BPoint(2, 30));
  };
  Scaled one(1, paint);
  BRect frame;
  one.window->Locked([&] { frame = one.window->window->Frame(); });
  int32 darkAtOne = dark(one.image);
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
  EXPECT_PIXEL(image, 39, 29, kRed);
  EXPECT_PIXEL(image, 40, 29, kWhite);
  // The line is two pixels thick.
  EXPECT_PIXEL(image, 60, 20, kBlack);
  EXPECT_PIXEL(image, 60, 21, kBlack);
  EXPECT_PIXEL(image, 60, 22, kWhite);
  // The line and the text cover four times the pixels.
  int32 darkAtTwo = dark(image);
  EXPECT_GT(darkAtTwo, 3 * darkAtOne) << darkAtOne;
  EXPECT_LT(darkAtTwo, 5 * darkAtOne) << darkAtOne;
}

TEST(DisplayScale, AnInvalidatedRectIsRedrawnAsTheViewSeesIt)
{
  Scaled two(2, [](BView*) {});
  two.window->Locked([&] {
    two.view->updates.clear();
    two.view->Invalidate(BRect(5, 6, 14, 16));
  });
  two.window->Pixels();
  two.window->Locked([&] {
    ASSERT_EQ(two.view->updates.size(), 1u);
    EXPECT_EQ(two.view->updates[0], BRect(5, 6, 14, 16));
  });
}
