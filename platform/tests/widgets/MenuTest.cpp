/*
 * Drives menus in four settings: a BPopUpMenu on its own, one opened with Go, one inside a
 * BMenuField and the menus of a BMenuBar. The tests that open a menu find its window by title,
 * send a headless click or key there, then check the answer or the message that reached the
 * recording window, and the mark left behind. Go does not return while the menu is open, so the
 * pop-up tests run it on a second thread or inside a window's MouseDown.
 */
#include "WidgetTesting.h"

#include "platform/app/Looper.h"
#include "platform/graphics/InterfaceDefs.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuField.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/PopUpMenu.h"

#include <future>
#include <memory>

namespace {

const uint32 kFront = be_four_cc("tfrt");
const uint32 kDelete = be_four_cc("tdel");

// The two flags turn on radio mode and the label taken from the mark. All three items carry
// kFront, so tests tell them apart by index or by the source pointer. The caller owns the menu or
// hands it to a BMenuField.
BPopUpMenu* faces_menu()
{
  auto* menu = new BPopUpMenu("front faces popup", true, true);
  for (const char* label : {"dots", "lines", "filled"})
    menu->AddItem(new BMenuItem(label, new BMessage(kFront)));
  menu->ItemAt(0)->SetMarked(true);
  return menu;
}

// Rounds down to a whole pixel: an edge pair of 0 and 17 gives 8, not 8.5.
BPoint centre(BRect frame)
{
  return BPoint(std::floor((frame.left + frame.right) / 2),
                std::floor((frame.top + frame.bottom) / 2));
}

TEST(Menu, RadioModeKeepsOneMarkAndFindsItems)
{
  std::unique_ptr<BPopUpMenu> menu(faces_menu());
  EXPECT_TRUE(menu->IsRadioMode());
  EXPECT_TRUE(menu->IsLabelFromMarked());
  EXPECT_STREQ(menu->FindMarked()->Label(), "dots");
  menu->FindItem("filled")->SetMarked(true);
  EXPECT_STREQ(menu->FindMarked()->Label(), "filled");
  EXPECT_FALSE(menu->FindItem("dots")->IsMarked());
  EXPECT_EQ(menu->IndexOf(menu->FindItem("lines")), 1);
  EXPECT_EQ(menu->FindItem(kFront), menu->ItemAt(0));
  EXPECT_EQ(menu->FindItem("none"), nullptr);
  // Outside radio mode marks are independent.
  BPopUpMenu plain("plain", false, false);
  plain.AddItem(new BMenuItem("a", nullptr));
  plain.AddItem(new BMenuItem("b", nullptr));
  plain.ItemAt(0)->SetMarked(true);
  plain.ItemAt(1)->SetMarked(true);
  EXPECT_TRUE(plain.ItemAt(0)->IsMarked());
  // Items stack in a column; a separator is thin and cannot be chosen.
  plain.AddSeparatorItem();
  float width;
  float height;
  plain.GetPreferredSize(&width, &height);
  BRect a = plain.ItemAt(0)->Frame();
  BRect b = plain.ItemAt(1)->Frame();
  BRect line = plain.ItemAt(2)->Frame();
  // Frames include their last pixel, so the next row starts at bottom + 1, and for the same reason
  // the full height is the last bottom + 1.
  EXPECT_EQ(b.top, a.bottom + 1);
  EXPECT_LT(line.Height(), b.Height());
  EXPECT_EQ(height, line.bottom + 1);
  EXPECT_FALSE(plain.ItemAt(2)->IsEnabled());
  plain.ItemAt(2)->SetEnabled(true);
  EXPECT_FALSE(plain.ItemAt(2)->IsEnabled());
  EXPECT_EQ(plain.ItemAt(centre(b)), plain.ItemAt(1));
}

class PopUpTest : public WidgetTest {
protected:
  // Opens the menu from a thread of its own; the future holds Go's answer.
  std::future<BMenuItem*> Open(BPopUpMenu* menu, BPoint where, bool deliver)
  {
    float width;
    float height;
    menu->GetPreferredSize(&width, &height);
    // std::launch::async forces a real thread; a deferred call would not start until get, and no
    // menu would appear for the test to click. The captures are copies because Open returns while
    // Go still runs.
    return std::async(std::launch::async, [=] { return menu->Go(where, deliver, true); });
  }
  BMenuItem* Answer(std::future<BMenuItem*>& answer)
  {
    EXPECT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    return answer.get();
  }
};

TEST_F(PopUpTest, GoOpensAtThePointAndReturnsTheClickedItem)
{
  std::unique_ptr<BPopUpMenu> menu(faces_menu());
  menu->SetTargetForItems(window);
  // answer is declared after menu and so destroyed first; a future from std::async waits for its
  // thread in the destructor, which keeps the menu alive for as long as Go uses it.
  auto answer = Open(menu.get(), BPoint(400, 300), true);
  BWindow* shown = wait_for_window("front faces popup");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Frame().LeftTop(), BPoint(400, 300));
  platform::headless::Image image = platform::headless::Capture(shown);
  EXPECT_GT(count_dark(image, menu->ItemAt(1)->Frame()), 10);
  platform::headless::Click(shown, centre(menu->ItemAt(1)->Frame()));
  EXPECT_EQ(Answer(answer), menu->ItemAt(1));
  // Radio mode marks the choice; the message reaches the items' target.
  EXPECT_STREQ(menu->FindMarked()->Label(), "lines");
  BMessage message;
  ASSERT_TRUE(window->Take(kFront, &message));
  EXPECT_EQ(message.GetInt32("index", -1), 1);
  EXPECT_EQ(menu->Window(), nullptr);
}

