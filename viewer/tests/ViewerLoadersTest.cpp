#include "ViewerTesting.h"

#include "lib/sorvane/pScene.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/PictureButton.h"
#include "platform/interface/StatusBar.h"
#include "platform/interface/Window.h"
#include "viewer/LoadJob.h"
#include "viewer/LoadJobs.h"
#include "viewer/LoaderItem.h"
#include "viewer/LoadersRoster.h"
#include "viewer/PendingScenes.h"
#include "viewer/VelurnAppli.h"
#include "viewer/VelurnMessages.h"
#include "viewer/WorldItem.h"
#include "viewer/WorldsRoster.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <future>

namespace {

class LoadersTest : public ViewerTest {
protected:
  LoaderItem* Loader(const std::string& path)
  {
    std::string name = path.substr(path.rfind('/') + 1);
    return dynamic_cast<LoaderItem*>(loadWindow->FindView(name.c_str()));
  }

  // With the load window locked: the load a row shows lives while the row
  // is listed.
  LoadJob* Job(const std::string& path)
  {
    LoaderItem* item = Loader(path);
    return item != nullptr ? item->Job() : nullptr;
  }

  bool Running(const std::string& path)
  {
    LoadJob* job = Job(path);
    return job != nullptr && job->IsRunning();
  }

  bool Waiting(const std::string& path)
  {
    bool waiting = false;
    InLoad([&] {
      LoadJob* job = Job(path);
      waiting = job != nullptr && !job->HasThread();
    });
    return waiting;
  }

  bool RunningNow(const std::string& path)
  {
    bool running = false;
    InLoad([&] { running = Running(path); });
    return running;
  }

  BPoint Button(const std::string& path, const char* name)
  {
    BPoint where;
    InLoad([&] {
      BView* button = Loader(path)->FindView(name);
      BRect frame = button->ConvertToWindow(button->Bounds());
      where = BPoint(std::floor((frame.left + frame.right) / 2),
                     std::floor((frame.top + frame.bottom) / 2));
    });
    return where;
  }

  bool PlayEnabled(const std::string& path)
  {
    bool enabled = false;
    InLoad([&] {
      auto* play = dynamic_cast<BPictureButton*>(Loader(path)->FindView("bPlay"));
      enabled = play->IsEnabled();
    });
    return enabled;
  }
};

}  // namespace

TEST_F(LoadersTest, TwoLoadersReadAtATimeAndTheThirdWaits)
{
  Launch();
  std::string a = SlowFile("a.slow");
  std::string b = SlowFile("b.slow");
  std::string c = SlowFile("c.slow");
  Drop({a, b, c});
  ASSERT_TRUE(WaitFor([&] { return CountLoaders() == 3; }));
  // The refs are taken from the last to the first.
  ASSERT_TRUE(WaitFor([&] { return RunningNow(c) && RunningNow(b); }));
  EXPECT_TRUE(Waiting(a));
  EXPECT_TRUE(WaitFor([&] { return PlayEnabled(c); }));
  EXPECT_FALSE(PlayEnabled(a));
  InLoad([&] { EXPECT_FALSE(loadWindow->IsHidden()); });
  // The slow reader reports half of its file read.
  EXPECT_TRUE(WaitFor([&] {
    std::string text;
    InLoad([&] {
      if (auto* bar = dynamic_cast<BStatusBar*>(Loader(c)->FindView("c.slow_sbar")))
        text = bar->Text();
    });
    return text == "loading  50.0 %";
  }));

  // The buttons' faces: the waiting loader's play glyph is grey, its stop
  // glyph black, both on the light face. The reading rows redraw all the
  // while, so the window is never quiet: the picture is waited for.
  BPoint play = Button(a, "bPlay");
  BPoint stop = Button(a, "bStop");
  platform::headless::Image row;
  auto faces = [&] {
    row = platform::headless::Capture(loadWindow);
    return same_rgb(row.At(int32(play.x) - 1, int32(play.y)), make_color(180, 180, 180))
           && same_rgb(row.At(int32(stop.x), int32(stop.y)), make_color(0, 0, 0))
           && same_rgb(row.At(int32(stop.x) - 5, int32(stop.y) - 3), make_color(235, 235, 235));
  };
  EXPECT_TRUE(WaitFor(faces)) << row.At(int32(play.x) - 1, int32(play.y)) << " "
                              << row.At(int32(stop.x), int32(stop.y)) << " "
                              << row.At(int32(stop.x) - 5, int32(stop.y) - 3);

  Release(c);
  ASSERT_TRUE(WaitForWorlds(1));
  EXPECT_EQ(WorldNames(), std::vector<std::string>{"c.slow"});
  EXPECT_TRUE(WaitFor([&] { return RunningNow(a); })) << "the waiting loader starts";
  Release(a);
  Release(b);
  ASSERT_TRUE(WaitForLoaded(3));
  InLoad([&] { EXPECT_TRUE(loadWindow->IsHidden()); });
}

