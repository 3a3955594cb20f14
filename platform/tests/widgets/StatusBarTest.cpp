/*
 * Checks a status bar's arithmetic, its texts and the pixels it paints. The bar is changed with
 * the window locked; after unlocking, Shot settles the window and captures it so that coloured or
 * dark pixels can be counted. The bar's view sits at (10, 10), so its own coordinates need that
 * offset to match the image.
 */
#include "WidgetTesting.h"

#include "platform/interface/StatusBar.h"

namespace {

class StatusBarTest : public WidgetTest {
protected:
  void SetUp() override
  {
    WidgetTest::SetUp();
    bar = Add(new BStatusBar(BRect(10, 10, 160, 30), "bar"));
  }

  BStatusBar* bar = nullptr;
};

TEST_F(StatusBarTest, UpdateAddsWithinTheMaximumAndKeepsTextsUnlessGiven)
{
  window->Lock();
  EXPECT_EQ(bar->MaxValue(), 100);
  bar->SetMaxValue(1.0f);
  bar->Update(0.25f, "loading  25.0 %", "01 s");
  EXPECT_FLOAT_EQ(bar->CurrentValue(), 0.25f);
  EXPECT_STREQ(bar->Text(), "loading  25.0 %");
  EXPECT_STREQ(bar->TrailingText(), "01 s");
  bar->Update(0.5f);
  // Update takes a difference and not a new value: 0.25 + 0.5 = 0.75.
  EXPECT_FLOAT_EQ(bar->CurrentValue(), 0.75f);
  EXPECT_STREQ(bar->Text(), "loading  25.0 %");
  bar->Update(2.0f, nullptr, "");
  // 0.75 + 2.0 is held at the maximum of 1.0, and the step of -3.0 further down stops at 0.
  EXPECT_FLOAT_EQ(bar->CurrentValue(), 1.0f);
  EXPECT_STREQ(bar->TrailingText(), "");
  bar->Update(-3.0f);
  EXPECT_FLOAT_EQ(bar->CurrentValue(), 0.0f);
  bar->SetText("processing");
  bar->SetTrailingText("x");
  EXPECT_STREQ(bar->Text(), "processing");
  EXPECT_STREQ(bar->TrailingText(), "x");
  window->Unlock();
}

TEST_F(StatusBarTest, ResetClearsValueTextsAndMaximum)
{
  window->Lock();
  bar->SetMaxValue(1.0f);
  bar->Update(0.5f, "a", "b");
  // The two arguments become the labels, while the texts are cleared and the maximum returns to
  // 100.
  bar->Reset("label: ", "!");
  EXPECT_EQ(bar->CurrentValue(), 0);
  EXPECT_EQ(bar->MaxValue(), 100);
  EXPECT_STREQ(bar->Text(), "");
  EXPECT_STREQ(bar->TrailingText(), "");
  EXPECT_STREQ(bar->Label(), "label: ");
  EXPECT_STREQ(bar->TrailingLabel(), "!");
  window->Unlock();
}

TEST_F(StatusBarTest, BarFillsItsFractionInTheBarColourAlongTheBottom)
{
  const rgb_color red = make_color(255, 0, 0);
  window->Lock();
  bar->SetBarHeight(8);
  bar->SetBarColor(red);
  bar->SetMaxValue(1.0f);
  bar->Update(0.5f);
  BRect frame = bar->BarFrame();
  BRect filled = bar->FilledFrame();
  window->Unlock();
  // A height of 8 in a view whose last row is 20 gives rows 13 to 20, both included.
  EXPECT_EQ(frame, BRect(0, 13, 150, 20));
  // 149 pixels inside the one-pixel edge, half of them filled.
  EXPECT_EQ(filled, BRect(1, 14, 75, 19));
  platform::headless::Image image = Shot();
  EXPECT_EQ(count_color(image, filled.OffsetByCopy(10, 10), red), 75 * 6);
  // The fill ends at column 75 + 10 = 85 in the window, so from 86 on there must be no red.
  EXPECT_EQ(count_color(image, BRect(86, 24, 159, 29), red), 0);
  window->Lock();
  bar->Update(0.5f);
  window->Unlock();
  image = Shot();
  // A second step of 0.5 reaches the maximum, and the whole inside is red.
  EXPECT_EQ(count_color(image, BRect(11, 24, 159, 29), red), 149 * 6);
}

TEST_F(StatusBarTest, TextSitsLeftAndTrailingTextRightAboveTheBar)
{
  window->Lock();
  bar->SetBarHeight(8);
  window->Unlock();
  // Both areas stop at row 22, just above the bar, whose top is at 13 + 10 = 23.
  BRect left(10, 10, 84, 22);
  BRect right(86, 10, 160, 22);
  platform::headless::Image empty = Shot();
  // With no text there is nothing dark in either area, so later counts come from the texts alone.
  EXPECT_EQ(count_dark(empty, left), 0);
  EXPECT_EQ(count_dark(empty, right), 0);
  window->Lock();
  // Adding 0 leaves the value alone and changes only the texts.
  bar->Update(0, "loading", "");
  window->Unlock();
  platform::headless::Image leftOnly = Shot();
  EXPECT_GT(count_dark(leftOnly, left), 20);
  EXPECT_EQ(count_dark(leftOnly, right), 0);
  window->Lock();
  bar->Update(0, "", "01 min 05 s");
  window->Unlock();
  platform::headless::Image rightOnly = Shot();
  EXPECT_EQ(count_dark(rightOnly, left), 0);
  EXPECT_GT(count_dark(rightOnly, right), 20);
}

}  // namespace
