// The viewer as a desktop user drives it: the menus and their shortcuts,
// the file panel, reloading, pictures, the keys and facts over the view,
// the camera presets and the rows of files that could not be opened.
#include "ViewerTesting.h"

#include "lib/sorvane/pScene.h"
#include "platform/app/Message.h"
#include "platform/graphics/InterfaceDefs.h"
#include "platform/interface/CheckBox.h"
#include "platform/interface/ListItem.h"
#include "platform/interface/ListView.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/StatusBar.h"
#include "platform/interface/StringView.h"
#include "platform/interface/Window.h"
#include "platform/support/Autolock.h"
#include "velurn/Keys.h"
#include "viewer/FrameCountingView.h"
#include "viewer/LoadJob.h"
#include "viewer/LoaderItem.h"
#include "viewer/LoadersRoster.h"
#include "viewer/TextOverlay.h"
#include "viewer/VelurnAppli.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace platform::headless;

namespace {

// The character that function keys have in common; F1 and F12 are told apart by the key code
// passed with it.
const char kFunctionKey[] = {char(B_FUNCTION_KEY), '\0'};

// Rounded down to whole pixels: a rectangle from 0 to 9 gives 4, not 4.5.
BPoint centre(BRect r)
{
  return BPoint(std::floor((r.left + r.right) / 2), std::floor((r.top + r.bottom) / 2));
}

// Drives the viewer by clicks and keys, and reads back what its windows show. The readers below
// copy texts and positions out while the window is held, and the tests then work on the copies.
// Each test calls Launch itself, so it can first lay out files in the home folder.
class DesktopTest : public ViewerTest {
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    // Pictures and the panel's first folder are the test's own.
    home = appDir + "/home";
    fs::create_directories(home + "/models");
    // Has to come before Launch. With both variables inside the test's folder, neither the panel
    // nor the search for the pictures folder looks at the real user's files.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  }

  // Opens a title of the menu bar and waits for its menu's window.
  BWindow* OpenMenu(const char* title)
  {
    BPoint at;
    // An ASSERT_ in here returns from the lambda and not from OpenMenu, which goes on to click and
    // then gives null when no menu shows.
    InMain([&] {
      auto* bar = dynamic_cast<BMenuBar*>(mainWindow->FindView("menuBar"));
      ASSERT_NE(bar, nullptr);
      BMenuItem* item = bar->FindItem(title);
      ASSERT_NE(item, nullptr) << title;
      at = bar->ConvertToWindow(centre(item->Frame()));
    });
    Click(mainWindow, at);
    BWindow* menu = nullptr;
    // The menu's window is found by the title clicked. The result of the wait is not checked:
    // after a timeout the pointer is null, and the caller has to test it.
    WaitFor([&] { return (menu = FindShownWindow(title)) != nullptr; });
    return menu;
  }

  // Chooses an item of the menu bar's menus by clicking.
  void Choose(const char* title, const char* label)
  {
    BWindow* window = OpenMenu(title);
    ASSERT_NE(window, nullptr) << title;
    BPoint at;
    // The item is looked up and its place worked out under the window's lock, but the clicks are
    // sent after the unlock, when the menu's own thread can handle them.
    ASSERT_TRUE(window->Lock());
    auto* menu = dynamic_cast<BMenu*>(window->FindView(title));
    BMenuItem* item = menu != nullptr ? menu->FindItem(label) : nullptr;
    if (item != nullptr)
      at = menu->ConvertToWindow(centre(item->Frame()));
    window->Unlock();
    // Tested only after Unlock: a failed ASSERT_ returns at once and would leave the window
    // locked.
    ASSERT_NE(item, nullptr) << label;
    MouseDown(window, at);
    MouseUp(window, at);
    ASSERT_TRUE(WaitFor([&] { return FindShownWindow(title) == nullptr; }));
    // The window's thread sends the item once it is back from the menu: the
    // second settling comes after what the item sent.
    Settle(mainWindow);
    Settle(mainWindow);
  }

  // Null when no panel shows in time, so callers check it before use.
  BWindow* Panel()
  {
    BWindow* panel = nullptr;
    WaitFor([&] { return (panel = FindShownWindow("Open")) != nullptr; });
    return panel;
  }

