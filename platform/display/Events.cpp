/*
 * Builds the message for each kind of input or window change and pushes it onto the queue of the
 * window's looper, found by token. Pointer input also updates the pointer state kept on the
 * Surface, before the message is posted. Nothing here waits for the window to handle a message;
 * the status tells whether it was queued.
 */
#include "platform/display/Events.h"

#include "platform/app/LooperRegistry.h"
#include "platform/app/Message.h"
#include "platform/app/MessageQueue.h"
#include "platform/display/Surface.h"
#include "platform/graphics/InterfaceDefs.h"
#include "platform/storage/Entry.h"

namespace platform::events {

namespace {

// Posts to the window itself; fails cleanly when it is gone.
status_t post(int32 windowToken, BMessage* message)
{
  // Takes over the message. A token that is unknown, or belongs to a looper that is not a window,
  // gets B_BAD_PORT_ID and the message is deleted here.
  LooperEntry entry;
  if (!LooperRegistry::Default().FindToken(windowToken, &entry) || !entry.window) {
    delete message;
    return B_BAD_PORT_ID;
  }
  return entry.queue->Push(message) ? B_OK : B_BAD_PORT_ID;
}

// The fields shared by the three mouse messages. Modifiers are read now, as the message is built,
// not when the window gets to it.
BMessage* pointer_message(uint32 what, BPoint where, uint32 buttons)
{
  BMessage* message = new BMessage(what);
  message->AddInt64("when", system_time());
  message->AddPoint("where", where);
  message->AddInt32("buttons", int32(buttons));
  message->AddInt32("modifiers", int32(modifiers()));
  return message;
}

}  // namespace

status_t MouseDown(Surface* surface, BPoint where, uint32 buttons, int32 clicks)
{
  // Set before posting, so that a window woken by the message finds the surface's pointer already
  // up to date.
  surface->SetPointer(where, buttons);
  BMessage* message = pointer_message(B_MOUSE_DOWN, where, buttons);
  message->AddInt32("clicks", clicks);
  return post(surface->WindowToken(), message);
}

status_t MouseUp(Surface* surface, BPoint where, uint32 buttons)
{
  surface->SetPointer(where, buttons);
  return post(surface->WindowToken(), pointer_message(B_MOUSE_UP, where, buttons));
}

status_t MouseMoved(Surface* surface, BPoint where, uint32 buttons)
{
  surface->SetPointer(where, buttons);
  return post(surface->WindowToken(), pointer_message(B_MOUSE_MOVED, where, buttons));
}

status_t Wheel(Surface* surface, BPoint where, float deltaY)
{
  uint32 buttons;
  // A wheel event brings no button state, so the buttons last recorded are written back with the
  // new position.
  surface->GetPointer(nullptr, &buttons);
  surface->SetPointer(where, buttons);
  BMessage* message = new BMessage(B_MOUSE_WHEEL_CHANGED);
  message->AddInt64("when", system_time());
  message->AddPoint("where", where);
  message->AddFloat("be:wheel_delta_x", 0);
  message->AddFloat("be:wheel_delta_y", deltaY);
  return post(surface->WindowToken(), message);
}

status_t Key(Surface* surface, bool down, const char* bytes, int32 key, uint32 mods, bool repeat)
{
  // A key without bytes is refused before a message is made, so raw_char has a first byte to read.
  if (bytes == nullptr || bytes[0] == '\0')
    return B_BAD_VALUE;
  BMessage* message = new BMessage(down ? B_KEY_DOWN : B_KEY_UP);
  message->AddInt64("when", system_time());
  message->AddInt32("key", key);
  message->AddInt32("modifiers", int32(mods));
  message->AddString("bytes", bytes);
  // Through uint8 so that bytes above 127 stay positive: 0xC3 is sent as 195, not -61.
  message->AddInt32("raw_char", uint8(bytes[0]));
  if (repeat)
    message->AddInt32("be:key_repeat", 1);
  return post(surface->WindowToken(), message);
}

status_t Drop(Surface* surface, BPoint where, const std::vector<entry_ref>& refs, uint32 mods)
{
  // An empty drop sends nothing and leaves the pointer as it was.
  if (refs.empty())
    return B_BAD_VALUE;
  BMessage* message = new BMessage(B_REFS_RECEIVED);
  for (const entry_ref& ref : refs)
    message->AddRef("refs", &ref);
  // The drop's own: by the time a window reads modifiers(), keys may have
  // been let go or pressed.
  message->AddInt32("modifiers", int32(mods));
  message->SetDropPoint(where);
  uint32 buttons;
  // As with the wheel, the drop moves the pointer but keeps the recorded buttons.
  surface->GetPointer(nullptr, &buttons);
  surface->SetPointer(where, buttons);
  return post(surface->WindowToken(), message);
}

// This and the calls below take a token instead of a Surface, as they leave the pointer state
// alone.
status_t Activated(int32 windowToken, bool active)
{
  BMessage* message = new BMessage(B_WINDOW_ACTIVATED);
  message->AddBool("active", active);
  return post(windowToken, message);
}

status_t CloseRequested(int32 windowToken)
{
  // Asks the window to close; nothing is torn down here.
  return post(windowToken, new BMessage(B_QUIT_REQUESTED));
}

status_t Resized(int32 windowToken, float width, float height)
{
  BMessage* message = new BMessage(B_WINDOW_RESIZED);
  message->AddFloat("width", width);
  message->AddFloat("height", height);
  return post(windowToken, message);
}

status_t Moved(int32 windowToken, BPoint leftTop)
{
  BMessage* message = new BMessage(B_WINDOW_MOVED);
  message->AddPoint("where", leftTop);
  return post(windowToken, message);
}

}  // namespace platform::events