TEST_F(PopUpTest, DisabledItemsKeepTheMenuOpenAndEscapeDismissesIt)
{
  std::unique_ptr<BPopUpMenu> menu(faces_menu());
  menu->ItemAt(2)->SetEnabled(false);
  auto answer = Open(menu.get(), BPoint(50, 50), true);
  BWindow* shown = wait_for_window("front faces popup");
  ASSERT_NE(shown, nullptr);
  platform::headless::Click(shown, centre(menu->ItemAt(2)->Frame()));
  // The click must have been handled before the next check, or a time-out would prove nothing.
  // After it, a time-out means Go is still waiting and the menu open.
  ASSERT_TRUE(platform::headless::Settle(shown));
  EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  platform::headless::Key(shown, "\x1b");
  EXPECT_EQ(Answer(answer), nullptr);
  EXPECT_STREQ(menu->FindMarked()->Label(), "dots");
}

TEST_F(PopUpTest, ClickOutsideOrLosingTheActivationDismisses)
{
  std::unique_ptr<BPopUpMenu> menu(faces_menu());
  auto outside = Open(menu.get(), BPoint(50, 50), true);
  BWindow* shown = wait_for_window("front faces popup");
  ASSERT_NE(shown, nullptr);
  // x -5 lies left of the pop-up's own left edge, at 45 on the screen.
  platform::headless::Click(shown, BPoint(-5, 10));
  EXPECT_EQ(Answer(outside), nullptr);

  auto away = Open(menu.get(), BPoint(50, 50), true);
  shown = wait_for_window("front faces popup");
  ASSERT_NE(shown, nullptr);
  window->Activate(true);
  EXPECT_EQ(Answer(away), nullptr);
  EXPECT_EQ(window->Count(kFront), 0);
}

// What the worlds list does: a view opens a menu from its window's thread on
// a secondary click, delivers the choice and discards the menu.
class MenuOpener : public BView {
public:
  MenuOpener() : BView(BRect(0, 0, 99, 99), "opener", B_FOLLOW_NONE, B_WILL_DRAW) {}

  // Go is called with its last argument true and returns when the menu has closed, so the menu can
  // be deleted right after it.
  void MouseDown(BPoint where) override
  {
    auto* menu = new BPopUpMenu("world_popup", false, false);
    auto* title = new BMenuItem("a world", nullptr);
    title->SetEnabled(false);
    menu->AddItem(title);
    menu->AddSeparatorItem();
    auto* message = new BMessage(kDelete);
    message->AddInt32("world", 3);
    menu->AddItem(new BMenuItem("delete", message));
    float width;
    float height;
    menu->GetPreferredSize(&width, &height);
    // Stored before Go, because the test needs the point while this method is still held inside
    // it. Item 2 is delete, after the title and the separator.
    deleteCentre = centre(menu->ItemAt(2)->Frame());
    chosen = menu->Go(ConvertToScreen(where), true, true) != nullptr;
    delete menu;
  }