  // The rows' texts in the order shown, folders ending in a slash. An empty result can also mean
  // that the window could not be locked, so tests wait for the rows they expect.
  std::vector<std::string> PanelRows(BWindow* panel)
  {
    std::vector<std::string> rows;
    if (!panel->Lock())
      return rows;
    auto* list = dynamic_cast<BListView*>(panel->FindView("files"));
    for (int32 i = 0; list != nullptr && i < list->CountItems(); i++)
      rows.push_back(static_cast<BStringItem*>(list->ItemAt(i))->Text());
    panel->Unlock();
    return rows;
  }

  // Gives (-1, -1) for a text that no row has. Positions go stale when the panel lists another
  // folder, so they are asked for right before each click.
  BPoint RowAt(BWindow* panel, const std::string& text)
  {
    BPoint at(-1, -1);
    if (!panel->Lock())
      return at;
    auto* list = dynamic_cast<BListView*>(panel->FindView("files"));
    for (int32 i = 0; i < list->CountItems(); i++) {
      if (text == static_cast<BStringItem*>(list->ItemAt(i))->Text())
        at = list->ConvertToWindow(centre(list->ItemFrame(i)));
    }
    panel->Unlock();
    return at;
  }

  // The middle of a named view in its window's coordinates, which is what Click takes.
  BPoint ViewAt(BWindow* window, const char* name)
  {
    BPoint at;
    if (window->Lock()) {
      BView* view = window->FindView(name);
      at = view->ConvertToWindow(centre(view->Bounds()));
      window->Unlock();
    }
    return at;
  }

  // A missing or hidden overlay gives no lines, so the tests use an empty result to mean "not
  // shown".
  std::vector<std::string> OverlayLines(const char* name)
  {
    std::vector<std::string> lines;
    InMain([&] {
      auto* overlay = dynamic_cast<TextOverlay*>(mainWindow->FindView(name));
      if (overlay != nullptr && !overlay->IsHidden())
        lines = overlay->Lines();
    });
    return lines;
  }

  std::string Status()
  {
    std::string text;
    InMain([&] {
      if (auto* status = dynamic_cast<BStringView*>(mainWindow->FindView("status")))
        text = status->Text();
    });
    return text;
  }

  // Puts a sample into the home's "models" folder under a name of the test's choosing, replacing a
  // file already there. The copy can be changed without harm to the sample.
  std::string Model(const char* name, const char* sample)
  {
    std::string path = home + "/models/" + name;
    fs::copy_file(Sample(sample), path, fs::copy_options::overwrite_existing);
    return path;
  }

  // Under VELURN_SCREENSHOTS=<folder>, the pictures for the README.
  void Screenshot(const char* name, BWindow* window, BWindow* over = nullptr)
  {
    // Without the variable this does nothing, so the calls in the tests cost an ordinary run no
    // time.
    const char* folder = std::getenv("VELURN_SCREENSHOTS");
    if (folder == nullptr)
      return;
    // The main window's thread waits in an open menu: no redraw then.
    if (window == mainWindow && over == nullptr)
      Redrawn();
    Settle(window);
    Image image = Capture(window);
    if (over != nullptr) {
      Settle(over);
      Image top = Capture(over);
      // A menu is a window of its own and missing from the main window's picture, so its pixels
      // are pasted in at the distance between the two frames. With an offset of (10, 20) its first
      // pixel lands at x 10, y 20 of the picture; pixels that fall outside are dropped.
      BPoint offset = over->Frame().LeftTop() - window->Frame().LeftTop();
      for (int32 y = 0; y < top.height; y++) {
        for (int32 x = 0; x < top.width; x++) {
          int32 tx = x + int32(offset.x);
          int32 ty = y + int32(offset.y);
          if (tx >= 0 && ty >= 0 && tx < image.width && ty < image.height)
            image.pixels[size_t(ty) * image.width + tx] = top.pixels[size_t(y) * top.width + x];
        }
      }
    }
    image.SavePNG((std::string(folder) + "/" + name).c_str());
  }

