/*
 * Tests the list views and the containers around them in a real window on the headless platform.
 * The fixture opens a window for each test, and the tests reach views through Locked, which holds
 * the window's lock while a lambda runs. Clicks are sent between those locked stretches, and each
 * group of them is followed by Settle before its effects are read under the lock again. Views
 * belong to the window once added and go with it.
 */
#include "platform/headless/Headless.h"
#include "platform/interface/ListView.h"
#include "platform/interface/ScrollBar.h"
#include "platform/interface/Window.h"
#include "viewer/lists/ListOfItems.h"
#include "viewer/lists/ListOfViews.h"
#include "viewer/lists/LoiItem.h"
#include "viewer/lists/LoiListView.h"
#include "viewer/lists/LovItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// The match handed to AddItem, DeleteItem and IndexOf. The casts are unchecked, so both arguments
// must really be LoiItem objects.
bool same_text(const BListItem* listed, const BListItem* item)
{
  return std::strcmp(static_cast<const LoiItem*>(listed)->Text(),
                     static_cast<const LoiItem*>(item)->Text())
         == 0;
}

// Matches nothing, so AddItem finds no duplicate even though all the stacked rows are named "row".
bool any_view(BView*, const void*)
{
  return false;
}

// Writes down the last menu request in place of opening a menu, so that a test can see which row
// was asked for and where.
class MenuRecordingList : public LoiListView {
public:
  MenuRecordingList(BRect frame)
      : LoiListView(frame, "menu_list", B_SINGLE_SELECTION_LIST, B_FOLLOW_LEFT | B_FOLLOW_TOP,
                    B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE)
  {
  }
  void ItemMenu(BPoint screenWhere, int32 index) override
  {
    menuAt = screenWhere;
    menuIndex = index;
  }
  BPoint menuAt;
  // No row has index -1, so it means that no menu was asked for since the last reset.
  int32 menuIndex = -1;
};

class ListWidgetsTest : public testing::Test {
protected:
  void SetUp() override
  {
    // The right and bottom edges of a BRect belong to it, so 50 to 349 is 300 pixels wide although
    // Width() gives 299.
    window = new BWindow(BRect(50, 60, 349, 299), "lists", B_TITLED_WINDOW_LOOK,
                         B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE);
    // From here on the window runs in a thread of its own, and its views may be touched only under
    // its lock.
    window->Show();
  }
  void TearDown() override
  {
    // Quit needs the lock held and deletes the window itself, so neither an Unlock nor a delete
    // may follow.
    if (window->Lock())
      window->Quit();
  }
  void Locked(const std::function<void()>& f)
  {
    // A failed assertion here leaves only Locked: the lambda is skipped, but the test goes on. In
    // the same way an ASSERT inside the lambda ends just the lambda, and the Unlock below still
    // runs.
    ASSERT_TRUE(window->Lock());
    f();
    window->Unlock();
  }
  BWindow* window = nullptr;
};

}  // namespace

TEST_F(ListWidgetsTest, ItemsContainerMakesRoomForItsScrollBarsNamedAfterTheList)
{
  Locked([&] {
    auto* list = new BListView(BRect(5, 99, 84, 208), "wr_loilv");
    auto* items = new ListOfItems(list, "worldsRoster", 3);
    window->AddChild(items);
    EXPECT_EQ(items->Frame(), BRect(5, 99, 84, 208));
    ASSERT_EQ(items->CountChildren(), 3);
    EXPECT_EQ(items->ChildAt(0), list);
    EXPECT_STREQ(items->ChildAt(1)->Name(), "wr_loilv_hSbar");
    EXPECT_STREQ(items->ChildAt(2)->Name(), "wr_loilv_vSbar");
    // The container takes over the list's old frame, and the list starts at its corner, 16 smaller
    // each way: 79 - 16 = 63 and 109 - 16 = 93.
    EXPECT_EQ(list->Frame(), BRect(0, 0, 79 - 16, 109 - 16));
    BRect l = list->Bounds();
    // With the list at 0 to 63 by 0 to 93, the horizontal bar is (0, 94, 64, 108) and the vertical
    // one (64, 0, 78, 94), so each bar runs one pixel past the list's end.
    EXPECT_EQ(items->ChildAt(1)->Frame(), BRect(l.left, l.bottom + 1, l.right + 1, l.bottom + 15));
    EXPECT_EQ(items->ChildAt(2)->Frame(), BRect(l.right + 1, l.top, l.right + 15, l.bottom + 1));
    auto* bar = dynamic_cast<BScrollBar*>(items->ChildAt(2));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Target(), list);
    float small;
    float large;
    bar->GetSteps(&small, &large);
    // Without rows the steps follow the visible height: 93 for a page and a quarter of it, 23.25,
    // for an arrow.
    EXPECT_FLOAT_EQ(large, l.Height());
    EXPECT_FLOAT_EQ(small, l.Height() * 0.25f);
  });
}

