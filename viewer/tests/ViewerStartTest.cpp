/*
 * Checks what the viewer builds when it starts and what it leaves behind when it ends. Each test
 * launches it through the shared fixture, reads its windows under their own locks, and finds the
 * lines it prints in the file that stdout is redirected to. What a test changes on disk, such as
 * removing the add-ons directory, has to come before the launch.
 */
#include "ViewerTesting.h"

#include "platform/interface/View.h"
#include "platform/interface/Window.h"
#include "viewer/VelurnAppli.h"

#include <algorithm>
#include <filesystem>

TEST_F(ViewerTest, BuildsItsWindowsAndListsTheReadersBesideIt)
{
  Launch();
  InMain([&] {
    EXPECT_STREQ(mainWindow->Title(), "Velurn 0.4");
    EXPECT_EQ(mainWindow->Bounds(), BRect(0, 0, 409, 347 + kMenuBar));
    EXPECT_EQ(mainWindow->Frame().LeftTop(), BPoint(150, 350));
    EXPECT_FALSE(mainWindow->IsHidden());
    // Edges are inclusive, so 0 to 409 is 410 pixels. The menu bar's 20 pixels move each part
    // down: the add-ons list at 5 to 94 is expected at 25 to 114.
    struct {
      // clang-format off
      const char* name;
      BRect frame;
    } views[] = {
        {"VelurnWindowView", BRect(0, 0, 409, 347 + kMenuBar)},
        {"addOnsRoster", BRect(5, 5, 84, 94).OffsetByCopy(0, kMenuBar)},
        {"worldsRoster", BRect(5, 99, 84, 208).OffsetByCopy(0, kMenuBar)},
        {"openGLview", kViewFrame},
        {"OpenGL config", BRect(90, 245, 373, 347).OffsetByCopy(0, kMenuBar)},
    };
    // clang-format on
    for (const auto& v : views) {
      BView* view = mainWindow->FindView(v.name);
      ASSERT_NE(view, nullptr) << v.name;
      EXPECT_EQ(view->Frame(), v.frame) << v.name;
    }
    BView* bar = mainWindow->FindView("menuBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Frame().LeftTop(), BPoint(0, 0));
    EXPECT_EQ(bar->Frame().bottom, kMenuBar - 1);
    EXPECT_NE(mainWindow->FindView("ao_loilv"), nullptr);
    EXPECT_NE(mainWindow->FindView("wr_loilv"), nullptr);
  });
  InLoad([&] {
    EXPECT_STREQ(loadWindow->Title(), "Load Window");
    EXPECT_TRUE(loadWindow->IsHidden());
    // The main window's right edge is at 150 + 409 = 559, and the load window starts 8 further on,
    // at 567.
    EXPECT_EQ(loadWindow->Frame().LeftTop(), BPoint(150 + 409 + 8, 350));
    EXPECT_EQ(loadWindow->Bounds(), BRect(0, 0, 250, 200));
    EXPECT_TRUE(loadWindow->Flags() & B_NOT_CLOSABLE);
    EXPECT_NE(loadWindow->FindView("loadersRoster"), nullptr);
  });

  std::vector<std::string> names = AddOnNames();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_NE(std::find(names.begin(), names.end(), "nff-reader"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "slow-reader"), names.end());
  std::string printed = Printed();
  EXPECT_NE(printed.find("+ " + addOnsDir + "/nff-reader\n"), std::string::npos) << printed;

  Quit();
  // The application thread has ended by now, but its output stays readable until TearDown removes
  // the directory.
  EXPECT_TRUE(WaitForPrinted("- nff-reader\n"));
}

TEST_F(ViewerTest, RunsWithoutReadersWhenTheirDirectoryIsMissing)
{
  // Launch counts no readers in a missing directory, so it waits for an empty list and goes on.
  std::filesystem::remove_all(addOnsDir);
  Launch();
  Drop({Sample("nff/lamp.nff")});
  EXPECT_TRUE(WaitForPrinted("No handler found for 'lamp.nff' / 'lamp.nff'\n"));
  EXPECT_TRUE(WorldNames().empty());
  EXPECT_TRUE(AddOnNames().empty());
}

TEST_F(ViewerTest, ClosingTheMainWindowQuitsAndListsTheWorldsAsTheyGo)
{
  Launch();
  Drop({Sample("nff/lamp.nff")});
  ASSERT_TRUE(WaitForLoaded(1));
  ASSERT_EQ(platform::headless::Close(loadWindow), B_OK);
  ASSERT_TRUE(platform::headless::Settle(loadWindow));
  EXPECT_TRUE(BLooper::IsValid(loadWindow)) << "the load window has no close box";
  ASSERT_EQ(platform::headless::Close(mainWindow), B_OK);
  // From here the pointer may outlive its window, so it is only given to IsValid and never locked.
  EXPECT_TRUE(WaitFor([&] { return !BLooper::IsValid(mainWindow); }));
  EXPECT_TRUE(WaitForPrinted("- lamp.nff\n"));
  // Still needed after the window has gone: it joins the application thread and clears the
  // pointers, so that TearDown does not quit a second time.
  Quit();
}