  std::string home;
};

}  // namespace

TEST_F(DesktopTest, TheMenusAndTheFilePanelOpenTwoFilesInTheOrderChosen)
{
  std::string lamp = Model("lamp.nff", "nff/lamp.nff");
  Model("crate.ply", "ply/crate.ply");
  std::ofstream(home + "/models/notes.txt") << "not a model\n";
  Launch();
  BWindow* menu = OpenMenu("File");
  ASSERT_NE(menu, nullptr);
  Screenshot("menu.png", mainWindow, menu);
  // Escape closes the menu with nothing chosen. It has to be gone before Choose, which opens the
  // same menu again and waits for its window to close.
  Key(menu, "\x1b");
  ASSERT_TRUE(WaitFor([&] { return FindShownWindow("File") == nullptr; }));

  Choose("File", "Open...");
  BWindow* panel = Panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(WaitFor([&] { return PanelRows(panel) == std::vector<std::string>{"models/"}; }));
  // This press opens the folder, where a plain Click, as on the files below, selects the row.
  MouseDown(panel, RowAt(panel, "models/"), 1, 2);
  MouseUp(panel, RowAt(panel, "models/"));
  // Folders first, then the files of the readers' types only.
  ASSERT_TRUE(WaitFor([&] {
    return PanelRows(panel) == std::vector<std::string>{"crate.ply", "lamp.nff"};
  })) << PanelRows(panel).size();
  Click(panel, RowAt(panel, "crate.ply"));
  // Shift extends the selection from crate.ply to lamp.nff. It is set back to 0 straight after, or
  // later clicks would count as shifted too.
  SetModifiers(B_SHIFT_KEY);
  Click(panel, RowAt(panel, "lamp.nff"));
  SetModifiers(0);
  Settle(panel);
  Screenshot("file-panel.png", panel);
  Click(panel, ViewAt(panel, "open"));
  ASSERT_TRUE(WaitForLoaded(2)) << WorldNames().size() << " worlds, " << CountLoaders() << " loads";
  EXPECT_EQ(WorldNames(), (std::vector<std::string>{"crate.ply", "lamp.nff"}));
  // The title names the world on show, the first one read.
  std::string shown = WorldNames()[size_t(Selected())];
  InMain([&] { EXPECT_EQ(std::string(mainWindow->Title()), shown + " - Velurn"); });
  EXPECT_TRUE(WaitFor([&] { return FindShownWindow("Open") == nullptr; }));
}

TEST_F(DesktopTest, ThePanelsMergeBoxMergesTheChosenFileIntoTheShownWorld)
{
  Model("lamp.nff", "nff/lamp.nff");
  Model("crate.ply", "ply/crate.ply");
  Launch();
  Drop({home + "/models/lamp.nff"});
  ASSERT_TRUE(WaitForLoaded(1));
  int32 objects = 0;
  // Counts under the scene's lock, since a merge may be changing the list of objects meanwhile.
  auto count = [&] {
    int32 n = 0;
    InMain([&] {
      pScene* scene = View()->Scene();
      BAutolock lock(scene);
      n = scene->objects.CountItems();
    });
    return n;
  };
  objects = count();
  Key(mainWindow, "o", B_CONTROL_KEY);
  BWindow* panel = Panel();
  ASSERT_NE(panel, nullptr);
  MouseDown(panel, RowAt(panel, "models/"), 1, 2);
  MouseUp(panel, RowAt(panel, "models/"));
  ASSERT_TRUE(WaitFor([&] { return PanelRows(panel).size() == 2; }));
  // Ticked before the file is opened, so that this opening is a merge.
  Click(panel, ViewAt(panel, "merge"));
  MouseDown(panel, RowAt(panel, "crate.ply"), 1, 2);
  MouseUp(panel, RowAt(panel, "crate.ply"));
  // A merge adds to the scene already shown, so its object count has to rise while the number of
  // worlds stays at one.
  ASSERT_TRUE(WaitFor([&] { return count() > objects; }));
  ASSERT_TRUE(WaitForLoaded(1));
  EXPECT_EQ(WorldNames(), std::vector<std::string>{"lamp.nff"}) << "merged, not a world of its own";
}