  BPoint deleteCentre;
  bool chosen = false;
};

TEST_F(PopUpTest, MenuOpenedFromAWindowThreadDeliversToThatWindow)
{
  auto* opener = Add(new MenuOpener);
  Click(opener, BPoint(20, 30), B_SECONDARY_MOUSE_BUTTON);
  BWindow* shown = wait_for_window("world_popup");
  ASSERT_NE(shown, nullptr);
  // The window is at (100, 100) and the opener at its origin, so (20, 30) becomes (120, 130).
  EXPECT_EQ(shown->Frame().LeftTop(), BPoint(120, 130));
  platform::headless::Click(shown, opener->deleteCentre);
  BMessage message;
  // No target was set for the item; the message still reaches the window whose thread opened the
  // menu.
  ASSERT_TRUE(window->Take(kDelete, &message));
  EXPECT_EQ(message.GetInt32("world", -1), 3);
  Settle();
  // chosen is written on the window's thread after Go returns, hence the settling and the lock
  // before it is read.
  window->Lock();
  EXPECT_TRUE(opener->chosen);
  EXPECT_TRUE(window->IsActive());
  window->Unlock();
}

class MenuFieldTest : public WidgetTest {
protected:
  void SetUp() override
  {
    WidgetTest::SetUp();
    field = new BMenuField(BRect(10, 10, 149, 25), "render front", "front faces:", faces_menu());
    field->SetAlignment(B_ALIGN_RIGHT);
    Add(field);
    window->Lock();
    float width;
    float height;
    field->Menu()->GetPreferredSize(&width, &height);
    // Worked out while the menu is closed, so that a test can click the open menu without reading
    // its items from another thread.
    linesCentre = centre(field->Menu()->ItemAt(1)->Frame());
    window->Unlock();
  }

  BMenuField* field = nullptr;
  BPoint linesCentre;
};

TEST_F(MenuFieldTest, ShowsTheMarkedLabelAndItsLabelRightAligned)
{
  window->Lock();
  EXPECT_EQ(field->Divider(), 69);
  EXPECT_STREQ(field->MenuLabel(), "dots");
  field->Menu()->FindItem("filled")->SetMarked(true);
  EXPECT_STREQ(field->MenuLabel(), "filled");
  BRect button = field->ConvertToWindow(field->MenuFrame());
  window->Unlock();
  platform::headless::Image image = Shot();
  // The label ends in front of the divider (x 79 in the window), leaving a gap.
  EXPECT_GT(count_dark(image, BRect(68, 10, 75, 25)), 5);
  EXPECT_EQ(count_dark(image, BRect(76, 10, 78, 25)), 0);
  EXPECT_EQ(count_dark(image, BRect(10, 10, 13, 25)), 0);
  EXPECT_GT(count_dark(image, button.InsetByCopy(2, 2)), 20);
  EXPECT_EQ(image.At(int32(button.left) + 2, int32(button.top) + 2),
            ui_color(B_MENU_BACKGROUND_COLOR));
}

TEST_F(MenuFieldTest, ClickOpensTheMenuUnderItAndTheChoiceIsSentAndShown)
{
  Click(field, BPoint(100, 8));
  BWindow* shown = wait_for_window("front faces popup");
  ASSERT_NE(shown, nullptr);
  // Under the button: the window is at (100, 100), the field at (10, 10).
  EXPECT_EQ(shown->Frame().LeftTop(), BPoint(100 + 10 + 69, 100 + 10 + 16));
  platform::headless::Click(shown, linesCentre);
  BMessage message;
  ASSERT_TRUE(window->Take(kFront, &message));
  void* source = nullptr;
  message.FindPointer("source", &source);
  Settle();
  window->Lock();
  EXPECT_EQ(source, field->Menu()->FindItem("lines"));
  EXPECT_STREQ(field->MenuLabel(), "lines");
  EXPECT_FALSE(field->Menu()->FindItem("dots")->IsMarked());
  window->Unlock();
}

