/*
 * Runs widget tests on a headless display: it starts an application with one window, sends clicks
 * to views, and captures and counts pixels. Messages reaching the window are copied into a list
 * with its own mutex, and a condition variable wakes a test thread waiting in Take. Views are
 * touched under the window lock, while the counting helpers need none because they work on a
 * captured image.
 */
#include "WidgetTesting.h"

#include "platform/display/Display.h"
#include "platform/interface/View.h"

#include <algorithm>
#include <cstdlib>

RecordingWindow::RecordingWindow(BRect frame, const char* title)
    : BWindow(frame, title, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0)
{
}

void RecordingWindow::MessageReceived(BMessage* message)
{
  {
    // The inner block releases the mutex before the notification and the base class call, so a
    // woken thread can take it at once.
    std::lock_guard<std::mutex> guard(fMutex);
    fMessages.push_back(*message);
  }
  fArrived.notify_all();
  BWindow::MessageReceived(message);
}

// Looks through the list before waiting, so a message that came earlier is found immediately.
// Messages with other codes stay in the list. The time-out is in microseconds: the default 5000000
// is five seconds.
bool RecordingWindow::Take(uint32 what, BMessage* out, bigtime_t timeout)
{
  std::unique_lock<std::mutex> lock(fMutex);
  auto find = [&] {
    return std::find_if(fMessages.begin(), fMessages.end(),
                        [what](const BMessage& m) { return m.what == what; });
  };
  bool found = fArrived.wait_for(lock, std::chrono::microseconds(timeout),
                                 [&] { return find() != fMessages.end(); });
  if (!found)
    return false;
  // wait_for returns with the mutex held, so the message just found is still there for this second
  // search.
  auto at = find();
  if (out != nullptr)
    *out = *at;
  fMessages.erase(at);
  return true;
}

// Gives the number held at this moment, without waiting or removing anything.
int32 RecordingWindow::Count(uint32 what)
{
  std::lock_guard<std::mutex> guard(fMutex);
  return int32(std::count_if(fMessages.begin(), fMessages.end(),
                             [what](const BMessage& m) { return m.what == what; }));
}

void WidgetTest::SetUp()
{
  platform::select_display("headless");
  app = new BApplication("application/x-vnd.Velurn-widget-tests");
  window = new RecordingWindow(BRect(100, 100, 399, 299));
  window->Show();
}

void WidgetTest::TearDown()
{
  // Quit is called with the lock held and no Unlock follows. The window goes before the
  // application.
  if (window->Lock())
    window->Quit();
  delete app;
}

void WidgetTest::Settle()
{
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_TRUE(platform::headless::Settle(window));
}

platform::headless::Image WidgetTest::Shot()
{
  Settle();
  // For looking at the widgets: VELURN_WIDGET_SHOTS=<dir> keeps each shot.
  if (const char* dir = std::getenv("VELURN_WIDGET_SHOTS")) {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    // The path depends only on the test's name, so several shots in one test go to the same file.
    platform::headless::SavePNG(window, (std::string(dir) + "/" + name + ".png").c_str());
  }
  return platform::headless::Capture(window);
}

BPoint WidgetTest::ToWindow(BView* view, BPoint where)
{
  window->Lock();
  BPoint point = view->ConvertToWindow(where);
  window->Unlock();
  return point;
}

void WidgetTest::Click(BView* view, BPoint where, uint32 buttons)
{
  ASSERT_EQ(platform::headless::Click(window, ToWindow(view, where), buttons), B_OK);
}

BWindow* wait_for_window(const char* title, bigtime_t timeout)
{
  bigtime_t deadline = system_time() + timeout;
  while (system_time() < deadline) {
    BWindow* found = platform::headless::FindShownWindow(title);
    // A window that is found but does not settle is looked up again after a millisecond, until the
    // deadline; then the result is null.
    if (found != nullptr && platform::headless::Settle(found))
      return found;
    snooze(1000);
  }
  return nullptr;
}

bool has_window(const char* title)
{
  return platform::headless::FindWindow(title) != nullptr;
}

// Both edges of the rectangle count, so (0, 0, 9, 9) covers 100 pixels. Alpha is not compared.
int32 count_color(const platform::headless::Image& image, BRect rect, rgb_color color)
{
  int32 count = 0;
  for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
    for (int32 x = int32(rect.left); x <= int32(rect.right); x++) {
      rgb_color c = image.At(x, y);
      if (c.red == color.red && c.green == color.green && c.blue == color.blue)
        count++;
    }
  }
  return count;
}

int32 count_dark(const platform::headless::Image& image, BRect rect)
{
  int32 count = 0;
  for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
    for (int32 x = int32(rect.left); x <= int32(rect.right); x++) {
      rgb_color c = image.At(x, y);
      // All three channels must be dark, so pure red does not count.
      if (c.red < 128 && c.green < 128 && c.blue < 128)
        count++;
    }
  }
  return count;
}
