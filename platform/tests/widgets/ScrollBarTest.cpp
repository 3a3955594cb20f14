/*
 * Checks that a scroll bar and its target view stay in step, whether the value is set in code,
 * clicked, dragged or turned by the wheel. The fixture puts a vertical bar with the range 0 to 200
 * beside a target view. Tests send input through the headless display, settle the window and then
 * read the value under the window lock. The later tests take bars and targets away from each other
 * to check that neither keeps a pointer to one that is gone.
 */
#include "WidgetTesting.h"

#include "platform/interface/ListItem.h"
#include "platform/interface/ListView.h"
#include "platform/interface/ScrollBar.h"

namespace {

class ScrollBarTest : public WidgetTest {
protected:
  void SetUp() override
  {
    WidgetTest::SetUp();
    target = new BView(BRect(10, 10, 109, 109), "target", B_FOLLOW_NONE, 0);
    bar = new BScrollBar(BRect(110, 10, 124, 109), "bar", target, 0, 200, B_VERTICAL);
    window->Lock();
    // An arrow click moves the value by 5 and a click in the track by 50; the expected values
    // below add up from these.
    bar->SetSteps(5, 50);
    window->AddChild(target);
    window->AddChild(bar);
    window->Unlock();
  }
  // Takes the window lock itself and compares the target's top with the value, so each use checks
  // the scrolling too. It needs a live target.
  float Value()
  {
    window->Lock();
    float value = bar->Value();
    EXPECT_EQ(target->Bounds().top, value);
    window->Unlock();
    return value;
  }

