/*
 * Tests the row that shows one load: its layout, and the texts, values and colours it takes from
 * progress reports. A report travels in two steps: Progress hands the numbers to the job, and
 * Refresh, called under the window's lock, brings them into the bar and buttons. Report does both
 * at once, while the last test makes several reports before a single Refresh.
 */
#include "platform/interface/PictureButton.h"
#include "platform/interface/StatusBar.h"
#include "platform/interface/StringView.h"
#include "platform/interface/Window.h"
#include "viewer/LoadJob.h"
#include "viewer/LoaderItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A load without a parser and its row, in a window of its own: the test
// thread plays the load thread's part and reports progress, and shows it in
// the row as the load window does when told.
class LoaderRowTest : public testing::Test {
protected:
  void SetUp() override
  {
    window = new BWindow(BRect(50, 60, 349, 159), "loaders", B_TITLED_WINDOW_LOOK,
                         B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE);
    // The null parser keeps Start from making a thread, so reports come only from the test.
    job = std::make_unique<LoadJob>(nullptr, entry_ref(1, 2, "model.nff"), nullptr);
    item = new LoaderItem(job.get(), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
    Locked([&] { window->AddChild(item); });
    window->Show();
    Locked([&] {
      // The parts are found by name, the bar's being the file name with "_sbar" added. A missing
      // part or one of another type gives null, which the layout test checks before using them.
      bar = dynamic_cast<BStatusBar*>(item->FindView("model.nff_sbar"));
      play = dynamic_cast<BPictureButton*>(item->FindView("bPlay"));
      stop = dynamic_cast<BPictureButton*>(item->FindView("bStop"));
    });
  }
  void TearDown() override
  {
    if (window->Lock())
      window->Quit();
  }
  void Locked(const std::function<void()>& f)
  {
    ASSERT_TRUE(window->Lock());
    f();
    window->Unlock();
  }
  // Reports as the parser does and shows the report.
  void Report(float done, float total, float seconds)
  {
    // Called without the window's lock, as from a load thread; only the showing needs the lock.
    job->Progress(done, total, seconds);
    Locked([&] { item->Refresh(); });
  }

  // Outlives the row that points to it: TearDown quits the window, and the row with it, before the
  // fixture's members are destroyed.
  std::unique_ptr<LoadJob> job;
  BWindow* window = nullptr;
  LoaderItem* item = nullptr;
  BStatusBar* bar = nullptr;
  BPictureButton* play = nullptr;
  BPictureButton* stop = nullptr;
};

}  // namespace

TEST_F(LoaderRowTest, LaysOutNameButtonsAndBar)
{
  Locked([&] {
    EXPECT_STREQ(item->Name(), "model.nff");
    auto* label = dynamic_cast<BStringView*>(item->FindView("model.nff_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->Text(), "model.nff");
    EXPECT_EQ(label->Frame().LeftTop(), BPoint(2, 4));
    ASSERT_TRUE(play && stop && bar);
    // The label's height depends on the font, so everything under it is measured from its bottom
    // edge. The buttons are 20 by 16 pixels and touch, ending at 21 and starting at 22.
    float below = label->Frame().bottom;
    EXPECT_EQ(play->Frame(), BRect(2, below + 8, 21, below + 23));
    EXPECT_EQ(stop->Frame(), BRect(22, below + 8, 41, below + 23));
    EXPECT_EQ(bar->Frame(), BRect(49, below + 2, 199, below + 22));
    EXPECT_EQ(play->Behavior(), uint32(B_TWO_STATE_BUTTON));
    EXPECT_EQ(stop->Behavior(), uint32(B_ONE_STATE_BUTTON));
    EXPECT_FALSE(play->IsEnabled()) << "until the thread runs";
    EXPECT_TRUE(stop->IsEnabled());
    EXPECT_FLOAT_EQ(bar->MaxValue(), 1.0f);
    EXPECT_FLOAT_EQ(bar->BarHeight(), LoaderItem::kBarHeight);
    EXPECT_EQ(item->Job(), job.get());
    EXPECT_FALSE(job->HasThread());
    EXPECT_FALSE(job->Start()) << "no parser, no thread";
  });
}

TEST_F(LoaderRowTest, ProgressGoesFromLoadingToProcessingInRed)
{
  // 512 of 1024 is 0.5, shown as 50.0 %, and the bar's value is that share and not the byte count.
  Report(512, 1024, 1.0f);
  Locked([&] {
    EXPECT_STREQ(bar->Text(), "loading  50.0 %");
    EXPECT_STREQ(bar->TrailingText(), "01 s");
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 0.5f);
  });
  Report(1024, 1024, 2.0f);
  Locked([&] { EXPECT_STREQ(bar->Text(), "loading 100.0 %"); });
  rgb_color before = bar->BarColor();
  // After a complete read, a report of 0 out of 1 starts the processing: the bar goes back to 0,
  // turns red and loses its time, and both buttons are disabled.
  Report(0, 1, 1);
  Locked([&] {
    EXPECT_STREQ(bar->Text(), "processing   0.0 %");
    EXPECT_STREQ(bar->TrailingText(), "");
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 0);
    EXPECT_FLOAT_EQ(bar->MaxValue(), 1.0f);
    EXPECT_EQ(bar->BarColor(), make_color(255, 0, 0));
    EXPECT_NE(before, bar->BarColor());
    EXPECT_FALSE(play->IsEnabled());
    EXPECT_FALSE(stop->IsEnabled());
  });
  Report(1, 1, 1);
  Locked([&] { EXPECT_STREQ(bar->Text(), "processing 100.0 %"); });
}

TEST_F(LoaderRowTest, ReportsParserMessagesOnStandardOutput)
{
  // Capturing lasts until GetCapturedStdout is called, so the message must be reported between the
  // two.
  testing::internal::CaptureStdout();
  job->ReportMessage(12, "model.nff:3: expected a number, found 'x'");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "VelurnLoader::ReportMessage: 12 model.nff:3: expected a number, found 'x'\n");
}

// The load window shows a load when it can: reports made meanwhile show as
// the last of them, with the processing's red bar when it began meanwhile.
TEST_F(LoaderRowTest, ReportsMadeBetweenTwoShowingsShowAsTheLast)
{
  // No Refresh runs between these four, so the row goes from its first state straight to the end
  // of processing. The last report alone reaches the bar, yet the red and the disabled buttons
  // must come with it.
  job->Progress(512, 1024, 1.0f);
  job->Progress(1024, 1024, 2.0f);
  job->Progress(0, 1, 1);
  job->Progress(1, 1, 1);
  Locked([&] {
    item->Refresh();
    EXPECT_STREQ(bar->Text(), "processing 100.0 %");
    EXPECT_STREQ(bar->TrailingText(), "");
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 1.0f);
    EXPECT_EQ(bar->BarColor(), make_color(255, 0, 0));
    EXPECT_FALSE(play->IsEnabled());
    EXPECT_FALSE(stop->IsEnabled());
  });
}
