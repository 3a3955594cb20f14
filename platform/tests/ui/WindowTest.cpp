/*
 * Checks windows on the headless display through their life: hidden and shown, asked to close,
 * quit under contention, found by title, resized, saved as PNG and left idle. Each running window
 * has its own thread, so tests lock it to change it, and call Settle to let queued messages be
 * handled. Where the window's end is the point, they wait on a promise or ask whether the looper
 * is still valid, since the pointer cannot be used any more. Waits on other threads mostly have a
 * limit of five seconds, so that a deadlock fails instead of hanging.
 */
#include "TestWindow.h"

#include "platform/app/Message.h"
#include "platform/app/Messenger.h"

#include <png.h>
#include <time.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using platform::headless::Settle;

namespace {

// Counts the requests to close and answers them as the test says, then reports its own destruction
// through the promise. The counter is atomic because the test reads it without the lock; the
// answer is a plain bool, so the test changes it only with the window locked.
class CountingWindow : public BWindow {
public:
  CountingWindow(std::atomic<int>* asked, bool* agree, std::shared_ptr<std::promise<void>> gone)
      : BWindow(BRect(0, 0, 59, 59), "counting", B_TITLED_WINDOW, 0),
        fAsked(asked),
        fAgree(agree),
        fGone(std::move(gone))
  {
  }
  ~CountingWindow() override { fGone->set_value(); }
  bool QuitRequested() override
  {
    (*fAsked)++;
    return *fAgree;
  }

private:
  std::atomic<int>* fAsked;
  bool* fAgree;
  // Shared: a failed test may leave before the window goes.
  std::shared_ptr<std::promise<void>> fGone;
};

// Like a render thread: keeps locking the window until that fails; the
// view waits for it when the window goes away.
class RenderedView : public BView {
public:
  RenderedView() : BView(BRect(0, 0, 9, 9), "rendered", B_FOLLOW_NONE, 0) {}

  void AttachedToWindow() override
  {
    // The thread gets its own copy of the pointer, as it goes on using the window while the view
    // is being detached.
    BWindow* window = Window();
    fThread = std::thread([this, window] {
      for (;;) {
        {
          // The try is counted before Lock() and the pass after it, so more tries than passes
          // means the thread is going for the window. fMutex is released before Lock(): a thread
          // blocked there while holding it would also block a test that holds the window and wants
          // to read the counts.
          std::lock_guard<std::mutex> guard(fMutex);
          fTries++;
        }
        fTried.notify_all();
        // The only way out of the loop: Lock() fails once the window is quitting.
        if (!window->Lock())
          break;
        {
          std::lock_guard<std::mutex> guard(fMutex);
          fPasses++;
        }
        fTried.notify_all();
        window->Unlock();
        // A pass's worth of time away from the window.
        snooze(500);
      }
    });
  }
  // The thread must end here, while the window and the view it uses still exist.
  void DetachedFromWindow() override
  {
    // The thread may be blocked in Lock() right now: it must fail there.
    auto joined = std::async(std::launch::async, [this] { fThread.join(); });
    // A join has no time limit, so it runs in a helper thread and the wait is on its result.
    joinedInTime = joined.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // Returning is no way out: the destructor of a future from std::async waits for its task, and
    // would hang on the same join.
    if (!joinedInTime)
      std::abort();
  }

  // Until the thread has had the window more than `count` times.
  bool WaitForPasses(int count)
  {
    // The count must be exceeded, so 4 waits for the fifth pass. False means five seconds went by.
    std::unique_lock<std::mutex> guard(fMutex);
    return fTried.wait_for(guard, std::chrono::seconds(5), [&] { return fPasses > count; });
  }
  // With the window locked by the caller: until the thread has gone for it
  // once more than it had it, so that it waits for it.
  bool WaitUntilItWaitsForTheWindow()
  {
    // While the caller holds the window no pass can be added, so after five tries and five passes
    // the sixth try makes this true, and it stays true until the caller lets go.
    std::unique_lock<std::mutex> guard(fMutex);
    return fTried.wait_for(guard, std::chrono::seconds(5), [&] { return fTries > fPasses; });
  }

