#include "platform/display/SdlBackend.h"

#include "platform/display/Events.h"
#include "platform/display/Surface.h"
#include "platform/graphics/Modifiers.h"
#include "platform/storage/Entry.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#if VELURN_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace platform {

namespace {

uint32 map_modifiers(uint16 mod)
{
  uint32 m = 0;
  if (mod & KMOD_LSHIFT)
    m |= B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
  if (mod & KMOD_RSHIFT)
    m |= B_SHIFT_KEY | B_RIGHT_SHIFT_KEY;
  if (mod & KMOD_LCTRL)
    m |= B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
  if (mod & KMOD_RCTRL)
    m |= B_CONTROL_KEY | B_RIGHT_CONTROL_KEY;
  if (mod & KMOD_LALT)
    m |= B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
  if (mod & KMOD_RALT)
    m |= B_COMMAND_KEY | B_RIGHT_COMMAND_KEY;
  if (mod & KMOD_LGUI)
    m |= B_OPTION_KEY | B_LEFT_OPTION_KEY;
  if (mod & KMOD_RGUI)
    m |= B_OPTION_KEY | B_RIGHT_OPTION_KEY;
  if (mod & KMOD_CAPS)
    m |= B_CAPS_LOCK;
  if (mod & KMOD_NUM)
    m |= B_NUM_LOCK;
  return m;
}

uint32 button_bit(uint8 button)
{
  // clang-format off
  switch (button) {
    case SDL_BUTTON_LEFT: return B_PRIMARY_MOUSE_BUTTON;
    case SDL_BUTTON_RIGHT: return B_SECONDARY_MOUSE_BUTTON;
    case SDL_BUTTON_MIDDLE: return B_TERTIARY_MOUSE_BUTTON;
    default: return 0;
  }
  // clang-format on
}

// The byte of keys that type no text; 0 for the others.
char special_byte(SDL_Keycode sym)
{
  // clang-format off
  switch (sym) {
    case SDLK_ESCAPE: return B_ESCAPE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return B_RETURN;
    case SDLK_BACKSPACE: return B_BACKSPACE;
    case SDLK_TAB: return B_TAB;
    case SDLK_DELETE: return B_DELETE;
    case SDLK_LEFT: return B_LEFT_ARROW;
    case SDLK_RIGHT: return B_RIGHT_ARROW;
    case SDLK_UP: return B_UP_ARROW;
    case SDLK_DOWN: return B_DOWN_ARROW;
    case SDLK_HOME: return B_HOME;
    case SDLK_END: return B_END;
    case SDLK_PAGEUP: return B_PAGE_UP;
    case SDLK_PAGEDOWN: return B_PAGE_DOWN;
    case SDLK_INSERT: return B_INSERT;
    default:
      return sym >= SDLK_F1 && sym <= SDLK_F12 ? char(B_FUNCTION_KEY) : '\0';
  }
  // clang-format on
}

// Keypad keys give their character whether or not Num Lock is on: the
// viewer steers with the keypad digits.
char keypad_byte(SDL_Keycode sym)
{
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
    return char('1' + (sym - SDLK_KP_1));
  // clang-format off
  switch (sym) {
    case SDLK_KP_0: return '0';
    case SDLK_KP_PERIOD: return '.';
    case SDLK_KP_PLUS: return '+';
    case SDLK_KP_MINUS: return '-';
    case SDLK_KP_MULTIPLY: return '*';
    case SDLK_KP_DIVIDE: return '/';
    default: return '\0';
  }
  // clang-format on
}

// Windows without a border are menus.
bool is_popup(const WindowSetup& setup)
{
  return setup.look == B_NO_BORDER_WINDOW_LOOK || setup.look == B_BORDERED_WINDOW_LOOK;
}

#if VELURN_HAVE_X11
XErrorHandler gSdlErrorHandler = nullptr;
bool gErrorHandlerSet = false;

// SDL wakes its waiting thread with an event sent, over a connection of its
// own, to one of its windows; when that window has been destroyed meanwhile
// the server answers BadWindow, which must not end the program. So does it
// when SDL asks where a window is as its events come in, and a menu's
// window is already gone (seen under a window manager).
int ignore_late_wakeups(Display* display, XErrorEvent* error)
{
  if ((error->request_code == X_SendEvent || error->request_code == X_TranslateCoords)
      && error->error_code == BadWindow)
    return 0;
  return gSdlErrorHandler != nullptr ? gSdlErrorHandler(display, error) : 0;
}
#endif

uint32 window_flags(const WindowSetup& setup)
{
  uint32 flags = SDL_WINDOW_HIDDEN;
  if (is_popup(setup))
    flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_ALWAYS_ON_TOP;
  else if (setup.look == B_FLOATING_WINDOW_LOOK)
    flags |= SDL_WINDOW_UTILITY;
  if (!(setup.flags & B_NOT_RESIZABLE))
    flags |= SDL_WINDOW_RESIZABLE;
  return flags;
}

}  // namespace