TEST_F(DesktopTest, ReloadReadsTheChangedFileAndKeepsTheCameraAndOptions)
{
  std::string path = home + "/models/shape.nff";
  // A copy, because the test writes to it later.
  fs::copy_file(Sample("nff/lamp.nff"), path);
  Launch();
  Drop({path});
  ASSERT_TRUE(WaitForLoaded(1));
  pScene* before = nullptr;
  // The caller holds the scene's lock. Faces are summed over all objects, so it does not matter to
  // which one the reader gives the new polygon.
  auto faces = [](pScene* scene) {
    int32 n = 0;
    for (int32 i = 0; i < scene->objects.CountItems(); i++)
      n += scene->objects[i]->CountFaces();
    return n;
  };
  int32 facesBefore = 0;
  Key(mainWindow, "4");
  // Leaves the view the file was opened with: "t" looks from the top. If reloading framed the file
  // afresh, the matrices below would differ.
  Key(mainWindow, "t");
  ASSERT_TRUE(Settle(mainWindow));
  float matrix[16];
  InMain([&] {
    before = View()->Scene();
    BAutolock lock(before);
    facesBefore = faces(before);
    // Built first so that the matrix matches the camera as the keys left it. The sixteen numbers
    // are copied because the scene they belong to is replaced by the reload.
    before->view.BuildMatrix();
    std::memcpy(matrix, before->view.GetMatrix(), sizeof(matrix));
  });
  // Another program writes the file anew: one more polygon.
  std::ofstream(path, std::ios::app) << "\np 3\n0 0 0\n1 0 0\n0 1 0\n";
  Key(mainWindow, "r", B_CONTROL_KEY);
  // Reloading puts a new scene in the view, so a changed pointer shows that it is done. The old
  // pointer is just compared from here on and not followed.
  ASSERT_TRUE(WaitFor([&] {
    pScene* now = nullptr;
    InMain([&] { now = View()->Scene(); });
    return now != nullptr && now != before;
  }));
  ASSERT_TRUE(WaitForLoaded(1));
  InMain([&] {
    pScene* after = View()->Scene();
    BAutolock lock(after);
    after->view.BuildMatrix();
    for (int i = 0; i < 16; i++)
      EXPECT_FLOAT_EQ(after->view.GetMatrix()[i], matrix[i]) << i;
    // One face more than before proves that the changed file was read and the old scene not simply
    // shown again.
    EXPECT_EQ(faces(after), facesBefore + 1);
  });
  // The reloaded world takes the old one's place instead of joining it in the list.
  EXPECT_EQ(WorldNames().size(), 1u);
  EXPECT_NE(Status().find("Reloaded shape.nff"), std::string::npos) << Status();
}

TEST_F(DesktopTest, SavePictureWritesThePngInThePicturesFolderAndSaysWhere)
{
  Launch();
  Drop({Sample("nff/lamp.nff")});
  ASSERT_TRUE(WaitForLoaded(1));
  Redrawn();
  Key(mainWindow, "s", B_CONTROL_KEY);
  // A find result of 0 means that the status starts with these words.
  ASSERT_TRUE(WaitFor([&] { return Status().find("Picture saved to ") == 0; })) << Status();
  std::vector<fs::path> pictures;
  // The test did not make this folder: the viewer has to, and with the one picture in it.
  for (const auto& entry : fs::directory_iterator(home + "/Pictures"))
    pictures.push_back(entry.path());
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].extension(), ".png");
  // The picture is named after the world, without its ending: lamp.nff gives "lamp-" and more.
  // Searching backwards from 0 tests just the start of the name.
  EXPECT_EQ(pictures[0].filename().string().rfind("lamp-", 0), 0u) << pictures[0];
  EXPECT_NE(Status().find(pictures[0].string()), std::string::npos) << Status();
  std::ifstream png(pictures[0], std::ios::binary);
  char signature[8] = {};
  // The eight bytes that open each PNG file. A file too short to hold them leaves zeros in the
  // array and fails the comparison.
  png.read(signature, 8);
  EXPECT_EQ(std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8), 0);
  EXPECT_GT(fs::file_size(pictures[0]), 200u);
}

