// Follow Changes: a shown file that another program saves is read again by
// itself, once, when the write is whole, keeping the camera and options.
#include "ViewerTesting.h"

#include "lib/sorvane/pScene.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/Window.h"
#include "platform/support/Autolock.h"
#include "viewer/FrameCountingView.h"
#include "viewer/VelurnAppli.h"

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace platform::headless;

namespace {

// Rewrites a model on disk while the viewer shows it and checks what the main window does about
// it. SetUp puts a copy of a sample in the test's own folder and keeps its text in a string, from
// which the tests build longer, broken or restored versions. A reload shows as another scene
// pointer in the view, as a "~ name" line in the printed output and as a changed count of faces; a
// failed one shows as a row among the loaders. The appended text below is one polygon of three
// points, so each copy of it adds one face.
const char kTriangle[] = "\np 3\n0 0 0\n1 0 0\n0 1 0\n";

BPoint centre(BRect r)
{
  // Whole pixels: edges 10 and 21 give 15.5, which becomes 15.
  return BPoint(std::floor((r.left + r.right) / 2), std::floor((r.top + r.bottom) / 2));
}

int32 faces_of(pScene* scene)
{
  // The lock is held for the whole count, so the object list cannot change between two steps of
  // the loop.
  BAutolock lock(scene);
  int32 n = 0;
  for (int32 i = 0; i < scene->objects.CountItems(); i++)
    n += scene->objects[i]->CountFaces();
  return n;
}

size_t count_of(const std::string& text, const std::string& part)
{
  size_t n = 0;
  // The search goes on one character after each match, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    n++;
  return n;
}

class FollowTest : public ViewerTest {
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    folder = appDir + "/models";
    fs::create_directories(folder);
    path = folder + "/shape.nff";
    std::ifstream in(Sample("nff/lamp.nff"), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    original = all.str();
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before the viewer is launched.
    std::ofstream(path, std::ios::binary) << original;
  }

  // Launches following changes, with the file shown.
  void LaunchFollowing()
  {
    Launch([](VelurnAppli* viewer) { viewer->FollowChanges(true); });
    Drop({path});
    ASSERT_TRUE(WaitForLoaded(1));
  }

  pScene* Shown()
  {
    pScene* scene = nullptr;
    InMain([&] { scene = View()->Scene(); });
    return scene;
  }

  // Only compares the pointer and never reads through it, so the old scene may be gone by then. A
  // view with no scene counts as not yet reloaded.
  bool WaitForNewScene(pScene* before)
  {
    return WaitFor([&] {
      pScene* now = Shown();
      return now != nullptr && now != before;
    });
  }

  // Written in place, as most editors without a backup do.
  void WriteInPlace(const std::string& text)
  {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }

  bool Marked()
  {
    bool on = false;
    InMain([&] {
      auto* bar = dynamic_cast<BMenuBar*>(mainWindow->FindView("menuBar"));
      on = bar->FindItem("View")->Submenu()->FindItem("Follow Changes")->IsMarked();
    });
    return on;
  }

  // Quiet for longer than the viewer waits for a file to settle.
  static void PastSettling() { usleep(800000); }

  std::string folder;
  std::string path;
  std::string original;
};

}  // namespace

TEST_F(FollowTest, AFileWrittenInTwoGoesIsReadOnceWhenWholeKeepingTheCamera)
{
  LaunchFollowing();
  pScene* before = Shown();
  // Faces and matrix are taken from the old scene now, as a reload may leave nothing behind this
  // pointer.
  int32 facesBefore = faces_of(before);
  Key(mainWindow, "4");
  ASSERT_TRUE(Settle(mainWindow));
  float matrix[16];
  InMain([&] {
    BAutolock lock(before);
    before->view.BuildMatrix();
    std::memcpy(matrix, before->view.GetMatrix(), sizeof(matrix));
  });
  // The writer closes the file half-way (what is there then does not
  // parse) and comes back to finish it.
  std::string whole = original + kTriangle;
  WriteInPlace(whole.substr(0, whole.size() / 2) + "\np 3\n0 0");
  // This gap has to stay shorter than the viewer's settling time, or the half-written file would
  // be read and leave a failed row.
  usleep(120000);
  WriteInPlace(whole);
  ASSERT_TRUE(WaitForNewScene(before));
  ASSERT_TRUE(WaitForLoaded(1));
  // A second reload would need this long to show up; without the wait, a count of one could just
  // mean one so far.
  PastSettling();
  EXPECT_EQ(count_of(Printed(), "~ shape.nff"), 1u) << Printed();
  EXPECT_EQ(CountLoaders(), 0) << "no failed row for the unfinished write";
  InMain([&] {
    pScene* after = View()->Scene();
    EXPECT_EQ(faces_of(after), facesBefore + 1);
    // Taken only after faces_of has let go of its own lock; the matrix is rebuilt and compared
    // under it.
    BAutolock lock(after);
    after->view.BuildMatrix();
    for (int i = 0; i < 16; i++)
      EXPECT_FLOAT_EQ(after->view.GetMatrix()[i], matrix[i]) << i;
  });
}

