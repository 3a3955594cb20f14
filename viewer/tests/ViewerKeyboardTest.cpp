// The viewer without a mouse: the file panel and the options panel worked
// with Tab, the arrows, space and Return.
#include "ViewerTesting.h"

#include "platform/graphics/InterfaceDefs.h"
#include "platform/interface/CheckBox.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/ListItem.h"
#include "platform/interface/ListView.h"
#include "platform/interface/Window.h"
#include "viewer/TextOverlay.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace platform::headless;

namespace {

// Works the viewer's windows through key presses and tells from the name of the focused view where
// each press led. The fixture builds a home folder holding one folder with two models and points
// HOME at it before the launch, so the Open panel lists known rows. Press sends a key and lets the
// window settle, so that FocusOf and Rows, which take the window's lock themselves, see what that
// key did.
const char kTab[] = {char(B_TAB), '\0'};
const char kSpace[] = {char(B_SPACE), '\0'};
const char kReturn[] = {char(B_RETURN), '\0'};
const char kDown[] = {char(B_DOWN_ARROW), '\0'};

class KeyboardTest : public ViewerTest {
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    home = appDir + "/home";
    fs::create_directories(home + "/models");
    // Has to come before Launch, so that the viewer finds this home from its start; the 1 replaces
    // a value already set.
    setenv("HOME", home.c_str(), 1);
    for (const auto& [name, sample] :
         {std::pair{"lamp.nff", "nff/lamp.nff"}, std::pair{"crate.ply", "ply/crate.ply"}})
      fs::copy_file(Sample(sample), home + "/models/" + name);
  }

  void Press(BWindow* window, const char* bytes, uint32 modifiers = 0)
  {
    Key(window, bytes, modifiers);
    Settle(window);
  }
  std::string FocusOf(BWindow* window)
  {
    std::string name;
    // An empty name means either that no view has the focus or that the window could not be
    // locked.
    if (window->Lock()) {
      BView* focus = window->CurrentFocus();
      name = focus != nullptr ? focus->Name() : "";
      window->Unlock();
    }
    return name;
  }
  std::vector<std::string> Rows(BWindow* panel)
  {
    std::vector<std::string> rows;
    // A panel that cannot be locked, or has no list yet, gives no rows, so a caller waiting for
    // certain rows just asks again.
    if (!panel->Lock())
      return rows;
    auto* list = dynamic_cast<BListView*>(panel->FindView("files"));
    for (int32 i = 0; list != nullptr && i < list->CountItems(); i++)
      rows.push_back(static_cast<BStringItem*>(list->ItemAt(i))->Text());
    panel->Unlock();
    return rows;
  }

  std::string home;
};

}  // namespace

TEST_F(KeyboardTest, TheFilePanelOpensTwoFilesWithTheArrowsAndReturn)
{
  Launch();
  Key(mainWindow, "o", B_CONTROL_KEY);
  BWindow* panel = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (panel = FindShownWindow("Open")) != nullptr; }));
  // Waits for the listing before any key is sent, as an arrow pressed on an empty list would
  // select nothing.
  ASSERT_TRUE(WaitFor([&] { return Rows(panel) == std::vector<std::string>{"models/"}; }));
  EXPECT_EQ(FocusOf(panel), "files");
  Press(panel, kDown);
  Press(panel, kReturn);
  ASSERT_TRUE(WaitFor([&] {
    return Rows(panel) == std::vector<std::string>{"crate.ply", "lamp.nff"};
  }));
  Press(panel, kDown);
  // Shift extends the selection from crate.ply to lamp.nff, so the Return after it opens both
  // files at once.
  Press(panel, kDown, B_SHIFT_KEY);
  Press(panel, kReturn);
  ASSERT_TRUE(WaitForLoaded(2)) << WorldNames().size();
  EXPECT_EQ(WorldNames(), (std::vector<std::string>{"crate.ply", "lamp.nff"}));
}