  bool joinedInTime = false;

private:
  std::thread fThread;
  std::mutex fMutex;
  std::condition_variable fTried;
  int fTries = 0;
  int fPasses = 0;
};

// Counts the time of all the process's threads, so work in the windows' threads shows up although
// the calling thread sleeps.
double cpu_seconds()
{
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace

TEST(Window, RunsHiddenAndShowsOnDemand)
{
  BWindow* window = new BWindow(BRect(0, 0, 49, 49), "hidden", B_FLOATING_WINDOW_LOOK,
                                B_NORMAL_WINDOW_FEEL, B_NOT_CLOSABLE | B_AVOID_FOCUS);
  EXPECT_TRUE(window->IsHidden());
  // Starts the window's thread without showing it, so messages are handled while it is hidden.
  window->Run();
  EXPECT_TRUE(Settle(window));
  ASSERT_TRUE(window->Lock());
  EXPECT_TRUE(window->IsHidden());
  window->Show();
  EXPECT_FALSE(window->IsHidden());
  // Hide and Show are counted: after two Hides, one Show still leaves the window hidden.
  window->Hide();
  window->Hide();
  window->Show();
  EXPECT_TRUE(window->IsHidden());
  EXPECT_EQ(window->Bounds(), BRect(0, 0, 49, 49));
  // The right edge is inclusive, so 0 to 49 is 50 pixels; a hidden window can be captured too.
  EXPECT_EQ(platform::headless::Capture(window).width, 50);
  window->Quit();
}

TEST(Window, TheCloseBoxAsksBeforeQuitting)
{
  std::atomic<int> asked = 0;
  bool agree = false;
  auto gone = std::make_shared<std::promise<void>>();
  CountingWindow* window = new CountingWindow(&asked, &agree, gone);
  window->Show();
  // Made while the window lives, because it can still be asked about the window after the pointer
  // has become useless.
  BMessenger messenger(window);
  platform::headless::Close(window);
  ASSERT_TRUE(Settle(window));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(messenger.IsValid());
  ASSERT_TRUE(window->Lock());
  agree = true;
  window->Unlock();
  // No Settle this time: the window agrees to go, so the test waits for its destructor instead.
  platform::headless::Close(window);
  ASSERT_EQ(gone->get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_FALSE(messenger.IsValid());
  EXPECT_EQ(asked, 2);
}

TEST(Window, ClosingWhileAnotherThreadWaitsForTheLockDoesNotDeadlock)
{
  BWindow* window = new BWindow(BRect(0, 0, 49, 49), "render", B_TITLED_WINDOW, 0);
  RenderedView* view = new RenderedView;
  window->AddChild(view);
  window->Show();
  // Makes sure the thread is really taking turns with the window before the test starts to compete
  // with it.
  ASSERT_TRUE(view->WaitForPasses(4)) << "five passes";
  // The thread goes for the lock we hold, and waits for it when we quit.
  ASSERT_TRUE(window->Lock());
  ASSERT_TRUE(view->WaitUntilItWaitsForTheWindow());
  bigtime_t start = system_time();
  window->Quit();
  // The times are in microseconds. The limit of 4 seconds is below the 5 after which
  // DetachedFromWindow gives up.
  EXPECT_LT(system_time() - start, 4000000);
  EXPECT_FALSE(BLooper::IsValid(window));
}

TEST(Window, FoundByTitleWithoutWaitingForItsLock)
{
  using platform::headless::FindShownWindow;
  using platform::headless::FindWindow;
  TestWindow busy(BRect(0, 0, 49, 49), "busy");
  // Another thread holds the window's lock, as an opener blocked in a menu does.
  std::promise<void> locked;
  // The first promise tells the test that the lock is taken, the second tells the holder to let
  // go.
  std::promise<void> release;
  std::thread holder([&] {
    busy.window->Lock();
    locked.set_value();
    release.get_future().wait();
    busy.window->Unlock();
  });
  locked.get_future().wait();
  // The holder keeps the lock until release is set further down, so a lookup that needed it would
  // never return.
  EXPECT_EQ(FindWindow("busy"), busy.window);
  EXPECT_EQ(FindShownWindow("busy"), busy.window);

  BWindow* menu = new BWindow(BRect(0, 0, 9, 9), "menu", B_TITLED_WINDOW, 0);
  // Running is enough for FindWindow; FindShownWindow also wants the window shown.
  menu->Run();
  EXPECT_EQ(FindWindow("menu"), menu);
  EXPECT_EQ(FindShownWindow("menu"), nullptr) << "not shown yet";
  ASSERT_TRUE(menu->Lock());
  menu->Show();
  EXPECT_EQ(FindShownWindow("menu"), menu);
  // Lookups follow the new title at once, with no message handled in between.
  menu->SetTitle("renamed");
  EXPECT_EQ(FindWindow("menu"), nullptr);
  EXPECT_EQ(FindShownWindow("renamed"), menu);
  menu->Quit();
  EXPECT_EQ(FindWindow("renamed"), nullptr);
  EXPECT_EQ(FindWindow(nullptr), nullptr);
  // The holder must let go and end before busy leaves the scope, since its destructor locks the
  // window.
  release.set_value();
  holder.join();
}

TEST(Window, ResizingResizesTheFramebufferAndTheViews)
{
  // The flags are 0 because a TestWindow is not resizable by default.
  TestWindow w(BRect(0, 0, 99, 49), "resizable", 0);
  BView* all = new BView(BRect(0, 0, 99, 49), "all", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  all->SetViewColor(0, 0, 255);
  w.Locked([&] {
    w.window->AddChild(all);
    w.window->ResizeTo(149, 79);
    // Checked under the same lock, so the views must have followed within ResizeTo and not through
    // a later message.
    EXPECT_EQ(all->Frame(), BRect(0, 0, 149, 79));
    EXPECT_EQ(w.window->Frame(), BRect(0, 0, 149, 79));
  });
  auto image = w.Pixels();
  EXPECT_EQ(image.width, 150);
  EXPECT_EQ(image.height, 80);
  // The last pixel of the new corner lies outside the old 100 by 50, so the framebuffer has grown
  // and the view has been drawn into the new part.
  EXPECT_PIXEL(image, 149, 79, make_color(0, 0, 255));
}

// Each ResizeTo posts its hook's message; handled after a later ResizeTo,
// the first one's size came back until the second message was handled.
TEST(Window, ResizesInARowEndAtTheLastSizeWithoutGoingBack)
{
  // Each call of the hook notes two points, the size it was told and the size the window has then,
  // so that a step back in either shows.
  struct Sizes : BWindow {
    Sizes() : BWindow(BRect(0, 0, 99, 49), "twice", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0)
    {
    }
    void FrameResized(float width, float height) override
    {
      seen.push_back(BPoint(width, height));
      seen.push_back(Bounds().RightBottom());
    }
    std::vector<BPoint> seen;
  };
  auto* window = new Sizes;
  window->Show();
  ASSERT_TRUE(window->Lock());
  // Both calls are made under one lock, so the window's thread cannot handle the first message
  // before the second size is set.
  window->ResizeTo(149, 79);
  window->ResizeTo(299, 199);
  window->Unlock();
  ASSERT_TRUE(Settle(window));
  ASSERT_TRUE(window->Lock());
  // Two hooks with two points each. Both messages still arrive, but the first must already carry
  // the last size.
  EXPECT_EQ(window->seen.size(), 4u);
  for (const BPoint& size : window->seen)
    EXPECT_EQ(size, BPoint(299, 199));
  window->Quit();
}

TEST(Window, SavesItsPixelsAsPng)
{
  TestWindow w(BRect(0, 0, 39, 29));
  std::string path = testing::TempDir() + "/window.png";
  ASSERT_TRUE(Settle(w.window));
  ASSERT_EQ(platform::headless::SavePNG(w.window, path.c_str()), B_OK);
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  // Reads only up to the image data, which is enough for the size.
  png_read_info(png, info);
  EXPECT_EQ(png_get_image_width(png, info), 40u);
  EXPECT_EQ(png_get_image_height(png, info), 30u);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  EXPECT_EQ(platform::headless::SavePNG(nullptr, path.c_str()), B_BAD_VALUE);
}

// The snapshot writes at zlib's fastest level: the pixels read back are
// the same at every level.
TEST(Window, WritesThePixelsAsTheyAreAtEveryCompressionLevel)
{
  platform::headless::Image image;
  image.width = 37;
  image.height = 11;
  // The unsigned product wraps, and the shift leaves 24 bits, so the colour never touches the
  // alpha byte. Pixel 1 is 0xFF9E3779, for example.
  for (int32 i = 0; i < image.width * image.height; i++)
    image.pixels.push_back(0xFF000000u | uint32(i * 2654435761u >> 8));
  // To zlib, -1 is the default level, 0 stores without compressing, 1 is the fastest and 9 the
  // smallest.
  for (int level : {-1, 0, 1, 9}) {
    SCOPED_TRACE(level);
    std::string path = testing::TempDir() + "/levels.png";
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(image.WritePNG(out, level), B_OK);
    // Closing flushes what stdio still buffers, so it has to come before the file is opened for
    // reading.
    std::fclose(out);
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    ASSERT_EQ(png_get_image_width(png, info), 37u);
    ASSERT_EQ(png_get_image_height(png, info), 11u);
    // The comparison below counts on three bytes a pixel without alpha, so 37 pixels take 111
    // bytes.
    std::vector<png_byte> row(png_get_rowbytes(png, info));
    for (int32 y = 0; y < image.height; y++) {
      png_read_row(png, row.data(), nullptr);
      for (int32 x = 0; x < image.width; x++) {
        rgb_color c = image.At(x, y);
        ASSERT_EQ(row[3 * x], c.red) << x << "," << y;
        ASSERT_EQ(row[3 * x + 1], c.green) << x << "," << y;
        ASSERT_EQ(row[3 * x + 2], c.blue) << x << "," << y;
      }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
  }
}

TEST(Window, IdleWindowsUseNoCpu)
{
  TestWindow first(BRect(0, 0, 99, 99), "first");
  TestWindow second(BRect(200, 0, 299, 99), "second");
  ASSERT_TRUE(Settle(first.window));
  ASSERT_TRUE(Settle(second.window));
  // Taken only after both windows have settled, so that the cost of opening them is not counted.
  double before = cpu_seconds();
  snooze(300000);
  double used = cpu_seconds() - before;
  // Waiting threads sleep; a polling loop would burn most of the 300 ms.
  EXPECT_LT(used, 0.03);
}
