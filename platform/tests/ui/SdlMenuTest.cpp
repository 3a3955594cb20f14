#include "SdlTesting.h"

#include "platform/app/Message.h"
#include "platform/headless/Headless.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/PopUpMenu.h"

#include <atomic>
#include <cstring>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <functional>
#include <future>
#include <memory>

using platform::headless::FindShownWindow;
using platform::headless::Settle;

namespace {

// A second client of the server: it looks at grabs, can pass for a window
// manager and, through the XTEST extension when its library is there,
// plays the user.
class XClient {
public:
  bool Open(const std::string& name)
  {
    fDisplay = XOpenDisplay(name.c_str());
    // A window looked at may be gone by then; that is no failure.
    sOwn = fDisplay;
    sOther = XSetErrorHandler([](Display* display, XErrorEvent* error) {
      return display == sOwn || sOther == nullptr ? 0 : sOther(display, error);
    });
    return fDisplay != nullptr;
  }
  ~XClient()
  {
    if (fDisplay != nullptr)
      XCloseDisplay(fDisplay);
    if (fXtst != nullptr)
      dlclose(fXtst);
  }

  // What a window manager puts on the root. SDL then leaves focus to it, as
  // on a desktop, and a popup menu gets none of its own.
  void PretendWindowManager()
  {
    Window root = DefaultRootWindow(fDisplay);
    Window check = XCreateSimpleWindow(fDisplay, root, 0, 0, 1, 1, 0, 0, 0);
    Atom supporting = XInternAtom(fDisplay, "_NET_SUPPORTING_WM_CHECK", False);
    Atom name = XInternAtom(fDisplay, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(fDisplay, "UTF8_STRING", False);
    auto* id = reinterpret_cast<unsigned char*>(&check);
    XChangeProperty(fDisplay, root, supporting, XA_WINDOW, 32, PropModeReplace, id, 1);
    XChangeProperty(fDisplay, check, supporting, XA_WINDOW, 32, PropModeReplace, id, 1);
    XChangeProperty(fDisplay, check, name, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>("test"), 4);
    XSync(fDisplay, False);
  }

  // Whether some other client holds the pointer, or the keyboard.
  bool PointerGrabbed()
  {
    int result = XGrabPointer(fDisplay, DefaultRootWindow(fDisplay), False, ButtonPressMask,
                              GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess)
      XUngrabPointer(fDisplay, CurrentTime);
    XSync(fDisplay, False);
    return result == AlreadyGrabbed;
  }
  bool KeyboardGrabbed()
  {
    int result = XGrabKeyboard(fDisplay, DefaultRootWindow(fDisplay), False, GrabModeAsync,
                               GrabModeAsync, CurrentTime);
    if (result == GrabSuccess)
      XUngrabKeyboard(fDisplay, CurrentTime);
    XSync(fDisplay, False);
    return result == AlreadyGrabbed;
  }

  // The name of the window that has the keyboard focus, "" for none.
  std::string FocusName()
  {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(fDisplay, &focus, &revert);
    return focus == PointerRoot ? std::string() : NameOf(focus);
  }
  bool HasFakeInput()
  {
    fXtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (fXtst == nullptr)
      return false;
    fMotion = reinterpret_cast<Motion>(dlsym(fXtst, "XTestFakeMotionEvent"));
    fButton = reinterpret_cast<Button>(dlsym(fXtst, "XTestFakeButtonEvent"));
    fKey = reinterpret_cast<Button>(dlsym(fXtst, "XTestFakeKeyEvent"));
    return fMotion != nullptr && fButton != nullptr && fKey != nullptr;
  }
  void MoveTo(BPoint screen)
  {
    fMotion(fDisplay, -1, int(screen.x), int(screen.y), CurrentTime);
    XSync(fDisplay, False);
  }
  void Press(unsigned button, bool down)
  {
    fButton(fDisplay, button, down, CurrentTime);
    XSync(fDisplay, False);
  }
  void Type(KeySym sym)
  {
    unsigned code = XKeysymToKeycode(fDisplay, sym);
    fKey(fDisplay, code, True, CurrentTime);
    fKey(fDisplay, code, False, CurrentTime);
    XSync(fDisplay, False);
  }

private:
  std::string NameOf(Window window)
  {
    char* name = nullptr;
    if (window == None || !XFetchName(fDisplay, window, &name) || name == nullptr)
      return std::string();
    std::string result = name;
    XFree(name);
    return result;
  }

  using Motion = int (*)(Display*, int, int, int, unsigned long);
  using Button = int (*)(Display*, unsigned, int, unsigned long);

  static inline Display* sOwn = nullptr;
  static inline XErrorHandler sOther = nullptr;
  Display* fDisplay = nullptr;
  void* fXtst = nullptr;
  Motion fMotion = nullptr;
  Button fButton = nullptr;
  Button fKey = nullptr;
};

bool eventually(const std::function<bool()>& condition)
{
  for (int i = 0; i < 300; i++) {
    if (condition())
      return true;
    snooze(10000);
  }
  return false;
}

BWindow* wait_shown(const char* title)
{
  BWindow* shown = nullptr;
  eventually([&] {
    shown = FindShownWindow(title);
    return shown != nullptr && Settle(shown);
  });
  return shown;
}

const uint32 kDelete = be_four_cc("tdel");

BPopUpMenu* make_menu(const char* name)
{
  auto* menu = new BPopUpMenu(name, false, false);
  menu->AddItem(new BMenuItem("rename", nullptr));
  menu->AddItem(new BMenuItem("delete", new BMessage(kDelete)));
  float width;
  float height;
  menu->GetPreferredSize(&width, &height);
  return menu;
}

BPoint centre(BRect frame)
{
  return BPoint(std::floor((frame.left + frame.right) / 2),
                std::floor((frame.top + frame.bottom) / 2));
}

// A menu opened from a thread of its own, as a loader or a control would.
// One that is still open when the test ends, or asks for the answer, is
// closed, so that a failure never leaves the test waiting.
class OpenMenu {
public:
  OpenMenu(BPopUpMenu* menu, BPoint where)
      : fTitle(menu->Name()),
        fGoing(std::async(std::launch::async, [=] { return menu->Go(where, false, true); }))
  {
  }
  ~OpenMenu()
  {
    if (fGoing.valid())
      Answer();
  }
  // Go's answer.
  BMenuItem* Answer()
  {
    if (fGoing.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "the menu stayed open";
      while (fGoing.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        if (BWindow* shown = FindShownWindow(fTitle.c_str()))
          platform::headless::Close(shown);
      }
    }
    return fGoing.get();
  }

private:
  std::string fTitle;
  std::future<BMenuItem*> fGoing;
};

// Closes a menu still open at the end of a scope, before its opener goes.
struct CloseMenuOnExit {
  const char* title;
  ~CloseMenuOnExit()
  {
    eventually([this] {
      BWindow* shown = FindShownWindow(title);
      if (shown != nullptr)
        platform::headless::Close(shown);
      return shown == nullptr;
    });
  }
};

// What the worlds list does: a secondary press opens a menu under the
// pointer. Other presses are counted.
class MenuOpener : public BView {
public:
  MenuOpener() : BView(BRect(0, 0, 199, 149), "opener", B_FOLLOW_NONE, B_WILL_DRAW) {}

