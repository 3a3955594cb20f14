/*
 * Runs a private Xvfb server with openbox on it, and lets a test find windows, send input and read
 * pixels there. StartServer comes first, since it opens fDisplay, the connection the window and
 * input calls go through. StartWindowManager follows, as Clients, Active and Activate rest on
 * properties that a window manager keeps on the root window. Grab copies the screen into an image,
 * in which FindAllText looks for text by drawing it anew with the platform's font and comparing
 * pixels. Points found in a grabbed image are screen coordinates, so they can go straight to
 * Click.
 */
#include "XSession.h"

#include "platform/display/FontFace.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace e2e {

// The condition is tested before the clock, so it runs at least once even with 0 seconds. The
// steady clock keeps the limit right when the system time is changed.
bool WaitFor(const std::function<bool()>& condition, double seconds)
{
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  return true;
}

namespace {

// Ends a child and waits for it.
void end_child(pid_t* pid)
{
  // The check matters: kill() takes 0 and -1 as whole groups of processes. Setting the pid to -1
  // at the end makes a second call do nothing.
  if (*pid <= 0)
    return;
  kill(*pid, SIGTERM);
  waitpid(*pid, nullptr, 0);
  *pid = -1;
}

// Starts a program with its output thrown away and returns at once. A failed exec shows only as a
// child that soon ends with 127, and a failed fork as -1; alive() gives false for both. An empty
// display leaves DISPLAY as inherited.
pid_t spawn(const std::vector<std::string>& args, const std::string& display)
{
  pid_t pid = fork();
  if (pid == 0) {
    if (!display.empty())
      setenv("DISPLAY", display.c_str(), 1);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // _exit, not exit: the forked copy must not run the test program's exit handlers or flush its
    // buffered output a second time.
    _exit(127);
  }
  return pid;
}

// waitpid gives 0 only while the child still runs. Once it has ended, this call also reaps it, and
// later calls fail in waitpid and so give false too.
bool alive(pid_t pid)
{
  return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0;
}

}  // namespace

XSession::~XSession()
{
  Stop();
}

namespace {

// Windows go away while they are looked at: that is no error here.
int ignore_errors(Display*, XErrorEvent*)
{
  return 0;
}

}  // namespace

