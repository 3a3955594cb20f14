/*
 * Tests list views through coloured rows, so that counting pixels of one colour shows where a row
 * lies and whether it is selected. The fixture owns the items and the list just refers to them,
 * which fixes the order of the teardown. Selection changes arrive as messages in the test window,
 * where Take removes one and Count tells how many are left. Item frames and clicks are in the
 * list's scrolled coordinates, while the captured images use window coordinates, 10 further right
 * and down in an unscrolled list.
 */
#include "WidgetTesting.h"

#include "platform/interface/ListItem.h"
#include "platform/interface/ListView.h"
#include "platform/interface/ScrollBar.h"

namespace {

// A row of fixed height painted in one colour, so frames can be seen.
class SwatchItem : public BListItem {
public:
  SwatchItem(rgb_color color, float height) : fColor(color), fFixedHeight(height) {}

  // Sets the height without regard to the font, so the expected frames do not depend on the fonts
  // installed.
  void Update(BView*, const BFont*) override
  {
    SetHeight(fFixedHeight);
    updates++;
  }
  void DrawItem(BView* owner, BRect frame, bool) override
  {
    // Selection replaces the row's colour with black, which no row has otherwise.
    owner->SetHighColor(IsSelected() ? make_color(0, 0, 0) : fColor);
    owner->FillRect(frame);
  }

  int32 updates = 0;

private:
  rgb_color fColor;
  float fFixedHeight;
};

const rgb_color kRed = make_color(255, 0, 0);
const rgb_color kGreen = make_color(0, 255, 0);
const rgb_color kBlue = make_color(0, 0, 255);

class ListViewTest : public WidgetTest {
protected:
  void SetUp() override
  {
    WidgetTest::SetUp();
    list = new BListView(BRect(10, 10, 109, 109), "list");
    items = {new SwatchItem(kRed, 15), new SwatchItem(kGreen, 15), new SwatchItem(kBlue, 15)};
    for (SwatchItem* item : items)
      list->AddItem(item);
    list->SetSelectionMessage(new BMessage(kTestMessage));
    Add(list);
  }
  void TearDown() override
  {
    window->Lock();
    // The list must let go of the items before they are deleted, and the base class takes down the
    // window after that.
    list->MakeEmpty();
    window->Unlock();
    for (SwatchItem* item : items)
      delete item;
    WidgetTest::TearDown();
  }
  // count green rows after the three; the window locked.
  void AddRows(int32 count)
  {
    for (int32 i = 0; i < count; i++) {
      auto* item = new SwatchItem(kGreen, 15);
      // Recorded here as well, so that TearDown deletes the added rows.
      items.push_back(item);
      list->AddItem(item);
    }
  }
  // In the list's coordinates, as Click expects, so it also holds when the list is scrolled.
  BPoint RowCentre(int32 index)
  {
    window->Lock();
    BRect frame = list->ItemFrame(index);
    window->Unlock();
    return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
  }
  int32 Selection()
  {
    window->Lock();
    int32 selection = list->CurrentSelection();
    window->Unlock();
    return selection;
  }

