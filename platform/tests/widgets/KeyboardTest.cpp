// Working the widgets from the keyboard: Tab order, space and Return, the
// arrows in lists, and the focus mark.
#include "WidgetTesting.h"

#include "platform/graphics/InterfaceDefs.h"
#include "platform/interface/Button.h"
#include "platform/interface/CheckBox.h"
#include "platform/interface/ListItem.h"
#include "platform/interface/ListView.h"

#include <string>

namespace {

const uint32 kBoxMessage = be_four_cc("kbox");
const uint32 kButtonMessage = be_four_cc("kbtn");
const uint32 kInvoked = be_four_cc("kinv");
// Each key is a NUL-terminated string of one byte, since Press passes its keys on as C strings.
const char kTab[] = {char(B_TAB), '\0'};
const char kSpace[] = {char(B_SPACE), '\0'};
const char kReturn[] = {char(B_RETURN), '\0'};
const char kDown[] = {char(B_DOWN_ARROW), '\0'};
const char kUp[] = {char(B_UP_ARROW), '\0'};

class KeyboardTest : public WidgetTest {
protected:
  void SetUp() override
  {
    WidgetTest::SetUp();
    // The order of these Add calls is the order the Tab test expects, box, button, list; the
    // disabled and the hidden box stand between the first two so that skipping them shows.
    box = Add(new BCheckBox(BRect(10, 10, 149, 25), "box", "lighting", new BMessage(kBoxMessage)));
    disabled = Add(new BCheckBox(BRect(10, 30, 149, 45), "disabled", "local", nullptr));
    hidden = Add(new BCheckBox(BRect(10, 50, 149, 65), "hidden", "hidden", nullptr));
    button =
        Add(new BButton(BRect(160, 10, 239, 33), "button", "Open", new BMessage(kButtonMessage)));
    list = Add(new BListView(BRect(10, 80, 149, 189), "list", B_MULTIPLE_SELECTION_LIST));
    window->Lock();
    disabled->SetEnabled(false);
    hidden->Hide();
    for (const char* row : {"one", "two", "three", "four"})
      list->AddItem(new BStringItem(row));
    list->SetInvocationMessage(new BMessage(kInvoked));
    window->Unlock();
  }
  // The list does not own its rows.
  void TearDown() override
  {
    // This goes before the base TearDown because it still needs the window's lock and the list.
    // Each RemoveItem shortens the list from its end, which is what ends the loop.
    window->Lock();
    while (list->CountItems() > 0)
      delete list->RemoveItem(list->CountItems() - 1);
    window->Unlock();
    WidgetTest::TearDown();
  }

  // Settles after the key, so that a test can check focus, selection and messages straight away.
  void Press(const char* bytes, uint32 modifiers = 0)
  {
    platform::headless::Key(window, bytes, modifiers);
    Settle();
  }
  std::string Focus()
  {
    window->Lock();
    BView* focus = window->CurrentFocus();
    // The name is copied while the window is locked and stays valid after the unlock; with no
    // focus it is empty.
    std::string name = focus != nullptr ? focus->Name() : "";
    window->Unlock();
    return name;
  }
  std::vector<int32> Selection()
  {
    std::vector<int32> rows;
    window->Lock();
    for (int32 i = 0; i < list->CountItems(); i++) {
      if (list->IsItemSelected(i))
        rows.push_back(i);
    }
    window->Unlock();
    return rows;
  }
  // Pixels of the keyboard navigation colour inside a view.
  int32 MarkPixels(BView* view)
  {
    platform::headless::Image image = Shot();
    window->Lock();
    // Shot's pixels are addressed in window coordinates, and a BRect includes its right and bottom
    // edges: box covers x 10 to 149 and y 10 to 25, so 140 x 16 pixels are compared.
    BRect frame = view->ConvertToWindow(view->Bounds());
    window->Unlock();
    rgb_color mark = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
    int32 n = 0;
    for (int32 y = int32(frame.top); y <= int32(frame.bottom); y++) {
      for (int32 x = int32(frame.left); x <= int32(frame.right); x++) {
        rgb_color c = image.At(x, y);
        n += c.red == mark.red && c.green == mark.green && c.blue == mark.blue;
      }
    }
    return n;
  }