bool XSession::StartServer(int width, int height, std::string* why)
{
  if (system("command -v Xvfb >/dev/null 2>&1") != 0) {
    *why = "Xvfb is not installed (scripts/install-deps)";
    return false;
  }
  fWidth = width;
  fHeight = height;
  // Depth 24 gives each colour eight bits, which Grab counts on when it packs pixels.
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // Starting at a number taken from the pid keeps test programs that run side by side apart: pid
  // 12345 starts at 300 + 145 = 445. The search then goes up to 599.
  for (int display = 300 + getpid() % 200; display < 600; display++) {
    struct stat st;
    // An X server keeps this lock file for its display number, so a number in use is passed over
    // without starting a server.
    if (stat(("/tmp/.X" + std::to_string(display) + "-lock").c_str(), &st) == 0)
      continue;
    fName = ":" + std::to_string(display);
    fServer = spawn({"Xvfb", fName, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, "");
    // Up once it takes a connection; gone when another server took the number.
    WaitFor(
        [&] {
          fDisplay = XOpenDisplay(fName.c_str());
          return fDisplay != nullptr || !alive(fServer);
        },
        10);
    if (fDisplay != nullptr) {
      // Xlib's default handler ends the whole program on an error, such as a request for a window
      // that has just closed. The handler is set for the process, not for this connection alone.
      XSetErrorHandler(ignore_errors);
      return true;
    }
    end_child(&fServer);
  }
  *why = "Xvfb did not start on any display from :300";
  return false;
}

bool XSession::StartWindowManager(const std::string& configFile, std::string* why)
{
  // Needs StartServer to have succeeded: fName tells openbox where to connect, and fDisplay is
  // used to watch for it.
  fManager = spawn({"openbox", "--sm-disable", "--config-file", configFile}, fName);
  Atom check = XInternAtom(fDisplay, "_NET_SUPPORTING_WM_CHECK", False);
  bool up = WaitFor(
      [&] {
        Atom type;
        int format;
        unsigned long count = 0;
        unsigned long after;
        unsigned char* data = nullptr;
        // A window manager that follows the EWMH convention puts the id of a window of its own in
        // this root property once it runs, so exactly one item means it has taken over.
        bool found = XGetWindowProperty(fDisplay, DefaultRootWindow(fDisplay), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &after, &data)
                         == Success
                     && count == 1;
        if (data != nullptr)
          XFree(data);
        // Stopping when openbox has died saves waiting the full 15 seconds; the check below then
        // tells that case from success.
        return found || !alive(fManager);
      },
      15);
  if (!up || !alive(fManager)) {
    *why = "openbox did not start (scripts/install-deps installs it)";
    return false;
  }
  return true;
}

// The order matters: the manager is a client of the server, and our own connection must close
// while the server still runs, because Xlib ends the program when a connection breaks. Every step
// resets what it ended, so the destructor may call this again after a test did.
void XSession::Stop()
{
  end_child(&fManager);
  if (fDisplay != nullptr) {
    XCloseDisplay(fDisplay);
    fDisplay = nullptr;
  }
  end_child(&fServer);
}

// Sends the queued requests and waits until the server has handled them. Programs on the display
// may still be reacting to them afterwards. False keeps events in the queue.
void XSession::Sync()
{
  XSync(fDisplay, False);
}

namespace {

// Reads a root or window property that holds window ids, up to 4096 of them. A missing property or
// one of another type gives an empty list.
std::vector<unsigned long> window_list(Display* display, Window window, const char* name)
{
  std::vector<unsigned long> windows;
  Atom type;
  int format;
  unsigned long count = 0;
  unsigned long after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False,
                         XA_WINDOW, &type, &format, &count, &after, &data)
          == Success
      && data != nullptr && format == 32) {
    // Xlib hands out 32-bit items as an array of longs, even where a long has 64 bits, so the ids
    // must be read as unsigned long.
    auto* ids = reinterpret_cast<unsigned long*>(data);
    windows.assign(ids, ids + count);
  }
  if (data != nullptr)
    XFree(data);
  return windows;
}

}  // namespace

std::vector<unsigned long> XSession::Clients()
{
  return window_list(fDisplay, DefaultRootWindow(fDisplay), "_NET_CLIENT_LIST");
}

std::string XSession::Title(unsigned long window)
{
  Atom type;
  int format;
  unsigned long count = 0;
  unsigned long after;
  unsigned char* data = nullptr;
  std::string title;
  Atom utf8 = XInternAtom(fDisplay, "UTF8_STRING", False);
  // The length is in units of four bytes, so up to 4096 bytes of the title are read; count then
  // comes back in bytes.
  if (XGetWindowProperty(fDisplay, window, XInternAtom(fDisplay, "_NET_WM_NAME", False), 0, 1024,
                         False, utf8, &type, &format, &count, &after, &data)
          == Success
      && data != nullptr)
    title.assign(reinterpret_cast<char*>(data), count);
  if (data != nullptr)
    XFree(data);
  return title;
}

pid_t XSession::Pid(unsigned long window)
{
  Atom type;
  int format;
  unsigned long count = 0;
  unsigned long after;
  unsigned char* data = nullptr;
  pid_t pid = -1;
  if (XGetWindowProperty(fDisplay, window, XInternAtom(fDisplay, "_NET_WM_PID", False), 0, 1, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data)
          == Success
      && data != nullptr && count == 1)
    pid = pid_t(*reinterpret_cast<unsigned long*>(data));
  if (data != nullptr)
    XFree(data);
  return pid;
}

Rect XSession::Geometry(unsigned long window)
{
  XWindowAttributes attributes;
  if (XGetWindowAttributes(fDisplay, window, &attributes) == 0
      || attributes.map_state != IsViewable)
    return Rect();
  int x = 0;
  int y = 0;
  Window child;
  // The attributes give a position relative to the parent, which under a window manager is usually
  // its frame. Translating the window's own corner 0,0 to the root gives the place on the screen.
  XTranslateCoordinates(fDisplay, window, DefaultRootWindow(fDisplay), 0, 0, &x, &y, &child);
  return Rect{x, y, attributes.width, attributes.height};
}