TEST_F(MenuFieldTest, DisabledFieldDoesNotOpen)
{
  window->Lock();
  // The field and its menu share one enabled state: disabling the menu disables the field, and
  // enabling the field below enables the menu again.
  field->Menu()->SetEnabled(false);
  EXPECT_FALSE(field->IsEnabled());
  window->Unlock();
  Click(field, BPoint(100, 8));
  Settle();
  EXPECT_FALSE(has_window("front faces popup"));
  window->Lock();
  field->SetEnabled(true);
  EXPECT_TRUE(field->Menu()->IsEnabled());
  window->Unlock();
}

}  // namespace

namespace {

const uint32 kOpen = be_four_cc("topn");
const uint32 kQuit = be_four_cc("tqui");

class MenuBarTest : public WidgetTest {
protected:
  void SetUp() override
  {
    WidgetTest::SetUp();
    bar = new BMenuBar(BRect(0, 0, 299, 19), "bar");
    auto* file = new BMenu("File");
    file->AddItem(new BMenuItem("Open...", new BMessage(kOpen), 'O', B_CONTROL_KEY));
    file->AddItem(new BMenuItem("Quit", new BMessage(kQuit), 'Q', B_CONTROL_KEY));
    bar->AddItem(file);
    bar->AddItem(new BMenu("Help"));
    Add(bar);
  }
  BMenuBar* bar = nullptr;
};

}  // namespace

TEST_F(MenuBarTest, TitlesSitInARowAndAClickedItemGoesToTheWindow)
{
  window->Lock();
  BRect file = bar->ItemAt(0)->Frame();
  BRect help = bar->ItemAt(1)->Frame();
  BMenu* menu = bar->ItemAt(0)->Submenu();
  window->Unlock();
  EXPECT_EQ(help.left, file.right + 1);
  EXPECT_EQ(help.top, file.top);
  EXPECT_STREQ(bar->ItemAt(0)->Label(), "File");
  EXPECT_EQ(bar->ItemAt(0)->ShortcutText(), "");
  EXPECT_EQ(menu->ItemAt(0)->ShortcutText(), "Ctrl+O");

  Click(bar, centre(file));
  BWindow* open = wait_for_window("File");
  ASSERT_NE(open, nullptr);
  BPoint at;
  // The item's frame is in the menu's coordinates and is converted under the lock of the window
  // that now holds the menu.
  ASSERT_TRUE(open->Lock());
  at = menu->ConvertToWindow(centre(menu->ItemAt(1)->Frame()));
  open->Unlock();
  platform::headless::MouseDown(open, at);
  platform::headless::MouseUp(open, at);
  EXPECT_TRUE(window->Take(kQuit));
  EXPECT_EQ(window->Count(kOpen), 0);
}

// Control with the key, and nothing more, chooses the item; a disabled
// item is never chosen.
TEST_F(MenuBarTest, ShortcutsNeedTheirExactModifiersAndAnEnabledItem)
{
  window->Lock();
  BMenu* menu = bar->ItemAt(0)->Submenu();
  // The letter's case does not matter, and a bit that only names the left Control key is ignored;
  // Shift is not, and a missing Control fails too.
  EXPECT_EQ(bar->FindShortcut('o', B_CONTROL_KEY), menu->ItemAt(0));
  EXPECT_EQ(bar->FindShortcut('O', B_CONTROL_KEY | B_LEFT_CONTROL_KEY), menu->ItemAt(0));
  EXPECT_EQ(bar->FindShortcut('o', B_CONTROL_KEY | B_SHIFT_KEY), nullptr);
  EXPECT_EQ(bar->FindShortcut('o', 0), nullptr);
  EXPECT_EQ(bar->FindShortcut('x', B_CONTROL_KEY), nullptr);
  window->Unlock();
  platform::headless::Key(window, "o", B_CONTROL_KEY);
  // Take removes the message, so the zero count of kOpen at the end speaks for the later key
  // without Control.
  EXPECT_TRUE(window->Take(kOpen));
  platform::headless::Key(window, "o");
  window->Lock();
  menu->ItemAt(1)->SetEnabled(false);
  window->Unlock();
  platform::headless::Key(window, "q", B_CONTROL_KEY);
  Settle();
  EXPECT_EQ(window->Count(kOpen), 0);
  EXPECT_EQ(window->Count(kQuit), 0);
}