SdlBackend::~SdlBackend()
{
  Close();
}

status_t SdlBackend::Open(std::string* error)
{
  std::promise<std::string> opened;
  std::future<std::string> result = opened.get_future();
  fThread = std::thread([this, &opened] { Run(&opened); });
  std::string failure = result.get();
  if (failure.empty()) {
    fRunning = true;
    return B_OK;
  }
  fThread.join();
  if (error != nullptr)
    *error = failure;
  return B_ERROR;
}

void SdlBackend::Close()
{
  if (!fRunning)
    return;
  Post([this] { fQuit = true; });
  fRunning = false;
  fThread.join();
}

void SdlBackend::Run(std::promise<std::string>* opened)
{
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // An accelerated window surface makes SDL recreate each OS window on its
  // first present, which drops the focus a menu has taken.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL drops a click that arrives with the focus it gives (X11): the Load
  // Window's buttons would then need two clicks, though that window takes
  // the first one.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
#if VELURN_HAVE_X11
  // Installed first, so that SDL puts it back before it closes its
  // connections, where such an error may still be waiting.
  if (!gErrorHandlerSet) {
    gSdlErrorHandler = XSetErrorHandler(ignore_late_wakeups);
    gErrorHandlerSet = true;
  }
#endif
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    opened->set_value(std::string("SDL: ") + SDL_GetError());
    return;
  }
  // Without a reachable display SDL falls back to drivers that show
  // nothing; unless asked for by name, that is no display.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver != nullptr
      && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
      && (asked == nullptr || std::strcmp(asked, driver) != 0)) {
    SDL_Quit();
    opened->set_value("SDL found no display, only its " + std::string(driver) + " driver");
    return;
  }
  fWakeEvent = SDL_RegisterEvents(1);
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  SDL_EventState(SDL_DROPBEGIN, SDL_ENABLE);
  SDL_EventState(SDL_DROPCOMPLETE, SDL_ENABLE);
  {
    std::lock_guard<std::mutex> guard(fMutex);
    fAccepting = true;
  }
  opened->set_value(std::string());
  SDL_Event event;
  // Blocks until an event or a command arrives: an idle display sleeps.
  while (!fQuit && SDL_WaitEvent(&event)) {
    if (event.type == fWakeEvent)
      RunCommands();
    else
      HandleEvent(event);
  }
  for (auto& [token, window] : fWindows) {
    if (window.window != nullptr)
      SDL_DestroyWindow(window.window);
  }
  fWindows.clear();
  {
    std::lock_guard<std::mutex> guard(fMutex);
    fAccepting = false;
    fCommands.clear();
  }
  SDL_Quit();
}

// The wake-up is pushed under the lock, which the display thread takes
// before it shuts SDL down: no push is then still inside SDL.
void SdlBackend::Post(std::function<void()> command)
{
  if (!fRunning)
    return;
  std::lock_guard<std::mutex> guard(fMutex);
  if (!fAccepting)
    return;
  bool wake = fCommands.empty();
  fCommands.push_back(std::move(command));
  if (wake) {
    SDL_Event event;
    SDL_zero(event);
    event.type = fWakeEvent;
    SDL_PushEvent(&event);
  }
}

void SdlBackend::RunCommands()
{
  std::vector<std::function<void()>> commands;
  {
    std::lock_guard<std::mutex> guard(fMutex);
    commands.swap(fCommands);
  }
  for (auto& command : commands)
    command();
}

SdlBackend::Window* SdlBackend::ByToken(int32 token)
{
  auto found = fWindows.find(token);
  return found == fWindows.end() ? nullptr : &found->second;
}

SdlBackend::Window* SdlBackend::BySdlId(uint32 id)
{
  for (auto& [token, window] : fWindows) {
    if (window.window != nullptr && SDL_GetWindowID(window.window) == id)
      return &window;
  }
  return nullptr;
}

