#pragma once

#include "TestWindow.h"

#include "platform/app/Application.h"

#include <SDL2/SDL.h>
#include <sys/types.h>
#include <string>
#include <vector>

// An Xvfb server on a free display number, for the length of the test.
class Xvfb {
public:
  bool Start();
  void Stop();
  ~Xvfb() { Stop(); }
  const std::string& Name() const { return fName; }

private:
  pid_t fPid = -1;
  std::string fName;
};

// Each test gets its own server and application: SDL is opened once per
// process.
class Sdl : public testing::Test {
protected:
  void SetUp() override;
  // The display closes with the application, before the server goes.
  void TearDown() override { delete app; }

  // SetUp in two steps, for fixtures that prepare the server in between.
  void StartServer();
  void OpenDisplay();
  // SDL's id of a window's OS window.
  uint32 OsWindowId(BWindow* window);

  Xvfb server;
  BApplication* app = nullptr;
};

// Records the input that reaches it.
class InputView : public BView {
public:
  InputView();
  void KeyDown(const char* bytes, int32 numBytes) override;
  void MouseDown(BPoint where) override;
  void MouseUp(BPoint where) override;
  void MessageReceived(BMessage* message) override;

  std::vector<std::string> log;
};

// A focused InputView added to the window.
InputView* add_input_view(TestWindow& w);

// SDL events as the display thread would get them from the server.
void push_key(uint32 window, SDL_Keycode sym, uint16 mod, const char* text);
void push_button(uint32 window, uint8 button, bool down, int32 x, int32 y);