TEST_F(DesktopTest, PicturesGoWhereTheUserDirsFileSaysElseIntoHome)
{
  fs::create_directories(home + "/.config");
  // The line for another folder comes first and must be passed over, and $HOME has to be replaced
  // by the home's path. "Bilder" does not exist yet, but its parent does, so it may be made.
  std::ofstream(home + "/.config/user-dirs.dirs")
      << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  Launch();
  Drop({Sample("nff/lamp.nff")});
  ASSERT_TRUE(WaitForLoaded(1));
  // F12 saves a picture as Ctrl+S does in the test above.
  Key(mainWindow, kFunctionKey, 0, B_F12_KEY);
  ASSERT_TRUE(WaitFor([&] { return Status().find("Picture saved to " + home + "/Bilder/") == 0; }))
      << Status();
  // A pictures folder that would need folders above it made: HOME instead.
  std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/nonexistent/pics\"\n";
  fs::remove_all(home + "/Bilder");
  fs::create_directory(home + "/Pictures");
  fs::remove(home + "/Pictures");
  // The usual folder is blocked as well: with a plain file in the place of "Pictures", the home
  // itself is what remains. The viewer runs on meanwhile, so the settings file has to be read
  // again for the next picture.
  std::ofstream(home + "/Pictures") << "a file, not a folder";
  Key(mainWindow, kFunctionKey, 0, B_F12_KEY);
  // The earlier status went on with "Bilder/" after the home's path, so it cannot satisfy this
  // wait.
  ASSERT_TRUE(WaitFor([&] { return Status().find("Picture saved to " + home + "/lamp-") == 0; }))
      << Status();
  EXPECT_FALSE(fs::exists("/nonexistent"));
}

TEST_F(DesktopTest, HelpShowsEveryKeyAndTheFactsOverlayDescribesTheWorld)
{
  Launch();
  Drop({Sample("nff/lamp.nff")});
  ASSERT_TRUE(WaitForLoaded(1));
  Key(mainWindow, kFunctionKey, 0, B_F1_KEY);
  ASSERT_TRUE(WaitFor([&] { return !OverlayLines("keysOverlay").empty(); }));
  std::vector<std::string> lines = OverlayLines("keysOverlay");
  // One line for each entry of velurn::Keys(), made of the key, a tab and what it does, so the
  // overlay cannot drift from that table.
  ASSERT_EQ(lines.size(), velurn::Keys().size());
  EXPECT_EQ(lines[0],
            std::string(velurn::Keys()[0].first) + "\t" + std::string(velurn::Keys()[0].second));
  Screenshot("keys.png", mainWindow);
  // The keys hide the 3-D view's picture where they are.
  Image image = Redrawn();
  InMain([&] {
    BView* overlay = mainWindow->FindView("keysOverlay");
    BPoint corner = overlay->ConvertToWindow(BPoint(1, 1));
    // A point just inside the overlay's corner, clear of the text, has to show its own background
    // colour and nothing of the model.
    EXPECT_EQ(image.At(int32(corner.x), int32(corner.y)), (rgb_color{40, 44, 52, 255}));
  });
  // "h" hides what F1 showed.
  Key(mainWindow, "h");
  ASSERT_TRUE(WaitFor([&] { return OverlayLines("keysOverlay").empty(); }));

  Key(mainWindow, "i");
  ASSERT_TRUE(WaitFor([&] { return !OverlayLines("infoOverlay").empty(); }));
  // Joined with line ends so that "file\tlamp.nff\n" is matched up to the end of its line. For
  // most facts just the label is looked for, as the values depend on the sample and the machine.
  std::string facts;
  for (const std::string& line : OverlayLines("infoOverlay"))
    facts += line + "\n";
  for (const char* expected :
       {"file\tlamp.nff\n", "objects\t", "vertices\t", "faces\t", "lines\t", "materials\t",
        "lights\t", "bounds\t(", "size\t", "file size\t", "load time\t", "reader\tNFF"})
    EXPECT_NE(facts.find(expected), std::string::npos) << expected << " in\n" << facts;
  Screenshot("facts.png", mainWindow);
  // Chosen while the facts are on show, so this also checks that the keys take their place.
  Choose("Help", "Keys (F1)");
  EXPECT_TRUE(WaitFor([&] { return !OverlayLines("keysOverlay").empty(); }));
  EXPECT_TRUE(OverlayLines("infoOverlay").empty()) << "one overlay at a time";
}