void SdlBackend::AddWindow(const std::shared_ptr<Surface>& surface, const WindowSetup& setup)
{
  Post([this, surface, setup] {
    Window& window = fWindows[surface->WindowToken()];
    window.surface = surface;
    window.setup = setup;
    window.popup = is_popup(setup);
    CreateOsWindow(&window);
  });
}

void SdlBackend::CreateOsWindow(Window* window)
{
  const WindowSetup& setup = window->setup;
  int32 width;
  int32 height;
  {
    std::lock_guard<std::mutex> guard(window->surface->Mutex());
    width = window->surface->Width();
    height = window->surface->Height();
  }
  int32 scale = window->surface->Scale();
  window->window =
      SDL_CreateWindow(setup.title.c_str(), int(setup.frame.left) * scale,
                       int(setup.frame.top) * scale, width, height, window_flags(setup));
  if (window->window == nullptr)
    std::fprintf(stderr, "SDL: cannot create window '%s': %s\n", setup.title.c_str(),
                 SDL_GetError());
}

void SdlBackend::RemoveWindow(int32 token)
{
  Post([this, token] {
    Window* window = ByToken(token);
    if (window == nullptr)
      return;
    EndGrab(window);
    if (window->window != nullptr)
      SDL_DestroyWindow(window->window);
    fWindows.erase(token);
  });
}

void SdlBackend::ShowWindow(int32 token, bool shown)
{
  Post([this, token, shown] {
    Window* window = ByToken(token);
    if (window == nullptr || window->window == nullptr || window->shown == shown)
      return;
    window->shown = shown;
    if (!shown) {
      EndGrab(window);
      SDL_HideWindow(window->window);
      return;
    }
    SDL_ShowWindow(window->window);
    if (window->setup.flags & B_AVOID_FOCUS)
      return;
    SDL_RaiseWindow(window->window);
    PresentNow(window, true);
    if (window->popup)
      BeginGrab(window);
  });
}

// Window managers give a popup menu no focus of its own, so neither Escape
// nor the loss of activation would reach it: the menu takes the focus and
// grabs the keyboard. Clicks meant for our other windows go to it too
// (PointerTarget), and it closes on those outside itself. The pointer is
// captured rather than grabbed: SDL_SetWindowGrab would confine it to the
// menu.
void SdlBackend::BeginGrab(Window* menu)
{
  if (Window* previous = GrabWindow())
    EndGrab(previous);
  SDL_Window* focus = SDL_GetKeyboardFocus();
  fGrab.token = menu->surface->WindowToken();
  fGrab.opener = focus != nullptr && focus != menu->window ? SDL_GetWindowID(focus) : 0;
  SDL_SetWindowKeyboardGrab(menu->window, SDL_TRUE);
  SDL_SetWindowInputFocus(menu->window);
  CaptureMouse(menu);
}

// Captured, the menu hears clicks anywhere on the screen. SDL captures for
// the window that has the keyboard, and keeps the capture only when it
// starts with the pointer over that window (a menu opened under the
// pointer); else it drops it at once, and the keyboard grab with it.
void SdlBackend::CaptureMouse(Window* menu)
{
  if (menu->surface->WindowToken() != fGrab.token || SDL_GetKeyboardFocus() != menu->window)
    return;
  SDL_Point pointer = {0, 0};
  SDL_Rect frame = {0, 0, 0, 0};
  SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
  SDL_GetWindowPosition(menu->window, &frame.x, &frame.y);
  SDL_GetWindowSize(menu->window, &frame.w, &frame.h);
  if (SDL_PointInRect(&pointer, &frame))
    SDL_CaptureMouse(SDL_TRUE);
}

void SdlBackend::EndGrab(Window* menu)
{
  if (menu->surface->WindowToken() != fGrab.token)
    return;
  bool focused = SDL_GetKeyboardFocus() == menu->window;
  SDL_CaptureMouse(SDL_FALSE);
  SDL_SetWindowKeyboardGrab(menu->window, SDL_FALSE);
  // The keyboard goes back to where it was, unless the user has taken it
  // to another program meanwhile.
  SDL_Window* opener = SDL_GetWindowFromID(fGrab.opener);
  if (focused && opener != nullptr && (SDL_GetWindowFlags(opener) & SDL_WINDOW_SHOWN))
    SDL_SetWindowInputFocus(opener);
  fGrab = Grab{};
}

SdlBackend::Window* SdlBackend::GrabWindow()
{
  Window* menu = fGrab.token >= 0 ? ByToken(fGrab.token) : nullptr;
  return menu != nullptr && menu->window != nullptr && menu->shown ? menu : nullptr;
}