Rect XSession::Frame(unsigned long window)
{
  // The window manager's frame is the top-level ancestor.
  Window root;
  Window parent = window;
  Window top = window;
  Window* children = nullptr;
  unsigned int count = 0;
  // Climbs until the parent is the root, so top ends as the root's direct child. A window without
  // a frame is its own top. The list of children is allocated at each step and must be freed
  // though it is not used.
  while (XQueryTree(fDisplay, top, &root, &parent, &children, &count) != 0) {
    if (children != nullptr)
      XFree(children);
    if (parent == root || parent == 0)
      break;
    top = parent;
  }
  return Geometry(top);
}

unsigned long XSession::FindWindow(pid_t pid, const std::string& title)
{
  for (unsigned long window : Clients()) {
    // Geometry is empty for an unmapped window, so a window that exists but is not shown yet is
    // not found. That lets a caller poll this until the window is up.
    if (Pid(window) == pid && Title(window) == title && !Geometry(window).Empty())
      return window;
  }
  return 0;
}

std::vector<Rect> XSession::Popups()
{
  std::vector<Rect> popups;
  Window root;
  Window parent;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(fDisplay, DefaultRootWindow(fDisplay), &root, &parent, &children, &count) == 0)
    return popups;
  for (unsigned int i = 0; i < count; i++) {
    XWindowAttributes attributes;
    // Override-redirect is the flag by which a window asks the window manager to leave it alone.
    // Windows of one or two pixels are left out as nothing a user could see. Since these are
    // children of the root, x and y are already screen coordinates.
    if (XGetWindowAttributes(fDisplay, children[i], &attributes) != 0
        && attributes.override_redirect && attributes.map_state == IsViewable
        && attributes.width > 2 && attributes.height > 2)
      popups.push_back(Rect{attributes.x, attributes.y, attributes.width, attributes.height});
  }
  if (children != nullptr)
    XFree(children);
  return popups;
}

unsigned long XSession::Active()
{
  std::vector<unsigned long> active =
      window_list(fDisplay, DefaultRootWindow(fDisplay), "_NET_ACTIVE_WINDOW");
  return active.empty() ? 0 : active[0];
}