TEST_F(DesktopTest, CameraPresetsLookFromEachSideAndCloseWorldEmptiesTheView)
{
  Launch();
  Drop({Sample("nff/lamp.nff")});
  ASSERT_TRUE(WaitForLoaded(1));
  // The eye as seen from what it looks at: framing may shift both across
  // the line of sight to centre the picture.
  pPoint3 centre;
  // Returns the eye and, on the side, stores the point it looks at in "centre". It has to be
  // called again after each camera change, before "centre" is used.
  auto eye = [&] {
    pPoint3 from;
    InMain([&] {
      BAutolock lock(View()->Scene());
      from = View()->Scene()->view.from;
      centre = View()->Scene()->view.to;
    });
    return from;
  };
  // The eye as framed on loading, kept to compare with Frame All at the end.
  const pPoint3 first = eye();
  // A key, the axis it looks along (0 for x, 1 for y, 2 for z) and the side of the target the eye
  // is on. For "f", axis 2 with sign -1, an eye at z -5 from the target gives -5 * -1 = 5, which
  // is over 0.5.
  struct Case {
    const char* key;
    int axis;
    float sign;
  };
  // clang-format off
  const Case cases[] = {
      {"f", 2, -1}, {"b", 2, 1}, {"l", 0, -1}, {"r", 0, 1}, {"t", 1, 1}, {"u", 1, -1},
  };
  // clang-format on
  for (const Case& c : cases) {
    Key(mainWindow, c.key);
    ASSERT_TRUE(Settle(mainWindow));
    pPoint3 e = eye();
    float d[3] = {e.x - centre.x, e.y - centre.y, e.z - centre.z};
    EXPECT_GT(d[c.axis] * c.sign, 0.5f) << c.key;
    // On the other two axes the eye must be level with its target, or the view would be slanted.
    for (int other = 0; other < 3; other++) {
      if (other != c.axis) {
        EXPECT_NEAR(d[other], 0, 1e-4) << c.key;
      }
    }
  }
  Choose("View", "Isometric (X)");
  pPoint3 e = eye();
  // Seen from the target, the isometric eye is as far along x as along y, and as far the other way
  // along z: offsets such as (3, 3, -3) pass both checks.
  EXPECT_NEAR(e.x - centre.x, e.y - centre.y, 1e-4);
  EXPECT_NEAR(e.x - centre.x, -(e.z - centre.z), 1e-4);
  Choose("View", "Frame All (Esc)");
  e = eye();
  // Compared as plain coordinates and not relative to the target: after the presets, Frame All has
  // to bring back the very view the file was opened with.
  EXPECT_NEAR(e.x, first.x, 1e-4);
  EXPECT_NEAR(e.y, first.y, 1e-4);
  EXPECT_NEAR(e.z, first.z, 1e-4);
  // Orthographic on a key: the panel's box follows.
  Key(mainWindow, "o");
  ASSERT_TRUE(Settle(mainWindow));
  InMain([&] {
    auto* box = dynamic_cast<BCheckBox*>(mainWindow->FindView("projection"));
    EXPECT_EQ(box->Value(), B_CONTROL_OFF);
  });
  // And the simplified moves of big worlds.
  Key(mainWindow, "m");
  ASSERT_TRUE(Settle(mainWindow));
  InMain([&] {
    auto* box = dynamic_cast<BCheckBox*>(mainWindow->FindView("simplify"));
    EXPECT_EQ(box->Value(), B_CONTROL_OFF);
  });
  // Ctrl+W closes the one world there is, after which the title no longer names a file but the
  // program and its version.
  Key(mainWindow, "w", B_CONTROL_KEY);
  ASSERT_TRUE(WaitFor([&] { return WorldNames().empty(); }));
  InMain([&] { EXPECT_STREQ(mainWindow->Title(), "Velurn " VELURN_VERSION); });
}