  void MouseDown(BPoint where) override
  {
    if (!(Window()->CurrentMessage()->GetInt32("buttons", 0) & B_SECONDARY_MOUSE_BUTTON)) {
      clicks++;
      return;
    }
    std::unique_ptr<BPopUpMenu> menu(make_menu("world_popup"));
    deleteCentre = centre(menu->ItemAt(1)->Frame());
    BMenuItem* item = menu->Go(ConvertToScreen(where), false, true);
    choseDelete = item != nullptr && std::strcmp(item->Label(), "delete") == 0;
  }

  void MouseMoved(BPoint, uint32, const BMessage*) override { moves++; }

  BPoint deleteCentre;
  // Read without the window's lock, which Go holds while the menu is open.
  std::atomic<bool> choseDelete{false};
  int clicks = 0;
  int moves = 0;
};

// Run with and without something passing for a window manager: with one,
// SDL gives a popup menu no focus by itself.
class SdlMenu : public Sdl, public testing::WithParamInterface<bool> {
protected:
  void SetUp() override
  {
    StartServer();
    if (IsSkipped())
      return;
    ASSERT_TRUE(x.Open(server.Name()));
    if (GetParam())
      x.PretendWindowManager();
    // SDL drops a click that comes within 10 ms of a focus change; the
    // test's user is that quick.
    setenv("SDL_MOUSE_FOCUS_CLICKTHROUGH", "1", 1);
    OpenDisplay();
  }
  // The X server sends the keys to the menu window.
  bool MenuHasFocus(const char* title)
  {
    return eventually([&] { return x.FocusName() == title; });
  }
  // Active, the menu has taken what it grabs: only then may another client
  // try a grab to see it held, or it would take the grab itself.
  bool MenuActive(const char* title)
  {
    return eventually([&] {
      BWindow* shown = FindShownWindow(title);
      bool active = false;
      if (shown != nullptr && BLooper::LockLooper(shown, 100000, nullptr)) {
        active = shown->IsActive();
        shown->Unlock();
      }
      return active;
    });
  }
  bool KeyboardReleased(const char* title)
  {
    return eventually([&] { return x.FocusName() != title && !x.KeyboardGrabbed(); });
  }

