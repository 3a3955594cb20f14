// The viewer on a desktop of scale 2: the layout of scale 1, every pixel of
// it four display pixels, the 3-D view drawn at the display's resolution.
#include "ViewerTesting.h"

#include "platform/display/DisplayScale.h"
#include "platform/interface/Window.h"
#include "viewer/FrameCountingView.h"
#include "viewer/VelurnAppli.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace platform::headless;

namespace {

const rgb_color kBackdrop = {10, 120, 30, 255};

class ScaleTest : public ViewerTest {
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    platform::set_display_scale(2);
    setenv("HOME", appDir.c_str(), 1);
  }
  void TearDown() override
  {
    ViewerTest::TearDown();
    platform::set_display_scale(1);
  }
};

}  // namespace

TEST_F(ScaleTest, TheWindowKeepsItsLayoutInTwiceThePixelsAndTheViewFillsItsShare)
{
  Launch([](VelurnAppli* viewer) { viewer->StartViewWith(false, &kBackdrop); });
  Drop({Sample("nff/lamp.nff")});
  ASSERT_TRUE(WaitForLoaded(1));
  BRect bounds;
  BRect view;
  InMain([&] {
    bounds = mainWindow->Bounds();
    view = mainWindow->FindView("openGLview")->Frame();
  });
  EXPECT_EQ(view, kViewFrame) << "the layout of scale 1";
  Image image = Redrawn();
  EXPECT_EQ(image.width, 2 * (bounds.IntegerWidth() + 1));
  EXPECT_EQ(image.height, 2 * (bounds.IntegerHeight() + 1));
  // The 3-D view's picture reaches each corner of its display pixels.
  for (BPoint corner : {view.LeftTop(), view.RightBottom() + BPoint(1, 1) - BPoint(0.5f, 0.5f)}) {
    int32 x = int32(corner.x * 2);
    int32 y = int32(corner.y * 2);
    EXPECT_TRUE(same_rgb(image.At(x, y), kBackdrop)) << x << ", " << y << ": " << image.At(x, y);
  }
  EXPECT_FALSE(same_rgb(image.At(int32(view.right * 2) + 2, int32(view.top * 2)), kBackdrop));

  // A saved picture is of the view's display pixels.
  Key(mainWindow, "s", B_CONTROL_KEY);
  ASSERT_TRUE(WaitForPrinted("Picture saved to "));
  fs::path picture = fs::directory_iterator(appDir + "/Pictures")->path();
  Image saved = read_png(picture.string());
  EXPECT_EQ(saved.width, 2 * (view.IntegerWidth() + 1));
  EXPECT_EQ(saved.height, 2 * (view.IntegerHeight() + 1));
}