TEST_F(LoadersTest, APausedLoaderHoldsNoLockAndGoesOnWhenResumed)
{
  Launch();
  std::string a = SlowFile("a.slow");
  Drop({a});
  ASSERT_TRUE(WaitFor([&] { return CountLoaders() == 1 && PlayEnabled(a); }));
  platform::headless::Click(loadWindow, Button(a, "bPlay"));
  ASSERT_TRUE(WaitFor([&] { return !RunningNow(a); }));
  // A report under way as the pause came ends; the next waits.
  int64 reports = 0;
  InLoad([&] { reports = Job(a)->State().reports; });
  Release(a);
  EXPECT_TRUE(platform::headless::Settle(loadWindow, 1000000));
  EXPECT_TRUE(platform::headless::Settle(mainWindow, 1000000));
  // Other files load meanwhile, and the paused one neither reports nor
  // finishes.
  Drop({Sample("nff/lamp.nff")});
  ASSERT_TRUE(WaitForWorlds(1));
  EXPECT_EQ(WorldNames(), std::vector<std::string>{"lamp.nff"});
  EXPECT_EQ(CountLoaders(), 1) << "a paused loader does not finish";
  InLoad([&] { EXPECT_LE(Job(a)->State().reports, reports + 1); });

  platform::headless::Click(loadWindow, Button(a, "bPlay"));
  EXPECT_TRUE(WaitForLoaded(2));
}

TEST_F(LoadersTest, StopDismissesAWaitingLoaderAndAbortsARunningOne)
{
  Launch();
  std::string a = SlowFile("a.slow");
  std::string b = SlowFile("b.slow");
  std::string c = SlowFile("c.slow");
  Drop({a, b, c});
  ASSERT_TRUE(WaitFor([&] { return CountLoaders() == 3 && RunningNow(b) && RunningNow(c); }));

  platform::headless::Click(loadWindow, Button(a, "bStop"));
  ASSERT_TRUE(WaitFor([&] { return CountLoaders() == 2; }));
  InLoad([&] { EXPECT_EQ(Loader(a), nullptr); });

  platform::headless::Click(loadWindow, Button(b, "bStop"));
  ASSERT_TRUE(WaitFor([&] { return CountLoaders() == 1; }));
  EXPECT_TRUE(WorldNames().empty()) << "an aborted read gives no world";

  Release(c);
  EXPECT_TRUE(WaitForLoaded(1));
}