TEST_F(FollowTest, ANewFileMovedOverTheShownOneIsRead)
{
  LaunchFollowing();
  EXPECT_TRUE(Marked()) << "following from the start shows in the menu";
  pScene* before = Shown();
  int32 facesBefore = faces_of(before);
  // In the same folder, so that the rename stays within one file system and swaps the finished
  // file in as one step. The path then names a different file from the one that was loaded.
  std::string temporary = folder + "/.shape.nff.swp";
  std::ofstream(temporary, std::ios::binary) << original << kTriangle << kTriangle;
  ASSERT_EQ(std::rename(temporary.c_str(), path.c_str()), 0);
  ASSERT_TRUE(WaitForNewScene(before));
  ASSERT_TRUE(WaitForLoaded(1));
  EXPECT_EQ(faces_of(Shown()), facesBefore + 2);
  // Still a single name: the reload takes the place of the shown world and does not add a second
  // one.
  EXPECT_EQ(WorldNames(), std::vector<std::string>{"shape.nff"});
}

TEST_F(FollowTest, AFileBrokenForGoodShowsWhyAndTheWorldStays)
{
  LaunchFollowing();
  pScene* before = Shown();
  // The second point has a word where its third coordinate belongs, so this file stays unreadable
  // however long the viewer waits.
  WriteInPlace(original + "\np 3\n0 0 0\n1 0 tess\n");
  ASSERT_TRUE(WaitFor([&] { return CountLoaders() == 1; })) << "the failed reload's row";
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(WorldNames(), std::vector<std::string>{"shape.nff"});
}

TEST_F(FollowTest, ALoadStillReadingWhenTheFileChangesAgainIsFollowedByAnother)
{
  std::string slow = folder + "/held.slow";
  std::ofstream(slow) << "velurn_slow\n";
  Launch([](VelurnAppli* viewer) { viewer->FollowChanges(true); });
  // The slow reader finishes once the .go file exists. It is there before the drop, so the first
  // load runs through, and it is removed before the file is changed, so the reload is held.
  std::ofstream(slow + ".go") << "go\n";
  Drop({slow});
  ASSERT_TRUE(WaitForLoaded(1));
  fs::remove(slow + ".go");
  std::ofstream(slow, std::ios::app) << "# first\n";
  // The reload waits in the reader; the file changes meanwhile.
  ASSERT_TRUE(WaitFor([&] { return CountLoaders() == 1; }));
  std::ofstream(slow, std::ios::app) << "# second\n";
  // The second change settles while the first reload is still held, so the viewer has to remember
  // it until that reload ends.
  PastSettling();
  std::ofstream(slow + ".go") << "go\n";
  ASSERT_TRUE(WaitFor([&] { return count_of(Printed(), "~ held.slow") == 2; })) << Printed();
  ASSERT_TRUE(WaitForLoaded(1));
  PastSettling();
  // Two changes give two reloads; the quiet time before this would have let a third one print its
  // line.
  EXPECT_EQ(count_of(Printed(), "~ held.slow"), 2u) << "and no more";
}

TEST_F(FollowTest, TheViewMenuTurnsFollowingOnAndOff)
{
  Launch();
  Drop({path});
  ASSERT_TRUE(WaitForLoaded(1));
  pScene* before = Shown();
  WriteInPlace(original + kTriangle);
  PastSettling();
  EXPECT_EQ(Shown(), before) << "not followed unless asked";

  // Picks Follow Changes with the mouse, as a user would. The open menu is a window of its own,
  // titled "View", so its item is looked up under that window's lock and not through InMain.
  auto choose = [&] {
    BPoint at;
    InMain([&] {
      auto* bar = dynamic_cast<BMenuBar*>(mainWindow->FindView("menuBar"));
      at = bar->ConvertToWindow(centre(bar->FindItem("View")->Frame()));
    });
    Click(mainWindow, at);
    BWindow* menu = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (menu = FindShownWindow("View")) != nullptr; }));
    ASSERT_TRUE(menu->Lock());
    auto* view = dynamic_cast<BMenu*>(menu->FindView("View"));
    at = view->ConvertToWindow(centre(view->FindItem("Follow Changes")->Frame()));
    // Let go before the mouse events, since the menu's window needs its lock to handle them.
    menu->Unlock();
    MouseDown(menu, at);
    MouseUp(menu, at);
    ASSERT_TRUE(WaitFor([&] { return FindShownWindow("View") == nullptr; }));
    Settle(mainWindow);
    Settle(mainWindow);
  };
  choose();
  ASSERT_TRUE(WaitFor([&] { return Marked(); }));
  WriteInPlace(original + kTriangle + kTriangle);
  // The write made while following was off was not read, so the view still held the first scene
  // until this one.
  ASSERT_TRUE(WaitForNewScene(before));
  ASSERT_TRUE(WaitForLoaded(1));

  choose();
  ASSERT_TRUE(WaitFor([&] { return !Marked(); }));
  pScene* followed = Shown();
  // The text differs from what is shown, so a viewer that still followed would replace the scene.
  WriteInPlace(original);
  PastSettling();
  EXPECT_EQ(Shown(), followed);
}