  BView* target = nullptr;
  BScrollBar* bar = nullptr;
};

TEST_F(ScrollBarTest, ValueIsRoundedKeptInRangeAndScrollsTheTarget)
{
  window->Lock();
  struct Case {
    float set;
    float expected;
  };
  // The cases round down, stop at the minimum, stop at the maximum and round up.
  for (Case c : {Case{20.4f, 20}, Case{-5, 0}, Case{250, 200}, Case{99.6f, 100}}) {
    bar->SetValue(c.set);
    EXPECT_EQ(bar->Value(), c.expected) << c.set;
    EXPECT_EQ(target->Bounds().top, c.expected) << c.set;
    EXPECT_EQ(target->Bounds().left, 0);
  }
  // A smaller range pulls the value, and the target, back into it.
  bar->SetRange(0, 40);
  // The value was 100 after the last case, so 40 can only come from the new range.
  EXPECT_EQ(bar->Value(), 40);
  EXPECT_EQ(target->Bounds().top, 40);
  float min;
  float max;
  bar->GetRange(&min, &max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 40);
  window->Unlock();
}

TEST_F(ScrollBarTest, HorizontalBarScrollsAlongX)
{
  window->Lock();
  auto* across = new BScrollBar(BRect(10, 110, 109, 124), "across", target, 0, 80, B_HORIZONTAL);
  window->AddChild(across);
  bar->SetValue(30);
  across->SetValue(12);
  // Each bar moves its own axis and leaves the other's offset alone.
  EXPECT_EQ(target->Bounds().LeftTop(), BPoint(12, 30));
  window->Unlock();
}

TEST_F(ScrollBarTest, ArrowsStepAndTheTrackPages)
{
  window->Lock();
  BRect up = bar->DecrementArrowFrame();
  BRect down = bar->IncrementArrowFrame();
  window->Unlock();
  // The bar is 15 wide and 100 tall, with a square arrow at each end: rows 0 to 14 and 85 to 99.
  EXPECT_EQ(up, BRect(0, 0, 14, 14));
  EXPECT_EQ(down, BRect(0, 85, 14, 99));
  Click(bar, BPoint(7, 90));
  Click(bar, BPoint(7, 90));
  Settle();
  // Two arrow clicks of 5 each.
  EXPECT_EQ(Value(), 10);
  Click(bar, BPoint(7, 5));
  Settle();
  EXPECT_EQ(Value(), 5);
  Click(bar, BPoint(7, 80));  // below the thumb
  Settle();
  // One page down from 5: 5 + 50 = 55.
  EXPECT_EQ(Value(), 55);
  window->Lock();
  BRect thumb = bar->ThumbFrame();
  window->Unlock();
  // The thumb's place depends on the value, so its frame is read first; one pixel above its top is
  // still track, and the click pages back from 55 to 5.
  Click(bar, BPoint(7, thumb.top - 1));  // above it
  Settle();
  EXPECT_EQ(Value(), 5);
}

TEST_F(ScrollBarTest, ProportionSizesTheThumbAndDraggingMovesIt)
{
  window->Lock();
  bar->SetProportion(0.5f);
  BRect thumb = bar->ThumbFrame();
  window->Unlock();
  // The track is 70 long between the arrows.
  EXPECT_EQ(thumb, BRect(0, 15, 14, 49));
  BPoint grab = ToWindow(bar, BPoint(7, 20));
  platform::headless::MouseDown(window, grab);
  // The thumb can travel 70 - 35 = 35 pixels, so a drag of 35 covers the whole range and ends at
  // 200.
  platform::headless::MouseMoved(window, grab + BPoint(0, 35));
  platform::headless::MouseUp(window, grab + BPoint(0, 35));
  Settle();
  EXPECT_EQ(Value(), 200);
  window->Lock();
  EXPECT_EQ(bar->ThumbFrame(), BRect(0, 50, 14, 84));
  window->Unlock();
  // Thumb and arrows show in the pixels: the thumb is the panel colour.
  platform::headless::Image image = Shot();
  // Row 60 is inside the moved thumb (50 to 84), and row 30 below is in the track it has left.
  BPoint inThumb = ToWindow(bar, BPoint(3, 60));
  EXPECT_EQ(image.At(int32(inThumb.x), int32(inThumb.y)), ui_color(B_PANEL_BACKGROUND_COLOR));
  BPoint inTrack = ToWindow(bar, BPoint(3, 30));
  EXPECT_NE(image.At(int32(inTrack.x), int32(inTrack.y)), ui_color(B_PANEL_BACKGROUND_COLOR));
}

TEST_F(ScrollBarTest, EmptyRangeShowsNoThumbAndIgnoresClicks)
{
  window->Lock();
  bar->SetRange(0, 0);
  EXPECT_FALSE(bar->ThumbFrame().IsValid());
  window->Unlock();
  Click(bar, BPoint(7, 90));
  Settle();
  EXPECT_EQ(Value(), 0);
}

// Under ASan a scroll of a deleted target would be caught here.
TEST_F(ScrollBarTest, TheTargetKnowsItsBarsUntilEitherGoes)
{
  window->Lock();
  EXPECT_EQ(target->ScrollBar(B_VERTICAL), bar);
  EXPECT_EQ(target->ScrollBar(B_HORIZONTAL), nullptr);
  auto* across = new BScrollBar(BRect(10, 110, 109, 124), "across", target, 0, 80, B_HORIZONTAL);
  window->AddChild(across);
  EXPECT_EQ(target->ScrollBar(B_HORIZONTAL), across);
  across->RemoveSelf();
  delete across;
  EXPECT_EQ(target->ScrollBar(B_HORIZONTAL), nullptr);
  auto* other = new BView(BRect(0, 0, 9, 9), "other", B_FOLLOW_NONE, 0);
  // Changing the target moves the link: the old view forgets the bar and the new one knows it.
  bar->SetTarget(other);
  EXPECT_EQ(target->ScrollBar(B_VERTICAL), nullptr);
  EXPECT_EQ(other->ScrollBar(B_VERTICAL), bar);
  // Deleting the target has to clear the bar's pointer, although this view was never in a window.
  delete other;
  EXPECT_EQ(bar->Target(), nullptr);
  window->Unlock();
}

TEST_F(ScrollBarTest, TargetGoneFromTheWindowIsLeftAlone)
{
  window->Lock();
  window->RemoveChild(target);
  delete target;
  bar->SetValue(30);
  // Read straight from the bar, because the fixture's Value() would use the deleted target.
  EXPECT_EQ(bar->Value(), 30);
  window->Unlock();
}

TEST_F(ScrollBarTest, WheelOverTheBarOrItsListScrolls)
{
  window->Lock();
  auto* list = new BListView(BRect(130, 10, 229, 59), "list");
  for (int32 i = 0; i < 20; i++)
    list->AddItem(new BStringItem("row"));
  auto* listBar = new BScrollBar(BRect(230, 10, 244, 59), "list bar", list, 0, 100, B_VERTICAL);
  listBar->SetSteps(8, 40);
  window->AddChild(list);
  window->AddChild(listBar);
  window->Unlock();
  // Two wheel steps over the bar use its small step: 2 x 5 = 10, checked after settling.
  platform::headless::Wheel(window, ToWindow(bar, BPoint(7, 50)), 2);
  platform::headless::Wheel(window, ToWindow(list, BPoint(50, 20)), 3);
  Settle();
  EXPECT_EQ(Value(), 10);
  window->Lock();
  // Three steps of 8, then on to the next row's top so it shows whole.
  int32 row = list->IndexOf(BPoint(0, 24));
  // If the row at y = 24 starts exactly there, the list stays at 24; otherwise the next row's top
  // is expected. With rows 15 high, row 1 would cover 15 to 29 and the result would be 30.
  float top = list->ItemFrame(row).top == 24 ? 24 : list->ItemFrame(row + 1).top;
  EXPECT_EQ(list->Bounds().top, top);
  EXPECT_EQ(listBar->Value(), top);
  // The test takes back and deletes the items it made; the loop ends when RemoveItem returns null.
  while (BListItem* item = list->RemoveItem(int32(0)))
    delete item;
  window->Unlock();
}

}  // namespace