  BCheckBox* box = nullptr;
  BCheckBox* disabled = nullptr;
  BCheckBox* hidden = nullptr;
  BButton* button = nullptr;
  BListView* list = nullptr;
};

}  // namespace

TEST_F(KeyboardTest, TabStopsAtShownEnabledControlsInOrderAndShiftTabGoesBack)
{
  // Three stops and a fourth Tab that wraps to box; from there Shift+Tab wraps the other way to
  // list.
  std::vector<std::string> stops;
  for (int i = 0; i < 4; i++) {
    Press(kTab);
    stops.push_back(Focus());
  }
  EXPECT_EQ(stops, (std::vector<std::string>{"box", "button", "list", "box"}));
  Press(kTab, B_SHIFT_KEY);
  EXPECT_EQ(Focus(), "list");
  Press(kTab, B_SHIFT_KEY);
  EXPECT_EQ(Focus(), "button");
}

TEST_F(KeyboardTest, SpaceAndReturnWorkTheFocusedControlAsAClick)
{
  Press(kTab);
  Press(kSpace);
  BMessage message;
  ASSERT_TRUE(window->Take(kBoxMessage, &message));
  EXPECT_EQ(message.GetInt32("be:value", -1), 1);
  Press(kSpace);
  ASSERT_TRUE(window->Take(kBoxMessage, &message));
  EXPECT_EQ(message.GetInt32("be:value", -1), 0);
  Press(kTab);
  Press(kReturn);
  EXPECT_TRUE(window->Take(kButtonMessage));
  Press(kSpace);
  EXPECT_TRUE(window->Take(kButtonMessage));
  // A control disabled meanwhile does nothing.
  window->Lock();
  button->SetEnabled(false);
  window->Unlock();
  Press(kSpace);
  // A message that must not come costs the whole wait, so this one is 0.2 seconds instead of the
  // default 5.
  EXPECT_FALSE(window->Take(kButtonMessage, nullptr, 200000));
}

TEST_F(KeyboardTest, ArrowsMoveInAListShiftExtendsAndReturnInvokes)
{
  Press(kTab);
  Press(kTab);
  Press(kTab);
  ASSERT_EQ(Focus(), "list");
  Press(kDown);
  EXPECT_EQ(Selection(), std::vector<int32>{0});
  Press(kDown);
  EXPECT_EQ(Selection(), std::vector<int32>{1});
  // Row 1 stays the anchor, and two steps down with Shift add rows 2 and 3.
  Press(kDown, B_SHIFT_KEY);
  Press(kDown, B_SHIFT_KEY);
  EXPECT_EQ(Selection(), (std::vector<int32>{1, 2, 3}));
  // Without Shift the selection collapses to one row: 0, one above the first selected row 1, not
  // 2, one above the last.
  Press(kUp);
  EXPECT_EQ(Selection(), std::vector<int32>{0});
  Press(kReturn);
  BMessage invoked;
  ASSERT_TRUE(window->Take(kInvoked, &invoked));
  EXPECT_EQ(invoked.GetInt32("index", -1), 0);
}

TEST_F(KeyboardTest, TheFocusMarkShowsOnceTheKeyboardMovesTheFocusUntilAClick)
{
  Click(list, BPoint(20, 5));
  Settle();
  EXPECT_EQ(Focus(), "list");
  EXPECT_EQ(MarkPixels(list), 0) << "a click shows no mark";
  Press(kTab);
  EXPECT_EQ(Focus(), "box");
  EXPECT_GT(MarkPixels(box), 10);
  EXPECT_EQ(MarkPixels(list), 0);
  Press(kTab);
  EXPECT_GT(MarkPixels(button), 10);
  EXPECT_EQ(MarkPixels(box), 0) << "the box's mark went with the focus";
  Press(kTab);
  // list is 140 x 110 pixels, so an outline one pixel wide would have 496; the bound of 100 leaves
  // room.
  EXPECT_GT(MarkPixels(list), 100) << "a frame around the list";
  // The focus was already on list, so this click takes away the mark alone.
  Click(list, BPoint(20, 5));
  Settle();
  EXPECT_EQ(MarkPixels(list), 0);
}
