/*
 * Checks what the 3-D view shows and how the panel, the keys and the window's size change it. The
 * tests load a sample, take pictures of the main window and compare them pixel by pixel, either
 * with each other or with the scene's own background colour. Redrawn asks for a new frame before
 * the picture while Pixels takes what is there, and several tests depend on that difference. State
 * behind the picture, such as a world's modes or a view's frame, is copied out under the window's
 * lock.
 */
#include "ViewerTesting.h"

#include "lib/sorvane/pScene.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/Control.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuField.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/Window.h"
#include "platform/support/Autolock.h"
#include "viewer/FrameCountingView.h"
#include "viewer/VelurnMessages.h"
#include "viewer/WorldItem.h"
#include "viewer/WorldsRoster.h"
#include "viewer/render/RenderModes.h"

#include <cmath>
#include <cstdlib>

namespace {

BPoint centre(BRect r)
{
  return BPoint(std::floor((r.left + r.right) / 2), std::floor((r.top + r.bottom) / 2));
}

// Allows one step in each channel for rounding: 38 and 39 match, 38 and 40 do not.
bool near(rgb_color a, rgb_color b)
{
  return std::abs(a.red - b.red) <= 1 && std::abs(a.green - b.green) <= 1
         && std::abs(a.blue - b.blue) <= 1;
}

// Looks only at the 3-D view's 320 by 240 pixels at the starting size, so changes in the panel or
// the lists do not count. Both images must cover that rectangle, as nothing is clipped here.
int32 differing(const platform::headless::Image& a, const platform::headless::Image& b)
{
  int32 count = 0;
  for (int32 y = int32(kViewFrame.top); y <= int32(kViewFrame.bottom); y++) {
    for (int32 x = int32(kViewFrame.left); x <= int32(kViewFrame.right); x++) {
      if (!same_rgb(a.At(x, y), b.At(x, y)))
        count++;
    }
  }
  return count;
}

class ViewTest : public ViewerTest {
protected:
  void OpenLamp()
  {
    Launch();
    Drop({Sample("nff/lamp.nff")});
    ASSERT_TRUE(WaitForLoaded(1));
  }

  rgb_color Background()
  {
    rgb_color c{};
    InMain([&] {
      const pSpectra& b = Worlds()->WorldAt(0)->Scene()->background;
      // Channels from 0 to 1 become bytes by rounding: the lamp's 0.15 gives 38.25 and so 38, its
      // 0.2 gives 51.
      c = make_color(uint8(std::lround(b.r * 255)), uint8(std::lround(b.g * 255)),
                     uint8(std::lround(b.b * 255)));
    });
    return c;
  }

  BPoint PanelPoint(const char* control)
  {
    BPoint where;
    InMain([&] {
      BView* view = mainWindow->FindView(control);
      // Leaves only the lambda: the test is marked as failed, and the caller gets a default point.
      ASSERT_NE(view, nullptr) << control;
      // On the check box's mark, at its left.
      BRect frame = view->ConvertToWindow(view->Bounds());
      where = BPoint(frame.left + 6, centre(frame).y);
    });
    return where;
  }

  void Choose(const char* field, const char* popup, const char* item)
  {
    BPoint button;
    BPoint choice;
    InMain([&] {
      auto* menuField = dynamic_cast<BMenuField*>(mainWindow->FindView(field));
      ASSERT_NE(menuField, nullptr) << field;
      button = centre(menuField->ConvertToWindow(menuField->MenuFrame()));
      float width;
      float height;
      // Only the call matters here, as the width and height are not read: the menu is not open
      // yet, and its items' frames are asked for next.
      menuField->Menu()->GetPreferredSize(&width, &height);
      ASSERT_NE(menuField->Menu()->FindItem(item), nullptr) << item;
      choice = centre(menuField->Menu()->FindItem(item)->Frame());
    });
    platform::headless::Click(mainWindow, button);
    BWindow* menu = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (menu = platform::headless::FindWindow(popup)) != nullptr; }));
    ASSERT_TRUE(platform::headless::Settle(menu));
    // The choice is in the menu's own coordinates and is used unconverted, which holds as long as
    // the menu fills its window from the top left corner.
    platform::headless::Click(menu, choice);
    // Waits for the popup to go, so that it cannot catch the next click.
    ASSERT_TRUE(WaitFor([&] { return platform::headless::FindWindow(popup) == nullptr; }));
  }

  RenderModes ModesOf(int32 world)
  {
    RenderModes modes;
    // Copied under the lock, so the caller can compare the modes while the viewer goes on changing
    // its own.
    InMain([&] { modes = *Worlds()->WorldAt(world)->Modes(); });
    return modes;
  }
};

}  // namespace