  BListView* list = nullptr;
  std::vector<SwatchItem*> items;
};

// Items of height h cover h + 1 rows, stacked without gaps.
TEST_F(ListViewTest, FramesStackAndPointsFindTheirRow)
{
  window->Lock();
  EXPECT_EQ(list->ItemFrame(0), BRect(0, 0, 99, 15));
  EXPECT_EQ(list->ItemFrame(2), BRect(0, 32, 99, 47));
  EXPECT_FALSE(list->ItemFrame(3).IsValid());
  struct Case {
    float y;
    int32 index;
  };
  // Both edges of a row belong to it: 15 is still row 0 and 16 is row 1. Row 2 ends at 47, so 48
  // finds nothing.
  for (Case c : {Case{0, 0}, Case{15, 0}, Case{16, 1}, Case{47, 2}, Case{48, -1}, Case{-1, -1}})
    EXPECT_EQ(list->IndexOf(BPoint(5, c.y)), c.index) << "y " << c.y;
  EXPECT_GE(items[0]->updates, 1);
  window->Unlock();
  platform::headless::Image image = Shot();
  // Row 0 covers y 0 to 15 in the list, 10 to 25 in the window, across the list's full width of
  // 100.
  EXPECT_EQ(count_color(image, BRect(10, 10, 109, 25), kRed), 100 * 16);
  EXPECT_EQ(count_color(image, BRect(10, 26, 109, 41), kGreen), 100 * 16);
  EXPECT_EQ(count_color(image, BRect(10, 42, 109, 57), kBlue), 100 * 16);
}

TEST_F(ListViewTest, ClickSelectsAndSendsTheSelectionMessage)
{
  Click(list, RowCentre(1));
  BMessage message;
  ASSERT_TRUE(window->Take(kTestMessage, &message));
  EXPECT_EQ(message.GetInt32("index", -1), 1);
  void* source = nullptr;
  EXPECT_EQ(message.FindPointer("source", &source), B_OK);
  EXPECT_EQ(source, static_cast<BView*>(list));
  EXPECT_TRUE(message.HasInt64("when"));
  EXPECT_EQ(Selection(), 1);
  platform::headless::Image image = Shot();
  EXPECT_EQ(count_color(image, BRect(10, 26, 109, 41), make_color(0, 0, 0)), 100 * 16);

  // A second click on the same row changes nothing and sends nothing.
  Click(list, RowCentre(1));
  Click(list, RowCentre(2));
  // A message from the repeated click would come first and give index 1 here.
  ASSERT_TRUE(window->Take(kTestMessage, &message));
  EXPECT_EQ(message.GetInt32("index", -1), 2);
  EXPECT_EQ(window->Count(kTestMessage), 0);
  window->Lock();
  EXPECT_FALSE(items[1]->IsSelected());
  window->Unlock();
}

TEST_F(ListViewTest, ClicksBesideTheItemsOrOnDisabledOnesChangeNothing)
{
  window->Lock();
  list->Select(0);
  items[2]->SetEnabled(false);
  window->Unlock();
  // Select has sent its own message; taking it leaves the final count to the clicks.
  ASSERT_TRUE(window->Take(kTestMessage));
  // y 80 is below the last row, which ends at 47. The click does not clear the selection.
  Click(list, BPoint(50, 80));
  Click(list, RowCentre(2));
  Settle();
  EXPECT_EQ(Selection(), 0);
  EXPECT_EQ(window->Count(kTestMessage), 0);
}

TEST_F(ListViewTest, SelectNotifiesOnChangeOnlyAndRemovalNotAtAll)
{
  window->Lock();
  list->Select(2);
  list->Select(2);
  // There is no row 7: the call is ignored, so the selection stays at 2 and no message is sent.
  list->Select(7);
  window->Unlock();
  BMessage message;
  ASSERT_TRUE(window->Take(kTestMessage, &message));
  EXPECT_EQ(message.GetInt32("index", -1), 2);
  window->Lock();
  // Removal hands the item back, unselected. It stays in items, so TearDown still deletes it.
  EXPECT_EQ(list->RemoveItem(2), items[2]);
  EXPECT_FALSE(items[2]->IsSelected());
  EXPECT_EQ(list->CurrentSelection(), -1);
  EXPECT_EQ(list->RemoveItem(5), nullptr);
  list->Select(0);
  list->DeselectAll();
  list->DeselectAll();
  window->Unlock();
  ASSERT_TRUE(window->Take(kTestMessage, &message));
  EXPECT_EQ(message.GetInt32("index", -1), 0);
  ASSERT_TRUE(window->Take(kTestMessage, &message));
  // An empty selection is reported by a message without an index, not by -1.
  EXPECT_FALSE(message.HasInt32("index"));
  Settle();
  EXPECT_EQ(window->Count(kTestMessage), 0);
}

TEST_F(ListViewTest, MultipleSelectionListsExtendAndReportEveryRow)
{
  window->Lock();
  list->SetListType(B_MULTIPLE_SELECTION_LIST);
  // The type of the second argument picks the overload: 1 is the last row of a range, true asks to
  // extend the selection. Together they select rows 0 to 2.
  list->Select(0, 1);
  list->Select(2, true);
  window->Unlock();
  BMessage message;
  ASSERT_TRUE(window->Take(kTestMessage, &message));
  // Replaces the message about rows 0 and 1 with the second one, which lists the whole selection,
  // one index entry per row.
  ASSERT_TRUE(window->Take(kTestMessage, &message));
  int32 index[3] = {-1, -1, -1};
  for (int32 i = 0; i < 3; i++)
    message.FindInt32("index", i, &index[i]);
  EXPECT_EQ(index[1], 1);
  EXPECT_EQ(index[2], 2);
  // A plain click replaces the selection; Shift extends and toggles it.
  Click(list, RowCentre(1));
  platform::headless::SetModifiers(B_SHIFT_KEY);
  Click(list, RowCentre(2));
  // The selection is now rows 1 and 2; Shift on a selected row takes it out again, which leaves
  // row 2.
  Click(list, RowCentre(1));
  platform::headless::SetModifiers(0);
  Settle();
  window->Lock();
  // With an argument, CurrentSelection gives the nth selected row, and -1 past the last one.
  EXPECT_EQ(list->CurrentSelection(0), 2);
  EXPECT_EQ(list->CurrentSelection(1), -1);
  // Going back to single selection keeps the row that is selected.
  list->SetListType(B_SINGLE_SELECTION_LIST);
  EXPECT_EQ(list->CurrentSelection(), 2);
  window->Unlock();
}

TEST_F(ListViewTest, SelectionMessageGoesToTheTargetSet)
{
  RecordingWindow* other = new RecordingWindow(BRect(500, 100, 599, 199), "other");
  other->Show();
  window->Lock();
  list->SetTarget(other);
  list->Select(1);
  window->Unlock();
  EXPECT_TRUE(other->Take(kTestMessage));
  EXPECT_EQ(window->Count(kTestMessage), 0);
  // This window is the test's own, so the fixture does not quit it.
  other->Lock();
  other->Quit();
}

TEST_F(ListViewTest, DoubleClickInvokesAndArrowsMoveTheSelection)
{
  window->Lock();
  list->SetInvocationMessage(new BMessage(kTestInvoke));
  list->MakeFocus(true);
  window->Unlock();
  BPoint where = ToWindow(list, RowCentre(0));
  platform::headless::MouseDown(window, where, 1, 1);
  platform::headless::MouseUp(window, where);
  // The last argument is the click count: 1 for the first press, 2 for the second, which makes it
  // a double click.
  platform::headless::MouseDown(window, where, 1, 2);
  platform::headless::MouseUp(window, where);
  BMessage message;
  ASSERT_TRUE(window->Take(kTestInvoke, &message));
  EXPECT_EQ(message.GetInt32("index", -1), 0);
  platform::headless::Key(window, "\x1f");  // down arrow
  Settle();
  EXPECT_EQ(Selection(), 1);
}

// A list scrolled by its bar maps points and frames in scrolled coordinates.
TEST_F(ListViewTest, ScrolledListHitsTheRowsUnderThePointer)
{
  window->Lock();
  AddRows(10);
  // 13 rows of 16 make 208; less the visible 100, the bar's range ends at 108.
  auto* bar = new BScrollBar(BRect(110, 10, 124, 109), "bar", list, 0, 13 * 16 - 100, B_VERTICAL);
  window->AddChild(bar);
  bar->SetValue(32);
  EXPECT_EQ(list->Bounds().top, 32);
  window->Unlock();
  // With the top at 32, y 33 is just inside the visible part and falls in row 2, which covers 32
  // to 47.
  Click(list, BPoint(50, 33));
  Settle();
  EXPECT_EQ(Selection(), 2);
  // Keys scroll the selection into view, and the bar follows the list.
  window->Lock();
  list->MakeFocus(true);
  list->Select(8);
  window->Unlock();
  platform::headless::Key(window, "\x1f");
  Settle();
  window->Lock();
  EXPECT_EQ(list->CurrentSelection(), 9);
  EXPECT_TRUE(list->Bounds().Contains(list->ItemFrame(9)));
  // Row 9 covers 144 to 159. Six whole rows fit in 100, so it shows as the last of rows 4 to 9 and
  // the top is 4 * 16 = 64.
  EXPECT_EQ(list->Bounds().top, list->ItemFrame(4).top);
  EXPECT_EQ(bar->Value(), list->Bounds().top);
  window->Unlock();
}

// A list 100 high with rows of 16 shows six whole rows: the seventh, cut by
// the bottom edge, is left out and does not take clicks; wherever the bar
// stops, the list scrolls to a row's top, and at the end of the range the
// last row shows whole.
TEST_F(ListViewTest, ListsShowWholeRowsOnly)
{
  window->Lock();
  AddRows(10);
  // 13 + 208 - 100 = 121, which is no row's top. The list has to settle on 112, the top of row 7.
  float maximum = 13 + 13 * 16 - 100;
  auto* bar = new BScrollBar(BRect(110, 10, 124, 109), "bar", list, 0, maximum, B_VERTICAL);
  window->AddChild(bar);
  window->Unlock();
  platform::headless::Image image = Shot();
  // Row 5 is the last whole one: y 80 to 95 in the list, 90 to 105 in the window. The 4 lines
  // below it stay empty.
  EXPECT_EQ(count_color(image, BRect(10, 90, 109, 105), kGreen), 100 * 16);
  EXPECT_EQ(count_color(image, BRect(10, 106, 109, 109), kGreen), 0);
  // y 98 belongs to row 6, at 96 to 111, which is not shown.
  Click(list, BPoint(50, 98));
  Settle();
  EXPECT_EQ(Selection(), -1);

  struct Case {
    float value;
    float top;
  };
  // A stop between two rows goes on to the next top: 1 gives 16 and 40 gives 48. 121 would give
  // 128, but 112 already shows the last row whole, so the list stops there.
  for (Case c : {Case{1, 16}, Case{16, 16}, Case{40, 48}, Case{maximum, 112}}) {
    window->Lock();
    // Each case starts from the top, so its result does not depend on the one before.
    bar->SetValue(0);
    bar->SetValue(c.value);
    EXPECT_EQ(list->Bounds().top, c.top) << "bar at " << c.value;
    window->Unlock();
  }
  window->Lock();
  EXPECT_LE(list->ItemFrame(12).bottom, list->Bounds().bottom);
  window->Unlock();
  image = Shot();
  // Rows 7 to 12 whole, from the top edge down.
  EXPECT_EQ(count_color(image, BRect(10, 10, 109, 105), kGreen), 100 * 96);
}

TEST_F(WidgetTest, StringItemsShowTheirTextAndTheSelection)
{
  auto* list = new BListView(BRect(10, 10, 109, 109), "strings");
  // The items live on the stack while the list stays in the window, so MakeEmpty at the end must
  // come before they go out of scope.
  BStringItem first("first");
  BStringItem second("second");
  list->AddItem(&first);
  list->AddItem(&second);
  Add(list);
  window->Lock();
  font_height height;
  be_plain_font->GetHeight(&height);
  EXPECT_EQ(first.Height(), std::ceil(height.ascent + height.descent + height.leading) + 2);
  // An item takes the width of the list, not that of its text.
  EXPECT_EQ(first.Width(), 99);
  list->Select(1);
  BRect row0 = list->ConvertToWindow(list->ItemFrame(0));
  BRect row1 = list->ConvertToWindow(list->ItemFrame(1));
  window->Unlock();
  platform::headless::Image image = Shot();
  rgb_color highlight =
      tint_color(ui_color(B_DOCUMENT_BACKGROUND_COLOR), B_HIGHLIGHT_BACKGROUND_TINT);
  // The row is 100 pixels wide; asking for more than 80 per line leaves room for the text drawn
  // over the highlight.
  EXPECT_GT(count_color(image, row1, highlight), 80 * int32(row1.Height()));
  EXPECT_EQ(count_color(image, row0, highlight), 0);
  EXPECT_GT(count_dark(image, row0), 15);
  EXPECT_GT(count_dark(image, row1), 15);
  window->Lock();
  list->MakeEmpty();
  window->Unlock();
}

}  // namespace