// Keys go to the open menu whichever window SDL thinks has the keyboard.
SdlBackend::Window* SdlBackend::KeyTarget(uint32 id)
{
  Window* menu = GrabWindow();
  return menu != nullptr ? menu : BySdlId(id);
}

// While a menu is open the pointer is the menu's: what SDL reports for
// another of our windows, or for none, reaches the menu with the point in
// the menu's coordinates, outside it.
SdlBackend::Window* SdlBackend::PointerTarget(uint32 id, BPoint* where)
{
  Window* window = BySdlId(id);
  Window* menu = GrabWindow();
  if (menu == nullptr || window == menu)
    return window;
  int x = 0;
  int y = 0;
  if (window != nullptr) {
    SDL_GetWindowPosition(window->window, &x, &y);
  } else {
    SDL_GetGlobalMouseState(&x, &y);
    *where = BPoint(0, 0);
  }
  int left = 0;
  int top = 0;
  SDL_GetWindowPosition(menu->window, &left, &top);
  *where += BPoint(x - left, y - top);
  return menu;
}

void SdlBackend::SetTitle(int32 token, const std::string& title)
{
  Post([this, token, title] {
    Window* window = ByToken(token);
    if (window != nullptr && window->window != nullptr)
      SDL_SetWindowTitle(window->window, title.c_str());
  });
}

void SdlBackend::MoveWindow(int32 token, BPoint leftTop)
{
  Post([this, token, leftTop] {
    Window* window = ByToken(token);
    if (window != nullptr && window->window != nullptr)
      SDL_SetWindowPosition(window->window, int(leftTop.x) * window->surface->Scale(),
                            int(leftTop.y) * window->surface->Scale());
  });
}

void SdlBackend::ResizeWindow(int32 token, int32 width, int32 height)
{
  Post([this, token, width, height] {
    Window* window = ByToken(token);
    if (window != nullptr && window->window != nullptr)
      SDL_SetWindowSize(window->window, width * window->surface->Scale(),
                        height * window->surface->Scale());
  });
}

BPoint SdlBackend::Unscaled(const Window* window, BPoint where)
{
  float scale = float(window->surface->Scale());
  return BPoint(std::floor(where.x / scale), std::floor(where.y / scale));
}

