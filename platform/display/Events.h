#pragma once

#include "platform/graphics/Rect.h"

#include <string>
#include <vector>

struct entry_ref;

namespace platform {

class Surface;

// Turns input into the messages a window's thread dispatches. Shared by the
// SDL backend and the headless injection, so both look the same to views.
namespace events {

status_t MouseDown(Surface* surface, BPoint where, uint32 buttons, int32 clicks);
status_t MouseUp(Surface* surface, BPoint where, uint32 buttons);
status_t MouseMoved(Surface* surface, BPoint where, uint32 buttons);
status_t Wheel(Surface* surface, BPoint where, float deltaY);
status_t Key(Surface* surface, bool down, const char* bytes, int32 key, uint32 modifiers,
             bool repeat);
// Files dropped at a point: B_REFS_RECEIVED with "refs" and the "modifiers"
// held as they were dropped; paths that name no entry are left out.
status_t Drop(Surface* surface, BPoint where, const std::vector<entry_ref>& refs, uint32 modifiers);
status_t Activated(int32 windowToken, bool active);
status_t CloseRequested(int32 windowToken);
status_t Resized(int32 windowToken, float width, float height);
status_t Moved(int32 windowToken, BPoint leftTop);

}  // namespace events
}  // namespace platform
