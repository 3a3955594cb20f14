/*
 * Drives the viewer's list of worlds the way a user does, by dropping files, clicking rows and
 * using the row menu, then checks the rows, the selected row, the shown scene and the printed
 * lines. Loads and deletions go on beside the test, so a test waits for a count or a printed line
 * before it checks what followed. List and view are read inside InMain, and object and material
 * counts mostly under the scene's own lock. Tests that rely on row numbers first load their files
 * one at a time.
 */
#include "ViewerTesting.h"

#include "lib/sorvane/pScene.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/ListView.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/Window.h"
#include "velurn/Readers.h"
#include "viewer/FrameCountingView.h"
#include "viewer/LoadJob.h"
#include "viewer/VelurnAppli.h"
#include "viewer/VelurnMessages.h"
#include "viewer/WorldItem.h"
#include "viewer/WorldsRoster.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

class WorldsTest : public ViewerTest {
protected:
  // Opens the files one after the other, so that the rows come in order.
  void OpenInOrder(const std::vector<std::string>& paths)
  {
    // Expects an empty list at the start: three paths wait for 1, 2 and then 3 worlds.
    for (size_t i = 0; i < paths.size(); i++) {
      Drop({paths[i]});
      ASSERT_TRUE(WaitForLoaded(i + 1)) << paths[i];
    }
  }

  // In window coordinates, as the clicks are sent to the main window. Rounded down to whole
  // pixels: a row from 0 to 19 gives 9, not 9.5.
  BPoint RowCentre(int32 index)
  {
    BPoint centre;
    InMain([&] {
      BListView* list = Worlds()->List();
      BRect row = list->ConvertToWindow(list->ItemFrame(index));
      centre =
          BPoint(std::floor((row.left + row.right) / 2), std::floor((row.top + row.bottom) / 2));
    });
    return centre;
  }

  pScene* Shown()
  {
    pScene* scene = nullptr;
    InMain([&] { scene = View()->Scene(); });
    return scene;
  }

  // A failed lock gives 0, which a caller polling for growth takes as "not yet" and tries again.
  int32 CountObjects(pScene* world)
  {
    int32 objects = 0;
    if (world->Lock()) {
      objects = world->objects.CountItems();
      world->Unlock();
    }
    return objects;
  }

  // The index must name an existing row. It is looked up anew at each call, so after a deletion
  // the same index can give another scene.
  pScene* SceneAt(int32 index)
  {
    pScene* scene = nullptr;
    InMain([&] { scene = Worlds()->WorldAt(index)->Scene(); });
    return scene;
  }

  // Does not wait for the deletion: callers wait for the "-- " line before they look at the list.
  void DeleteWorld(int32 index)
  {
    BMessage message(DELETE_WORLD);
    message.AddInt32("world", index);
    be_app_messenger.SendMessage(&message);
  }

  // The row's menu; its window is named after it.
  BWindow* OpenMenu(int32 index)
  {
    platform::headless::Click(mainWindow, RowCentre(index), B_SECONDARY_MOUSE_BUTTON);
    BWindow* menu = nullptr;
    // The lambda keeps the window it finds, so the result is null when the wait runs out; callers
    // must check it.
    WaitFor([&] { return (menu = platform::headless::FindWindow("world_popup")) != nullptr; });
    return menu;
  }
};

}  // namespace

TEST_F(WorldsTest, OpensTheSamplesOfEveryFormatAsWorlds)
{
  Launch();
  std::vector<std::string> samples, expected;
  for (const velurn::DeclaredReader& reader : velurn::DeclaredReaders()) {
    samples.emplace_back(reader.samples.front());
    // Rows carry bare file names: "nff/lamp.nff" is expected as "lamp.nff".
    expected.push_back(std::filesystem::path(samples.back()).filename().string());
  }
  Drop(samples);
  ASSERT_TRUE(WaitForLoaded(samples.size()));
  // Listed in the order given, whatever order the loads ended in; the
  // first world to arrive is shown, wherever its row went.
  EXPECT_EQ(WorldNames(), expected);
  // Stops here on a negative index, which SceneAt below could not take.
  ASSERT_GE(Selected(), 0);
  EXPECT_EQ(Shown(), SceneAt(Selected()));
  InLoad([&] { EXPECT_TRUE(loadWindow->IsHidden()); });
}