TEST_F(DesktopTest, AFileNoReaderTakesAndAMissingOneShowTheirFullReasonInTheLoadWindow)
{
  std::string text = home + "/readme.txt";
  std::ofstream(text) << "just words\n";
  Launch();
  Drop({text, home + "/gone.nff"});
  // Failed loads keep their rows, so waiting for two of them is enough; nothing else was dropped.
  ASSERT_TRUE(WaitFor([&] { return CountLoaders() == 2; }));
  std::vector<std::string> shown;
  InLoad([&] {
    for (int32 i = 0; i < Loaders()->CountItems(); i++) {
      auto* row = dynamic_cast<LoaderItem*>(Loaders()->ItemAt(i));
      ASSERT_NE(row, nullptr);
      // The status bar is the last child of its row, and its text holds the reason.
      auto* bar = dynamic_cast<BStatusBar*>(row->ChildAt(row->CountChildren() - 1));
      ASSERT_NE(bar, nullptr);
      shown.push_back(std::string(row->Job()->GetRef().name) + ": " + bar->Text());
      // Nothing of it is cut: the bar is as wide as the text.
      EXPECT_GE(bar->Bounds().Width(), bar->StringWidth(bar->Text())) << bar->Text();
    }
  });
  // The rows may stand in either order, so both texts are searched as one.
  std::string all = shown[0] + "\n" + shown[1];
  EXPECT_NE(all.find("readme.txt: no reader takes this file"), std::string::npos) << all;
  EXPECT_NE(all.find("gone.nff: cannot be opened: no such file"), std::string::npos) << all;
  // A long reason may need a wider window, so the user must be able to resize it.
  InLoad([&] { EXPECT_FALSE(loadWindow->Flags() & B_NOT_RESIZABLE); });
  // Standard output keeps its lines.
  EXPECT_TRUE(WaitForPrinted("No handler found for 'readme.txt' / 'readme.txt'\n"));
}

TEST_F(DesktopTest, QuitFromTheMenuEndsTheViewer)
{
  Launch();
  Choose("File", "Quit");
  // The application's thread ends by itself.
  ASSERT_TRUE(WaitFor([&] { return FindWindow("Load Window") == nullptr; }));
  Quit();
}

TEST_F(DesktopTest, ThePanelIsDrivenByTheKeyboard)
{
  Model("lamp.nff", "nff/lamp.nff");
  Launch();
  Key(mainWindow, "o", B_CONTROL_KEY);
  BWindow* panel = Panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(WaitFor([&] { return PanelRows(panel) == std::vector<std::string>{"models/"}; }));
  // Keys are passed as strings, so each of these control characters needs its closing zero.
  const char down[] = {char(B_DOWN_ARROW), '\0'};
  const char enter[] = {char(B_RETURN), '\0'};
  const char back[] = {char(B_BACKSPACE), '\0'};
  // Down selects the first row and Enter opens it, be it a folder or, further on, a file.
  Key(panel, down);
  Key(panel, enter);
  ASSERT_TRUE(WaitFor([&] { return PanelRows(panel) == std::vector<std::string>{"lamp.nff"}; }));
  Key(panel, back);
  // The rows are waited for after each change of folder, because the next Down has to act on the
  // new listing.
  ASSERT_TRUE(WaitFor([&] { return PanelRows(panel) == std::vector<std::string>{"models/"}; }));
  Key(panel, down);
  Key(panel, enter);
  ASSERT_TRUE(WaitFor([&] { return PanelRows(panel) == std::vector<std::string>{"lamp.nff"}; }));
  Key(panel, down);
  Key(panel, enter);
  ASSERT_TRUE(WaitForLoaded(1));
  EXPECT_EQ(WorldNames(), std::vector<std::string>{"lamp.nff"});
  Key(mainWindow, "o", B_CONTROL_KEY);
  ASSERT_NE(Panel(), nullptr);
  // Escape closes the panel without opening anything.
  Key(panel, "\x1b");
  EXPECT_TRUE(WaitFor([&] { return FindShownWindow("Open") == nullptr; }));
}