  XClient x;
};

}  // namespace

TEST_P(SdlMenu, KeysAndClicksForOtherWindowsGoToTheOpenMenu)
{
  TestWindow w(BRect(50, 50, 249, 199), "opener");
  InputView* view = add_input_view(w);
  ASSERT_TRUE(Settle(w.window));
  uint32 opener = OsWindowId(w.window);
  ASSERT_NE(opener, 0u);
  std::unique_ptr<BPopUpMenu> menu(make_menu("grab popup"));

  OpenMenu escaped(menu.get(), BPoint(300, 60));
  ASSERT_NE(wait_shown("grab popup"), nullptr);
  EXPECT_TRUE(MenuHasFocus("grab popup"));
  ASSERT_TRUE(MenuActive("grab popup"));
  EXPECT_TRUE(x.KeyboardGrabbed());
  // SDL may still name the window it last saw with the keyboard.
  push_key(opener, SDLK_ESCAPE, KMOD_NONE, nullptr);
  EXPECT_EQ(escaped.Answer(), nullptr);
  EXPECT_TRUE(KeyboardReleased("grab popup"));
  if (!GetParam()) {
    // The keyboard went back to the window that had it.
    EXPECT_TRUE(eventually([&] {
      bool active = false;
      w.Locked([&] { active = w.window->IsActive(); });
      return active;
    }));
  }

  OpenMenu clicked(menu.get(), BPoint(300, 60));
  ASSERT_NE(wait_shown("grab popup"), nullptr);
  push_button(opener, SDL_BUTTON_LEFT, true, 20, 20);
  push_button(opener, SDL_BUTTON_LEFT, false, 20, 20);
  EXPECT_EQ(clicked.Answer(), nullptr);
  ASSERT_TRUE(Settle(w.window));
  w.Locked([&] { EXPECT_TRUE(view->log.empty()) << view->log.front(); });
}

TEST_P(SdlMenu, TheUsersPointerAndKeyboardWorkTheMenu)
{
  if (!x.HasFakeInput())
    GTEST_SKIP() << "libXtst is not installed";
  TestWindow w(BRect(50, 50, 249, 199), "opener");
  auto* opener = new MenuOpener;
  w.Locked([&] { w.window->AddChild(opener); });
  CloseMenuOnExit closing{"world_popup"};
  ASSERT_TRUE(Settle(w.window));
  // The window takes input once SDL reports the pointer over it.
  x.MoveTo(BPoint(70, 80));
  ASSERT_TRUE(eventually([&] {
    int moves = 0;
    w.Locked([&] { moves = opener->moves; });
    return moves > 0;
  }));

  SCOPED_TRACE("press on the window, drag to an item and let go there");
  x.Press(Button3, true);
  BWindow* shown = wait_shown("world_popup");
  ASSERT_NE(shown, nullptr);
  x.MoveTo(shown->Frame().LeftTop() + opener->deleteCentre);
  x.Press(Button3, false);
  EXPECT_TRUE(eventually([&] { return opener->choseDelete.load(); }));

  SCOPED_TRACE("a click on another window dismisses the menu and goes no further");
  std::unique_ptr<BPopUpMenu> menu(make_menu("grab popup"));
  OpenMenu away(menu.get(), BPoint(300, 60));
  ASSERT_NE(wait_shown("grab popup"), nullptr);
  ASSERT_TRUE(MenuHasFocus("grab popup"));
  x.MoveTo(BPoint(70, 80));
  x.Press(Button1, true);
  x.Press(Button1, false);
  EXPECT_EQ(away.Answer(), nullptr);
  ASSERT_TRUE(Settle(w.window));
  w.Locked([&] { EXPECT_EQ(opener->clicks, 0); });

  SCOPED_TRACE("opened under the pointer, the menu hears a click anywhere");
  x.MoveTo(BPoint(305, 65));
  OpenMenu anywhere(menu.get(), BPoint(300, 60));
  ASSERT_NE(wait_shown("grab popup"), nullptr);
  ASSERT_TRUE(MenuActive("grab popup"));
  EXPECT_TRUE(x.PointerGrabbed());
  x.MoveTo(BPoint(500, 400));
  x.Press(Button1, true);
  x.Press(Button1, false);
  EXPECT_EQ(anywhere.Answer(), nullptr);

  SCOPED_TRACE("Escape");
  OpenMenu escaped(menu.get(), BPoint(300, 60));
  ASSERT_NE(wait_shown("grab popup"), nullptr);
  ASSERT_TRUE(MenuHasFocus("grab popup"));
  ASSERT_TRUE(MenuActive("grab popup"));
  x.Type(XK_Escape);
  EXPECT_EQ(escaped.Answer(), nullptr);
}

// X11 takes the name Bool for a macro.
INSTANTIATE_TEST_SUITE_P(WindowManager, SdlMenu, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Managed" : "Bare";
                         });