TEST_F(WorldsTest, SkipsWhatIsLoadedADirectoryAndFilesNoReaderTakes)
{
  Launch();
  OpenInOrder({Sample("nff/lamp.nff")});
  std::string link = appDir + "/link-to-lamp.nff";
  std::filesystem::create_symlink(Sample("nff/lamp.nff"), link);
  // The refs are taken from the last to the first: the script comes last.
  Drop({Sample("3ds/make_samples.py"), Sample("nff/lamp.nff"), Sample("nff"), link});
  EXPECT_TRUE(WaitForPrinted("No handler found for 'make_samples.py' / 'make_samples.py'\n"));
  // Taken only after the script's line, the last of the drop, so the lines for the other refs are
  // already in it.
  std::string printed = Printed();
  // Both the file and the link to it count as loaded.
  size_t first = printed.find("lamp.nff is already loaded\n");
  ASSERT_NE(first, std::string::npos) << printed;
  // Searching from first + 1 passes over the match already found, so a second line is needed.
  EXPECT_NE(printed.find("lamp.nff is already loaded\n", first + 1), std::string::npos) << printed;
  // The script and the folder keep a row each, saying why, until dismissed;
  // the script's row comes just after its line is printed.
  EXPECT_TRUE(WaitFor([&] { return CountLoaders() == 2; })) << CountLoaders();
  // Joined into one string, so that the order of the two failed rows does not matter.
  std::string reasons;
  for (int32 i = 0; i < app->Loads().Count(); i++)
    reasons += app->Loads().At(i)->State().failure + "\n";
  EXPECT_NE(reasons.find("no reader takes this file"), std::string::npos) << reasons;
  EXPECT_NE(reasons.find("cannot be opened: "), std::string::npos) << reasons;
  EXPECT_EQ(WorldNames(), std::vector<std::string>{"lamp.nff"});
}

TEST_F(WorldsTest, ALinkIsOpenedThroughItsTarget)
{
  Launch();
  // Named unlike its target, so a row called lamp.nff can only have taken its name from the
  // target.
  std::string link = appDir + "/lamp-link";
  std::filesystem::create_symlink(Sample("nff/lamp.nff"), link);
  Drop({link});
  ASSERT_TRUE(WaitForLoaded(1));
  InMain([&] { EXPECT_STREQ(Worlds()->WorldAt(0)->GetRef().name, "lamp.nff"); });
  Drop({Sample("nff/lamp.nff")});
  EXPECT_TRUE(WaitForPrinted("lamp.nff is already loaded\n"));
}

TEST_F(WorldsTest, ShiftDropMergesEveryFileIntoTheSelectedWorld)
{
  Launch();
  OpenInOrder({Sample("nff/lamp.nff")});
  // Kept for the whole test: the merges must add to this very scene, not put another in its place.
  pScene* world = SceneAt(0);
  int32 objects = 0;
  int32 materials = 0;
  InMain([&] {
    objects = world->objects.CountItems();
    materials = world->materials.CountItems();
  });
  Drop({Sample("off/cube.off"), Sample("dxf/house.dxf"), Sample("3ds/scene.3ds")}, B_SHIFT_KEY);
  // Each file adds at least one object, under the scene's lock.
  ASSERT_TRUE(WaitFor([&] {
    if (!world->Lock())
      return false;
    // One object or more from each of three files: starting from 5, the wait is for at least 8.
    bool merged = world->objects.CountItems() >= objects + 3;
    world->Unlock();
    return merged && CountLoaders() == 0;
  }));
  EXPECT_EQ(WorldNames(), std::vector<std::string>{"lamp.nff"});
  ASSERT_TRUE(world->Lock());
  // EXPECT rather than ASSERT, which would leave the test with the scene still locked.
  EXPECT_GT(world->materials.CountItems(), materials);
  world->Unlock();
  // A plain drop afterwards makes a world again.
  Drop({Sample("lwob/crate.lwo")});
  // Two worlds: the one merged into and the new one, as the three merged files added no row.
  EXPECT_TRUE(WaitForLoaded(2));
}

