#pragma once

#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/headless/Headless.h"
#include "platform/interface/Window.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

// A window that keeps a copy of every message reaching its MessageReceived,
// which is where controls without a target send theirs.
class RecordingWindow : public BWindow {
public:
  explicit RecordingWindow(BRect frame, const char* title = "widgets");

  void MessageReceived(BMessage* message) override;

  // The next message with that code not yet taken; false after the time-out.
  bool Take(uint32 what, BMessage* out = nullptr, bigtime_t timeout = 5000000);
  int32 Count(uint32 what);

private:
  std::mutex fMutex;
  std::condition_variable fArrived;
  std::vector<BMessage> fMessages;
};

// An application, a shown window of 300 x 200 at (100, 100) and helpers.
class WidgetTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Adds a view to the window with the window locked.
  template <typename T>
  T* Add(T* view)
  {
    window->Lock();
    window->AddChild(view);
    window->Unlock();
    return view;
  }
  // Settles the window and reads its pixels.
  platform::headless::Image Shot();
  // A click at a point of a view, in the view's coordinates.
  void Click(BView* view, BPoint where, uint32 buttons = 1);
  BPoint ToWindow(BView* view, BPoint where);
  void Settle();

  BApplication* app = nullptr;
  RecordingWindow* window = nullptr;
};

// Waits until a window of that title is shown.
BWindow* wait_for_window(const char* title, bigtime_t timeout = 5000000);
// Whether a window of that title is live now.
bool has_window(const char* title);
// How many pixels of a rectangle (window coordinates) have that colour.
int32 count_color(const platform::headless::Image& image, BRect rect, rgb_color color);
// How many pixels of a rectangle are darker than 128 in every channel.
int32 count_dark(const platform::headless::Image& image, BRect rect);

const uint32 kTestMessage = be_four_cc("tsel");
const uint32 kTestInvoke = be_four_cc("tinv");