bool XSession::Activate(unsigned long window)
{
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(fDisplay, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // from a pager: the window manager obeys
  event.xclient.data.l[1] = CurrentTime;
  // The request goes to the root window with the masks a window manager listens with; that is how
  // it receives messages about windows of other programs.
  XSendEvent(fDisplay, DefaultRootWindow(fDisplay), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  Sync();
  return WaitFor([&] { return Active() == window; }, 10);
}

void XSession::MoveResize(unsigned long window, int x, int y, int width, int height)
{
  XMoveResizeWindow(fDisplay, window, x, y, unsigned(width), unsigned(height));
  Sync();
}

platform::headless::Image XSession::Grab()
{
  platform::headless::Image image;
  // A failed grab gives an image without pixels, so callers can tell it by its size.
  XImage* shot = XGetImage(fDisplay, DefaultRootWindow(fDisplay), 0, 0, unsigned(fWidth),
                           unsigned(fHeight), AllPlanes, ZPixmap);
  if (shot == nullptr)
    return image;
  image.width = fWidth;
  image.height = fHeight;
  image.pixels.resize(size_t(fWidth) * size_t(fHeight));
  for (int y = 0; y < fHeight; y++) {
    for (int x = 0; x < fWidth; x++) {
      unsigned long pixel = XGetPixel(shot, x, y);
      // The mask picks the colour's bits and its count of trailing zeros moves them down: with a
      // red mask of 0xff0000 the shift is 16, and pixel 0x336699 gives red 0x33. The result is
      // packed as 0xff336699, opaque.
      uint32 red = uint32((pixel & shot->red_mask) >> __builtin_ctzl(shot->red_mask));
      uint32 green = uint32((pixel & shot->green_mask) >> __builtin_ctzl(shot->green_mask));
      uint32 blue = uint32((pixel & shot->blue_mask) >> __builtin_ctzl(shot->blue_mask));
      image.pixels[size_t(y) * size_t(fWidth) + size_t(x)] =
          0xff000000u | (red << 16) | (green << 8) | blue;
    }
  }
  XDestroyImage(shot);
  return image;
}

void XSession::MoveTo(Point at)
{
  // The -1 means the screen the pointer is on. The last argument of the XTest calls is a delay in
  // milliseconds, and CurrentTime is 0, so events happen at once.
  XTestFakeMotionEvent(fDisplay, -1, at.x, at.y, CurrentTime);
  Sync();
}

void XSession::Click(Point at, int button, int clicks)
{
  MoveTo(at);
  // The presses follow each other without a pause, so that programs take two of them as a double
  // click.
  for (int i = 0; i < clicks; i++) {
    XTestFakeButtonEvent(fDisplay, unsigned(button), True, CurrentTime);
    XTestFakeButtonEvent(fDisplay, unsigned(button), False, CurrentTime);
  }
  Sync();
}

void XSession::Hold(const std::string& name, bool down)
{
  // Only the key is looked up, not its modifiers: "A" and "a" name the same key, so a capital
  // needs a Shift key held as well.
  KeyCode code = XKeysymToKeycode(fDisplay, XStringToKeysym(name.c_str()));
  XTestFakeKeyEvent(fDisplay, code, down ? True : False, CurrentTime);
  Sync();
}

void XSession::Keys(const std::vector<std::string>& names)
{
  for (const std::string& name : names)
    Hold(name, true);
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    Hold(*it, false);
}

namespace {

// The coverage of the text drawn with its pen starting `fraction` of a pixel
// right of a whole one, as the views round each glyph's place.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<uint8> coverage;
  std::vector<int> places;  // each glyph's column, to tell masks apart
  int darkest = 0;          // the offset of the most covered pixel
  int paper = 0;            // an offset of no coverage
};

// Draws the text into a coverage box cut to its glyphs. A mask of width 0 means it cannot be
// searched for: no usable font, nothing visible, or no pixel left free of coverage.
Mask text_mask(const std::string& text, float size, float fraction)
{
  Mask mask;
  std::shared_ptr<platform::FontFace> face = platform::FontFace::Get("DejaVu Sans", "Book");
  // Held to the end, since placed keeps pointers to the face's glyphs until they are copied into
  // the mask.
  std::lock_guard<std::recursive_mutex> lock(platform::FontFace::TextMutex());
  if (face == nullptr || !face->IsUsable())
    return mask;
  struct Placed {
    const platform::Glyph* glyph;
    int x;
    int y;
  };
  std::vector<Placed> placed;
  float pen = fraction;
  int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const platform::Glyph* glyph = face->GlyphFor(platform::next_codepoint(&p, end), size);
    if (glyph == nullptr)
      continue;
    // A space has no pixels but still moves the pen.
    if (glyph->width > 0 && glyph->height > 0) {
      int x = int(std::floor(pen + 0.5f)) + glyph->left;
      int y = -glyph->top + 1;
      placed.push_back(Placed{glyph, x, y});
      mask.places.push_back(x);
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + glyph->width);
      bottom = std::max(bottom, y + glyph->height);
    }
    pen += glyph->advance;
  }
  if (placed.empty())
    return mask;
  // A single stem needs the background beside it.
  if (placed.size() == 1) {
    left -= 1;
    right += 1;
  }
  mask.width = right - left;
  mask.height = bottom - top;
  mask.coverage.assign(size_t(mask.width) * size_t(mask.height), 0);
  for (const Placed& g : placed) {
    for (int y = 0; y < g.glyph->height; y++) {
      for (int x = 0; x < g.glyph->width; x++) {
        uint8& c =
            mask.coverage[size_t(g.y - top + y) * size_t(mask.width) + size_t(g.x - left + x)];
        // Where glyph boxes overlap the greater coverage stays, so a glyph's empty edge does not
        // wipe out its neighbour.
        c = std::max(c, g.glyph->coverage[size_t(y) * size_t(g.glyph->width) + size_t(x)]);
      }
    }
  }
  for (int i = 0; i < mask.width * mask.height; i++) {
    if (mask.coverage[size_t(i)] > mask.coverage[size_t(mask.darkest)])
      mask.darkest = i;
    // Settles on the first offset without coverage, as paper moves only while it points at a
    // covered pixel.
    if (mask.coverage[size_t(i)] == 0 && mask.coverage[size_t(mask.paper)] != 0)
      mask.paper = i;
  }
  if (mask.coverage[size_t(mask.paper)] != 0)
    return Mask();
  return mask;
}