TEST_F(ListWidgetsTest, ItemsContainerKeepsContentSizeAndScrollRangeInStep)
{
  Locked([&] {
    auto* list = new BListView(BRect(0, 0, 99, 49), "list");
    auto* items = new ListOfItems(list, "items", 3);
    window->AddChild(items);
    auto* vertical = dynamic_cast<BScrollBar*>(items->FindView("list_vSbar"));
    // Values the bar should not give, so that the checks show GetRange has written both.
    float min = -1;
    float max = -1;
    vertical->GetRange(&min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);

    LoiItem* rows[] = {new LoiItem("short"), new LoiItem("a much longer row of text"),
                       new LoiItem("mid length")};
    for (LoiItem* row : rows)
      ASSERT_TRUE(items->AddItem(same_text, row));
    // May live on the stack only because it is refused: a list that kept it would hold a dangling
    // pointer after this block.
    LoiItem twin("short");
    EXPECT_FALSE(items->AddItem(same_text, &twin)) << "a matching item is refused";
    EXPECT_EQ(items->CountItems(), 3);

    float height = rows[0]->Height();
    EXPECT_GT(height, 0);
    EXPECT_FLOAT_EQ(items->ContentHeight(), 3 * height);
    EXPECT_FLOAT_EQ(items->ContentWidth(), rows[1]->Width());
    vertical->GetRange(&min, &max);
    float listHeight = list->Bounds().Height();
    // Each row takes one pixel more than its Height(). The list is 49 - 16 = 33 high, so rows of
    // height 12 would give 3 + 36 - 33 = 6 to scroll.
    EXPECT_FLOAT_EQ(max, std::max(0.0f, 3 + 3 * height - listHeight));
    // With rows in it, an arrow moves one row and a page the whole rows shown.
    float small;
    float large;
    vertical->GetSteps(&small, &large);
    EXPECT_FLOAT_EQ(small, height + 1);
    // With rows of height 12, (33 + 1) / 13 holds 2 whole rows, so a page is 2 * 13 = 26. The
    // lower bound of one row keeps a page from being zero in a very low list.
    EXPECT_FLOAT_EQ(large, std::max(1.0f, std::floor((listHeight + 1) / (height + 1))) * small);

    // A removed item passes to the caller, who deletes it. This one was the widest, so the content
    // width has to be found anew from the rows left.
    BListItem* removed = items->RemoveItem(1);
    EXPECT_EQ(removed, rows[1]);
    delete removed;
    EXPECT_FLOAT_EQ(items->ContentHeight(), 2 * height);
    EXPECT_FLOAT_EQ(items->ContentWidth(), std::max(rows[0]->Width(), rows[2]->Width()));
    EXPECT_EQ(items->RemoveItem(7), nullptr);
    EXPECT_TRUE(items->DeleteItem(same_text, rows[2]));
    EXPECT_EQ(items->IndexOf(same_text, rows[0]), 0);
  });
}

TEST_F(ListWidgetsTest, StackedViewsMoveUpAndTakeTheirNewRowColours)
{
  Locked([&] {
    auto* container = new BView(BRect(0, 0, 149, 99), "stack", B_FOLLOW_ALL, B_WILL_DRAW);
    auto* views = new ListOfViews(container, "views", 2);
    window->AddChild(views);
    BView* rows[3];
    for (int32 i = 0; i < 3; i++) {
      rows[i] = new LovItem(BRect(0, 0, 100, 20), "row", B_FOLLOW_LEFT | B_FOLLOW_TOP, 0);
      rows[i]->AddChild(new BView(BRect(2, 2, 10, 10), "child", B_FOLLOW_NONE, 0));
      ASSERT_TRUE(views->AddItem(any_view, rows[i]));
      // A frame from 0 to 20 has Height() 20, and the rows are stacked by that: tops at 0, 20 and
      // 40.
      EXPECT_EQ(rows[i]->Frame().top, 20 * i);
    }
    BView* removed = views->RemoveItem(0);
    EXPECT_EQ(removed, rows[0]);
    delete removed;
    EXPECT_EQ(rows[1]->Frame().top, 0);
    EXPECT_EQ(rows[2]->Frame().top, 20);
    // The colour goes with the row's present place and not with the row: these two were second and
    // third, and now have the colours of places 0 and 1.
    EXPECT_EQ(rows[1]->ViewColor(), make_color(230, 230, 230, 0));
    EXPECT_EQ(rows[2]->ViewColor(), make_color(240, 240, 240, 0));
    EXPECT_EQ(rows[2]->ChildAt(0)->ViewColor(), rows[2]->ViewColor()) << "children follow";
    EXPECT_EQ(views->IndexOf(rows[2]), 1);
    EXPECT_EQ(views->RemoveItem(5), nullptr);
  });
}

