// F11 and View > Full Screen: the main window covers the screen, the 3-D
// view takes the room, and the same key brings the window back as it was.
#include "ViewerTesting.h"

#include "platform/display/HeadlessBackend.h"
#include "platform/graphics/InterfaceDefs.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/Window.h"
#include "viewer/FrameCountingView.h"

using namespace platform::headless;
using platform::HeadlessBackend;

namespace {

const char kFunctionKey[] = {char(B_FUNCTION_KEY), '\0'};

class FullScreenTest : public ViewerTest {
protected:
  BRect Frame()
  {
    BRect frame;
    InMain([&] { frame = mainWindow->Frame(); });
    return frame;
  }
  BRect ViewBounds()
  {
    BRect bounds;
    InMain([&] { bounds = mainWindow->FindView("openGLview")->Bounds(); });
    return bounds;
  }
  bool Marked()
  {
    bool marked = false;
    InMain([&] {
      auto* bar = dynamic_cast<BMenuBar*>(mainWindow->FindView("menuBar"));
      marked = bar->FindItem("View")->Submenu()->FindItem("Full Screen (F11)")->IsMarked();
    });
    return marked;
  }
};

}  // namespace

TEST_F(FullScreenTest, F11FillsTheScreenWithTheViewAndBringsTheWindowBack)
{
  Launch();
  Drop({Sample("nff/lamp.nff")});
  ASSERT_TRUE(WaitForLoaded(1));
  BRect windowed = Frame();
  BRect view = ViewBounds();
  const BRect screen(0, 0, HeadlessBackend::kScreenWidth - 1, HeadlessBackend::kScreenHeight - 1);

  Key(mainWindow, kFunctionKey, 0, B_F11_KEY);
  ASSERT_TRUE(WaitFor([&] { return Frame() == screen; })) << Frame().Width();
  ASSERT_TRUE(Settle(mainWindow));
  // The view takes what the lists and the panel leave of the screen.
  EXPECT_GT(ViewBounds().Width(), screen.Width() - 200) << ViewBounds().Width();
  EXPECT_GT(ViewBounds().Height(), screen.Height() - 200) << ViewBounds().Height();
  EXPECT_TRUE(Marked());
  Image image = Redrawn();
  EXPECT_EQ(image.width, HeadlessBackend::kScreenWidth);

  Key(mainWindow, kFunctionKey, 0, B_F11_KEY);
  ASSERT_TRUE(WaitFor([&] { return Frame() == windowed; })) << Frame().Width();
  ASSERT_TRUE(Settle(mainWindow));
  EXPECT_EQ(ViewBounds(), view);
  EXPECT_FALSE(Marked());
}