// Loads never wait for the load window: held by someone else as the quit
// begins, it holds back neither the running load nor, once let go, the
// quit that stops them all.
TEST_F(LoadersTest, QuittingWhileLoadersRunPauseAndWaitEndsPromptly)
{
  Launch();
  std::string a = SlowFile("a.slow");
  std::string b = SlowFile("b.slow");
  std::string c = SlowFile("c.slow");
  Drop({a, b, c});
  ASSERT_TRUE(WaitFor([&] { return CountLoaders() == 3 && PlayEnabled(b) && PlayEnabled(c); }));
  platform::headless::Click(loadWindow, Button(b, "bPlay"));
  ASSERT_TRUE(WaitFor([&] { return !RunningNow(b); }));
  ASSERT_TRUE(loadWindow->Lock());
  LoadJob* running = Job(c);
  int64 reports = running->State().reports;
  EXPECT_TRUE(WaitFor([&] { return running->State().reports > reports; }))
      << "the running load reports while the window is held";
  be_app_messenger.SendMessage(B_QUIT_REQUESTED);
  // The quit locks the main window, then waits for the load window.
  EXPECT_TRUE(WaitFor([&] { return mainWindow->LockingThread() == app->Thread(); }));
  loadWindow->Unlock();
  auto quit = std::async(std::launch::async, [&] { Quit(); });
  EXPECT_EQ(quit.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "deadlock";
}

TEST_F(LoadersTest, ALoaderThatOutlivesItsMergeTargetMakesAWorldOfItsOwn)
{
  Launch();
  Drop({Sample("nff/lamp.nff")});
  ASSERT_TRUE(WaitForLoaded(1));
  std::string a = SlowFile("a.slow");
  Drop({a}, B_SHIFT_KEY);
  ASSERT_TRUE(WaitFor([&] { return CountLoaders() == 1; }));
  BMessage remove(DELETE_WORLD);
  remove.AddInt32("world", 0);
  be_app_messenger.SendMessage(&remove);
  ASSERT_TRUE(WaitForPrinted("-- lamp.nff\n"));
  Release(a);
  EXPECT_TRUE(WaitForLoaded(1));
  EXPECT_EQ(WorldNames(), std::vector<std::string>{"a.slow"});
}

// The drop tells which keys were held as the files were dropped: keys let
// go or pressed before the window takes the drop change nothing.
TEST_F(LoadersTest, TheShiftHeldAtTheDropDecidesWhetherItMerges)
{
  Launch();
  Drop({Sample("nff/lamp.nff")});
  ASSERT_TRUE(WaitForLoaded(1));
  pScene* world = nullptr;
  InMain([&] { world = Worlds()->WorldAt(0)->Scene(); });
  auto objects = [&] {
    int32 count = -1;
    if (world->Lock()) {
      count = world->objects.CountItems();
      world->Unlock();
    }
    return count;
  };
  int32 before = objects();

  ASSERT_TRUE(mainWindow->Lock());
  Drop({Sample("off/cube.off")}, B_SHIFT_KEY);
  platform::headless::SetModifiers(0);
  mainWindow->Unlock();
  ASSERT_TRUE(WaitFor([&] { return CountLoaders() == 0 && objects() > before; }));
  EXPECT_EQ(WorldNames(), std::vector<std::string>{"lamp.nff"});

  ASSERT_TRUE(mainWindow->Lock());
  Drop({Sample("dxf/house.dxf")});
  platform::headless::SetModifiers(B_SHIFT_KEY);
  mainWindow->Unlock();
  EXPECT_TRUE(WaitForLoaded(2));
  platform::headless::SetModifiers(0);
}

TEST_F(LoadersTest, ALateOrForeignSceneLoadedIsDroppedAndItsSceneDeleted)
{
  Launch();
  std::string a = SlowFile("a.slow");
  Drop({a});
  ASSERT_TRUE(WaitFor([&] { return CountLoaders() == 1; }));
  void* listed = nullptr;
  InLoad([&] { listed = Job(a); });

  // A report naming a load that is not listed, and one naming a listed load
  // by a wrong serial: neither touches the loads, both scenes go.
  int somewhere = 0;
  std::vector<pScene*> scenes;
  for (void* source : {static_cast<void*>(&somewhere), listed}) {
    auto* scene = new pScene("late", 1, 1, 1, 1, 1, 1);
    scenes.push_back(scene);
    PendingScenes::Default().Add(scene);
    BMessage late(SCENE_LOADED);
    late.AddPointer("source", source);
    late.AddPointer("scene", scene);
    late.AddInt64("loader_serial", -1);
    be_app_messenger.SendMessage(&late);
  }
  // Handled after the reports: the file is still loading.
  Drop({a});
  ASSERT_TRUE(WaitForPrinted("a.slow is already loading\n"));
  EXPECT_EQ(CountLoaders(), 1);
  for (pScene* scene : scenes)
    EXPECT_FALSE(PendingScenes::Default().Take(scene)) << "the application took it";

  // The load window's own quit takes its list away; loads then report to an
  // application that has none, and no load is made any more.
  loadWindow->PostMessage(B_QUIT_REQUESTED);
  ASSERT_TRUE(WaitFor([&] {
    bool gone = false;
    InLoad([&] { gone = Loaders() == nullptr; });
    return gone;
  }));
  // The refs are taken from the last to the first: the directory's line
  // comes after the model was refused.
  Drop({Sample("nff"), Sample("nff/lamp.nff")});
  ASSERT_TRUE(WaitForPrinted("Cannot open 'nff'"));
  EXPECT_TRUE(app->Loads().IsClosed());
  EXPECT_EQ(app->Loads().Count(), 0);
  EXPECT_TRUE(WorldNames().empty());
}

// A file its reader cannot read keeps its row, which shows the reason,
// until the user dismisses it with its stop button.
TEST_F(LoadersTest, AFileThatCannotBeReadKeepsItsRowShowingWhyUntilDismissed)
{
  Launch();
  std::string cut = appDir + "/cut.3ds";
  {
    std::ifstream whole(Sample("3ds/scene.3ds"), std::ios::binary);
    std::string bytes(200, '\0');
    whole.read(bytes.data(), 200);
    std::ofstream(cut, std::ios::binary) << bytes;
  }
  Drop({cut});
  ASSERT_TRUE(WaitForPrinted("expected a length within the file"));
  auto shown = [&] {
    std::string text;
    InLoad([&] {
      if (LoaderItem* item = Loader(cut))
        text = dynamic_cast<BStatusBar*>(item->FindView("cut.3ds_sbar"))->Text();
    });
    return text;
  };
  ASSERT_TRUE(
      WaitFor([&] { return shown().find("expected a length") != std::string::npos; }, 3000000))
      << shown() << " / " << CountLoaders();
  EXPECT_NE(shown().find("cut.3ds"), std::string::npos);
  // Handled after the failure was shown: the file still counts as loading.
  Drop({cut});
  ASSERT_TRUE(WaitForPrinted("cut.3ds is already loading\n"));
  EXPECT_EQ(CountLoaders(), 1) << "the row stays";
  EXPECT_TRUE(WorldNames().empty());
  EXPECT_FALSE(PlayEnabled(cut));

  platform::headless::Click(loadWindow, Button(cut, "bStop"));
  ASSERT_TRUE(WaitFor([&] { return CountLoaders() == 0; }));
}

// Without a snapshot the time limit bounds each load: one that reads for
// longer stops, makes no world and its row says why; a pause is not
// counted against it (the paused load is held for twice the limit).
TEST_F(LoadersTest, ALoadOverTheTimeLimitStopsAndItsRowSaysWhy)
{
  // Long enough that the paused load's own running time, before its pause
  // and after it, stays under it on a loaded machine (its row can take a
  // while to show, and the load runs meanwhile).
  Launch([](VelurnAppli* viewer) { viewer->SetLoadTimeLimit(4000000); });
  std::string slow = SlowFile("late.slow");
  std::string paused = SlowFile("paused.slow");
  Drop({slow, paused});
  ASSERT_TRUE(WaitFor([&] { return RunningNow(paused); }));
  platform::headless::Click(loadWindow, Button(paused, "bPlay"));
  ASSERT_TRUE(WaitFor([&] { return !RunningNow(paused); }));
  auto shown = [&](const std::string& path) {
    std::string text;
    InLoad([&] {
      if (LoaderItem* item = Loader(path)) {
        std::string bar = path.substr(path.rfind('/') + 1) + "_sbar";
        text = dynamic_cast<BStatusBar*>(item->FindView(bar.c_str()))->Text();
      }
    });
    return text;
  };
  ASSERT_TRUE(WaitFor([&] {
    return shown(slow).find("stopped after 4 s (--time-limit)") != std::string::npos;
  })) << shown(slow);
  // Paused for as long again as the limit: counted, it would have run out.
  snooze(4000000);
  platform::headless::Click(loadWindow, Button(paused, "bPlay"));
  Release(paused);
  ASSERT_TRUE(WaitForWorlds(1)) << "the pause did not count: " << shown(paused);
  EXPECT_EQ(WorldNames(), std::vector<std::string>{"paused.slow"});
}