TEST_F(ListWidgetsTest, SecondaryClickOpensTheRowMenuAndLeavesTheSelection)
{
  MenuRecordingList* list = nullptr;
  Locked([&] {
    list = new MenuRecordingList(BRect(10, 10, 109, 109));
    window->AddChild(list);
    for (const char* text : {"one", "two", "three"})
      list->AddItem(new LoiItem(text));
    list->Select(0);
  });
  // Worked out under the lock but used after it is released, in window coordinates as Click takes
  // them.
  BPoint onTwo;
  BPoint below;
  Locked([&] {
    BRect row = list->ItemFrame(1);
    onTwo = list->ConvertToWindow(BPoint(row.left + 5, row.top + 2));
    below = list->ConvertToWindow(BPoint(5, list->ItemFrame(2).bottom + 20));
  });
  platform::headless::Click(window, onTwo, B_SECONDARY_MOUSE_BUTTON);
  ASSERT_TRUE(platform::headless::Settle(window));
  Locked([&] {
    EXPECT_EQ(list->menuIndex, 1);
    EXPECT_EQ(list->menuAt, window->ConvertToScreen(onTwo));
    EXPECT_EQ(list->CurrentSelection(), 0);
    // Cleared so that a later -1 proves that no menu was asked for, and not just that the old 1 is
    // still there. The disabled row serves the last click of the test.
    list->menuIndex = -1;
    list->ItemAt(2)->SetEnabled(false);
  });
  platform::headless::Click(window, below, B_SECONDARY_MOUSE_BUTTON);
  platform::headless::Click(window, below);
  ASSERT_TRUE(platform::headless::Settle(window));
  Locked([&] {
    EXPECT_EQ(list->menuIndex, -1) << "outside the rows nothing happens";
    EXPECT_EQ(list->CurrentSelection(), 0);
  });
  // A plain click on the same point does select the row, so the selection stayed before because of
  // the button and not because of the place.
  platform::headless::Click(window, onTwo);
  ASSERT_TRUE(platform::headless::Settle(window));
  Locked([&] { EXPECT_EQ(list->CurrentSelection(), 1); });

  BPoint onThree;
  Locked([&] {
    BRect row = list->ItemFrame(2);
    onThree = list->ConvertToWindow(BPoint(row.left + 5, row.top + 2));
  });
  platform::headless::Click(window, onThree, B_SECONDARY_MOUSE_BUTTON);
  ASSERT_TRUE(platform::headless::Settle(window));
  Locked([&] {
    EXPECT_EQ(list->menuIndex, -1) << "a disabled row has no menu";
    // A plain list view does not own its items.
    while (BListItem* item = list->RemoveItem(int32(0)))
      delete item;
  });
}

// A row too long for a list that cannot scroll sideways ends in an ellipsis
// short of the edge; a list with a horizontal bar draws it whole, to scroll.
TEST_F(ListWidgetsTest, LongRowsEndInAnEllipsisUnlessTheListScrollsSideways)
{
  const char* text = "a row of text far too long for its list";
  BListView* plain = nullptr;
  BListView* scrolled = nullptr;
  Locked([&] {
    plain = new BListView(BRect(10, 10, 69, 49), "plain");
    window->AddChild(plain);
    plain->AddItem(new LoiItem(text));
    scrolled = new BListView(BRect(10, 100, 69, 139), "scrolled");
    window->AddChild(new ListOfItems(scrolled, "scrolledItems", 1));
    scrolled->AddItem(new LoiItem(text));
  });
  ASSERT_TRUE(platform::headless::Settle(window));
  platform::headless::Image image = platform::headless::Capture(window);
  // Counts dark pixels in the strip at the row's right end. Both edges count, so fromRight 1 looks
  // at two columns and 8 at nine.
  auto dark_in = [&](BListView* list, float fromRight) {
    int32 dark = 0;
    Locked([&] {
      BRect row = list->ConvertToWindow(list->ItemFrame(0));
      for (int32 y = int32(row.top); y <= int32(row.bottom); y++) {
        for (int32 x = int32(row.right - fromRight); x <= int32(row.right); x++)
          dark += image.At(x, y).red < 100 ? 1 : 0;
      }
    });
    return dark;
  };
  EXPECT_EQ(dark_in(plain, 1), 0) << "the text stops short of the edge";
  EXPECT_GT(dark_in(plain, 8), 0) << "the ellipsis";
  EXPECT_GT(dark_in(scrolled, 1), 0) << "the text runs on under the edge";
  Locked([&] {
    // The window deletes the lists, but these items have to be taken out and deleted here.
    for (BListView* list : {plain, scrolled}) {
      delete list->RemoveItem(int32(0));
    }
  });
}