TEST_F(KeyboardTest, TabReachesTheMergeBoxAndTheOpenButton)
{
  Launch();
  Key(mainWindow, "o", B_CONTROL_KEY);
  BWindow* panel = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (panel = FindShownWindow("Open")) != nullptr; }));
  std::vector<std::string> stops;
  // Ends when Tab is back at the list it started from, or after six presses if it never gets
  // there.
  for (int i = 0; i < 6 && (stops.empty() || stops.back() != "files"); i++) {
    Press(panel, kTab);
    stops.push_back(FocusOf(panel));
  }
  for (const char* wanted : {"up", "open", "cancel", "merge"})
    EXPECT_NE(std::find(stops.begin(), stops.end(), wanted), stops.end()) << wanted;
  while (FocusOf(panel) != "merge")
    Press(panel, kTab);
  Press(panel, kSpace);
  // The panel is a window of its own, so its box is read under the panel's lock and not through
  // InMain.
  ASSERT_TRUE(panel->Lock());
  EXPECT_EQ(dynamic_cast<BCheckBox*>(panel->FindView("merge"))->Value(), B_CONTROL_ON);
  panel->Unlock();
}

TEST_F(KeyboardTest, TabGoesRoundTheMainWindowAndSpaceTurnsTheLightingOff)
{
  Launch();
  Drop({home + "/models/lamp.nff"});
  ASSERT_TRUE(WaitForLoaded(1));
  // A whole round of Tab: the lists, the 3-D view and the panel's controls.
  std::string start = FocusOf(mainWindow);
  std::vector<std::string> stops;
  // The empty check lets the first Tab through; after that the loop ends as soon as the focus is
  // back where it began. Forty presses bound it if the round never closes.
  for (int i = 0; i < 40 && (stops.empty() || stops.back() != start); i++) {
    Press(mainWindow, kTab);
    stops.push_back(FocusOf(mainWindow));
  }
  EXPECT_EQ(stops.back(), start);
  for (const char* wanted : {"ao_loilv", "wr_loilv", "openGLview", "projection", "lighting"})
    EXPECT_NE(std::find(stops.begin(), stops.end(), wanted), stops.end()) << wanted;
  for (int i = 0; i < 40 && FocusOf(mainWindow) != "lighting"; i++)
    Press(mainWindow, kTab);
  // The loop above also ends when its presses run out, so the focus is checked before space is
  // sent to whatever has it.
  ASSERT_EQ(FocusOf(mainWindow), "lighting");
  auto lit = [&] {
    int32 value = B_CONTROL_OFF;
    InMain([&] { value = dynamic_cast<BCheckBox*>(mainWindow->FindView("lighting"))->Value(); });
    return value == B_CONTROL_ON;
  };
  // The lighting has to be on at first, or space would turn it on and the wait below would prove
  // nothing.
  ASSERT_TRUE(lit());
  // The mark: the navigation colour under the box's label.
  Image before = Pixels();
  Press(mainWindow, kSpace);
  EXPECT_TRUE(WaitFor([&] { return !lit(); }));
  BRect frame;
  // The picture is read in window coordinates, so the box's bounds are converted to them first.
  InMain([&] {
    BView* box = mainWindow->FindView("lighting");
    frame = box->ConvertToWindow(box->Bounds());
  });
  rgb_color mark = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
  int32 marked = 0;
  // Counts pixels of the mark's colour, each match adding one. The scan begins 20 pixels in from
  // the box's left edge, so that colour nearer to the edge does not count.
  for (int32 y = int32(frame.top); y <= int32(frame.bottom); y++)
    for (int32 x = int32(frame.left + 20); x <= int32(frame.right); x++)
      marked += same_rgb(before.At(x, y), mark);
  EXPECT_GT(marked, 10);
}

TEST_F(KeyboardTest, EveryKeyFitsInTheKeysOverlayOverTheViewAtItsStartingSize)
{
  Launch();
  // The byte only says that a function key was pressed; the key code sent with it says which one.
  const char kF1[] = {char(B_FUNCTION_KEY), '\0'};
  Key(mainWindow, kF1, 0, B_F1_KEY);
  ASSERT_TRUE(Settle(mainWindow));
  InMain([&] {
    auto* overlay = dynamic_cast<TextOverlay*>(mainWindow->FindView("keysOverlay"));
    // A failed assertion leaves only this lambda, which is enough to keep the lines below from
    // using a null overlay.
    ASSERT_NE(overlay, nullptr);
    ASSERT_FALSE(overlay->IsHidden());
    // Twenty lines of 15 pixels, for example, need a height of 300. A key added to the overlay
    // raises this, and the test fails once the lines no longer fit.
    float needed = platform::line_height(overlay) * float(overlay->Lines().size());
    EXPECT_GE(overlay->Bounds().Height(), needed) << overlay->Lines().size() << " lines";
    EXPECT_TRUE(mainWindow->FindView("openGLview")->Bounds().Contains(overlay->Frame()));
  });
}