void SdlBackend::SetFullScreen(int32 token, bool on)
{
  Post([this, token, on] {
    Window* window = ByToken(token);
    if (window != nullptr && window->window != nullptr)
      SDL_SetWindowFullscreen(window->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  });
}

void SdlBackend::ActivateWindow(int32 token)
{
  Post([this, token] {
    Window* window = ByToken(token);
    if (window != nullptr && window->window != nullptr && window->shown)
      SDL_RaiseWindow(window->window);
  });
}

void SdlBackend::Present(int32 token)
{
  Post([this, token] {
    if (Window* window = ByToken(token))
      PresentNow(window, false);
  });
}

// Copies what changed (or everything) from the framebuffer to the window.
void SdlBackend::PresentNow(Window* window, bool everything)
{
  Surface* surface = window->surface.get();
  std::lock_guard<std::mutex> guard(surface->Mutex());
  IntRect rect = surface->TakePresent();
  if (everything)
    rect = surface->Bounds();
  if (window->window == nullptr || !window->shown || rect.IsEmpty())
    return;
  SDL_Surface* target = SDL_GetWindowSurface(window->window);
  if (target == nullptr)
    return;
  rect = rect.Intersect(IntRect{0, 0, target->w, target->h});
  if (rect.IsEmpty())
    return;
  const uint32* source = surface->Pixels() + size_t(rect.top) * surface->Width() + rect.left;
  uint8* dest = static_cast<uint8*>(target->pixels) + size_t(rect.top) * target->pitch
                + size_t(rect.left) * target->format->BytesPerPixel;
  SDL_ConvertPixels(rect.right - rect.left, rect.bottom - rect.top, SDL_PIXELFORMAT_ARGB8888,
                    source, surface->Width() * 4, target->format->format, dest, target->pitch);
  SDL_Rect area = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  SDL_UpdateWindowSurfaceRects(window->window, &area, 1);
  surface->presentCount++;
}

uint32 SdlBackend::OsWindowId(int32 token)
{
  if (!fRunning)
    return 0;
  std::promise<uint32> done;
  std::future<uint32> result = done.get_future();
  Post([&] {
    Window* window = ByToken(token);
    done.set_value(window != nullptr && window->window != nullptr ? SDL_GetWindowID(window->window)
                                                                  : 0);
  });
  return result.get();
}

bool SdlBackend::ReadWindow(int32 token, std::vector<uint32>* pixels, int32* width, int32* height)
{
  if (!fRunning)
    return false;
  std::promise<bool> done;
  std::future<bool> result = done.get_future();
  Post([&] {
    Window* window = ByToken(token);
    SDL_Surface* shown = window != nullptr && window->window != nullptr
                             ? SDL_GetWindowSurface(window->window)
                             : nullptr;
    if (shown == nullptr) {
      done.set_value(false);
      return;
    }
    *width = shown->w;
    *height = shown->h;
    pixels->resize(size_t(shown->w) * shown->h);
    SDL_ConvertPixels(shown->w, shown->h, shown->format->format, shown->pixels, shown->pitch,
                      SDL_PIXELFORMAT_ARGB8888, pixels->data(), shown->w * 4);
    done.set_value(true);
  });
  return result.get();
}

void SdlBackend::HandleEvent(const SDL_Event& event)
{
  switch (event.type) {
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event);
      break;
    case SDL_MOUSEMOTION: {
      BPoint where(event.motion.x, event.motion.y);
      if (Window* window = PointerTarget(event.motion.windowID, &where))
        events::MouseMoved(window->surface.get(), Unscaled(window, where), fButtons);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleButton(event);
      break;
    case SDL_MOUSEWHEEL:
      if (Window* window = BySdlId(event.wheel.windowID)) {
        int x;
        int y;
        SDL_GetMouseState(&x, &y);
        events::Wheel(window->surface.get(), Unscaled(window, BPoint(x, y)), float(-event.wheel.y));
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event);
      break;
    case SDL_TEXTINPUT:
      HandleText(event);
      break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPCOMPLETE:
      HandleDrop(event);
      break;
    default:
      break;
  }
}

void SdlBackend::HandleWindowEvent(const SDL_Event& event)
{
  Window* window = BySdlId(event.window.windowID);
  if (window == nullptr)
    return;
  int32 token = window->surface->WindowToken();
  switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
      PresentNow(window, true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // Keys may have changed while another window had the keyboard.
      fKeyMods = int64(map_modifiers(SDL_GetModState()));
      // Captured before the menu hears it is active.
      CaptureMouse(window);
      events::Activated(token, true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      events::Activated(token, false);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (!(window->setup.flags & B_NOT_CLOSABLE))
        events::CloseRequested(token);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // Whole interface pixels: a display pixel left over stays unused.
      int32 scale = window->surface->Scale();
      events::Resized(token, float(event.window.data1 / scale - 1),
                      float(event.window.data2 / scale - 1));
      break;
    }
    case SDL_WINDOWEVENT_MOVED:
      events::Moved(token, Unscaled(window, BPoint(event.window.data1, event.window.data2)));
      break;
    default:
      break;
  }
}

// A press outside an open menu closes it, once its release has come: until
// then the menu keeps the pointer, so that SDL sees the release and does
// not take the button for still held.
void SdlBackend::HandleButton(const SDL_Event& event)
{
  uint32 bit = button_bit(event.button.button);
  BPoint where(event.button.x, event.button.y);
  Window* window = PointerTarget(event.button.windowID, &where);
  // SDL's own state is that after every event pumped so far: a Shift let
  // go just after the click would already be gone from it.
  set_modifiers(fKeyMods >= 0 ? uint32(fKeyMods) : map_modifiers(SDL_GetModState()));
  if (event.type == SDL_MOUSEBUTTONUP) {
    fButtons &= ~bit;
    if (fOutside.buttons & bit) {
      fOutside.buttons &= ~bit;
      Window* menu = GrabWindow();
      if (menu != nullptr && menu->surface->WindowToken() == fOutside.token)
        events::MouseDown(menu->surface.get(), Unscaled(menu, fOutside.where), bit, 1);
      return;
    }
    if (window != nullptr)
      events::MouseUp(window->surface.get(), Unscaled(window, where), fButtons);
    return;
  }
  fButtons |= bit;
  if (window == nullptr)
    return;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window->window, &width, &height);
  bool outside = where.x < 0 || where.y < 0 || where.x >= width || where.y >= height;
  if (window == GrabWindow() && outside) {
    fOutside = Outside{window->surface->WindowToken(), where, fOutside.buttons | bit};
    return;
  }
  events::MouseDown(window->surface.get(), Unscaled(window, where), fButtons, event.button.clicks);
}