TEST_F(ViewTest, DrawsTheSelectedWorldOnItsBackgroundAndClearsWithoutOne)
{
  OpenLamp();
  platform::headless::Image frame = Redrawn();
  rgb_color background = Background();
  const int32 top = int32(kMenuBar);
  // One pixel inside the view's top left corner, and below one inside its bottom right, where the
  // model is not expected to reach.
  EXPECT_PRED2(near, frame.At(91, top + 1), background)
      << frame.At(91, top + 1) << " " << background;
  EXPECT_PRED2(near, frame.At(408, top + 238), background);
  // Counted against the colour actually drawn, not the computed one: count_other is exact, and a
  // background one step off would count as model everywhere.
  EXPECT_GT(count_other(frame, kViewFrame, frame.At(91, top + 1)), 500) << "no model in sight";

  BMessage remove(DELETE_WORLD);
  remove.AddInt32("world", 0);
  be_app_messenger.SendMessage(&remove);
  // The deletion is handled in the viewer's own threads; its printed line tells when the picture
  // may be taken.
  ASSERT_TRUE(WaitForPrinted("-- lamp.nff\n"));
  EXPECT_EQ(count_other(Pixels(), kViewFrame, make_color(0, 0, 0)), 0);
}

// A redraw in the window's thread (something else in the window changed)
// shows the render thread's last frame: drawing the world there held the
// window for as long as a pass takes, and its picture could differ from the
// render thread's (the house's lines came out in another colour now and
// then). The camera turned without a redraw asked shows whether the world
// was drawn again.
TEST_F(ViewTest, TheWindowsOwnRedrawsShowTheLastFrame)
{
  Launch();
  Drop({Sample("dxf/house.dxf")});
  ASSERT_TRUE(WaitForLoaded(1));
  platform::headless::Image frame = Redrawn();
  int64 frames = 0;
  InMain([&] {
    frames = View()->Frames();
    pScene* scene = Worlds()->WorldAt(0)->Scene();
    // The scene has a lock of its own, taken inside the window's. The camera is turned only if
    // that lock was gained.
    if (BAutolock lock(scene); lock.IsLocked())
      scene->view.RotateV(1.0f);
    View()->Invalidate();
  });
  // Pixels and not Redrawn, which would ask the render thread for a new frame and show the turned
  // camera.
  EXPECT_EQ(differing(frame, Pixels()), 0);
  InMain([&] { EXPECT_EQ(View()->Frames(), frames); });
}

TEST_F(ViewTest, PanelClicksChangeTheShownWorldsOptionsOnly)
{
  OpenLamp();
  platform::headless::Image lit = Redrawn();
  EXPECT_EQ(ModesOf(0).lighting & RenderModes::kLightingOff, 0) << "a new world is lit";
  platform::headless::Click(mainWindow, PanelPoint("lighting"));
  ASSERT_TRUE(WaitFor([&] { return (ModesOf(0).lighting & RenderModes::kLightingOff) != 0; }));
  InMain(
      [&] { EXPECT_FALSE(dynamic_cast<BControl*>(mainWindow->FindView("local"))->IsEnabled()); });
  EXPECT_GT(differing(lit, Redrawn()), 100) << "lighting changed nothing on screen";

  Choose("render front", "front faces popup", "dots");
  // The popup closing does not tell that the choice has been applied, so the world's own modes are
  // polled before the picture is taken.
  ASSERT_TRUE(WaitFor([&] { return ModesOf(0).frontFaces == RenderModes::kDots; }));
  platform::headless::Image dots = Redrawn();
  rgb_color background = Background();
  int32 white = 0;
  for (int32 y = int32(kViewFrame.top); y <= int32(kViewFrame.bottom); y++) {
    for (int32 x = int32(kViewFrame.left); x <= int32(kViewFrame.right); x++) {
      rgb_color c = dots.At(x, y);
      // Each pixel has to be either exactly white, a dot, or background within one step. The
      // assertion stops at the first other colour instead of reporting thousands.
      if (same_rgb(c, make_color(255, 255, 255)))
        white++;
      else
        ASSERT_PRED2(near, c, background) << "at " << x << ", " << y << ": " << c;
    }
  }
  EXPECT_GT(white, 20);

  // Another world keeps its own options; coming back shows the dots again.
  Drop({Sample("off/cube.off")});
  ASSERT_TRUE(WaitForLoaded(2));
  // The new world is at index 1 and has the default front faces, though the first was set to dots.
  EXPECT_EQ(ModesOf(1).frontFaces, RenderModes::kFilled);
  // The message names no world; the picture compared next has to be the first world's again, pixel
  // for pixel.
  be_app_messenger.SendMessage(SELECT_WORLD);
  EXPECT_EQ(differing(dots, Redrawn()), 0);
}