int channel(uint32 colour, int shift)
{
  return int((colour >> shift) & 0xff);
}

// The largest difference in any one of red, green and blue; alpha is ignored. 0x102030 and
// 0x122530 are 5 apart.
int distance(uint32 a, uint32 b)
{
  int d = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    d = std::max(d, std::abs(channel(a, shift) - channel(b, shift)));
  return d;
}

// Where the text has no coverage the background shows, one colour; where
// it is mostly covered, the pixels are nearer the text's colour (read at
// its most covered pixel) than the background's. Views blend the edges with
// their low colour, which a selected row's background need not be.
bool matches(const platform::headless::Image& screen, const Mask& mask, int x0, int y0)
{
  const uint32* origin = screen.pixels.data() + size_t(y0) * size_t(screen.width) + size_t(x0);
  auto at = [&](int offset) {
    return origin[size_t(offset / mask.width) * size_t(screen.width) + size_t(offset % mask.width)];
  };
  uint32 paper = at(mask.paper);
  uint32 ink = at(mask.darkest);
  // Without a clear contrast between ink and paper a flat area would pass as text. It also turns
  // down most places after two pixels.
  if (distance(ink, paper) < 60)
    return false;
  int most = mask.coverage[size_t(mask.darkest)];
  for (int offset = 0; offset < mask.width * mask.height; offset++) {
    int c = mask.coverage[size_t(offset)];
    uint32 pixel = at(offset);
    // With a greatest coverage of 240, pixels from 160 up must be nearer the ink, those at 0 must
    // be within 12 of the paper, and those between are not checked.
    if (c == 0 ? distance(pixel, paper) > 12
               : c * 3 >= most * 2 && distance(pixel, ink) >= distance(pixel, paper))
      return false;
  }
  return true;
}

}  // namespace

std::vector<Point> FindAllText(const platform::headless::Image& screen, Rect within,
                               const std::string& text, float size)
{
  std::vector<Point> found;
  int x1 = std::min(within.Right(), int(screen.width));
  int y1 = std::min(within.Bottom(), int(screen.height));
  std::vector<Mask> masks;
  // Every way the glyphs' places can round.
  for (int step = 0; step < 64; step++) {
    Mask mask = text_mask(text, size, float(step) / 64);
    if (mask.width == 0)
      continue;
    bool again = false;
    for (const Mask& other : masks)
      again = again || other.places == mask.places;
    if (!again)
      masks.push_back(std::move(mask));
  }
  for (int y = std::max(within.y, 0); y < y1; y++) {
    for (int x = std::max(within.x, 0); x < x1; x++) {
      for (const Mask& mask : masks) {
        // Text has to fit wholly inside the area, cut to the screen. The first mask that matches
        // settles this corner, so it is reported once, by its centre: a box 31 wide at x 100 gives
        // 115.
        if (x + mask.width <= x1 && y + mask.height <= y1 && matches(screen, mask, x, y)) {
          found.push_back(Point{x + mask.width / 2, y + mask.height / 2});
          break;
        }
      }
    }
  }
  return found;
}

Point FindText(const platform::headless::Image& screen, Rect within, const std::string& text,
               float size)
{
  std::vector<Point> found = FindAllText(screen, within, text, size);
  // Matches are collected row by row from the top, and left to right in a row, so the first is the
  // topmost.
  return found.empty() ? Point() : found[0];
}

}  // namespace e2e
