#pragma once

// A private X server (Xvfb) with a window manager on it, and what a user
// does there: look at the screen, move the mouse, click, type. Input goes
// through XTest, so the programs see it as they would see a user's.
#include "platform/headless/Headless.h"

#include <sys/types.h>
#include <functional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace e2e {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Empty() const { return width <= 0 || height <= 0; }
  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
};

struct Point {
  int x = -1;
  int y = -1;

  bool Found() const { return x >= 0; }
};

// Waits for the condition, polling; false if it never held in time.
bool WaitFor(const std::function<bool()>& condition, double seconds = 20);

class XSession {
public:
  XSession() = default;
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Starts Xvfb on a free display; false (with the reason) when it cannot.
  bool StartServer(int width, int height, std::string* why);
  // Starts the window manager and waits until it manages the screen.
  bool StartWindowManager(const std::string& configFile, std::string* why);
  void Stop();

  const std::string& Name() const { return fName; }
  int Width() const { return fWidth; }
  int Height() const { return fHeight; }

  // The managed windows (the window manager's client list).
  std::vector<unsigned long> Clients();
  std::string Title(unsigned long window);
  pid_t Pid(unsigned long window);
  // Where the window's inside is on the screen; empty when unmapped.
  Rect Geometry(unsigned long window);
  // With decorations: the window manager's frame around it.
  Rect Frame(unsigned long window);
  // The first managed window of the process with that title, 0 if none.
  unsigned long FindWindow(pid_t pid, const std::string& title);
  // The shown windows that no window manager handles (menus, tool tips).
  std::vector<Rect> Popups();
  // Asks the window manager to focus the window and waits until it has.
  bool Activate(unsigned long window);
  unsigned long Active();
  void MoveResize(unsigned long window, int x, int y, int width, int height);

  platform::headless::Image Grab();

  void MoveTo(Point at);
  // Button 1 is the left one; clicks 2 makes a double click.
  void Click(Point at, int button = 1, int clicks = 1);
  // Presses keys given by their X names, e.g. {"Control_L", "o"}: each
  // goes down in order, then all come up in reverse order.
  void Keys(const std::vector<std::string>& names);
  void Hold(const std::string& name, bool down);

private:
  void Sync();

  Display* fDisplay = nullptr;
  std::string fName;
  int fWidth = 0;
  int fHeight = 0;
  pid_t fServer = -1;
  pid_t fManager = -1;
};

// Text as the platform draws it (DejaVu Sans at the size given), looked for
// in the picture: where its glyphs' solid pixels are one colour and the
// pixels around them another. The centre of the first match from the top,
// or not found.
Point FindText(const platform::headless::Image& screen, Rect within, const std::string& text,
               float size = 10);
std::vector<Point> FindAllText(const platform::headless::Image& screen, Rect within,
                               const std::string& text, float size = 10);

}  // namespace e2e
