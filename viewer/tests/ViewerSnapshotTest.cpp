#include "ViewerTesting.h"

#include "platform/interface/Window.h"
#include "viewer/FrameCountingView.h"
#include "viewer/VelurnAppli.h"
#include "viewer/VelurnWindow.h"

#include <cstdlib>
#include <filesystem>

namespace {

// lamp.nff's "b 0.15 0.2 0.3".
const rgb_color kLampBackground = make_color(38, 51, 77);

entry_ref ref_of(const std::string& path)
{
  entry_ref ref;
  get_ref_for_path(path.c_str(), &ref);
  return ref;
}

// The window's thread lets go of the window and comes back late, as a busy
// one would: whatever it is to do next waits, everything else goes on.
std::function<void()> late(BWindow* window)
{
  return [window] {
    window->Unlock();
    snooze(400000);
    window->Lock();
  };
}

bool background_at_corners(const platform::headless::Image& image, BRect view)
{
  for (BPoint corner : {view.LeftTop(), view.RightTop(), view.LeftBottom(), view.RightBottom()}) {
    rgb_color c = image.At(int32(corner.x), int32(corner.y));
    if (std::abs(c.red - kLampBackground.red) > 1 || std::abs(c.green - kLampBackground.green) > 1
        || std::abs(c.blue - kLampBackground.blue) > 1)
      return false;
  }
  return true;
}

}  // namespace

// The size and the view mode apply before the picture can be taken, however
// late the window lays itself out or the view's GL surface follows its new
// size: the picture was of the built size (a window resized later, a view
// laid out later), or of a frame drawn at the old size.
TEST_F(ViewerTest, ASnapshotIsOfTheSizeAskedHoweverLateTheResizeArrives)
{
  struct Case {
    bool viewOnly;
    bool windowLate;
    bool surfaceLate;
  };
  // clang-format off
  const Case cases[] = {
      {true, true, false}, {true, false, true}, {true, true, true},
      {false, true, false}, {false, false, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "view only " << c.viewOnly << ", window late "
                                    << c.windowLate << ", surface late " << c.surfaceLate);
    std::string png = appDir + "/late.png";
    std::filesystem::remove(png);
    int status = RunToEnd([&](VelurnAppli* viewer) {
      VelurnWindow* window = viewer->MainWindow();
      ASSERT_TRUE(window->Lock());
      auto* view = dynamic_cast<FrameCountingView*>(window->FindView("openGLview"));
      if (c.windowLate)
        window->beforeLayOut = late(window);
      if (c.surfaceLate)
        view->beforeResize = late(window);
      window->Unlock();
      if (c.viewOnly)
        viewer->ShowViewOnly();
      viewer->SetViewSize(400, 300);
      viewer->OpenAtStart({ref_of(Sample("nff/lamp.nff"))}, false);
      viewer->SnapshotTo(png.c_str());
    });
    ASSERT_EQ(status, 0);
    platform::headless::Image image = read_png(png);
    BRect view = c.viewOnly ? BRect(0, 0, 399, 299) : BRect(90, 0, 489, 299);
    EXPECT_EQ(image.width, c.viewOnly ? 400 : 410 + 80);
    EXPECT_EQ(image.height, c.viewOnly ? 300 : 348 + 60);
    EXPECT_TRUE(background_at_corners(image, view));
  }
}

// The cube's front shows the image beside the file, lit: its red, green,
// blue and yellow quarters in place. Without the image the cube is drawn
// all the same, untextured.
TEST_F(ViewerTest, ASnapshotShowsTheModelsTexturesAndTheModelWithoutThem)
{
  std::string bare = appDir + "/bare";
  std::filesystem::create_directories(bare);
  std::filesystem::copy_file(Sample("lwo2/tiles.lwo"), bare + "/tiles.lwo");
  for (bool textured : {true, false}) {
    SCOPED_TRACE(textured ? "textured" : "image missing");
    std::string png = appDir + "/tiles.png";
    std::filesystem::remove(png);
    std::string model = textured ? Sample("lwo2/tiles.lwo") : bare + "/tiles.lwo";
    int status = RunToEnd([&](VelurnAppli* viewer) {
      viewer->ShowViewOnly();
      viewer->SetViewSize(256, 256);
      viewer->OpenAtStart({ref_of(model)}, false);
      viewer->SnapshotTo(png.c_str());
    });
    ASSERT_EQ(status, 0);
    platform::headless::Image image = read_png(png);
    ASSERT_EQ(image.width, 256);
    rgb_color quarters[4] = {image.At(75, 75), image.At(180, 75), image.At(75, 180),
                             image.At(180, 180)};
    if (textured) {
      auto strong = [](int c) { return c > 150; };
      auto weak = [](int c) { return c < 110; };
      EXPECT_TRUE(strong(quarters[0].red) && weak(quarters[0].green) && weak(quarters[0].blue))
          << "red";
      EXPECT_TRUE(weak(quarters[1].red) && strong(quarters[1].green) && weak(quarters[1].blue))
          << "green";
      EXPECT_TRUE(weak(quarters[2].red) && weak(quarters[2].green) && strong(quarters[2].blue))
          << "blue";
      EXPECT_TRUE(strong(quarters[3].red) && strong(quarters[3].green) && weak(quarters[3].blue))
          << "yellow";
    } else {
      for (const rgb_color& c : quarters) {
        EXPECT_EQ(c.red, quarters[0].red);
        EXPECT_EQ(c.green, quarters[0].green);
        EXPECT_GT(c.red + c.green + c.blue, 150) << "the cube's face";
      }
    }
  }
}