TEST_F(WorldsTest, AMergeHeldBackWhileFilesAreComingIsShownWhenTheLastEnds)
{
  // Every merge while a loader is busy is held back.
  Launch([](VelurnAppli* viewer) { viewer->SetMergeShowInterval(B_INFINITE_TIMEOUT); });
  OpenInOrder({Sample("nff/lamp.nff")});
  pScene* world = SceneAt(0);
  platform::headless::Image before = Redrawn();
  int32 objects = CountObjects(world);
  std::string slow = SlowFile("a.slow");
  Drop({slow});
  // The slow file is loading when the merge comes.
  ASSERT_TRUE(WaitFor([&] { return CountLoaders() == 1; }));
  Drop({Sample("off/cube.off")}, B_SHIFT_KEY);
  // The one loader left is the slow file's, so the cube's load has ended and its objects are in
  // the scene.
  ASSERT_TRUE(WaitFor([&] { return CountLoaders() == 1 && CountObjects(world) > objects; }));
  int64 frames = 0;
  // Counted before the release, so that a frame drawn right after it is not missed.
  InMain([&] { frames = View()->Frames(); });
  EXPECT_EQ(Pixels().pixels, before.pixels) << "held back while the slow file loads";
  Release(slow);
  ASSERT_TRUE(WaitForLoaded(2));
  ASSERT_TRUE(View()->WaitForFrames(frames, 20000000));
  // Grabbed before Redrawn is called below, since a redraw asked for by the test would show the
  // merge anyway.
  platform::headless::Image shown = Pixels();
  EXPECT_NE(shown.pixels, before.pixels);
  EXPECT_EQ(shown.pixels, Redrawn().pixels) << "the merge is on show without a redraw asked";
}

TEST_F(WorldsTest, DeletingWorldsKeepsOrMovesTheSelection)
{
  Launch();
  OpenInOrder({Sample("nff/lamp.nff"), Sample("off/cube.off"), Sample("dxf/house.dxf")});
  EXPECT_EQ(Selected(), 0) << "the first world is selected, the later ones only added";
  EXPECT_EQ(Shown(), SceneAt(0));

  platform::headless::Click(mainWindow, RowCentre(2));
  ASSERT_TRUE(WaitFor([&] { return Shown() == SceneAt(2); }));
  EXPECT_EQ(Selected(), 2);
  // Held by pointer because its row number changes from 2 to 1 once row 0 is deleted.
  pScene* house = SceneAt(2);

  DeleteWorld(0);
  EXPECT_TRUE(WaitForPrinted("-- lamp.nff\n"));
  EXPECT_EQ(WorldNames(), (std::vector<std::string>{"cube.off", "house.dxf"}));
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(Shown(), house);

  // Deletes the selected row itself, so the selection has to move to the one world left, cube.off.
  DeleteWorld(1);
  EXPECT_TRUE(WaitForPrinted("-- house.dxf\n"));
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(Shown(), SceneAt(0));
}

TEST_F(WorldsTest, TheRowMenuNamesTheWorldAndDeletesIt)
{
  Launch();
  OpenInOrder({Sample("nff/lamp.nff")});
  // While the menu is open its window's thread, which opened it, keeps the
  // main window: only the menu is looked at then.
  BWindow* menuWindow = OpenMenu(0);
  ASSERT_NE(menuWindow, nullptr);
  ASSERT_TRUE(menuWindow->Lock());
  auto* menu = dynamic_cast<BMenu*>(menuWindow->FindView("world_popup"));
  // A plain test here, with the ASSERT only after Unlock: returning early would leave the menu's
  // window locked.
  if (menu != nullptr) {
    EXPECT_EQ(menu->CountItems(), 3);
    EXPECT_STREQ(menu->ItemAt(0)->Label(), "lamp.nff");
    EXPECT_FALSE(menu->ItemAt(0)->IsEnabled());
    EXPECT_STREQ(menu->ItemAt(2)->Label(), "delete");
  }
  menuWindow->Unlock();
  ASSERT_NE(menu, nullptr);
  platform::headless::Key(menuWindow, "\x1b");
  // The menu must be gone before the selection and names are read, as both need the main window.
  ASSERT_TRUE(WaitFor([&] { return platform::headless::FindWindow("world_popup") == nullptr; }));
  EXPECT_EQ(Selected(), 0) << "the secondary click leaves the selection";
  EXPECT_EQ(WorldNames().size(), 1u) << "dismissing deletes nothing";

  menuWindow = OpenMenu(0);
  ASSERT_NE(menuWindow, nullptr);
  BPoint deleteAt;
  ASSERT_TRUE(menuWindow->Lock());
  menu = dynamic_cast<BMenu*>(menuWindow->FindView("world_popup"));
  BRect frame = menu->ItemAt(2)->Frame();
  // The item's frame is in the menu's coordinates, while the click wants the window's.
  deleteAt = menu->ConvertToWindow(BPoint(std::floor((frame.left + frame.right) / 2),
                                          std::floor((frame.top + frame.bottom) / 2)));
  menuWindow->Unlock();
  platform::headless::Click(menuWindow, deleteAt);
  EXPECT_TRUE(WaitForPrinted("-- lamp.nff\n"));
  EXPECT_TRUE(WorldNames().empty());
  EXPECT_EQ(Shown(), nullptr);
}