TEST_F(ViewTest, KeysTurnAndZoomTheCameraAndEscapeBringsItBack)
{
  OpenLamp();
  platform::headless::Image start = Redrawn();
  for (const char* key : {"4", "8", "3", "7"}) {
    // Each key is compared with the picture just before it, so a key that does nothing is not
    // hidden by the others.
    platform::headless::Image before = Pixels();
    ASSERT_EQ(platform::headless::Key(mainWindow, key), B_OK);
    EXPECT_GT(differing(before, Redrawn()), 50) << "key " << key;
  }
  platform::headless::Key(mainWindow, "5");
  platform::headless::Key(mainWindow, "\x1b");
  // No tolerance: the camera must be back exactly where it started, not merely close.
  EXPECT_EQ(differing(start, Redrawn()), 0);
}

// At its starting size the window is the built layout; grown, the 3-D view
// takes the new width and height, the lists share the new height and the
// panel stays under the view, and the picture fills the larger view. It
// never gets smaller than the layout.
TEST_F(ViewTest, TheMainWindowGrowsAndItsViewWithIt)
{
  OpenLamp();
  auto frame = [&](const char* name) {
    BRect r;
    InMain([&] { r = mainWindow->FindView(name)->Frame(); });
    return r;
  };
  const float bar = kMenuBar;
  InMain([&] { EXPECT_EQ(mainWindow->Bounds(), BRect(0, 0, 409, 347 + bar)); });
  EXPECT_EQ(frame("openGLview"), kViewFrame);
  InMain([&] { mainWindow->ResizeTo(409 + 200, 347 + bar + 100); });
  ASSERT_TRUE(platform::headless::Settle(mainWindow));
  EXPECT_EQ(frame("openGLview"), BRect(90, bar, 409 + 200, bar + 239 + 100));
  EXPECT_EQ(frame("OpenGL config"), BRect(90, bar + 245 + 100, 373, bar + 347 + 100));
  // The two lists share the 100 pixels gained, 50 each: this one's bottom goes from 94 to 144 and
  // the next one's top from 99 to 149, which keeps the gap of 5 between them.
  EXPECT_EQ(frame("addOnsRoster"), BRect(5, bar + 5, 84, bar + 94 + 50));
  EXPECT_EQ(frame("worldsRoster"), BRect(5, bar + 99 + 50, 84, bar + 208 + 100));
  EXPECT_EQ(frame("status").right, 409 + 200) << "the status line follows the width";
  platform::headless::Image image = Redrawn();
  // The bounds now end at 609 inclusive, which makes 610 pixels.
  ASSERT_EQ(image.width, 610);
  rgb_color background = Background();
  // One pixel inside the grown view's bottom right corner, (609, 359); a picture still drawn at
  // the old size would not reach it.
  EXPECT_PRED2(near, image.At(608, bar + 338), background) << image.At(608, bar + 338);
  EXPECT_GT(count_other(image, BRect(90, bar, 609, bar + 339), background), 2000)
      << "no model in sight";

  // Smaller than the layout both ways, so the window has to come back to 409 by 367.
  InMain([&] { mainWindow->ResizeTo(300, 200); });
  ASSERT_TRUE(platform::headless::Settle(mainWindow));
  ASSERT_TRUE(WaitFor([&] {
    BRect bounds;
    InMain([&] { bounds = mainWindow->Bounds(); });
    return bounds == BRect(0, 0, 409, 347 + bar);
  }));
  // The views follow once the window has handled its own resize.
  ASSERT_TRUE(platform::headless::Settle(mainWindow));
  EXPECT_EQ(frame("openGLview"), kViewFrame);
}