// Keys that type text wait for their SDL_TEXTINPUT, which carries the bytes
// as the keyboard layout makes them; the others are sent at once.
void SdlBackend::HandleKey(const SDL_Event& event)
{
  Window* window = KeyTarget(event.key.windowID);
  uint32 mods = map_modifiers(event.key.keysym.mod);
  set_modifiers(mods);
  fKeyMods = int64(mods);
  if (window == nullptr)
    return;
  bool down = event.type == SDL_KEYDOWN;
  SDL_Keycode sym = event.key.keysym.sym;
  int32 key = int32(event.key.keysym.scancode);
  // Function keys are told apart by their own codes.
  if (sym >= SDLK_F1 && sym <= SDLK_F12)
    key = B_F1_KEY + int32(sym - SDLK_F1);
  char bytes[2] = {special_byte(sym), '\0'};
  if (bytes[0] == '\0')
    bytes[0] = keypad_byte(sym);
  if (down)
    fSwallowText = bytes[0] != '\0' && keypad_byte(sym) != '\0';
  bool typed = sym > 0 && sym < 128 && bytes[0] == '\0';
  if (typed && down && !(mods & (B_CONTROL_KEY | B_COMMAND_KEY))) {
    fPendingKey = key;
    return;
  }
  if (typed)
    bytes[0] = char(sym);
  if (bytes[0] != '\0')
    events::Key(window->surface.get(), down, bytes, key, mods, event.key.repeat != 0);
}

void SdlBackend::HandleText(const SDL_Event& event)
{
  if (fSwallowText) {
    fSwallowText = false;
    return;
  }
  Window* window = KeyTarget(event.text.windowID);
  if (window != nullptr) {
    events::Key(window->surface.get(), true, event.text.text, fPendingKey < 0 ? 0 : fPendingKey,
                modifiers(), false);
  }
  fPendingKey = -1;
}

void SdlBackend::HandleDrop(const SDL_Event& event)
{
  Window* window = BySdlId(event.drop.windowID);
  if (event.type == SDL_DROPBEGIN) {
    fDrop = Drop{window != nullptr ? window->surface->WindowToken() : -1, {}};
    return;
  }
  if (event.type == SDL_DROPFILE) {
    if (event.drop.file != nullptr) {
      if (fDrop.token < 0 && window != nullptr)
        fDrop.token = window->surface->WindowToken();
      fDrop.paths.push_back(event.drop.file);
      SDL_free(event.drop.file);
    }
    return;
  }
  Window* target = ByToken(fDrop.token);
  if (target == nullptr || target->window == nullptr || fDrop.paths.empty()) {
    fDrop = Drop{};
    return;
  }
  std::vector<entry_ref> refs;
  for (const std::string& path : fDrop.paths) {
    entry_ref ref;
    if (get_ref_for_path(path.c_str(), &ref) == B_OK)
      refs.push_back(ref);
  }
  int x = 0;
  int y = 0;
  int left = 0;
  int top = 0;
  SDL_GetGlobalMouseState(&x, &y);
  SDL_GetWindowPosition(target->window, &left, &top);
  uint32 mods = ReadModifiers(target->window);
  set_modifiers(mods);
  // The drop went to this window, so its point is inside it.
  int width = 1;
  int height = 1;
  SDL_GetWindowSize(target->window, &width, &height);
  BPoint where(std::clamp(x - left, 0, width - 1), std::clamp(y - top, 0, height - 1));
  events::Drop(target->surface.get(), Unscaled(target, where), refs, mods);
  fDrop = Drop{};
}

// During a drop the file manager has the keyboard, so SDL's own modifier
// state is stale; X11 still knows which keys are held.
uint32 SdlBackend::ReadModifiers(SDL_Window* window)
{
  uint32 mods = map_modifiers(SDL_GetModState());
#if VELURN_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    Display* x = info.info.x11.display;
    ::Window root;
    ::Window child;
    int rx;
    int ry;
    int wx;
    int wy;
    unsigned int mask = 0;
    if (XQueryPointer(x, info.info.x11.window, &root, &child, &rx, &ry, &wx, &wy, &mask)) {
      mods &= ~uint32(B_SHIFT_KEY | B_CONTROL_KEY | B_LEFT_SHIFT_KEY | B_RIGHT_SHIFT_KEY);
      if (mask & ShiftMask)
        mods |= B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
      if (mask & ControlMask)
        mods |= B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
    }
  }
#else
  (void)window;
#endif
  return mods;
}

}  // namespace platform
