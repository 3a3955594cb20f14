/*
 * Checks the SDL display in both directions: what a view draws must appear in the pixels captured
 * from its window, and events pushed into SDL's queue must reach a view as messages. The fixture
 * supplies the X server and the application. Both tests poll with a limit, because the results are
 * produced on other threads.
 */
#include "SdlTesting.h"

#include "platform/headless/Headless.h"

#include <SDL2/SDL.h>
#include <time.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The view starts at 10,10 in the window, so red covers window columns 10 to 29 and green 30 to
// 49, both in rows 10 to 29.
class ColorView : public BView {
public:
  ColorView() : BView(BRect(10, 10, 49, 29), "color", B_FOLLOW_NONE, B_WILL_DRAW) {}
  void Draw(BRect) override
  {
    SetHighColor(255, 0, 0);
    FillRect(BRect(0, 0, 19, 19));
    SetHighColor(0, 128, 0);
    FillRect(BRect(20, 0, 39, 19));
  }
};

void push_drop(uint32 window, const char* path)
{
  SDL_Event event;
  SDL_zero(event);
  event.drop.windowID = window;
  event.type = SDL_DROPBEGIN;
  SDL_PushEvent(&event);
  event.type = SDL_DROPFILE;
  // SDL expects the receiver of a drop event to release the name with SDL_free, so it must come
  // from SDL's allocator. The pointer is cleared for the closing event, which must not hand over
  // the same string again.
  event.drop.file = SDL_strdup(path);
  SDL_PushEvent(&event);
  event.type = SDL_DROPCOMPLETE;
  event.drop.file = nullptr;
  SDL_PushEvent(&event);
}

}  // namespace

TEST_F(Sdl, AWindowShowsWhatItsViewsDraw)
{
  TestWindow w(BRect(50, 50, 129, 89), "sdl");
  w.Locked([&] { w.window->AddChild(new ColorView); });
  ASSERT_TRUE(platform::headless::Settle(w.window));
  platform::headless::Image shown;
  // The display thread presents asynchronously: look until it has.
  for (int i = 0; i < 100; i++) {
    shown = platform::headless::CaptureScreen(w.window);
    if (shown.width > 0 && same_color(shown.At(15, 15), make_color(255, 0, 0)))
      break;
    snooze(20000);
  }
  // Rectangle edges are inclusive: 50 to 129 is 80 pixels and 50 to 89 is 40.
  ASSERT_EQ(shown.width, 80);
  ASSERT_EQ(shown.height, 40);
  EXPECT_PIXEL(shown, 15, 15, make_color(255, 0, 0));
  EXPECT_PIXEL(shown, 45, 25, make_color(0, 128, 0));
  EXPECT_PIXEL(shown, 5, 5, make_color(255, 255, 255));
  // Shown and idle, the display thread sleeps in SDL_WaitEvent.
  timespec before;
  timespec after;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
  snooze(300000);
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
  double used = (after.tv_sec - before.tv_sec) + (after.tv_nsec - before.tv_nsec) / 1e9;
  // This is processor time of the whole process: 0.03 s over a 0.3 s sleep allows a tenth of one
  // core, which a busy loop would exceed.
  EXPECT_LT(used, 0.03);
}

TEST_F(Sdl, KeysButtonsAndDropsBecomeMessages)
{
  TestWindow w(BRect(50, 50, 129, 89), "input");
  InputView* view = add_input_view(w);
  uint32 id = OsWindowId(w.window);
  ASSERT_NE(id, 0u);
  // Keypad digits type their digit whatever Num Lock says; the text SDL
  // may also send for them is not a second key.
  push_key(id, SDLK_KP_4, KMOD_NUM, "4");
  push_key(id, SDLK_KP_8, KMOD_NONE, nullptr);
  push_key(id, SDLK_ESCAPE, KMOD_NONE, nullptr);
  push_key(id, SDLK_a, KMOD_LSHIFT, "A");
  push_button(id, SDL_BUTTON_RIGHT, true, 12, 7);
  std::string file = testing::TempDir() + "/dropped.nff";
  std::fclose(std::fopen(file.c_str(), "w"));
  push_drop(id, file.c_str());
  // The first key was sent with text as well, yet must be logged once. SDL's right button is
  // number 3, while the message carries 2.
  std::vector<std::string> expected = {"key 4 0", "key 8 0",     "key \x1b 0",
                                       "key A 1", "down 12,7 2", "refs dropped.nff"};
  std::vector<std::string> log;
  for (int i = 0; i < 200 && log.size() < expected.size(); i++) {
    snooze(10000);
    ASSERT_TRUE(platform::headless::Settle(w.window));
    w.Locked([&] { log = view->log; });
  }
  EXPECT_EQ(log, expected);
}
