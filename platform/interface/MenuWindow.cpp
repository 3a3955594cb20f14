/*
 * Runs a menu in a window with its own thread while the opener waits on a semaphore. Choices and
 * dismissals go through Finish, which posts a message to the window; MessageReceived passes it to
 * Deliver, which detaches the menu, stores the item and wakes Run. The Reply lives on Run's stack,
 * so the window must not touch it once the semaphore is released.
 */
#include "platform/interface/MenuWindow.h"

#include "platform/app/Message.h"
#include "platform/interface/Menu.h"

namespace platform {

namespace {

const uint32 kReply = be_four_cc("_MNA");

const uint32 kMenuWindowFlags = B_NOT_MOVABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_RESIZABLE
                                | B_NOT_MINIMIZABLE | B_WILL_ACCEPT_FIRST_CLICK;

}  // namespace

struct MenuWindow::Reply {
  sem_id done = -1;
  BMenuItem* item = nullptr;
};

BMenuItem* MenuWindow::Run(BMenu* menu, BPoint screenWhere)
{
  Reply answer;
  answer.done = create_sem(0, "menu answer");
  if (answer.done < 0)
    return nullptr;
  float width;
  float height;
  menu->GetPreferredSize(&width, &height);
  BRect frame(screenWhere.x, screenWhere.y, screenWhere.x + width, screenWhere.y + height);
  // The menu takes the activation; the window that opened it gets it back.
  auto* opener = dynamic_cast<BWindow*>(BLooper::LooperForThread(find_thread(nullptr)));
  // Read before Show, because showing the menu takes the activation away.
  bool openerActive = opener != nullptr && opener->IsActive();
  MenuWindow* window = new MenuWindow(menu, frame, &answer);
  window->Show();
  // An interrupted wait is no answer, so it starts again.
  while (acquire_sem(answer.done) == B_INTERRUPTED) {
  }
  delete_sem(answer.done);
  // Quitting from here joins the window's thread; it may be gone already
  // when the application is tearing its windows down.
  if (BLooper::LockLooper(window, B_INFINITE_TIMEOUT, nullptr))
    window->Quit();
  if (openerActive)
    opener->Activate(true);
  return answer.item;
}

MenuWindow::MenuWindow(BMenu* menu, BRect frame, Reply* answer)
    : BWindow(frame, menu->Name(), B_NO_BORDER_WINDOW_LOOK, B_FLOATING_ALL_WINDOW_FEEL,
              kMenuWindowFlags),
      fMenu(menu),
      fAnswer(answer)
{
  menu->MoveTo(0, 0);
  menu->ResizeTo(frame.Width(), frame.Height());
  AddChild(menu);
  menu->MakeFocus(true);
}

// A window closed without an answer still hands the menu back.
MenuWindow::~MenuWindow()
{
  if (fAnswer != nullptr) {
    RemoveChild(fMenu);
    fAnswer->item = nullptr;
    release_sem(fAnswer->done);
  }
}

void MenuWindow::Finish(BMenuItem* item)
{
  BMessage message(kReply);
  message.AddPointer("item", item);
  PostMessage(&message);
}

void MenuWindow::Deliver(BMenuItem* item)
{
  if (fAnswer == nullptr)
    return;
  Reply* answer = fAnswer;
  // Cleared first, so that a later Finish or the destructor cannot answer a second time through a
  // Reply that may be gone.
  fAnswer = nullptr;
  RemoveChild(fMenu);
  answer->item = item;
  Hide();
  // From here on the opener may delete the menu.
  release_sem(answer->done);
}

void MenuWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
  BPoint where;
  // A press outside the window dismisses the menu and is not dispatched further.
  if (message->what == B_MOUSE_DOWN && handler == this
      && message->FindPoint("where", &where) == B_OK && !Bounds().Contains(where)) {
    Finish(nullptr);
    return;
  }
  BWindow::DispatchMessage(message, handler);
}

void MenuWindow::MessageReceived(BMessage* message)
{
  if (message->what != kReply) {
    BWindow::MessageReceived(message);
    return;
  }
  void* item = nullptr;
  message->FindPointer("item", &item);
  Deliver(static_cast<BMenuItem*>(item));
}

// Losing the activation dismisses the menu only after the window has had it; a deactivation
// reported before that is ignored.
void MenuWindow::WindowActivated(bool active)
{
  if (active)
    fWasActive = true;
  else if (fWasActive)
    Finish(nullptr);
}

bool MenuWindow::QuitRequested()
{
  // Refuses to quit and dismisses the menu instead: Run, once woken, quits the window itself.
  Finish(nullptr);
  return false;
}

}  // namespace platform
