// File > Open Recent: the files shown go to the desktop's recent list, and
// the menu opens them again.
#include "ViewerTesting.h"

#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/Window.h"
#include "platform/storage/Entry.h"
#include "viewer/RecentFiles.h"
#include "viewer/VelurnAppli.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace platform::headless;

namespace {

// Halves are floored so that a click lands on a whole pixel: edges 90 and 409 give 249, not 249.5.
BPoint centre(BRect r)
{
  return BPoint(std::floor((r.left + r.right) / 2), std::floor((r.top + r.bottom) / 2));
}

std::string read_all(const std::string& path)
{
  // Opened in binary so that a comparison with the text written is byte for byte. A file that
  // cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RecentTest : public ViewerTest {
protected:
  void SetUp() override
  {
    // The base comes first: it makes appDir, which the paths below are built from, and points
    // XDG_DATA_HOME at appDir/data, where the list is looked for.
    ViewerTest::SetUp();
    home = appDir + "/home";
    fs::create_directories(home + "/models");
    // Set before any viewer starts; the menu labels expected below shorten this directory to "~".
    setenv("HOME", home.c_str(), 1);
    list = appDir + "/data/recently-used.xbel";
  }

  // Copies a sample under a name of the test's choosing, so that a test can remove the file later
  // without touching the source tree.
  std::string Model(const char* name, const char* sample)
  {
    std::string path = home + "/models/" + name;
    fs::copy_file(Sample(sample), path, fs::copy_options::overwrite_existing);
    return path;
  }

  // Opens File > Open Recent and gives the labels and enabled flags of its
  // items; the submenu is left open.
  BWindow* OpenRecent()
  {
    BPoint at;
    // The place is worked out under the window's lock, but the click is sent after it is released,
    // so that the window's thread is free to handle it.
    InMain([&] {
      auto* bar = dynamic_cast<BMenuBar*>(mainWindow->FindView("menuBar"));
      at = bar->ConvertToWindow(centre(bar->FindItem("File")->Frame()));
    });
    Click(mainWindow, at);
    BWindow* file = nullptr;
    if (!WaitFor([&] { return (file = FindShownWindow("File")) != nullptr; }))
      return nullptr;
    EXPECT_TRUE(file->Lock());
    auto* menu = dynamic_cast<BMenu*>(file->FindView("File"));
    BMenuItem* item = menu->FindItem("Open Recent");
    at = menu->ConvertToWindow(centre(item->Frame()));
    file->Unlock();
    MouseDown(file, at);
    MouseUp(file, at);
    BWindow* recent = nullptr;
    // The result is not looked at: on a time-out the pointer stays null, and the callers assert on
    // that.
    WaitFor([&] { return (recent = FindShownWindow("Open Recent")) != nullptr; });
    return recent;
  }

  // Gives an empty list when the window cannot be locked or holds no such menu, so a comparison
  // with expected items fails rather than crashes.
  std::vector<std::pair<std::string, bool>> Items(BWindow* window)
  {
    std::vector<std::pair<std::string, bool>> items;
    if (!window->Lock())
      return items;
    auto* menu = dynamic_cast<BMenu*>(window->FindView("Open Recent"));
    for (int32 i = 0; menu != nullptr && i < menu->CountItems(); i++)
      items.emplace_back(menu->ItemAt(i)->Label(), menu->ItemAt(i)->IsEnabled());
    window->Unlock();
    return items;
  }

  void ChooseIn(BWindow* window, const std::string& label)
  {
    ASSERT_TRUE(window->Lock());
    auto* menu = dynamic_cast<BMenu*>(window->FindView("Open Recent"));
    BMenuItem* item = menu->FindItem(label.c_str());
    BPoint at = item != nullptr ? menu->ConvertToWindow(centre(item->Frame())) : BPoint();
    // Unlocked before the assertion, which returns from here on failure and would otherwise leave
    // the window locked.
    window->Unlock();
    ASSERT_NE(item, nullptr) << label;
    MouseDown(window, at);
    MouseUp(window, at);
  }

  std::string home;
  std::string list;
};

}  // namespace

TEST_F(RecentTest, FilesShownAreListedLatestFirstAndOpenAgainFromTheMenu)
{
  std::string lamp = Model("lamp.nff", "nff/lamp.nff");
  std::string crate = Model("crate.ply", "ply/crate.ply");
  std::string gone = Model("gone.nff", "nff/lamp.nff");
  Launch();
  // Opened one after another, which makes crate.ply the latest and gone.nff the earliest.
  for (const std::string& path : {gone, lamp, crate}) {
    Drop({path});
    ASSERT_TRUE(WaitForLoaded(WorldNames().size() + 1));
  }
  std::string text = read_all(list);
  EXPECT_NE(text.find("exec=\"velurn %u\""), std::string::npos) << text;
  EXPECT_NE(text.find("type=\"model/x-ply\""), std::string::npos)
      << "the type of the file's reader: " << text;
  EXPECT_EQ(RecentFiles(list).Latest(10).size(), 3u);
  // Removed only after the list was seen to hold three entries, so the two items found later show
  // that the menu leaves the missing file out.
  fs::remove(gone);
  // One Control-W for each of the three worlds; with none left, the world that appears later can
  // only come from the menu.
  Key(mainWindow, "w", B_CONTROL_KEY);
  Key(mainWindow, "w", B_CONTROL_KEY);
  Key(mainWindow, "w", B_CONTROL_KEY);
  ASSERT_TRUE(WaitForLoaded(0));

  BWindow* recent = OpenRecent();
  ASSERT_NE(recent, nullptr);
  // The file removed since is left out; the other two, the latest first.
  EXPECT_EQ(Items(recent), (std::vector<std::pair<std::string, bool>>{
                               {"crate.ply  (~/models)", true}, {"lamp.nff  (~/models)", true}}));
  ChooseIn(recent, "lamp.nff  (~/models)");
  ASSERT_TRUE(WaitForLoaded(1));
  EXPECT_EQ(WorldNames(), std::vector<std::string>{"lamp.nff"});
}

TEST_F(RecentTest, AListThatIsNotWellFormedIsLeftAsItWas)
{
  fs::create_directories(appDir + "/data");
  // Cut off inside a tag, before the attribute has a value, so no XML parser can accept it.
  const std::string broken = "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n  <bookmark href=";
  std::ofstream(list) << broken;
  Launch();
  Drop({Model("lamp.nff", "nff/lamp.nff")});
  ASSERT_TRUE(WaitForLoaded(1));
  // The file still loads, but showing it must not add to the list or replace it: the text has to
  // be the same to the last byte.
  EXPECT_EQ(read_all(list), broken);
  BWindow* recent = OpenRecent();
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(Items(recent), (std::vector<std::pair<std::string, bool>>{{"No recent files", false}}));
  // Escape closes the submenu.
  Key(recent, "\x1b");
  EXPECT_TRUE(WaitFor([&] { return FindShownWindow("Open Recent") == nullptr; }));
}

TEST_F(RecentTest, ASnapshotLeavesNoTraceInTheList)
{
  std::string png = appDir + "/shot.png";
  int status = RunToEnd([&](VelurnAppli* viewer) {
    entry_ref ref;
    get_ref_for_path(Sample("nff/lamp.nff").c_str(), &ref);
    viewer->OpenAtStart({ref}, false);
    viewer->SnapshotTo(png.c_str());
  });
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(fs::exists(png));
  // SetUp makes the data directory but not the list, so a list found here would have been written
  // by the snapshot run.
  EXPECT_FALSE(fs::exists(list));
}
